// The trucks' pictures: each class in its own paint, and within a class every model visibly its
// own (body, shade, markings); a look the pictures cannot be drawn from is refused by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "platform/scene/TableValues.h"
#include "scenery/VehicleArt.h"
#include "shared/VehicleCatalogue.h"
#include "support/PictureColours.h"

using namespace sl;

namespace {

// The share of pixels two pictures of one size differ in by more than a shade.
float differing(const Image& a, const Image& b) {
    // Pictures of different sizes count as wholly different, which also keeps the loop below from
    // indexing b past its end.
    if (a.width != b.width || a.height != b.height) return 1.0f;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int d = 0;
        // The largest difference over the four channels, alpha included, so a changed outline
        // counts as well as a changed colour. The bytes are promoted to int before the
        // subtraction, so it can go negative without wrapping.
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a.pixels[i + c] - b.pixels[i + c]));
        // Adds 1 or 0: a pixel whose worst channel is off by 12 still counts as the same, one off
        // by 13 as different.
        n += d > 12;
    }
    return static_cast<float>(n) / static_cast<float>(a.pixels.size() / 4);
}

TEST(VehicleArt, EachTruckClassHasItsOwnPaint) {
    const VehicleCatalogue& cat = gameVehicles();
    // The paints met so far, each with the class that wears it, so a clash can name both classes.
    std::map<std::tuple<int, int, int>, std::string> seen;
    for (const TruckClass& tc : cat.trucks) {
        // Model 0 stands for its class here; the test below compares the models with one another.
        const std::string name = truckPictureName(tc.name, 0);
        const Image img = makeVehicleArt(cat, name);
        ASSERT_GT(img.width, 0) << name;
        const auto paint = test::commonestOpaqueColour(img);
        for (const auto& [other, otherClass] : seen) {
            // The distance is that of the worst channel, not a sum: (80, 80, 60) against (88, 75,
            // 60) gives 8, which is too close to pass.
            const int d = std::max({std::abs(std::get<0>(paint) - std::get<0>(other)),
                                    std::abs(std::get<1>(paint) - std::get<1>(other)),
                                    std::abs(std::get<2>(paint) - std::get<2>(other))});
            EXPECT_GT(d, 10) << tc.name << " is painted like " << otherClass;
        }
        // Entered after the comparisons, or the class would be found to clash with itself.
        seen[paint] = tc.name;
    }
}

TEST(VehicleArt, ModelsOfAClassShareTheOutlineButEachLooksItsOwn) {
    const VehicleCatalogue& cat = gameVehicles();
    for (const TruckClass& tc : cat.trucks)
        for (size_t a = 0; a < tc.models.size(); ++a) {
            const std::string na = truckPictureName(tc.name, static_cast<int32_t>(a));
            const Image ia = makeVehicleArt(cat, na);
            ASSERT_GT(ia.width, 0) << na;
            // Starting at a + 1 takes each pair once and no model against itself: four models give
            // six pairs. The size of ib needs no check here, as that model is asserted when its
            // own turn as a comes.
            for (size_t b = a + 1; b < tc.models.size(); ++b) {
                const std::string nb = truckPictureName(tc.name, static_cast<int32_t>(b));
                const Image ib = makeVehicleArt(cat, nb);
                // Models on one outline (the long ton-and-a-half has its own) share its size.
                if (truckOutlineName(tc, tc.models[a]) == truckOutlineName(tc, tc.models[b])) {
                    EXPECT_EQ(ia.width, ib.width) << na << " " << nb;
                    EXPECT_EQ(ia.height, ib.height) << na << " " << nb;
                }
                // The share is of all pixels, clear ones too: in a picture of 200 by 100, more
                // than 600 must differ. Models of different sizes pass outright, since differing()
                // returns 1 for them.
                EXPECT_GT(differing(ia, ib), 0.03f) << na << " looks like " << nb;
            }
        }
}

TEST(VehicleArt, EveryTrailerWithABodyHasAPictureAndNoTrailerHasNone) {
    const VehicleCatalogue& cat = gameVehicles();
    for (const TrailerClass& tc : cat.trailers)
        for (size_t m = 0; m < tc.models.size(); ++m) {
            const std::string name = trailerPictureName(tc.name, static_cast<int32_t>(m));
            // Comparing two truth values tests both directions: a missing picture for a real
            // trailer fails, and so does a picture for the class that means no trailer.
            EXPECT_EQ(makeVehicleArt(cat, name).width > 0, !tc.noTrailer) << name;
        }
}

