#include "scenery/Parallax.h"

#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "shared/PowertrainShared.h"

namespace sl {

void Parallax::awake() {
    startpos = gameObject().position().x;
    shared = &world().global<PowertrainShared>();
}

void Parallax::lateUpdate() {
    RbWheelPosXpublic = shared->RbWheel1PosX;
    dist = RbWheelPosXpublic * parallaxEffect;
    const Vec3 own = gameObject().position();
    const float y = Camera ? Camera->position().y : own.y;
    gameObject().setPosition({startpos + dist, y, own.z});
}

}  // namespace sl
