#include "powertrain/DriverKeys.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

bool isArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

// Moves a level towards a target at a rate of one full travel per `seconds` (0: at once).
float approach(float level, float target, float dt, float seconds) {
    if (seconds <= 0.0f) return target;
    const float step = dt / seconds;
    return level < target ? std::min(target, level + step) : std::max(target, level - step);
}

// The other slot of a two-position control: the one whose position is not the current one.
int otherSlot(const std::vector<int32_t>& positions, int32_t current) {
    if (positions.size() < 2) return -1;
    if (positions[0] != -10 && positions[0] != current) return 0;
    if (positions[1] != -10 && positions[1] != current) return 1;
    return -1;
}

}  // namespace

std::optional<float> DriverKeys::KeyPedal::move(bool pressing, float analog, float dt, float downSeconds,
                                                float upSeconds) {
    level = approach(level, pressing ? 1.0f : 0.0f, dt, pressing ? downSeconds : upSeconds);
    const float at = std::max(level, std::clamp(analog, 0.0f, 1.0f));
    if (at > 0.0f) {
        reported = true;
        return at;
    }
    if (!reported) return std::nullopt;
    reported = false;
    return 0.0f;
}

int DriverKeys::stickSlot(const Input& in, const PowertrainSim& sim) {
    const float x = in.pad.axis(PadAxis::RightX), y = in.pad.axis(PadAxis::RightY);
    int slot = -1;
    if (std::hypot(x, y) < 0.25f) {
        slot = stickUsed ? 0 : -1;
    } else if (std::fabs(y) > 0.6f) {
        const int column = x < -0.5f ? 0 : (x > 0.5f ? 2 : 1);
        slot = 1 + 2 * column + (y < 0.0f ? 1 : 0);
        stickUsed = true;
    }
    // A lever moved from one gear to the next passes through neutral: once the gearbox has
    // come out of gear, the gate sees the button let go for a step, so that the next gear can
    // go in without a second push.
    if (slot > 0 && sim.TrnGear == -1 && !sim.TrnGearBtnRlsd) return -1;
    return slot;
}

ActionMask DriverKeys::heldActions(const Settings& settings, const Input& in, uint32_t padButtons) {
    ActionMask held = 0;
    // While an active control steers with the arrow keys, they are its own.
    const bool arrowsTaken = in.arrowKeyUsers > 0;
    for (Key k : in.held) {
        if (arrowsTaken && isArrow(k)) continue;
        for (size_t a = 0; a < kActionCount; ++a)
            for (Key bound : settings.keys[a])
                if (bound == k) held |= ActionMask{1} << a;
    }
    if (padButtons == 0) return held;
    ActionMask pad = 0;
    for (size_t a = 0; a < kActionCount; ++a)
        for (PadButton b : settings.pads[a])
            if (padButtons & (1u << static_cast<unsigned>(b))) pad |= ActionMask{1} << a;
    // With the right stick as the lever the pad's buttons shift nothing.
    if (settings.padShift == PadShift::stick) {
        for (int i = 0; i < 7; ++i) pad &= ~actionBit(static_cast<Action>(static_cast<int>(Action::Gear0) + i));
    }
    return held | pad;
}

