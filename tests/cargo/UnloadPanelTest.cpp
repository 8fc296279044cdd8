// The unloading panel's count on the cargo route (start line 20, end line 60): the items taken
// out of the yard, how many of them lie past the end line, and which do not yet, with how far
// each has to go; items left in the yard and items delivered before do not count.
#include <gtest/gtest.h>

#include "CargoFixture.h"
#include "cargo/UnloadPanel.h"

using namespace sl;
using sl::test::CargoWorld;

namespace {

struct Panel {
    CargoWorld c;
    UnloadPanel* panel = nullptr;
    TextLabel* text = nullptr;
    Panel() {
        GameObject& o = c.world->createObject("UnloadCount");
        panel = &o.addComponent<UnloadPanel>();
        text = &o.addComponent<TextLabel>();
        panel->Cargo = c.lu;
        panel->CountTxt = text;
        c.g().RouteSelected = 1;
    }
    void at(const std::string& item, float x) { c.hang("Yard/" + item, {x, 1.0f}); }
};

}  // namespace

TEST(UnloadPanel, CountsTheLoadedItemsPastTheLineAndNamesThoseShortOfIt) {
    Panel p;
    // Nothing out of the yard yet.
    EXPECT_EQ(p.panel->countText(), "No cargo was brought out of the yard");
    // The crate and the water can past the line, the gun 2.5 short of it, the ammunition left in
    // the yard.
    p.at("CrateA", 61.0f);
    p.at("CrateC", 75.0f);
    p.at("Gun", 57.5f);
    EXPECT_EQ(p.panel->countText(), "2 of 3 items past the line\nNot yet: Field gun (3 m short)");
    // Shown on the panel after the frame.
    p.c.world->frame(0.02f);
    EXPECT_EQ(p.text->text, "2 of 3 items past the line\nNot yet: Field gun (3 m short)");
    // An item exactly on the line is not past it (it would not be delivered).
    p.at("Gun", 60.0f);
    EXPECT_EQ(p.panel->countText(), "2 of 3 items past the line\nNot yet: Field gun (1 m short)");
    p.at("Gun", 60.5f);
    EXPECT_EQ(p.panel->countText(), "3 of 3 items past the line: all will be delivered");
    // Delivered and hidden, the items are no longer counted.
    p.c.press("UnloadCargo");
    EXPECT_EQ(p.panel->countText(), "No cargo was brought out of the yard");
}
