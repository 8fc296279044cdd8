// The cab worked from the keyboard alone in a real physics world: ignition, starter, clutch,
// gear, throttle and brake keys move the truck off and stop it again; the clutch key's modes;
// the arrow keys left to the crane's joystick while it is shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "DriveSupport.h"
#include "PowertrainTestSupport.h"
#include "TestNames.h"
#include "platform/ui/Settings.h"
#include "platform/ui/Ui.h"

using namespace sl;
using namespace sl::test;

namespace {

/// A driver with only a keyboard.
struct KeyDriver {
    DriveFixture& d;
    void down(Key k) { d.world.input().setKey(k, true); }
    void up(Key k) { d.world.input().setKey(k, false); }
    /// A key held for a time, then let go.
    void tap(Key k, float seconds = 0.1f) {
        down(k);
        d.seconds(seconds);
        up(k);
        d.steps(1);
    }
    /// The keypad key of the gear button that selects gear g.
    Key gearKey(int g) const {
        constexpr Key keys[7] = {Key::KP5, Key::KP7, Key::KP1, Key::KP8, Key::KP2, Key::KP9, Key::KP3};
        return keys[d.buttonFor(g)];
    }
    /// I for the ignition, E held until the engine runs.
    void startEngine() {
        tap(Key::I);
        down(Key::E);
        for (int i = 0; i < 200 && d.pt->EngSpd < 300.0f; ++i) d.steps(1);
        up(Key::E);
        d.seconds(1.0f);
    }
};

class KeyboardMoveOff : public ::testing::TestWithParam<Selection> {};

TEST_P(KeyboardMoveOff, SpaceGearKeyAndUpArrowMoveTheTruckOffAndDownArrowStopsIt) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, flatRoad());
    KeyDriver k{d};
    k.startEngine();
    ASSERT_TRUE(d.pt->EngIgnSwtBtn);
    ASSERT_FALSE(d.pt->EngCrnkBtn);
    ASSERT_GT(d.pt->EngSpd, 350.0f) << sel.letter;
    if (d.pt->TRFGearDesAry[0] != -10) {
        // Low range, where there is one: the key whose slot is LO.
        k.tap(d.pt->TRFGearDesAry[0] == 1 ? Key::A : Key::Z);
        ASSERT_EQ(d.pt->TrfGear, 1);
    }
    k.down(Key::Space);
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutchSlider->value(), 0.0f);  // the cab's pedal went down with it
    k.tap(k.gearKey(1));
    ASSERT_EQ(d.pt->TrnGear, 1) << sel.letter;
    // Half throttle, then the clutch let up: it comes up by itself in half a second.
    k.down(Key::Up);
    d.seconds(0.5f);
    EXPECT_NEAR(d.pt->PedalThrottle, 0.5f, 0.03f);
    EXPECT_NEAR(d.pt->PedalThrottleSlider->value(), d.pt->PedalThrottle, 1e-6f);
    k.up(Key::Space);
    d.seconds(0.25f);
    EXPECT_GT(d.pt->PedalClutch, 0.2f);
    EXPECT_LT(d.pt->PedalClutch, 0.8f);
    d.seconds(0.3f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutchSlider->value(), 1.0f);
    d.seconds(2.0f);
    std::printf("[ truck %c ] keyboard move-off: %.1f mph at %.0f rpm, throttle %.2f\n", sel.letter,
                d.pt->TRKSpdMph, d.pt->EngSpd, d.pt->PedalThrottle);
    EXPECT_EQ(d.pt->CluSlip, 0.0f) << sel.letter;
    EXPECT_GT(d.pt->EngSpd, 300.0f) << sel.letter;
    EXPECT_GT(d.pt->TRKSpdMph, 2.0f) << sel.letter;
    // Throttle let go: the pedal springs back; the brake key stops the truck.
    k.up(Key::Up);
    d.seconds(0.3f);
    EXPECT_EQ(d.pt->PedalThrottle, 0.0f);
    EXPECT_EQ(d.pt->PedalThrottleSlider->value(), 0.0f);
    k.down(Key::Space);
    k.down(Key::Down);
    d.seconds(0.6f);
    EXPECT_FLOAT_EQ(d.pt->PedalBrake, 1.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalBrakeSlider->value(), 0.0f);
    d.seconds(8.0f);
    EXPECT_LT(d.pt->TRKSpdMph, 0.2f) << sel.letter;
    k.up(Key::Down);
    d.seconds(0.3f);
    EXPECT_EQ(d.pt->PedalBrake, 0.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalBrakeSlider->value(), 1.0f);
    EXPECT_GT(d.pt->EngSpd, 300.0f) << sel.letter << ": the engine runs on with the clutch down";
}

