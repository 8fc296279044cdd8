#pragma once
// What the cab says to the driver: the last thing that went wrong at the controls and why, as
// the powertrain saw it (one value per world, world().global<CabMessages>()). The powertrain
// writes it every step of a drive; the cab's panel shows it, and anything else that wants to
// help the driver (a lesson's hints) reads it.
#include <cstdint>
#include <string>

namespace sl {

/// What happened at the controls.
enum class CabEvent : int32_t {
    None = 0,
    Stall = 1,               ///< the engine stalled (and has not been started again)
    GearRefused = 2,         ///< a gear was asked for and did not go in (or out)
    Grind = 3,               ///< the transfer case or the front drive was asked to change too fast
    StarterIgnitionOff = 4,  ///< the starter is held with the ignition off: the engine cannot fire
    HandbrakeOn = 5,         ///< driving, or pulling away, with the handbrake on
};

/// Why it happened.
enum class CabReason : int32_t {
    None = 0,
    ClutchNotPressed = 1,    ///< a gear asked for with the clutch engaged: it grinds
    SpeedsNotMatched = 2,    ///< the gearbox's speeds are too far apart for the gear: it grinds
    LetGoAndPressAgain = 3,  ///< out of the last gear: the new one needs the button let go first
    StopFirstForReverse = 4, ///< reverse asked for while rolling: it grinds
    EaseOffThrottle = 5,     ///< the gear is under load and will not come out
    RangeBelow2Mph = 6,      ///< the transfer changes only below 2 mph
    FrontBelow2Mph = 7,      ///< the front drive changes only below 2 mph
};

/// The cab's message: the last one given, and whether it is still shown.
struct CabMessages {
    CabEvent event = CabEvent::None;   ///< the last message's event (None before any)
    CabReason reason = CabReason::None;
    std::string text;                  ///< as the cab shows it
    double since = 0.0;                ///< game time it was first given, s
    double lastSeen = 0.0;             ///< game time its cause last held, s
    uint32_t serial = 0;               ///< counts the messages given (a new one, or one again after it went)
    bool showing = false;              ///< the cab shows it now (its cause holds, or held a moment ago)
};

/// Seconds a message stays shown after its cause has gone.
inline constexpr double kCabMessageHoldSeconds = 3.0;

/// The words the cab shows for an event and its reason.
inline const char* cabMessageText(CabEvent e, CabReason r) {
    switch (e) {
        case CabEvent::Stall: return "Engine stalled: clutch down, then hold START";
        case CabEvent::StarterIgnitionOff: return "The ignition is off: turn the key first";
        case CabEvent::HandbrakeOn: return "The handbrake is on: release it";
        case CabEvent::Grind:
            return r == CabReason::FrontBelow2Mph ? "The front drive changes only below 2 mph"
                                                  : "The transfer changes only below 2 mph";
        case CabEvent::GearRefused:
            switch (r) {
                case CabReason::ClutchNotPressed: return "Grinding: push the clutch down for a gear";
                case CabReason::SpeedsNotMatched: return "Grinding: match the speed bars, then the gear";
                case CabReason::LetGoAndPressAgain: return "In neutral: let go, then press the gear again";
                case CabReason::StopFirstForReverse: return "Grinding: stop first for reverse";
                case CabReason::EaseOffThrottle: return "Ease off the throttle to come out of gear";
                default: break;
            }
            return "The gear did not go in";
        case CabEvent::None: break;
    }
    return "";
}

}  // namespace sl
