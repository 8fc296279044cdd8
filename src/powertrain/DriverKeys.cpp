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

DriverKeyStep DriverKeys::step(const Settings& settings, const Input& in, float dt, float handThrottle,
                               const PowertrainSim& sim) {
    // Most steps nobody touches a key or a pad: with nothing held now, nothing held last step and
    // no pedal still travelling, every answer below would be "leave it".
    const Gamepad& pad = in.pad;
    auto untouched = [](const auto& values) {
        return std::all_of(values.begin(), values.end(), [](auto v) { return v == decltype(v){}; });
    };
    if (quiet && in.held.empty() && untouched(pad.buttons) && untouched(pad.axes)) return {};

    // While an active control steers with the arrow keys and the left stick, they are its own.
    const bool arrowsTaken = in.arrowKeyUsers > 0;
    std::array<bool, kActionCount> held{};
    if (!in.held.empty()) {
        for (size_t a = 0; a < kActionCount; ++a)
            for (Key k : settings.keys[a])
                if (in.key(k) && !(arrowsTaken && isArrow(k))) held[a] = true;
    }
    auto padHeld = [&pad](PadButton b) { return pad.held(b); };
    auto padPressed = [&](PadButton b) { return pad.held(b) && !padWasHeld[static_cast<size_t>(b)]; };
    auto padReleased = [&](PadButton b) { return !pad.held(b) && padWasHeld[static_cast<size_t>(b)]; };
    auto isHeld = [&held](Action a) { return held[static_cast<size_t>(a)]; };
    auto pressed = [&](Action a) { return isHeld(a) && !wasHeld[static_cast<size_t>(a)]; };
    auto released = [&](Action a) { return !isHeld(a) && wasHeld[static_cast<size_t>(a)]; };

    DriverKeyStep out;
    const int slot = settings.padShift == PadShift::stick ? stickSlot(in, sim) : -1;
    for (int i = 0; i < 7; ++i) {
        const bool padGear = settings.padShift == PadShift::buttons ? padHeld(kPadGearButtons[i]) : slot == i;
        out.keys.gear[i] = isHeld(static_cast<Action>(static_cast<int>(Action::Gear0) + i)) || padGear;
    }
    // The pad's transfer (Back) and front-drive (right stick click) buttons ask for the other
    // position while held, as the cab's button for that slot would.
    if (padPressed(PadButton::Back)) padTransferSlot = otherSlot(sim.TRFGearDesAry, sim.TrfGear);
    if (!padHeld(PadButton::Back)) padTransferSlot = -1;
    if (padPressed(PadButton::RightStick)) padFrontSlot = otherSlot(sim.FWDGearDesAry, sim.FwdGear);
    if (!padHeld(PadButton::RightStick)) padFrontSlot = -1;
    out.keys.a = isHeld(Action::Transfer0) || padTransferSlot == 0;
    out.keys.z = isHeld(Action::Transfer1) || padTransferSlot == 1;
    out.keys.s = isHeld(Action::Front0) || padFrontSlot == 0;
    out.keys.x = isHeld(Action::Front1) || padFrontSlot == 1;

    out.throttle = throttle.move(isHeld(Action::Throttle), pad.axis(PadAxis::TriggerRight), dt, kThrottleDownSeconds,
                                 kThrottleUpSeconds);
    out.brake = brake.move(isHeld(Action::Brake), pad.axis(PadAxis::TriggerLeft), dt, kBrakeDownSeconds,
                           kBrakeUpSeconds);
    const bool clutchKey = isHeld(Action::Clutch) || padHeld(PadButton::LeftShoulder);
    const bool clutchPressed = pressed(Action::Clutch) || padPressed(PadButton::LeftShoulder);
    const float clutchStick = arrowsTaken ? 0.0f : -pad.axis(PadAxis::LeftY);
    switch (settings.clutchMode) {
        case KeyMode::latch:
            out.keys.space = clutchKey;
            out.clutch = clutch.move(false, clutchStick, dt, kClutchDownSeconds, 0.0f);
            break;
        case KeyMode::toggle:
            if (clutchPressed) clutchToggled = !clutchToggled;
            out.clutch = clutch.move(clutchToggled, clutchStick, dt, kClutchDownSeconds, settings.clutchReturnSeconds);
            break;
        case KeyMode::hold:
            out.clutch = clutch.move(clutchKey, clutchStick, dt, kClutchDownSeconds, settings.clutchReturnSeconds);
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

    out.ignitionClick = pressed(Action::Ignition) || padPressed(PadButton::Start);
    out.starterPress = pressed(Action::Starter) || padPressed(PadButton::RightShoulder);
    out.starterRelease = (released(Action::Starter) && !padHeld(PadButton::RightShoulder)) ||
                         (padReleased(PadButton::RightShoulder) && !isHeld(Action::Starter));
    out.handbrakeClick = pressed(Action::Handbrake) || padPressed(PadButton::Y);
    wasHeld = held;
    padWasHeld = pad.buttons;
    quiet = untouched(held) && untouched(padWasHeld) && !throttle.reported && !brake.reported && !clutch.reported &&
            throttle.level == 0.0f && brake.level == 0.0f && clutch.level == 0.0f && !clutchToggled &&
            handThrottleMotion == 0 && padTransferSlot == -1 && padFrontSlot == -1 && !stickUsed;
    return out;
}

}  // namespace sl
