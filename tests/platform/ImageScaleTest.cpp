/*
 * Checks picture scaling on small pictures built in memory, comparing single channels of the RGBA
 * result. Flat input shows that filter weights add up to one at any size, and a red half beside a
 * transparent one shows that colour is weighted by alpha. The last test scales a patterned picture
 * whole and in regions, and wants the same bytes from both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/ImageScale.h"

namespace sl {
namespace {

Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        img.pixels[i + 3] = a;
    }
    return img;
}

TEST(ImageScale, FlatOpaquePicturesStayFlatAndOpaqueAtAnySize) {
    const Image src = solid(8, 256, 40, 120, 200, 255);
    // Mixes strong enlarging and shrinking, each along one axis at a time, with the unchanged size
    // and a single pixel. Rounding that lost one level anywhere would give alpha 254.
    for (auto [w, h] : {std::pair{3927, 31}, std::pair{3, 1047}, std::pair{8, 256}, std::pair{1, 1}}) {
        const Image out = scaleImage(src, w, h);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        for (size_t i = 0; i < out.pixels.size(); i += 4) {
            ASSERT_EQ(out.pixels[i + 3], 255) << w << "x" << h << " at " << i / 4;
            ASSERT_EQ(out.pixels[i + 2], 200);
        }
    }
    EXPECT_EQ(scaleImage(src, 0, 5).width, 0);
    EXPECT_EQ(scaleImage(Image{}, 5, 5).width, 0);
}

TEST(ImageScale, EdgesAgainstTransparencyKeepTheirColour) {
    // Left half opaque red, right half transparent black: shrinking blends the alpha, but the
    // edge pixel must stay red rather than darken towards the transparent black.
    Image src = solid(64, 4, 0, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x) {
            // at() gives the offset of a pixel's red byte, so + 3 is its alpha.
            src.pixels[src.at(x, y)] = 255;
            src.pixels[src.at(x, y) + 3] = 255;
        }
    const Image out = scaleImage(src, 10, 2);
    EXPECT_EQ(out.pixels[out.at(0, 0) + 3], 255);
    EXPECT_EQ(out.pixels[out.at(9, 0) + 3], 0);
    // Each output pixel spans 6.4 source columns, so pixel 5 covers 32 to 38.4. Its red comes from
    // the filter reaching left of that span.
    const size_t edge = out.at(5, 0);  // straddles the boundary
    EXPECT_GT(out.pixels[edge + 3], 0);
    EXPECT_LT(out.pixels[edge + 3], 255);
    EXPECT_GE(out.pixels[edge], 250) << "no dark fringe";
    // Enlarging a 2-pixel picture interpolates between its pixels.
    Image two = solid(2, 1, 0, 0, 0, 255);
    two.pixels[4] = 200;
    const Image big = scaleImage(two, 8, 1);
    EXPECT_EQ(big.pixels[big.at(0, 0)], 0);
    EXPECT_EQ(big.pixels[big.at(7, 0)], 200);
    // The centres of pixels 3 and 4 lie at 0.875 and 1.125 in the source, either side of the
    // middle between its two pixels.
    EXPECT_GT(big.pixels[big.at(4, 0)], big.pixels[big.at(3, 0)]);
}

TEST(ImageScale, RegionsAreExactlyTheCropOfTheWholeResult) {
    Image src;
    src.width = 23;
    src.height = 11;
    src.pixels.resize(23 * 11 * 4);
    // Neighbouring bytes differ, alpha included, so a region shifted by one pixel or channel shows
    // up.
    for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = static_cast<uint8_t>((i * 37 + i / 7 * 11) % 256);
    struct Case { int w, h, x0, y0, rw, rh; };
    for (const Case c : {Case{100, 40, 0, 0, 100, 40}, Case{100, 40, 37, 5, 20, 30}, Case{9, 5, 3, 1, 6, 4},
                         Case{23, 11, 4, 2, 10, 5}, Case{100, 40, 90, 30, 50, 50}}) {
        const Image whole = scaleImage(src, c.w, c.h);
        const Image part = scaleImageRegion(src, c.w, c.h, c.x0, c.y0, c.rw, c.rh);
        // A region is cut off at the picture's edge: the last case asks for 50 x 50 from (90, 30)
        // of 100 x 40 and gets 10 x 10.
        const int rw = std::min(c.rw, c.w - c.x0), rh = std::min(c.rh, c.h - c.y0);
        ASSERT_EQ(part.width, rw);
        ASSERT_EQ(part.height, rh);
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(part.pixels[part.at(x, y) + k], whole.pixels[whole.at(c.x0 + x, c.y0 + y) + k])
                        << c.w << "x" << c.h << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace sl
