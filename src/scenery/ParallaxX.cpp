/*
 * Recomputes the layer's x from the start that awake stores, so shifts never accumulate; awake
 * must run first.
 */
#include "scenery/ParallaxX.h"

#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "shared/PowertrainShared.h"

namespace sl {

void ParallaxX::awake() {
    startpos = gameObject().position().x;
    shared = &world().global<PowertrainShared>();
}

void ParallaxX::lateUpdate() {
    RbWheelPosXpublic = shared->RbWheel1PosX;
    // With parallaxEffect 0.5, a truck at 40 gives 20.
    dist = RbWheelPosXpublic * parallaxEffect;
    const Vec3 own = gameObject().position();
    gameObject().setPosition({startpos + dist, own.y, own.z});
}

}  // namespace sl
