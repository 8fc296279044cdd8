#pragma once
// The camera framings other components may call (class-wide operations of GameCam), reached with
// world().global<CameraCalls>(). GameCam fills them at creation; empty means no camera.
#include <functional>

namespace sl {

/// Class-wide camera operations callable from any component.
struct CameraCalls {
    std::function<void()> CamReverseGearStat;  ///< reverse-gear framing
    std::function<void()> CamCustStat;         ///< the player's custom framing
};

}  // namespace sl
