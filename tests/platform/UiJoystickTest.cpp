// The on-screen joystick: a knob dragged inside its ring, back to the centre when let go, with
// the arrow keys and the runner's joystick verb steering the same control.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "TestNames.h"
#include "UiTestWorld.h"
#include "platform/runner/InputScript.h"
#include "platform/world/World.h"

namespace sl {
namespace {

using uitest::UiWorld;

class UiJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        // A ring of radius 80 centred at (-400, -200), and a button elsewhere.
        stick = &u.control<Joystick>("Stick", {-400, -200}, {160, 160});
        button = &u.control<Button>("Grab", {300, -200}, {120, 60});
        button->onClick.push_back(u.bound("Tick"));
        u.world->activate();
    }
    Vec2 value() const { return {stick->horizontal(), stick->vertical()}; }

    UiWorld u;
    Joystick* stick = nullptr;
    Button* button = nullptr;
};

struct DragCase {
    const char* name;
    Vec2 to;        // where the pointer is dragged, UI units
    Vec2 expected;  // the joystick's values there
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class UiJoystickDrag : public UiJoystick, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UiJoystickDrag, KnobFollowsThePointerInsideItsRing) {
    u.ui().pointerDown(0, u.px({-400, -200}));
    EXPECT_TRUE(stick->pressed());
    u.ui().pointerMove(0, u.px(GetParam().to));
    EXPECT_NEAR(stick->horizontal(), GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(stick->vertical(), GetParam().expected.y, 1e-4f);
    EXPECT_LE(std::hypot(stick->knob().x, stick->knob().y), 1.0f + 1e-6f);
    // Let go anywhere: the knob springs back.
    u.ui().pointerUp(0, u.px(GetParam().to));
    EXPECT_EQ(value().x, 0.0f);
    EXPECT_EQ(value().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiJoystickDrag,
    ::testing::Values(DragCase{"Centre", {-400, -200}, {0, 0}}, DragCase{"HalfRight", {-360, -200}, {0.5f, 0}},
                      DragCase{"FullUp", {-400, -120}, {0, 1}}, DragCase{"HalfDownLeft", {-440, -240}, {-0.5f, -0.5f}},
                      // Past the ring the knob stays on its edge, in the pointer's direction.
                      DragCase{"FarRight", {0, -200}, {1, 0}},
                      DragCase{"FarDiagonal", {0, 200}, {0.70710677f, 0.70710677f}}),
    sltest::PrintedName());

TEST_F(UiJoystick, HoldsItsKnobWhileAnotherFingerWorksAButton) {
    u.ui().pointerDown(1, u.px({-400, -200}));
    u.ui().pointerMove(1, u.px({-340, -200}));
    u.ui().pointerDown(2, u.px({300, -200}));
    // The first finger's moves still steer the joystick; the second finger's do not.
    u.ui().pointerMove(1, u.px({-400, -140}));
    u.ui().pointerMove(2, u.px({310, -190}));
    EXPECT_NEAR(stick->vertical(), 0.75f, 1e-4f);
    EXPECT_NEAR(stick->horizontal(), 0.0f, 1e-4f);
    u.ui().pointerUp(2, u.px({310, -190}));
    EXPECT_EQ(u.counter->ticks, 1);
    EXPECT_TRUE(stick->pressed());
    EXPECT_NEAR(stick->vertical(), 0.75f, 1e-4f);
    u.ui().pointerUp(1, u.px({-400, -140}));
    EXPECT_EQ(stick->vertical(), 0.0f);
}

TEST_F(UiJoystick, ArrowKeysSteerItAndAddToTheKnobWithinRange) {
    Input& in = u.world->input();
    in.setKey(Key::Right, true);
    in.setKey(Key::Down, true);
    EXPECT_EQ(value().x, 1.0f);
    EXPECT_EQ(value().y, -1.0f);
    // A knob held to the left cancels the right arrow; the sum never leaves -1..1.
    stick->setKnob({-1, 0});
    EXPECT_EQ(value().x, 0.0f);
    stick->setKnob({0, -0.5f});
    EXPECT_EQ(value().y, -1.0f);
    in.setKey(Key::Right, false);
    in.setKey(Key::Down, false);
    stick->arrowKeys = false;
    in.setKey(Key::Left, true);
    EXPECT_EQ(value().x, 0.0f);
}

TEST_F(UiJoystick, GoingInactiveLetsGoOfTheKnob) {
    u.ui().pointerDown(0, u.px({-360, -200}));
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
    stick->gameObject().setActive(false);
    EXPECT_EQ(stick->horizontal(), 0.0f);
    EXPECT_FALSE(stick->pressed());
}

TEST_F(UiJoystick, RunnerVerbHoldsTheSameControlsKnob) {
    InputScript script("0 joystick 0.5 -1\n0.1 joystick 0 0\n", "stick.txt");
    script.resolve(*u.world, 0.02);
    script.runDue(*u.world, 0);
    // (0.5, -1) lies outside the ring: the knob sits on its edge in that direction.
    EXPECT_NEAR(stick->horizontal(), 0.5f / std::sqrt(1.25f), 1e-5f);
    EXPECT_NEAR(stick->vertical(), -1.0f / std::sqrt(1.25f), 1e-5f);
    script.runDue(*u.world, 5);
    EXPECT_EQ(value().x, 0.0f);
    EXPECT_EQ(value().y, 0.0f);
}

}  // namespace
}  // namespace sl
