// The trucks' pictures: each class in its own paint, and within a class every model visibly its
// own (body, shade, markings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "scenery/ArtBank.h"
#include "support/PictureColours.h"

using namespace sl;

namespace {

const char* const kClasses[5] = {"TRK0025", "TRK0050", "TRK0075", "TRK0150", "TRK0250"};
constexpr int kModels[5] = {1, 4, 2, 4, 8};

std::string pictureName(int cls, int model) { return std::string("truck_") + kClasses[cls] + "_M" + std::to_string(model); }

// The share of pixels two pictures of one size differ in by more than a shade.
float differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 1.0f;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a.pixels[i + c] - b.pixels[i + c]));
        n += d > 12;
    }
    return static_cast<float>(n) / static_cast<float>(a.pixels.size() / 4);
}

TEST(VehicleArt, EachTruckClassHasItsOwnPaint) {
    std::map<std::tuple<int, int, int>, int> seen;
    for (int cls = 0; cls < 5; ++cls) {
        const Image img = makeArt(pictureName(cls, 0));
        ASSERT_GT(img.width, 0) << pictureName(cls, 0);
        const auto paint = test::commonestOpaqueColour(img);
        for (const auto& [other, otherCls] : seen) {
            const int d = std::max({std::abs(std::get<0>(paint) - std::get<0>(other)),
                                    std::abs(std::get<1>(paint) - std::get<1>(other)),
                                    std::abs(std::get<2>(paint) - std::get<2>(other))});
            EXPECT_GT(d, 10) << kClasses[cls] << " is painted like " << kClasses[otherCls];
        }
        seen[paint] = cls;
    }
}

TEST(VehicleArt, ModelsOfAClassShareTheOutlineButEachLooksItsOwn) {
    for (int cls = 0; cls < 5; ++cls)
        for (int a = 0; a < kModels[cls]; ++a) {
            const Image ia = makeArt(pictureName(cls, a));
            ASSERT_GT(ia.width, 0) << pictureName(cls, a);
            for (int b = a + 1; b < kModels[cls]; ++b) {
                const Image ib = makeArt(pictureName(cls, b));
                // Models 2 and 3 of the ton-and-a-half class stand on the longer three-axle chassis.
                if (cls != 3 || (a >= 2) == (b >= 2)) {
                    EXPECT_EQ(ia.width, ib.width) << pictureName(cls, a) << " " << pictureName(cls, b);
                    EXPECT_EQ(ia.height, ib.height) << pictureName(cls, a) << " " << pictureName(cls, b);
                }
                EXPECT_GT(differing(ia, ib), 0.03f) << pictureName(cls, a) << " looks like " << pictureName(cls, b);
            }
        }
}

}  // namespace
