#pragma once
// Where a truck model keeps its body. A model object carries its RigidBody itself, or (the
// content trucks: the root holds the powertrain and the cab, which stay put on the screen) on
// its child "Chassis".
#include "platform/physics/Physics.h"
#include "platform/world/GameObject.h"

namespace sl {

/// The body of a truck model object, or nullptr when it has none.
inline RigidBody* truckBodyOf(const GameObject& model) {
    if (RigidBody* rb = model.getComponent<RigidBody>()) return rb;
    const GameObject* chassis = model.findChild("Chassis");
    return chassis ? chassis->getComponent<RigidBody>() : nullptr;
}

}  // namespace sl
