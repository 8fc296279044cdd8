// The cab worked from a gamepad alone, through SDL's game-controller layer and the window's
// event mapping: a virtual pad plugged in (and pulled out again) as a real one would be, its
// triggers, shoulder buttons, d-pad and face buttons moving a truck off in a real physics world;
// the right stick's H-pattern; the crane's joystick keeping the left stick while it is shown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "DriveSupport.h"
#include "PowertrainTestSupport.h"
#include "TestNames.h"
#include "platform/draw/Window.h"
#include "platform/ui/Settings.h"
#include "platform/ui/Ui.h"
#include "powertrain/DriverKeys.h"
#include "support/PadEvents.h"

using namespace sl;
using namespace sl::test;

namespace {

/// A driver with a gamepad: a window (on SDL's dummy video driver) whose events feed the world.
class PadDriver {
public:
    explicit PadDriver(DriveFixture& fixture) : d(fixture) {
        // The test window never has the focus; a pad's own events count all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string why;
        window = Window::open("pad test", 320, 200, why);
        if (!window) throw std::runtime_error(why);
        poll();
    }
    ~PadDriver() {
        if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
        window.reset();
    }
    /// Pending events into the world.
    void poll() { window->pollEvents(d.world); }
    /// An event as the game-controller layer would send it.
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        pushPadAxis(a, v);
        poll();
    }
    void button(SDL_GameControllerButton b, bool down) {
        pushPadButton(b, down);
        poll();
    }
    /// A button held for a time, then let go.
    void tap(SDL_GameControllerButton b, float seconds = 0.1f) {
        button(b, true);
        d.seconds(seconds);
        button(b, false);
        d.steps(1);
    }
    /// The pad button of the gate slot that selects gear g (as the settings bind it).
    SDL_GameControllerButton gearButton(int g) const {
        const Action slot = static_cast<Action>(static_cast<int>(Action::Gear0) + d.buttonFor(g));
        switch (d.world.global<Settings>().padsOf(slot).at(0)) {
            case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
            case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
            case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
            default: return SDL_CONTROLLER_BUTTON_B;
        }
    }
    /// Start for the ignition, the right shoulder held until the engine runs.
    void startEngine() {
        tap(SDL_CONTROLLER_BUTTON_START);
        button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
        for (int i = 0; i < 200 && d.pt->EngSpd < 300.0f; ++i) d.steps(1);
        button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
        d.seconds(1.0f);
    }

    DriveFixture& d;
    std::unique_ptr<Window> window;
    int virtualIndex = -1;
};

class GamepadMoveOff : public ::testing::TestWithParam<Selection> {};

TEST_P(GamepadMoveOff, ShoulderTriggersAndGateButtonsMoveTheTruckOffAndStopIt) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, flatRoad());
    PadDriver pad(d);
    pad.startEngine();
    ASSERT_TRUE(d.pt->EngIgnSwtBtn);
    ASSERT_FALSE(d.pt->EngCrnkBtn);
    ASSERT_GT(d.pt->EngSpd, 350.0f) << sel.letter;
    if (d.pt->TRFGearDesAry[0] != -10) {
        pad.tap(SDL_CONTROLLER_BUTTON_BACK);  // the other range: low
        EXPECT_EQ(d.pt->TrfGear, 1);
        EXPECT_EQ(d.pt->FwdGear, 1);
    }
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f);
    pad.tap(pad.gearButton(1));
    ASSERT_EQ(d.pt->TrnGear, 1) << sel.letter;
    // The right trigger half pulled: the throttle pedal at half at once.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
    d.steps(1);
    EXPECT_NEAR(d.pt->PedalThrottle, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(d.pt->PedalThrottleSlider->value(), d.pt->PedalThrottle);
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    d.seconds(0.6f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    d.seconds(2.0f);
    EXPECT_EQ(d.pt->CluSlip, 0.0f) << sel.letter;
    EXPECT_GT(d.pt->TRKSpdMph, 2.0f) << sel.letter;
    // Trigger let go: the pedal with it. The left trigger brakes to a stop, the clutch down.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    d.steps(1);
    EXPECT_EQ(d.pt->PedalThrottle, 0.0f);
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    d.seconds(8.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalBrake, 1.0f);
    EXPECT_LT(d.pt->TRKSpdMph, 0.2f) << sel.letter;
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    d.steps(1);
    EXPECT_EQ(d.pt->PedalBrake, 0.0f);
    pad.tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(d.pt->HandBrakeBtn);
    pad.tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(d.pt->EngIgnSwtBtn);
}

INSTANTIATE_TEST_SUITE_P(Sets, GamepadMoveOff, ::testing::Values(kAllSets[0], kAllSets[3], kAllSets[5]),
                         sltest::PrintedName());

TEST(Gamepad, APadPluggedInIsOpenedAndDrivesAndPullingItOutLetsGoOfEverything) {
    DriveFixture d(0, 0, flatRoad());
    PadDriver pad(d);
    ASSERT_EQ(d.world.input().pad.connected, 0);
    pad.virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(pad.virtualIndex, 0) << SDL_GetError();
    pad.poll();
    ASSERT_EQ(d.world.input().pad.connected, 1) << "the added event opened it";
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad.virtualIndex));
    ASSERT_NE(stick, nullptr);
    // The pad's own right trigger and A button, read through SDL's mapping of the device.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    pad.poll();
    EXPECT_FLOAT_EQ(d.world.input().pad.axis(PadAxis::TriggerRight), 1.0f);
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalThrottle, 1.0f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f);
    ASSERT_EQ(SDL_JoystickDetachVirtual(pad.virtualIndex), 0);
    pad.virtualIndex = -1;
    pad.poll();
    EXPECT_EQ(d.world.input().pad.connected, 0);
    EXPECT_EQ(d.world.input().pad.axis(PadAxis::TriggerRight), 0.0f);
    d.seconds(0.6f);
    EXPECT_EQ(d.pt->PedalThrottle, 0.0f) << "the pedal springs back with the pad gone";
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
}

