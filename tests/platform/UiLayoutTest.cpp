// The UI canvas: fitting 1280 x 720 units to any screen, edge anchors, and which control a
// screen pixel hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestNames.h"
#include "UiTestWorld.h"
#include "platform/world/World.h"

namespace sl {
namespace {

using uitest::UiWorld;

struct ScreenCase {
    float w, h;
    float scale;  // pixels per UI unit
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class UiCanvas : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(UiCanvas, FitsTheReferenceSizeCentredWithYUp) {
    const ScreenCase sc = GetParam();
    UiWorld u;
    u.setScreen(sc.w, sc.h);
    EXPECT_FLOAT_EQ(u.ui().scale(), sc.scale);
    const Vec2 centre = u.ui().screenToUi({sc.w / 2, sc.h / 2});
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    // The top-left pixel is up and to the left, by half the screen in UI units.
    const Vec2 tl = u.ui().screenToUi({0, 0});
    EXPECT_NEAR(tl.x, -sc.w / 2 / sc.scale, 1e-3f);
    EXPECT_NEAR(tl.y, sc.h / 2 / sc.scale, 1e-3f);
    const Vec2 back = u.ui().uiToScreen(u.ui().screenToUi({123, 45}));
    EXPECT_NEAR(back.x, 123.0f, 1e-3f);
    EXPECT_NEAR(back.y, 45.0f, 1e-3f);
    // The whole reference canvas is always on screen.
    const Vec2 corner = u.ui().uiToScreen({640, -360});
    EXPECT_LE(corner.x, sc.w + 1e-3f);
    EXPECT_LE(corner.y, sc.h + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiCanvas,
                         ::testing::Values(ScreenCase{1280, 720, 1.0f}, ScreenCase{2560, 1080, 1.5f},
                                           ScreenCase{640, 720, 0.5f}, ScreenCase{720, 1280, 0.5625f},
                                           ScreenCase{1920, 1080, 1.5f}),
                         sltest::PrintedName());

TEST(UiCanvas, AScreenWithNoSizeStaysFinite) {
    UiWorld u;
    u.setScreen(0, 0);
    const Vec2 p = u.ui().screenToUi({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(u.ui().controlAt({0, 0}), nullptr);
}

struct AnchorCase {
    const char* what;
    Vec2 anchor;
    Vec2 offset;  // the control's position measured from the anchored point, UI units
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.what; }

class UiAnchorLayout : public ::testing::TestWithParam<AnchorCase> {};

// Where the control must land, worked out from the screen's edges rather than the canvas.
Vec2 expectedPixel(const AnchorCase& c, float w, float h, float k) {
    const Vec2 edge{(c.anchor.x + 1) * 0.5f * w, (1 - c.anchor.y) * 0.5f * h};
    return {edge.x + c.offset.x * k, edge.y - c.offset.y * k};
}

TEST_P(UiAnchorLayout, KeepsItsDistanceFromTheEdgeOnEveryAspectRatio) {
    const AnchorCase ac = GetParam();
    const ScreenCase screens[] = {{1280, 720, 1.0f}, {2560, 1080, 1.5f}, {1024, 768, 0.8f}, {720, 1280, 0.5625f}};
    // The player's UI scale makes everything smaller; anchored groups keep to their edges. Above
    // 1 it acts as 1: the fit fills the screen along one side already, and more would push the
    // canvas past the window's edges.
    for (const float user : {1.0f, 0.6f, 1.6f})
    for (ScreenCase sc : screens) {
        SCOPED_TRACE(std::string(ac.what) + " on " + std::to_string(int(sc.w)) + "x" + std::to_string(int(sc.h)) +
                     " at UI scale " + std::to_string(user));
        sc.scale *= std::min(user, 1.0f);
        UiWorld u;
        u.setScreen(sc.w, sc.h);
        u.ui().userScale = user;
        GameObject& panel = u.uiObject("Panel", ac.offset);
        panel.addComponent<UiAnchor>().anchor = ac.anchor;
        auto& btn = u.control<Button>("Btn", {0, 0}, {40, 40}, &panel);
        auto& child = u.control<Button>("Child", {0, 100}, {40, 40}, &panel);
        u.world->activate();

        const Vec2 want = expectedPixel(ac, sc.w, sc.h, sc.scale);
        const Vec2 got = u.ui().uiToScreen(u.ui().uiPosition(btn.gameObject()));
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_EQ(u.ui().controlAt(want), &btn);
        // Just outside its 40-unit box, and the subtree moves with it.
        EXPECT_EQ(u.ui().controlAt({want.x + 22 * sc.scale, want.y}), nullptr);
        EXPECT_EQ(u.ui().controlAt({want.x, want.y - 100 * sc.scale}), &child);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, UiAnchorLayout,
                         ::testing::Values(AnchorCase{"right edge", {1, 0}, {-60, 0}},
                                           AnchorCase{"top left corner", {-1, 1}, {50, -30}},
                                           AnchorCase{"bottom centre", {0, -1}, {0, 50}},
                                           AnchorCase{"centre", {0, 0}, {200, 100}}),
                         sltest::PrintedName());

TEST(UiAnchorLayout, TheNearestAnchorDecidesAndADisabledOneCountsForNothing) {
    UiWorld u;
    u.setScreen(2560, 1080);  // 1.5 px per unit: 853.33 x 360 units from the centre to the edges
    GameObject& right = u.uiObject("Right", {0, 0});
    right.addComponent<UiAnchor>().anchor = {1, 0};
    GameObject& top = u.uiObject("Top", {0, 0}, &right);
    auto& topAnchor = top.addComponent<UiAnchor>();
    topAnchor.anchor = {0, 1};
    auto& b = u.control<Button>("B", {-10, -10}, {10, 10}, &top);
    u.world->activate();
    Vec2 p = u.ui().uiPosition(b.gameObject());
    EXPECT_NEAR(p.x, -10.0f, 1e-3f);
    EXPECT_NEAR(p.y, 350.0f, 1e-3f);
    topAnchor.setEnabled(false);
    p = u.ui().uiPosition(b.gameObject());
    EXPECT_NEAR(p.x, 2560.0f / 1.5f / 2 - 10, 1e-3f);
    EXPECT_NEAR(p.y, -10.0f, 1e-3f);
}

// A cab's controls hang under their truck, a world object: they keep their canvas place however
// far along the road the truck stands.
TEST(UiAnchorLayout, AUiPartUnderAWorldObjectKeepsItsCanvasPlace) {
    UiWorld u;
    GameObject& truck = u.world->createObject("Truck");
    truck.setLocalPosition({990, 3, 0});
    GameObject& cab = u.uiObject("Cab", {-40, 250}, &truck);
    cab.setLocalScale({1.5f, 1.5f});
    GameObject& left = u.uiObject("Left", {0, 0}, &cab);
    left.addComponent<UiAnchor>().anchor = {-1, -1};
    auto& pedal = u.control<Button>("Pedal", {60, 100}, {40, 80}, &left);
    auto& key = u.control<Button>("Key", {10, -20}, {20, 20}, &cab);
    u.world->activate();
    // Anchored: the cab's place and the pedal's (scaled by the cab's 1.5), from the bottom-left
    // corner.
    Vec2 p = u.ui().uiPosition(pedal.gameObject());
    EXPECT_NEAR(p.x, -40.0f + 90.0f - 640.0f, 1e-3f);
    EXPECT_NEAR(p.y, 250.0f + 150.0f - 360.0f, 1e-3f);
    EXPECT_EQ(u.ui().controlAt(u.px(p)), &pedal);
    // Not anchored: the cab's own place on the canvas.
    p = u.ui().uiPosition(key.gameObject());
    EXPECT_NEAR(p.x, -40.0f + 15.0f, 1e-3f);
    EXPECT_NEAR(p.y, 250.0f - 30.0f, 1e-3f);
    // Driving on moves nothing on the screen.
    truck.setLocalPosition({1500, 0, 0});
    EXPECT_NEAR(u.ui().uiPosition(key.gameObject()).x, -25.0f, 1e-3f);
}

TEST(UiHitTest, ControlRectangleFollowsPositionAndLossyScale) {
    UiWorld u;
    GameObject& group = u.uiObject("Group", {100, 50});
    group.setLocalScale({2, 0.5f});
    auto& b = u.control<Button>("B", {10, 0}, {100, 40}, &group);
    u.world->activate();
    // World centre (120, 50); the rectangle is 200 x 20 units.
    const Vec2 s = u.ui().uiSize(b);
    EXPECT_FLOAT_EQ(s.x, 200.0f);
    EXPECT_FLOAT_EQ(s.y, 20.0f);
    EXPECT_TRUE(b.contains({120 - 99, 50 + 9}));
    EXPECT_TRUE(b.contains({120 + 99, 50 - 9}));
    EXPECT_FALSE(b.contains({120 + 101, 50}));
    EXPECT_FALSE(b.contains({120, 50 + 11}));
    // A mirrored object still has a positive rectangle.
    group.setLocalScale({-2, 0.5f});
    EXPECT_TRUE(b.contains(u.ui().uiPosition(b.gameObject())));
}

TEST(UiHitTest, LaterInSceneOrderIsOnTop) {
    UiWorld u;
    auto& under = u.control<Button>("Under", {0, 0}, {200, 200});
    auto& overChild = u.control<Button>("OverChild", {50, 0}, {50, 50}, &under.gameObject());
    auto& laterRoot = u.control<Button>("LaterRoot", {-50, 0}, {50, 50});
    u.world->activate();
    EXPECT_EQ(u.ui().controlAt(u.px({50, 0})), &overChild) << "a child is drawn over its parent";
    EXPECT_EQ(u.ui().controlAt(u.px({-50, 0})), &laterRoot);
    EXPECT_EQ(u.ui().controlAt(u.px({0, 80})), &under);
    EXPECT_EQ(u.ui().controlAt(u.px({300, 0})), nullptr);
}

struct HiddenCase {
    const char* what;
    void (*hide)(Button& top);
    bool stillOver;  // pointerOverControl still true at the point where only the top lies
};

void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.what; }

class UiHitTestHidden : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(UiHitTestHidden, TopControlIsSkipped) {
    const HiddenCase hc = GetParam();
    UiWorld u;
    auto& below = u.control<Button>("Below", {0, 0}, {100, 100});
    auto& top = u.control<Button>("Top", {40, 0}, {100, 100});
    u.world->activate();
    ASSERT_EQ(u.ui().controlAt(u.px({20, 0})), &top);
    hc.hide(top);
    EXPECT_EQ(u.ui().controlAt(u.px({20, 0})), &below) << hc.what;
    EXPECT_EQ(u.ui().controlAt(u.px({80, 0})), nullptr) << hc.what;
    EXPECT_EQ(u.ui().pointerOverControl(u.px({80, 0})), hc.stillOver) << hc.what;
    EXPECT_TRUE(u.ui().pointerOverControl(u.px({20, 0})));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UiHitTestHidden,
    ::testing::Values(HiddenCase{"object inactive", [](Button& b) { b.gameObject().setActive(false); }, false},
                      HiddenCase{"component disabled", [](Button& b) { b.setEnabled(false); }, false},
                      HiddenCase{"not interactable", [](Button& b) { b.interactable = false; }, true},
                      HiddenCase{"not on the UI layer", [](Button& b) { b.gameObject().setLayer(0); }, false}),
    sltest::PrintedName());

TEST(UiHitTest, ControlUnderAnInactiveParentIsNotHit) {
    UiWorld u;
    GameObject& menu = u.uiObject("Menu", {0, 0});
    u.control<Button>("Btn", {0, 0}, {100, 100}, &menu);
    u.world->activate();
    ASSERT_TRUE(u.ui().pointerOverControl(u.px({0, 0})));
    menu.setActive(false);
    EXPECT_FALSE(u.ui().pointerOverControl(u.px({0, 0})));
    EXPECT_EQ(u.ui().controlAt(u.px({0, 0})), nullptr);
}

TEST(UiHitTest, PointerOverControlSeesSlidersAndIgnoresLabels) {
    UiWorld u;
    u.control<Slider>("Pedal", {-500, -200}, {100, 200});
    GameObject& label = u.uiObject("Label", {0, 0});
    label.addComponent<TextLabel>().text = "not a control";
    u.world->activate();
    EXPECT_TRUE(u.ui().pointerOverControl(u.px({-500, -290})));
    EXPECT_FALSE(u.ui().pointerOverControl(u.px({0, 0})));
    EXPECT_FALSE(u.ui().pointerOverControl(u.px({-500, -310})));
}

}  // namespace
}  // namespace sl
