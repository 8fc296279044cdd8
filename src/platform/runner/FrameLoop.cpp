/*
 * Spends each frame's limited real time on whole fixed steps, keeps the remainder for the next
 * call and ends with the world's frame.
 */
#include "platform/runner/FrameLoop.h"

#include <algorithm>

#include "platform/world/World.h"

namespace sl {

int FrameLoop::advance(World& world, float realDt) {
    Time& t = world.time();
    const float dt = std::clamp(realDt, 0.0f, maxFrameTime);
    if (t.fixedDeltaTime <= 0.0f) {
        world.frame(dt);
        return 0;
    }
    const long long stepsBefore = t.stepCount;
    // With a step of 0.02, a frame of 0.05 at scale 1 runs two ticks and leaves about 0.01.
    acc += static_cast<double>(dt) * (t.timeScale > 0.0f ? t.timeScale : 1.0f);
    int ticksNow = 0;
    while (acc >= t.fixedDeltaTime && ticksNow < maxStepsPerFrame) {
        if (beforeStep) beforeStep(world, tickCount);
        if (world.quitRequested()) break;
        const long long before = t.stepCount;
        world.fixedStep();  // does nothing while the time scale is 0
        if (afterStep) afterStep(world, before);
        ++tickCount;
        acc -= t.fixedDeltaTime;
        ++ticksNow;
    }
    // A remainder shorter than one step is kept even at the limit.
    if (ticksNow == maxStepsPerFrame && acc >= t.fixedDeltaTime) acc = 0.0;
    world.frame(dt);
    return static_cast<int>(t.stepCount - stepsBefore);
}

}  // namespace sl
