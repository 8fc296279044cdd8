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
    /// Runs before every tick of the run clock with that tick's number (an input script).
    std::function<void(World&, long long tick)> beforeStep;
    /// Runs after every tick's fixed step with the step count before it (telemetry).
    std::function<void(World&, long long stepsBefore)> afterStep;

    /// Runs the fixed steps due after realDt seconds, then the world's frame; returns the
    /// number of steps taken. The run clock ticks once a fixed step; at time scale 0 no step
    /// runs but the run clock goes on at real time, as the headless runner's does, so a script
    /// can resume a paused game. Once the world asks to quit (a script's quit, which comes
    /// before the tick it is stamped with, as in a headless run) no further tick runs.
    int advance(World& world, float realDt);
    /// Unspent time, seconds.
    double accumulated() const { return acc; }
    /// Ticks of the run clock so far.
    long long ticks() const { return tickCount; }

private:
    double acc = 0.0;
    long long tickCount = 0;
};

}  // namespace sl
