#pragma once
// The cab worked from the keyboard and a gamepad. Throttle and brake keys press their pedals
// progressively and let them spring back, the pad's triggers press them as far as they are
// pulled; the clutch key (or the pad's left shoulder) pushes the clutch down and lets it up
// smoothly (or latches it down, as the first cab did), the left stick pulled down works it as a
// pedal; the hand-throttle keys move the lever; gear, transfer, front-drive, ignition, starter
// and handbrake keys and buttons act as the cab's buttons. Which key or pad button does what is
// the player's (Settings::keys and Settings::pads). The digits of the top row and R ask for gears
// by their number, through the truck's shift pattern; the mouse's right button holds the clutch.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/ui/Settings.h"
#include "powertrain/PowertrainSim.h"

namespace sl {

/// What the keys and the gamepad ask of the cab in one step.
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

/// The keyboard's and gamepad's pedals and buttons, one step at a time.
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

    /// Whether a step would ask nothing (its DriverKeyStep all "leave it"): no key or pad
    /// touched now, none held last step and no pedal still travelling. Most steps are so.
    bool idle(const Input& in) const {
        if (!quiet || !in.held.empty() || in.rightButton) return false;
        // Every step asks this: the pad is read whole, in words, without a branch for each
        // button or axis (an axis at +0 or -0 is at rest, any other value, NaN too, is not).
        uint64_t buttons[3] = {}, axes[3] = {};
        static_assert(sizeof in.pad.buttons <= sizeof buttons && sizeof in.pad.axes <= sizeof axes);
        std::memcpy(buttons, in.pad.buttons.data(), sizeof in.pad.buttons);
        std::memcpy(axes, in.pad.axes.data(), sizeof in.pad.axes);
        constexpr uint64_t kMagnitudes = 0x7fffffff7fffffffull;
        return ((buttons[0] | buttons[1] | buttons[2]) | ((axes[0] | axes[1] | axes[2]) & kMagnitudes)) == 0;
    }
    /// Reads the keys and the pad for a step of dt seconds. handThrottle: the lever's position
    /// now; sim: the gearbox, transfer and front drive as they stand (a pad button changes
    /// the transfer or front drive to the other position).
    DriverKeyStep step(const Settings& settings, const Input& in, float dt, float handThrottle, const PowertrainSim& sim);
    /// Forgets held keys and pedal positions (a drive ended).
    void reset() { *this = DriverKeys{}; }

private:
    /// A pedal moved by a key, or held by an analog control: reports its position while it is
    /// away from rest and once more when it gets back there.
    struct KeyPedal {
        float level = 0.0f;  ///< where the key has pushed it
        bool reported = false;
        std::optional<float> move(bool pressing, float analog, float dt, float downSeconds, float upSeconds);
    };
    /// The gate slot (0..6) the right stick asks for, or -1; in stick mode.
    int stickSlot(const Input& in, const PowertrainSim& sim);

    /// The actions whose keys or pad buttons are held now.
    static ActionMask heldActions(const Settings& settings, const Input& in, uint32_t padButtons);

    ActionMask wasHeld = 0;
    KeyPedal throttle, brake, clutch;
    bool clutchToggled = false;  ///< toggle mode: the pedal is meant to be down
    int handThrottleMotion = 0;  ///< toggle mode: +1 opening, -1 closing, 0 still
    int otherTransferSlot = -1;  ///< the transfer slot the "other range" control holds, or -1
    int otherFrontSlot = -1;     ///< the front-drive slot the "other position" control holds, or -1
    bool quiet = true;           ///< last step ended with nothing held or still moving
    bool stickUsed = false;      ///< the stick has been in a slot: its centre now asks for neutral
    bool rightButtonWas = false; ///< the mouse's right button was held last step
};

}  // namespace sl
