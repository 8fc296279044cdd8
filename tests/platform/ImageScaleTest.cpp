#include <gtest/gtest.h>

#include "platform/ImageScale.h"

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
            src.pixels[src.at(x, y)] = 255;
            src.pixels[src.at(x, y) + 3] = 255;
        }
    const Image out = scaleImage(src, 10, 2);
    EXPECT_EQ(out.pixels[out.at(0, 0) + 3], 255);
    EXPECT_EQ(out.pixels[out.at(9, 0) + 3], 0);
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
    EXPECT_GT(big.pixels[big.at(4, 0)], big.pixels[big.at(3, 0)]);
}

}  // namespace
}  // namespace sl
