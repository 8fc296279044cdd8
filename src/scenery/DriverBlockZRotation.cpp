#include "scenery/DriverBlockZRotation.h"

#include "platform/world/World.h"

namespace sl {

void DriverBlockZRotation::awake() {
    m_Rigidbody = Driver ? Driver->getComponent<RigidBody>() : nullptr;
    // The body's object follows the body after every step, so its world angle is the body's.
    if (m_Rigidbody) m_RigidbodyRotationOrig = m_Rigidbody->gameObject().rotation();
    world().invokeRepeating(*this, "SetDriverZRotation", 2.0f, 10.0f);
}

void DriverBlockZRotation::SetDriverZRotation() {
    if (m_Rigidbody) m_Rigidbody->gameObject().setLocalRotation(m_RigidbodyRotationOrig);
}

}  // namespace sl
