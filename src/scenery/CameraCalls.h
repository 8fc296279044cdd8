#pragma once
// The camera's class-wide framings as other components call them. The camera fills these in
// when it is created; until then (or without a camera) the calls do nothing.
#include <functional>

namespace sl {

/// World-global entry points of the camera's class-wide framings.
struct CameraCalls {
    std::function<void()> CamReverseGearStat;  ///< look behind the truck (reverse engaged)
    std::function<void()> CamCustStat;         ///< the player's custom framing (forward gear engaged)

    /// Calls the reverse-gear framing when one is installed.
    void reverseGear() const {
        if (CamReverseGearStat) CamReverseGearStat();
    }
    /// Calls the custom framing when one is installed.
    void custom() const {
        if (CamCustStat) CamCustStat();
    }
};

}  // namespace sl
