#pragma once
// What a generated picture is painted in: the commonest colour of its opaque pixels.
#include <map>
#include <tuple>

#include "platform/core/Image.h"

namespace sl::test {

/// The commonest (r, g, b) among the picture's fully opaque pixels; (0, 0, 0) for none.
inline std::tuple<int, int, int> commonestOpaqueColour(const Image& img) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        if (img.pixels[i + 3] == 255) ++counts[{img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]}];
    std::tuple<int, int, int> best{};
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, best = colour;
    return best;
}

}  // namespace sl::test
