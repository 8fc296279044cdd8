#pragma once
// One frame of the game: fixed steps through an accumulator, then the after-frame routines.
// The caller measures the frame's real duration; nothing here reads a clock.
#include <functional>

namespace sl {

class World;

/// Turns real frame durations into fixed steps.
class FrameLoop {
public:
    int maxStepsPerFrame = 5;   ///< steps beyond this are dropped (the game slows, never spirals)
    float maxFrameTime = 0.25f; ///< a longer frame (a stall, a debugger) counts as this long
    std::function<void(World&)> beforeStep;  ///< runs before every fixed step (an input script)
    std::function<void(World&, long long stepsBefore)> afterStep;  ///< runs after it (telemetry)

    /// Runs the fixed steps due after realDt seconds, then the world's frame; returns the
    /// number of steps taken. At time scale 0 no steps run and nothing accumulates; once the
    /// world asks to quit (a script's quit before a step) no further step runs.
    int advance(World& world, float realDt);
    /// Unspent time, seconds of game time.
    double accumulated() const { return acc; }

private:
    double acc = 0.0;
};

}  // namespace sl