INSTANTIATE_TEST_SUITE_P(Sets, KeyboardMoveOff, ::testing::ValuesIn(kAllSets), sltest::PrintedName());

struct ClutchKeyCase {
    const char* name;
    KeyMode mode;
    float pedalAfterRelease;  // 0.6 s after Space was let go
    float pedalAfterSecondPress;  // 0.6 s after Space was pressed and let go again
};

void PrintTo(const ClutchKeyCase& c, std::ostream* os) { *os << c.name; }

class ClutchKey : public ::testing::TestWithParam<ClutchKeyCase> {};

TEST_P(ClutchKey, SpaceWorksThePedalAsItsModeSays) {
    const ClutchKeyCase c = GetParam();
    DriveFixture d(0, 0, flatRoad());
    d.world.global<Settings>().clutchMode = c.mode;
    KeyDriver k{d};
    k.down(Key::Space);
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f);
    k.up(Key::Space);
    d.seconds(0.6f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, c.pedalAfterRelease);
    k.tap(Key::Space, 0.05f);
    d.seconds(0.6f);
    EXPECT_NEAR(d.pt->PedalClutch, c.pedalAfterSecondPress, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClutchKey,
                         ::testing::Values(ClutchKeyCase{"hold springs back", KeyMode::hold, 0.0f, 0.0f},
                                           ClutchKeyCase{"toggle stays down until pressed again",
                                                         KeyMode::toggle, 1.0f, 0.0f},
                                           ClutchKeyCase{"latch stays down", KeyMode::latch, 1.0f, 1.0f}),
                         sltest::PrintedName());

