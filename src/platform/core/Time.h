#pragma once
// Game time, the fixed step and the time scale; times counted in whole nanoseconds.
#include <optional>
#include <string>
#include <string_view>

namespace sl {

/// The clock of one world. Game time advances only with fixed steps.
struct Time {
    float fixedDeltaTime = 0.02f;  ///< duration of one fixed step, seconds (a setting)
    float timeScale = 1.0f;        ///< 0 stops fixed steps and game-time timers
    double time = 0.0;             ///< game time: fixed steps taken times stepNanos(fixedDeltaTime)
    float deltaTime = 0.0f;        ///< scaled duration of the last frame, seconds
    float unscaledDeltaTime = 0.0f;  ///< real duration of the last frame, seconds
    long long stepCount = 0;       ///< fixed steps taken
    long long frameCount = 0;      ///< frames rendered
};

// Script times, run lengths and game time are counted in whole nanoseconds, so that step k
// starts at exactly k times the step: a float step of 0.02 s summed or divided drifts by a
// step's width within an hour, and a quotient like 1.2 / 0.02f lands just above 60.

constexpr long long kNanosPerSecond = 1'000'000'000;
/// The latest time a script or a run length may name, in seconds (about 31 years).
constexpr long long kMaxSeconds = 1'000'000'000;

/// A fixed step of that many seconds in whole nanoseconds: the scene's 0.02 s is 20000000 ns,
/// not the float's 19999999.55 (at least 1).
long long stepNanos(double fixedDeltaTime);
/// A decimal number of seconds ("12", "0.5", "1.25", ".5") in nanoseconds; digits past the
/// ninth decimal round up, so a time just after a step stays after it. None for anything else
/// (signs, exponents, spaces) and for times above kMaxSeconds.
std::optional<long long> parseSeconds(std::string_view text);
/// Seconds to the nearest nanosecond; none when negative, not finite or above kMaxSeconds.
std::optional<long long> secondsToNanos(double seconds);
/// The first step that starts at or after time t (step k starts at k * step): ceil(t / step).
long long firstStepAtOrAfter(long long tNanos, long long stepNanos);
/// Nanoseconds as a decimal number of seconds that parseSeconds reads back exactly, without
/// trailing zeros ("0", "1.2", "3600.02", "0.000000001").
std::string formatSeconds(long long nanos);
/// Game time after n steps, in seconds (the double nearest n * step).
double timeAfterSteps(long long n, long long stepNanos);

}  // namespace sl
