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
    GameObject& o = gameObject();
    if (!Camera) {
        const Vec3 own = o.position();
        o.setPosition({startpos + dist, own.y, own.z});
        return;
    }
    // The layer keeps its depth: its world z is its parent's plus its own local one (what
    // composing its pose gives), so its pose, set anew every frame, is not worked out for it.
    const GameObject* parent = o.parent();
    const float z = parent ? parent->position().z + o.localPosition().z : o.localPosition().z;
    o.setPosition({startpos + dist, Camera->position().y, z});
}

}  // namespace sl