DriverKeyStep DriverKeys::step(const Settings& settings, const Input& in, float dt, float handThrottle,
                               const PowertrainSim& sim) {
    if (idle(in)) return {};
    const Gamepad& pad = in.pad;
    // While the pad works the screen's buttons, its buttons are not the cab's (its triggers and
    // sticks still are).
    uint32_t padButtons = 0;
    if (!in.padOnScreen)
        for (size_t b = 0; b < kPadButtonCount; ++b)
            if (pad.buttons[b]) padButtons |= 1u << b;

    const ActionMask held = heldActions(settings, in, padButtons);
    auto isHeld = [held](Action a) { return (held & actionBit(a)) != 0; };
    auto pressed = [&](Action a) { return isHeld(a) && !(wasHeld & actionBit(a)); };
    auto released = [&](Action a) { return !isHeld(a) && (wasHeld & actionBit(a)); };
    const bool arrowsTaken = in.arrowKeyUsers > 0;

    DriverKeyStep out;
    const int slot = settings.padShift == PadShift::stick ? stickSlot(in, sim) : -1;
    for (int i = 0; i < 7; ++i)
        out.keys.gear[i] = isHeld(static_cast<Action>(static_cast<int>(Action::Gear0) + i)) || slot == i;
    // A gear asked for by its number is the slot of the gate this truck has it in.
    for (Action a : {Action::GearNeutral, Action::Gear1st, Action::Gear2nd, Action::Gear3rd, Action::Gear4th,
                     Action::Gear5th, Action::GearReverse}) {
        if (!isHeld(a)) continue;
        const int32_t gear = gearOfAction(a);
        for (size_t i = 0; i < 7 && i < sim.TRNGearDesAry.size(); ++i)
            if (sim.TRNGearDesAry[i] == gear) {
                out.keys.gear[i] = true;
                break;
            }
    }
    // The "other range" and "other position" controls ask for the slot not taken while held, as
    // the cab's button for that slot would.
    if (pressed(Action::TransferOther)) otherTransferSlot = otherSlot(sim.TRFGearDesAry, sim.TrfGear);
    if (!isHeld(Action::TransferOther)) otherTransferSlot = -1;
    if (pressed(Action::FrontOther)) otherFrontSlot = otherSlot(sim.FWDGearDesAry, sim.FwdGear);
    if (!isHeld(Action::FrontOther)) otherFrontSlot = -1;
    out.keys.a = isHeld(Action::Transfer0) || otherTransferSlot == 0;
    out.keys.z = isHeld(Action::Transfer1) || otherTransferSlot == 1;
    out.keys.s = isHeld(Action::Front0) || otherFrontSlot == 0;
    out.keys.x = isHeld(Action::Front1) || otherFrontSlot == 1;

    out.throttle = throttle.move(isHeld(Action::Throttle), pad.axis(PadAxis::TriggerRight), dt, kThrottleDownSeconds,
                                 kThrottleUpSeconds);
    out.brake = brake.move(isHeld(Action::Brake), pad.axis(PadAxis::TriggerLeft), dt, kBrakeDownSeconds,
                           kBrakeUpSeconds);
    const bool clutchKey = isHeld(Action::Clutch);
    const bool clutchPressed = pressed(Action::Clutch);
    // The mouse's right button holds the clutch down while held, whatever the key's mode, so
    // that one pointer can drive: the right button held, the left works a gear.
    const bool rightHeld = in.rightButton;
    rightButtonWas = rightHeld;
    const float clutchStick = arrowsTaken ? 0.0f : -pad.axis(PadAxis::LeftY);
    switch (settings.clutchMode) {
        case KeyMode::latch:
            out.keys.space = clutchKey;
            out.clutch = clutch.move(rightHeld, clutchStick, dt, kClutchDownSeconds,
                                     rightHeld || clutch.level > 0.0f ? settings.clutchReturnSeconds : 0.0f);
            break;
        case KeyMode::toggle:
            if (clutchPressed) clutchToggled = !clutchToggled;
            out.clutch = clutch.move(clutchToggled || rightHeld, clutchStick, dt, kClutchDownSeconds,
                                     settings.clutchReturnSeconds);
            break;
        case KeyMode::hold:
            out.clutch = clutch.move(clutchKey || rightHeld, clutchStick, dt, kClutchDownSeconds,
                                     settings.clutchReturnSeconds);
            break;
    }

    int motion = 0;
    if (settings.handThrottleMode == KeyMode::toggle) {
        if (pressed(Action::HandThrottleUp)) handThrottleMotion = handThrottleMotion == 1 ? 0 : 1;
        if (pressed(Action::HandThrottleDown)) handThrottleMotion = handThrottleMotion == -1 ? 0 : -1;
        motion = handThrottleMotion;
    } else {
        motion = (isHeld(Action::HandThrottleUp) ? 1 : 0) - (isHeld(Action::HandThrottleDown) ? 1 : 0);
    }
    if (motion != 0) {
        const float target = motion > 0 ? 1.0f : 0.0f;
        const float moved = approach(handThrottle, target, dt, kHandThrottleSeconds);
        if (moved != handThrottle) out.handThrottle = moved;
        else handThrottleMotion = 0;  // at the end of its travel it stops
    }

    out.ignitionClick = pressed(Action::Ignition);
    out.starterPress = pressed(Action::Starter);
    out.starterRelease = released(Action::Starter);
    out.handbrakeClick = pressed(Action::Handbrake);
    wasHeld = held;
    quiet = held == 0 && padButtons == 0 && !throttle.reported && !brake.reported && !clutch.reported &&
            throttle.level == 0.0f && brake.level == 0.0f && clutch.level == 0.0f && !clutchToggled &&
            handThrottleMotion == 0 && otherTransferSlot == -1 && otherFrontSlot == -1 && !stickUsed &&
            !rightButtonWas;
    return out;
}

}  // namespace sl
