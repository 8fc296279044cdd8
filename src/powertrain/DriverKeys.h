#pragma once
// The cab worked from the keyboard: throttle and brake keys press their pedals progressively
// and let them spring back, the clutch key pushes the clutch down and lets it up smoothly (or
// latches it down, as the first cab did), the hand-throttle keys move the lever, and the gear,
// transfer, front-drive, ignition, starter and handbrake keys act as their buttons.
#include <array>
#include <optional>

#include "platform/Settings.h"
#include "powertrain/PowertrainSim.h"

namespace sl {

/// What the keys ask of the cab in one step.
struct DriverKeyStep {
    PowertrainKeys keys;                 ///< gear, transfer and front-drive keys (and the latch)
    std::optional<float> throttle;       ///< throttle pedal 0..1 (pressed) to set; none: leave it
    std::optional<float> brake;          ///< brake pedal 0..1 (pressed)
    std::optional<float> clutch;         ///< clutch pedal 0..1 (pressed)
    std::optional<float> handThrottle;   ///< hand-throttle lever 0..1 (open)
    bool ignitionClick = false;          ///< the ignition key went down
    bool starterPress = false;           ///< the starter key went down
    bool starterRelease = false;         ///< the starter key came up
    bool handbrakeClick = false;         ///< the handbrake key went down
};

/// The keyboard's pedals and buttons, one step at a time.
class DriverKeys {
public:
    /// Seconds for a held key to press the throttle fully, and for it to spring back.
    static constexpr float kThrottleDownSeconds = 1.0f, kThrottleUpSeconds = 0.2f;
    /// The same for the brake.
    static constexpr float kBrakeDownSeconds = 0.5f, kBrakeUpSeconds = 0.2f;
    /// Seconds for the clutch key to push the pedal fully down.
    static constexpr float kClutchDownSeconds = 0.15f;
    /// Seconds for the hand-throttle keys to move the lever across its range.
    static constexpr float kHandThrottleSeconds = 2.0f;

    /// Reads the keys for a step of dt seconds. arrowsTaken: an active joystick steers with
    /// the arrow keys, so arrow keys do nothing here. handThrottle: the lever's position now.
    DriverKeyStep step(const Settings& settings, const Input& in, float dt, bool arrowsTaken, float handThrottle);
    /// Forgets held keys and pedal positions (a drive ended).
    void reset() { *this = DriverKeys{}; }

private:
    /// A pedal moved by a key: reports its position while it is away from rest and once more
    /// when it gets back there.
    struct KeyPedal {
        float level = 0.0f;
        bool reported = false;
        std::optional<float> move(bool pressing, float dt, float downSeconds, float upSeconds);
    };
    std::array<bool, kActionCount> wasHeld{};
    KeyPedal throttle, brake, clutch;
    bool clutchToggled = false;  ///< toggle mode: the pedal is meant to be down
    int handThrottleMotion = 0;  ///< toggle mode: +1 opening, -1 closing, 0 still
};

}  // namespace sl
