// A weak stand-in for the one platform call the controller makes whose layer has not landed
// yet; the layer's own definition replaces it as soon as it is linked. Delete this file once
// the physics layer is in.
#include "platform/Physics.h"

namespace sl {
__attribute__((weak)) void RigidBody::setVelocity(Vec2) {}
}  // namespace sl
