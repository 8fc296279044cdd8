#include "scenery/ParallaxX.h"

#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "shared/PowertrainShared.h"

namespace sl {

void ParallaxX::awake() { startpos = gameObject().position().x; }

void ParallaxX::lateUpdate() {
    RbWheelPosXpublic = world().global<PowertrainShared>().RbWheel1PosX;
    dist = RbWheelPosXpublic * parallaxEffect;
    const Vec3 own = gameObject().position();
    gameObject().setPosition({startpos + dist, own.y, own.z});
}

}  // namespace sl