// A look the painter cannot draw names its place in the catalogue, read when the pictures are
// named (at build time, by make_assets), not when one is first drawn.
TEST(VehicleArt, ALookItCannotDrawIsRefusedWithItsPlace) {
    // The two looks are the insides of JSON objects, without their braces. The place is the path
    // the message must give, the reason a piece of its wording.
    struct Case {
        const char* name;
        const char* classLook;
        const char* modelLook;
        const char* place;
        const char* reason;
    };
    // A class look with nothing wrong in it, so the cases that use it can fail only through the
    // model's look.
    const char* base = R"("outline": "o", "paint": [0.3, 0.3, 0.2], "canvas": [0.4, 0.4, 0.3], "cab": "open")";
    for (const Case c : {Case{"unknown bed", base, R"("bed": "sofa")", "$.trucks[0].models[0].look.bed", "expected one of tub"},
                         Case{"no bed", base, "", "$.trucks[0].models[0].look", "missing key 'bed'"},
                         Case{"colour past 1", base, R"("bed": "tub", "paint": [1.2, 0, 0])", "$.trucks[0].models[0].look.paint[0]",
                              "colour channels lie in 0..1"},
                         Case{"misspelt mark", base, R"("bed": "tub", "doorstar": true)", "$.trucks[0].models[0].look.doorstar",
                              "unknown key 'doorstar'"},
                         Case{"no such outline", R"("outline": "huge", "paint": [0.3, 0.3, 0.2], "canvas": [0.4, 0.4, 0.3], "cab": "open")",
                              R"("bed": "tub")", "$.trucks[0].look.outline", "no outline 'huge'"},
                         Case{"a picture past the picture files", R"("outline": "long", "paint": [0.3, 0.3, 0.2], "canvas": [0.4, 0.4, 0.3], "cab": "open")",
                              R"("bed": "tub")", "$.outlines.long", "4096 pixels a side"}}) {
        // An empty modelLook leaves "look": {}, which is how the missing bed is made. Outline
        // "long" differs from "o" in its length alone, 60 against 3, so the size is what gets it
        // refused.
        const std::string text = std::string(R"({
          "outlines": {"o": {"length": 3, "height": 1.5, "hood": 1, "cab": 0.8, "axles": 2, "top": 1.6, "floor": 1.2},
                       "long": {"length": 60, "height": 1.5, "hood": 1, "cab": 0.8, "axles": 2, "top": 1.6, "floor": 1.2}},
          "trucks": [{"class": "TRK0025", "look": {)") + c.classLook + R"(},
            "models": [{"look": {)" + c.modelLook + R"(}}]}]})";
        // The game's catalogue with this one truck class in place of its own.
        const DataValue table = readDataText(text, "looks.json");
        const DataValue& truck = dataArray(dataMember(table, "trucks"))[0];
        // A copy, so cutting it down to one truck below leaves the shared catalogue as it was for
        // the other tests.
        VehicleCatalogue cat = gameVehicles();
        cat.file = "looks.json";
        cat.outlines = std::make_shared<const DataValue>(dataMember(table, "outlines"));
        // The first class stays with its other fields and only its look is replaced. One class
        // with one model puts both at index 0, matching the trucks[0].models[0] in the expected
        // places.
        cat.trucks.resize(1);
        cat.trucks[0].look = std::make_shared<const DataValue>(dataMember(truck, "look"));
        cat.trucks[0].models.resize(1);
        cat.trucks[0].models[0].look = std::make_shared<const DataValue>(dataMember(dataArray(dataMember(truck, "models"))[0], "look"));
        try {
            vehicleArt(cat);
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const DataError& e) {
            const std::string what = e.what();
            // rfind from position 0 tests for a prefix. The ": " after the place makes the path
            // exact: a message about look.bed does not pass for one about look.
            EXPECT_EQ(what.rfind(std::string("looks.json: ") + c.place + ": ", 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
    }
}

}  // namespace
