#pragma once
// Screenshots of the game's window read back for tests: whether xvfb is there to run the window
// in, and a PNG's pixels with counts of those that pass a colour test.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace sltest {

/// Whether the virtual X display can be started.
inline bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// A screenshot's RGB pixels.
struct Shot {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    bool load(const std::filesystem::path& p) {
        int n = 0;
        px.reset(stbi_load(p.c_str(), &w, &h, &n, 3));
        return px != nullptr;
    }
    const unsigned char* at(int x, int y) const { return px.get() + (static_cast<size_t>(y) * w + x) * 3; }
    /// Pixels in a box that pass a colour test.
    template <class F>
    int count(int x0, int y0, int x1, int y1, F f) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += f(at(x, y)) ? 1 : 0;
        return n;
    }
    /// Pixels of the whole shot that pass a colour test.
    template <class F>
    int count(F f) const { return count(0, 0, w, h, f); }
    /// Pixels within band of any edge that pass a colour test.
    template <class F>
    int atEdges(F f, int band) const { return count(f) - count(band, band, w - band, h - band, f); }
};

}  // namespace sltest
