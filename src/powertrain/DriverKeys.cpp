#include "powertrain/DriverKeys.h"

#include <algorithm>

namespace sl {

namespace {

bool isArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

// Moves a level towards a target at a rate of one full travel per `seconds` (0: at once).
float approach(float level, float target, float dt, float seconds) {
    if (seconds <= 0.0f) return target;
    const float step = dt / seconds;
    return level < target ? std::min(target, level + step) : std::max(target, level - step);
}

}  // namespace

std::optional<float> DriverKeys::KeyPedal::move(bool pressing, float dt, float downSeconds, float upSeconds) {
    level = approach(level, pressing ? 1.0f : 0.0f, dt, pressing ? downSeconds : upSeconds);
    if (level > 0.0f) {
        reported = true;
        return level;
    }
    if (!reported) return std::nullopt;
    reported = false;
    return 0.0f;
}

DriverKeyStep DriverKeys::step(const Settings& settings, const Input& in, float dt, bool arrowsTaken,
                               float handThrottle) {
    std::array<bool, kActionCount> held{};
    if (!in.held.empty()) {
        for (size_t a = 0; a < kActionCount; ++a)
            for (Key k : settings.keys[a])
                if (in.key(k) && !(arrowsTaken && isArrow(k))) held[a] = true;
    }
    auto isHeld = [&held](Action a) { return held[static_cast<size_t>(a)]; };
    auto pressed = [&](Action a) { return isHeld(a) && !wasHeld[static_cast<size_t>(a)]; };
    auto released = [&](Action a) { return !isHeld(a) && wasHeld[static_cast<size_t>(a)]; };

    DriverKeyStep out;
    for (int i = 0; i < 7; ++i) out.keys.gear[i] = isHeld(static_cast<Action>(static_cast<int>(Action::Gear0) + i));
    out.keys.a = isHeld(Action::Transfer0);
    out.keys.z = isHeld(Action::Transfer1);
    out.keys.s = isHeld(Action::Front0);
    out.keys.x = isHeld(Action::Front1);

    out.throttle = throttle.move(isHeld(Action::Throttle), dt, kThrottleDownSeconds, kThrottleUpSeconds);
    out.brake = brake.move(isHeld(Action::Brake), dt, kBrakeDownSeconds, kBrakeUpSeconds);
    switch (settings.clutchMode) {
        case KeyMode::latch:
            out.keys.space = isHeld(Action::Clutch);
            break;
        case KeyMode::toggle:
            if (pressed(Action::Clutch)) clutchToggled = !clutchToggled;
            out.clutch = clutch.move(clutchToggled, dt, kClutchDownSeconds, settings.clutchReturnSeconds);
            break;
        case KeyMode::hold:
            out.clutch = clutch.move(isHeld(Action::Clutch), dt, kClutchDownSeconds, settings.clutchReturnSeconds);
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
    return out;
}

}  // namespace sl
