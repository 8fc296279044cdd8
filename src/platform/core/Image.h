#pragma once
// An RGBA picture in memory: what the game's art generator makes and the renderer draws.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl {

/// Pixels row by row from the top, 4 bytes each (R, G, B, A), straight alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes
    /// The byte offset of pixel (x, y).
    size_t at(int x, int y) const { return (static_cast<size_t>(y) * width + x) * 4; }
};

}  // namespace sl