// The player's own buttons: each action acts from the button it was bound to, the button it
// left does nothing of it, and a key bound to the transfer's "other range" acts as Back does.
TEST(Gamepad, ReboundButtonsWorkTheCabAndTheButtonsTheyLeftDoNot) {
    DriveFixture d(0, 0, flatRoad());
    Settings& s = d.world.global<Settings>();
    s.pads[static_cast<size_t>(Action::Clutch)] = {PadButton::Y};
    s.pads[static_cast<size_t>(Action::Handbrake)] = {PadButton::LeftStick};
    s.pads[static_cast<size_t>(Action::ScreenButtons)] = {};  // as the settings screen leaves it
    s.pads[static_cast<size_t>(Action::Ignition)] = {PadButton::A, PadButton::Start};
    s.pads[static_cast<size_t>(Action::Gear4)] = {};
    s.keys[static_cast<size_t>(Action::TransferOther)] = {Key::T};
    PadDriver pad(d);
    pad.tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(d.pt->EngIgnSwtBtn) << "A as the ignition";
    pad.tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(d.pt->EngIgnSwtBtn) << "and Start too";
    pad.button(SDL_CONTROLLER_BUTTON_Y, true);
    d.seconds(0.3f);
    EXPECT_FLOAT_EQ(d.pt->PedalClutch, 1.0f) << "Y as the clutch";
    EXPECT_FALSE(d.pt->HandBrakeBtn) << "Y no longer the handbrake";
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad.button(SDL_CONTROLLER_BUTTON_Y, false);
    d.seconds(0.6f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f) << "LB no longer the clutch";
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    pad.tap(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_TRUE(d.pt->HandBrakeBtn);
    // The light truck's first gear is on the lower middle slot, A's by default: unbound, A asks
    // for no gear (and the engine is off: the first press grinds nothing in).
    ASSERT_EQ(d.buttonFor(1), 4);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    d.steps(2);
    EXPECT_FALSE(d.pt->TrnGearBtnPressed);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    d.steps(1);
    ASSERT_NE(d.pt->TRFGearDesAry[0], -10);
    d.world.input().setKey(Key::T, true);
    d.steps(2);
    EXPECT_EQ(d.pt->TrfGear, 1) << "T as the pad's Back: the other range";
    d.world.input().setKey(Key::T, false);
    d.steps(1);
}

TEST(Gamepad, TheRightStickAsAnHPatternAsksForTheGearOfItsSlotAndNeutralAtTheCentre) {
    DriveFixture d(0, 0, flatRoad());
    d.world.global<Settings>().padShift = PadShift::stick;
    PadDriver pad(d);
    pad.startEngine();
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    d.seconds(0.3f);
    d.seconds(1.0f);
    EXPECT_EQ(d.pt->TrnGear, -1) << "a stick never moved asks for nothing";
    // The light truck's first gear sits in the lower middle slot (TRN4): stick straight down.
    ASSERT_EQ(d.buttonFor(1), 4);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    d.seconds(0.2f);
    EXPECT_EQ(d.pt->TrnGear, 1);
    // Across to the upper right slot (second): out of first, then second.
    ASSERT_EQ(d.buttonFor(2), 5);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    d.seconds(0.2f);
    EXPECT_EQ(d.pt->TrnGear, 2);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    d.seconds(0.1f);
    EXPECT_EQ(d.pt->TrnGear, -1) << "back at the centre: neutral";
    // Between the slots (half way down) it asks for nothing.
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 14000);
    d.seconds(0.2f);
    EXPECT_EQ(d.pt->TrnGear, -1);
}

TEST(Gamepad, TheLeftStickIsTheCranesWhileItsPanelIsShownAndTheClutchOtherwise) {
    DriveFixture d(0, 0, flatRoad());
    PadDriver pad(d);
    GameObject& panel = d.world.createObject("CranePanel");
    panel.setLayer(d.world.layer("UI"));
    Joystick& crane = panel.addComponent<Joystick>();
    panel.setActive(false);
    panel.setActive(true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pulled down
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    d.seconds(0.2f);
    EXPECT_FLOAT_EQ(crane.vertical(), -1.0f);
    EXPECT_FLOAT_EQ(crane.horizontal(), -1.0f);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
    panel.setActive(false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    d.steps(1);
    EXPECT_NEAR(d.pt->PedalClutch, 0.41f, 0.02f) << "half down, less the dead zone";
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 2000);  // inside the dead zone
    d.steps(1);
    EXPECT_EQ(d.pt->PedalClutch, 0.0f);
}

}  // namespace
