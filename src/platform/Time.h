#pragma once
// Game time, the fixed step and the time scale.

namespace sl {

/// The clock of one world. Game time advances only with fixed steps.
struct Time {
    float fixedDeltaTime = 0.02f;  ///< duration of one fixed step, seconds (a setting)
    float timeScale = 1.0f;        ///< 0 stops fixed steps and game-time timers
    double time = 0.0;             ///< game time: fixed steps taken times fixedDeltaTime
    float deltaTime = 0.0f;        ///< scaled duration of the last frame, seconds
    float unscaledDeltaTime = 0.0f;  ///< real duration of the last frame, seconds
    long long stepCount = 0;       ///< fixed steps taken
    long long frameCount = 0;      ///< frames rendered
};

}  // namespace sl