TEST(ClutchKey, ComesUpInTheSetTimeAndAFingerOnTheSliderWins) {
    DriveFixture d(0, 0, flatRoad());
    d.world.global<Settings>().clutchReturnSeconds = 1.0f;
    KeyDriver k{d};
    k.tap(Key::Space, 0.3f);
    d.seconds(0.5f);
    EXPECT_NEAR(d.pt->PedalClutch, 0.5f - 0.02f, 0.025f);
    d.seconds(0.6f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
    // A finger holding the clutch pedal half down: Space does not fight it.
    Slider& s = *d.pt->PedalClutchSlider;
    d.world.ui().pointerDown(7, d.world.ui().uiToScreen(d.world.ui().uiPosition(s.gameObject())));
    ASSERT_TRUE(s.pressed());
    const float held = d.pt->PedalClutch;
    k.tap(Key::Space, 0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, held);
}

TEST(KeyboardCab, ArrowKeysBelongToTheCranesJoystickWhileItIsShown) {
    DriveFixture d(0, 0, flatRoad());
    GameObject& panel = d.world.createObject("CranePanel");
    panel.setLayer(d.world.layer("UI"));
    Joystick& stick = panel.addComponent<Joystick>();
    panel.setActive(false);
    panel.setActive(true);
    ASSERT_TRUE(stick.isActiveAndEnabled());
    KeyDriver k{d};
    k.down(Key::Up);
    d.seconds(0.5f);
    EXPECT_EQ(d.pt->PedalThrottle, 0.0f) << "the crane's arrow, not the throttle";
    EXPECT_EQ(stick.vertical(), 1.0f);
    panel.setActive(false);
    d.seconds(0.5f);
    EXPECT_NEAR(d.pt->PedalThrottle, 0.5f, 0.03f) << "panel closed: the arrow is the throttle again";
    // Other keys are the cab's all along.
    k.up(Key::Up);
    panel.setActive(true);
    k.tap(Key::H);
    EXPECT_TRUE(d.pt->HandBrakeBtn);
}

TEST(KeyboardCab, HandThrottleKeysMoveTheLeverWhichStaysWhereItIsLeft) {
    for (KeyMode mode : {KeyMode::hold, KeyMode::toggle}) {
        DriveFixture d(0, 0, flatRoad());
        d.world.global<Settings>().handThrottleMode = mode;
        KeyDriver k{d};
        const bool hold = mode == KeyMode::hold;
        if (hold) {
            k.tap(Key::PageUp, 0.5f);
        } else {
            k.tap(Key::PageUp, 0.02f);
            d.seconds(0.46f);
            k.tap(Key::PageUp, 0.02f);  // the second press stops it
        }
        const float lever = d.pt->LeverThrottleSlider->value();
        EXPECT_NEAR(lever, 0.25f, 0.03f) << (hold ? "hold" : "toggle");
        EXPECT_FLOAT_EQ(d.pt->PedalThrottle, lever);
        d.seconds(1.0f);
        EXPECT_FLOAT_EQ(d.pt->LeverThrottleSlider->value(), lever) << "stays where it was left";
        // The throttle key presses past it and springs back to it.
        k.tap(Key::Up, 0.9f);
        EXPECT_GT(d.pt->PedalThrottle, 0.75f);
        d.seconds(0.5f);
        EXPECT_FLOAT_EQ(d.pt->PedalThrottle, lever);
        if (hold) k.tap(Key::PageDown, 1.0f);
        else k.tap(Key::PageDown, 0.02f), d.seconds(1.0f);
        EXPECT_EQ(d.pt->LeverThrottleSlider->value(), 0.0f);
        EXPECT_EQ(d.pt->PedalThrottle, 0.0f);
    }
}

TEST(KeyboardCab, ReboundKeysActAndTheOldOnesDoNot) {
    DriveFixture d(0, 0, flatRoad());
    Settings& s = d.world.global<Settings>();
    s.keys[static_cast<size_t>(Action::Throttle)] = {Key::W};
    s.keys[static_cast<size_t>(Action::Ignition)] = {Key::K, Key::Enter};
    KeyDriver k{d};
    k.tap(Key::Up, 0.5f);
    EXPECT_EQ(d.pt->PedalThrottle, 0.0f);
    k.down(Key::W);
    d.seconds(0.5f);
    EXPECT_GT(d.pt->PedalThrottle, 0.4f);
    k.up(Key::W);
    k.tap(Key::I);
    EXPECT_FALSE(d.pt->EngIgnSwtBtn);
    k.tap(Key::Enter);
    EXPECT_TRUE(d.pt->EngIgnSwtBtn);
    k.tap(Key::K);
    EXPECT_FALSE(d.pt->EngIgnSwtBtn);
}

class KeyboardGears : public ::testing::TestWithParam<Selection> {};

// The top row's digits and R ask for a gear by its number on every truck, whichever slot of the
// gate its shift pattern gives it: each goes in at a standstill with the clutch down, 0 takes it
// out again.
TEST_P(KeyboardGears, TheTopRowDigitsAndRAskForGearsByNumberThroughTheShiftPattern) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, flatRoad());
    KeyDriver k{d};
    k.startEngine();
    k.down(Key::Space);
    d.seconds(0.5f);
    const int top = static_cast<int>(d.pt->TrnGearRatio.size()) - 1;
    constexpr Key digits[6] = {Key::R, Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5};
    for (int g = 0; g <= top; ++g) {
        k.tap(digits[g], 0.2f);
        EXPECT_EQ(d.pt->TrnGear, g) << sel.letter << ": key for gear " << g;
        k.tap(Key::Num0, 0.2f);
        EXPECT_EQ(d.pt->TrnGear, -1) << sel.letter << ": 0 to neutral from gear " << g;
    }
    // A gear the truck does not have asks for nothing.
    if (top < 5) {
        k.tap(Key::Num5, 0.2f);
        EXPECT_EQ(d.pt->TrnGear, -1) << sel.letter;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, KeyboardGears, ::testing::ValuesIn(kAllSets), sltest::PrintedName());

TEST(OnePointer, TheMouseRightButtonHoldsTheClutchAndThePedalsLatchKeepsItWhereItIsLet) {
    DriveFixture d(0, 0, flatRoad());
    Input& in = d.world.input();
    // The right button held: the pedal goes down as the clutch key's does, and comes up when let go.
    in.rightButton = true;
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutchSlider->value(), 0.0f) << "the pedal shown pushed down";
    in.rightButton = false;
    d.seconds(0.6f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
    // In the latch mode of the clutch key the right button still only holds.
    d.world.global<Settings>().clutchMode = KeyMode::latch;
    in.rightButton = true;
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f);
    in.rightButton = false;
    d.seconds(0.6f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
    // With the pedal's latch a pointer let go of the on-screen pedal leaves it where it was.
    Slider& pedal = *d.pt->PedalClutchSlider;
    pedal.setValue(0.1f);
    d.op("PEDClutchPres");
    d.steps(1);
    const float down = d.pt->PedalClutch;
    ASSERT_GT(down, 0.85f);
    d.op("PEDClutchRels");
    EXPECT_EQ(d.pt->PedalClutch, 0.0f) << "without the latch it springs back";
    d.world.global<Settings>().clutchPedalLatch = true;
    pedal.setValue(0.1f);
    d.op("PEDClutchPres");
    d.op("PEDClutchRels");
    d.steps(1);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, down) << "latched: it stays where the pointer let go";
}

}  // namespace
