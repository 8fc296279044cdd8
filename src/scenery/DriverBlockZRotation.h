#pragma once
// Sets the loosely mounted driver figure upright again every ten seconds.
#include "platform/core/Component.h"

namespace sl {

class GameObject;
class RigidBody;

/// Puts the driver figure back to its starting angle on a repeating timer.
class DriverBlockZRotation : public Component {
public:
    GameObject* Driver = nullptr;          ///< the driver figure, carrying a rigid body
    RigidBody* m_Rigidbody = nullptr;      ///< the figure's body, taken from Driver at creation
    float m_RigidbodyRotationOrig = 0.0f;  ///< the body's angle at creation, degrees

    void awake() override;
    /// Timer routine: rotation relative to the parent := the angle at creation.
    void SetDriverZRotation();
};

}  // namespace sl
