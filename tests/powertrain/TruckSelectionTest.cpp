// The --truck option's text, checked against a catalogue.
#include <gtest/gtest.h>

#include "powertrain/TruckSelection.h"
#include "shared/VehicleCatalogue.h"

using namespace sl;

// Feeds texts to parseTruckSelection and checks both the result and the message left in its error
// string. With a catalogue, a text must have the form and name an existing truck; without one, the
// form is enough, so 9:9 passes. The limits are computed from the catalogue's sizes, but 1:3 and
// 3:1 are fixed and need those models to exist.
TEST(TruckSelection, ParsesEveryDrivableTruckAndRefusesTheRestWithAReason) {
    const VehicleCatalogue& cat = gameVehicles();
    // Indices start at zero: with five classes and two models in the last, this is 4:1, and the
    // two refused texts below are 4:2 and 5:0.
    const std::string last = std::to_string(cat.trucks.size() - 1) + ":" + std::to_string(cat.trucks.back().models.size() - 1);
    const std::string pastModels = std::to_string(cat.trucks.size() - 1) + ":" + std::to_string(cat.trucks.back().models.size());
    const std::string pastClasses = std::to_string(cat.trucks.size()) + ":0";
    // One past the first class's models, which is 0:1 if that class has a single model.
    const std::string secondOfFirst = "0:" + std::to_string(cat.trucks[0].models.size());
    struct Case {
        std::string text;
        bool ok;
        const char* reasonHas;
    };
    for (const Case& c : {Case{"0:0", true, ""}, Case{last, true, ""}, Case{"1:3", true, ""},
                          Case{secondOfFirst, false, "no drivable truck"}, Case{pastModels, false, "no drivable truck"},
                          Case{pastClasses, false, "no drivable truck"}, Case{"2", false, "CLASS:MODEL"},
                          Case{"a:1", false, "CLASS:MODEL"}, Case{"1:-1", false, "CLASS:MODEL"},
                          Case{"1:2x", false, "CLASS:MODEL"}, Case{"", false, "CLASS:MODEL"}}) {
        // A new string for each case, so a message left by an earlier refusal cannot satisfy a
        // later check.
        std::string error;
        const auto sel = parseTruckSelection(c.text, cat, error);
        EXPECT_EQ(sel.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find(c.reasonHas), std::string::npos) << c.text << ": " << error;
            EXPECT_NE(error.find("--truck"), std::string::npos);
        }
    }
    std::string error;
    const auto sel = parseTruckSelection("3:1", cat, error);
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->classIndex, 3);
    EXPECT_EQ(sel->modelIndex, 1);
}

// Without a catalogue only the form is checked: the scene's catalogue says which trucks exist.
TEST(TruckSelection, TheFormAloneIsCheckedBeforeTheSceneIsKnown) {
    std::string error;
    EXPECT_TRUE(parseTruckSelection("9:9", error));
    EXPECT_FALSE(parseTruckSelection("9", error));
    EXPECT_NE(error.find("CLASS:MODEL"), std::string::npos) << error;
}
