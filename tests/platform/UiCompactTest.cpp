// The UI laid out from the screen's size to the eye: the compact layout of screens under
// 1280 x 720 points (UiCompact placing a subtree, UiLayoutOnly leaving one out, onTop drawing
// one over the rest), a finger's reach round small controls, the prompt of a touch screen held
// upright, and the frame log of what the UI drew.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "TestNames.h"
#include "UiTestWorld.h"
#include "platform/draw/Renderer.h"
#include "platform/ui/UiFrameLog.h"
#include "platform/world/World.h"

namespace sl {
namespace {

using uitest::UiWorld;

struct LayoutCase {
    const char* what;
    float w, h, pixelsPerPoint;
    bool compact;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class UiLayoutChoice : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UiLayoutChoice, IsTheCompactOneUnder1280x720Points) {
    const LayoutCase c = GetParam();
    UiWorld u;
    u.setScreen(c.w, c.h);
    u.world->input().view.pixelsPerPoint = c.pixelsPerPoint;
    EXPECT_EQ(u.ui().compact(), c.compact);
    // The player's UI scale makes the chosen layout smaller; it does not choose another.
    u.ui().userScale = 0.5f;
    EXPECT_EQ(u.ui().compact(), c.compact);
    EXPECT_NEAR(u.ui().pointsPerUnit(), u.ui().scale() / c.pixelsPerPoint, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiLayoutChoice,
    ::testing::Values(LayoutCase{"desktop_1280x720", 1280, 720, 1, false}, LayoutCase{"desktop_1279x720", 1279, 720, 1, true},
                      LayoutCase{"desktop_1920x1080", 1920, 1080, 1, false},
                      LayoutCase{"hidpi_2560x1440_at_2", 2560, 1440, 2, false},
                      LayoutCase{"hidpi_2560x1440_at_2_5", 2560, 1440, 2.5f, true},
                      LayoutCase{"phone_844x390_at_3", 2532, 1170, 3, true},
                      LayoutCase{"tablet_1280x800_at_2", 2560, 1600, 2, false},
                      LayoutCase{"tall_window_720x1280", 720, 1280, 1, true}),
    sltest::PrintedName());

// A group placed from the bottom-left corner in the compact layout, its own (wide) anchor and
// transforms left as they are: a child moved by game code moves within the placed frame.
TEST(UiCompactPlacement, PlacesTheSubtreeFromItsEdgeAndLeavesTheTransformsAlone) {
    UiWorld u;
    GameObject& group = u.uiObject("Group", {100, 50});
    group.addComponent<UiAnchor>().anchor = {1, 1};
    group.setLocalScale({1.5f, 1.5f});
    UiCompact& place = group.addComponent<UiCompact>();
    place.anchor = {-1, -1};
    place.position = {60, 80};
    place.scale = {2, 3};
    auto& knob = u.control<Button>("Knob", {10, 20}, {30, 10}, &group);
    knob.gameObject().addComponent<UiAnchor>().anchor = {0, 1};  // the wide layout's; not the compact one's
    u.world->activate();

    // Wide (1280 x 720 points): as the transforms and anchors put it.
    Vec2 p = u.ui().uiPosition(knob.gameObject());
    EXPECT_NEAR(p.x, 100 + 15, 1e-3f);
    EXPECT_NEAR(p.y, 50 + 30 + 360, 1e-3f);
    EXPECT_NEAR(u.ui().uiSize(knob).x, 45, 1e-3f);

    // Compact (a phone, 844 x 390 points at 3: the canvas 1558 x 720 units).
    u.setScreen(2532, 1170);
    u.world->input().view.pixelsPerPoint = 3;
    ASSERT_TRUE(u.ui().compact());
    const Vec2 half = u.ui().halfExtent();
    p = u.ui().uiPosition(group);
    EXPECT_NEAR(p.x, -half.x + 60, 1e-3f);
    EXPECT_NEAR(p.y, -half.y + 80, 1e-3f);
    p = u.ui().uiPosition(knob.gameObject());
    EXPECT_NEAR(p.x, -half.x + 60 + 2 * 10, 1e-3f);
    EXPECT_NEAR(p.y, -half.y + 80 + 3 * 20, 1e-3f);
    EXPECT_NEAR(u.ui().uiSize(knob).x, 60, 1e-3f);
    EXPECT_NEAR(u.ui().uiSize(knob).y, 30, 1e-3f);
    EXPECT_EQ(u.ui().controlAt(u.px(p)), &knob);
    // Game code moves the knob: it moves in the placed frame.
    knob.gameObject().setLocalPosition({-10, 20, 0});
    EXPECT_NEAR(u.ui().uiPosition(knob.gameObject()).x, -half.x + 60 - 20, 1e-3f);
    // Nothing of the objects' own transforms changed.
    EXPECT_FLOAT_EQ(group.localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(group.localPosition().x, 100.0f);
    // Back on a large screen, the wide place.
    u.setScreen(1920, 1080);
    u.world->input().view.pixelsPerPoint = 1;
    EXPECT_NEAR(u.ui().uiPosition(group).x, 100 + 960 / 1.5f, 1e-2f);
}

// Relative: moved and scaled from where it would stand, in the frame placed above it, or (with
// none) where the wide layout has it; text grows with the text scales along the way.
TEST(UiCompactPlacement, ARelativeOneMovesAndScalesFromWhereItWouldStand) {
    UiWorld u;
    u.setScreen(2532, 1170);
    u.world->input().view.pixelsPerPoint = 3;
    GameObject& panel = u.uiObject("Panel", {0, 0});
    UiCompact& outer = panel.addComponent<UiCompact>();
    outer.anchor = {1, 0};
    outer.position = {-300, 0};
    outer.scale = {2, 2};
    outer.textScale = 1.5f;
    GameObject& label = u.uiObject("Label", {40, 10}, &panel);
    label.addComponent<TextLabel>().fontSize = 10;
    UiCompact& inner = label.addComponent<UiCompact>();
    inner.relative = true;
    inner.position = {5, -5};
    inner.scale = {1.25f, 1.25f};
    inner.textScale = 2.0f;
    GameObject& loose = u.uiObject("Loose", {200, 100});
    loose.addComponent<UiAnchor>().anchor = {-1, 0};
    UiCompact& alone = loose.addComponent<UiCompact>();
    alone.relative = true;
    alone.position = {10, 0};
    alone.scale = {3, 3};
    u.world->activate();
    const Vec2 half = u.ui().halfExtent();

    Vec2 p = u.ui().uiPosition(label);
    EXPECT_NEAR(p.x, half.x - 300 + 2 * 40 + 2 * 5, 1e-3f);
    EXPECT_NEAR(p.y, 2 * 10 - 2 * 5, 1e-3f);
    EXPECT_NEAR(u.ui().uiScale(label).x, 2.5f, 1e-5f);
    EXPECT_NEAR(u.ui().textScale(label), 3.0f, 1e-5f);
    // With no placed frame above: the wide place, moved.
    p = u.ui().uiPosition(loose);
    EXPECT_NEAR(p.x, -half.x + 200 + 10, 1e-3f);
    EXPECT_NEAR(u.ui().uiScale(loose).y, 3.0f, 1e-5f);
    EXPECT_NEAR(u.ui().textScale(loose), 1.0f, 1e-5f);
    // The wide layout knows none of it.
    u.setScreen(1280, 720);
    u.world->input().view.pixelsPerPoint = 1;
    EXPECT_NEAR(u.ui().uiPosition(label).x, 40, 1e-3f);
    EXPECT_NEAR(u.ui().textScale(label), 1.0f, 1e-5f);
}

TEST(UiLayoutOnly, LeavesItsSubtreeOutOfTheOtherLayout) {
    UiWorld u;
    auto& wideOnly = u.control<Button>("Wide", {-100, 0}, {80, 80});
    wideOnly.gameObject().addComponent<UiLayoutOnly>().layout = "wide";
    GameObject& phone = u.uiObject("Phone", {100, 0});
    phone.addComponent<UiLayoutOnly>().layout = "compact";
    auto& phoneChild = u.control<Button>("Child", {0, 0}, {80, 80}, &phone);
    u.world->activate();
    const Vec2 left = u.px({-100, 0}), right = u.px({100, 0});
    EXPECT_EQ(u.ui().controlAt(left), &wideOnly);
    EXPECT_EQ(u.ui().controlAt(right), nullptr);
    EXPECT_FALSE(u.ui().shown(phoneChild.gameObject()));
    u.setScreen(2532, 1170);
    u.world->input().view.pixelsPerPoint = 3;
    EXPECT_EQ(u.ui().controlAt(u.px({-100, 0})), nullptr);
    EXPECT_EQ(u.ui().controlAt(u.px({100, 0})), &phoneChild);
    EXPECT_TRUE(u.ui().shown(phoneChild.gameObject()));
    // The gamepad's focus finds only what is shown.
    u.ui().moveFocus({1, 0});
    EXPECT_EQ(u.ui().focus(), &phoneChild);
    UiLayoutOnly bad;
    bad.layout = "phone";
    EXPECT_NE(bad.validate().find("\"wide\" or \"compact\""), std::string::npos);
}

TEST(UiCompactPlacement, ValuesThatWouldLoseTheSubtreeAreRefused) {
    UiCompact c;
    EXPECT_EQ(c.validate(), "");
    c.scale = {0, 1};
    EXPECT_NE(c.validate().find("scale must not be 0"), std::string::npos);
    c.scale = {1, 1};
    c.position = {std::nanf(""), 0};
    EXPECT_NE(c.validate().find("finite"), std::string::npos);
    c.position = {0, 0};
    c.textScale = 0;
    EXPECT_NE(c.validate().find("textScale"), std::string::npos);
}

TEST(UiCompactPlacement, OnTopIsTouchedBeforeWhatComesLaterInTheScene) {
    UiWorld u;
    GameObject& menu = u.uiObject("Menu", {0, 0});
    menu.addComponent<UiCompact>().onTop = true;
    menu.getComponent<UiCompact>()->relative = true;
    auto& inMenu = u.control<Button>("InMenu", {0, 0}, {200, 200}, &menu);
    auto& later = u.control<Button>("Later", {0, 0}, {100, 100});
    u.world->activate();
    EXPECT_EQ(u.ui().controlAt(u.px({0, 0})), &later) << "wide: scene order";
    u.setScreen(2532, 1170);
    u.world->input().view.pixelsPerPoint = 3;
    EXPECT_TRUE(u.ui().onTop(menu));
    EXPECT_EQ(u.ui().controlAt(u.px({0, 0})), &inMenu) << "compact: the menu over the rest";
}

// A finger takes a control smaller than 44 points from up to its edge of a 44-point square;
// the mouse only on the control itself; a control under the finger wins over one in reach.
TEST(UiFingerReach, TakesASmallControlWithin44Points) {
    UiWorld u;
    u.setScreen(2532, 1170);
    u.world->input().view.pixelsPerPoint = 3;  // a unit is 0.54 points: 44 points are 81.2 units
    auto& small = u.control<Button>("Small", {0, 0}, {20, 20});
    small.onClick.push_back(u.bound("Tick"));
    auto& big = u.control<Button>("Big", {0, -130}, {200, 200});
    u.world->activate();
    EXPECT_NEAR(u.ui().fingerSide(), 44.0f * 3 / u.ui().scale(), 1e-3f);
    const Vec2 near = u.px({30, 0});  // 20 units beyond the drawn edge, inside the reach
    EXPECT_EQ(u.ui().controlAt(near, false), nullptr);
    EXPECT_EQ(u.ui().controlAt(near, true), &small);
    EXPECT_EQ(u.ui().controlAt(u.px({45, 0}), true), nullptr) << "beyond the reach";
    // On one and in reach of the other: the one under the finger.
    EXPECT_EQ(u.ui().controlAt(u.px({0, -35}), true), &big);
    // A tap in reach clicks it (the release in reach too); the mouse's there does not.
    u.ui().pointerDown(7, near);
    u.ui().pointerUp(7, near);
    EXPECT_EQ(u.counter->ticks, 1);
    u.ui().pointerDown(0, near);
    u.ui().pointerUp(0, near);
    EXPECT_EQ(u.counter->ticks, 1);
    // At 1280 x 720 points a 20-unit button is 20 points: the reach is 44 units.
    u.setScreen(1280, 720);
    u.world->input().view.pixelsPerPoint = 1;
    EXPECT_NEAR(u.ui().fingerSize(small).x, 44.0f, 1e-3f);
    EXPECT_NEAR(u.ui().fingerSize(big).x, 200.0f, 1e-3f);
}

TEST(UiTurnPrompt, AnUprightTouchScreenAsksToBeTurnedAndIgnoresTouches) {
    UiWorld u;
    auto& b = u.control<Button>("B", {0, 0}, {400, 400});
    b.onPress.push_back(u.bound("Pres"));
    u.world->activate();
    u.setScreen(1170, 2532);
    EXPECT_FALSE(u.ui().asksToTurn()) << "a tall desktop window is no phone";
    u.world->input().view.touchScreen = true;
    EXPECT_TRUE(u.ui().asksToTurn());
    u.ui().pointerDown(3, u.px({0, 0}));
    u.ui().pointerUp(3, u.px({0, 0}));
    EXPECT_EQ(u.counter->presses, 0);
    u.setScreen(2532, 1170);
    EXPECT_FALSE(u.ui().asksToTurn());
    u.ui().pointerDown(3, u.px({0, 0}));
    EXPECT_EQ(u.counter->presses, 1);
}

// What the renderer drew of the UI, as the page's layout hook and --layout write it: texts with
// their label's path, size and box, controls with their rectangles, in points.
TEST(UiFrameLog, NotesTheTextsAndControlsDrawnInPoints) {
    UiWorld u;
    u.setScreen(640, 360);
    u.world->input().view.pixelsPerPoint = 2;
    GameObject& label = u.uiObject("Caption", {0, 100});
    TextLabel& t = label.addComponent<TextLabel>();
    t.text = "BRAKE \"pedal\"";
    t.fontSize = 24;
    t.caption = true;
    auto& small = u.control<Button>("Small", {-100, -50}, {20, 20});
    u.control<Slider>("Bar", {100, -50}, {200, 10}).interactable = false;
    u.world->global<UiFrameLog>().on = true;
    u.world->activate();
    std::string err;
    auto r = Renderer::offscreen(640, 360, err);
    ASSERT_TRUE(r) << err;
    r->drawWorld(*u.world);
    const UiFrameLog& log = u.world->global<UiFrameLog>();
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].path, label.path());
    EXPECT_TRUE(log.texts[0].caption);
    EXPECT_NEAR(log.texts[0].pixelHeight, 24 * 0.5f, 1e-3f);  // the canvas at half size
    EXPECT_GT(log.texts[0].size.x, 0.0f);
    ASSERT_EQ(log.controls.size(), 2u);
    const nlohmann::json j = nlohmann::json::parse(frameLogJson(log));
    EXPECT_TRUE(j["compact"].get<bool>());
    EXPECT_NEAR(j["screen"]["w"].get<double>(), 320.0, 1e-6);
    EXPECT_EQ(j["texts"][0]["text"], "BRAKE \"pedal\"");
    EXPECT_NEAR(j["texts"][0]["size"].get<double>(), 6.0, 0.01);
    EXPECT_EQ(j["controls"][0]["path"], small.gameObject().path());
    EXPECT_NEAR(j["controls"][0]["w"].get<double>(), 20 * 0.5 / 2, 0.01);  // drawn 5 points wide
    EXPECT_NEAR(j["controls"][0]["fingerW"].get<double>(), 44.0, 0.01);    // touched 44 points wide
    EXPECT_FALSE(j["controls"][1]["interactable"].get<bool>());
    // Off: nothing more is noted.
    u.world->global<UiFrameLog>().on = false;
    r->drawWorld(*u.world);
    EXPECT_EQ(log.texts.size(), 1u);
}

}  // namespace
}  // namespace sl
