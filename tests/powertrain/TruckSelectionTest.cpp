// The --truck option's text.
#include <gtest/gtest.h>

#include "powertrain/TruckSelection.h"

using namespace sl;

// Gives parseTruckSelection good and bad texts and checks that it returns a selection or an error
// naming --truck and the reason. Text that is not two plain numbers is answered with the expected
// form, numbers without a drivable truck with another reason.
TEST(TruckSelection, ParsesEveryDrivableTruckAndRefusesTheRestWithAReason) {
    struct Case {
        const char* text;
        bool ok;
        const char* reasonHas;
    };
    // 0:1 and 4:8 lie one past the last model of their class, 5:0 one past the last class.
    for (const Case c : {Case{"0:0", true, ""}, Case{"3:2", true, ""}, Case{"4:7", true, ""},
                         Case{"1:3", true, ""}, Case{"0:1", false, "no drivable truck"},
                         Case{"4:8", false, "no drivable truck"}, Case{"5:0", false, "no drivable truck"},
                         Case{"2", false, "CLASS:MODEL"}, Case{"a:1", false, "CLASS:MODEL"},
                         Case{"1:-1", false, "CLASS:MODEL"}, Case{"1:2x", false, "CLASS:MODEL"},
                         Case{"", false, "CLASS:MODEL"}}) {
        std::string error;
        const auto sel = parseTruckSelection(c.text, error);
        EXPECT_EQ(sel.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find(c.reasonHas), std::string::npos) << c.text << ": " << error;
            EXPECT_NE(error.find("--truck"), std::string::npos);
        }
    }
    std::string error;
    const auto sel = parseTruckSelection("3:1", error);
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->classIndex, 3);
    EXPECT_EQ(sel->modelIndex, 1);
}
