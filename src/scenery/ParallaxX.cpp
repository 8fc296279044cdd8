#include "scenery/ParallaxX.h"

#include "platform/GameObject.h"
#include "scenery/TruckPosition.h"

namespace sl {

void ParallaxX::awake() { startpos = gameObject().position().x; }

void ParallaxX::lateUpdate() {
    RbWheelPosXpublic = truckPositionX(*this);
    dist = RbWheelPosXpublic * parallaxEffect;
    const Vec3 own = gameObject().position();
    gameObject().setPosition({startpos + dist, own.y, own.z});
}

}  // namespace sl
