/*
 * Banks scaled frame time and spends it in fixed steps, then runs the world's frame once, even
 * when no step was due.
 */
#include "platform/FrameLoop.h"

#include <algorithm>

#include "platform/World.h"

namespace sl {

int FrameLoop::advance(World& world, float realDt) {
    Time& t = world.time();
    const float dt = std::clamp(realDt, 0.0f, maxFrameTime);
    int steps = 0;
    if (t.timeScale > 0.0f && t.fixedDeltaTime > 0.0f) {
        // With a 0.02 s step at time scale 1, a 0.05 s frame takes two steps and carries 0.01 s
        // over.
        acc += static_cast<double>(dt) * t.timeScale;
        while (acc >= t.fixedDeltaTime && steps < maxStepsPerFrame) {
            if (beforeStep) beforeStep(world);
            // A quit comes before the step it is stamped with, as in a headless run.
            if (world.quitRequested()) break;
            const long long before = t.stepCount;
            world.fixedStep();
            if (afterStep) afterStep(world, before);
            acc -= t.fixedDeltaTime;
            ++steps;
        }
        // At the step cap, a remaining debt of a whole step or more is dropped, otherwise slow
        // frames would pile up ever more steps.
        if (steps == maxStepsPerFrame && acc >= t.fixedDeltaTime) acc = 0.0;
    } else {
        acc = 0.0;
    }
    world.frame(dt);
    return steps;
}

}  // namespace sl
