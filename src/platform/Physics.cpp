// Placeholder until the Box2D layer lands.
#include "platform/Physics.h"
#include "platform/ComponentType.h"

namespace sl {
// The four Impl types and PhysicsImpl are empty but must be defined ahead of the members below:
// make_unique and the defaulted destructors need complete types.
struct PhysicsImpl {};
struct RigidBody::Impl {};
struct Collider::Impl {};
struct WheelJoint::Impl {};
struct HingeJoint::Impl {};
// Only Physics allocates its implementation object; the component constructors below are plain
// defaults.
Physics::Physics() : p(std::make_unique<PhysicsImpl>()) {}
Physics::~Physics() = default;
void Physics::step(float) {}
// Gravity is a constant here, pointing down the y axis. setGravity ignores its argument, so a
// caller that sets gravity and reads it back still gets -9.81.
Vec2 Physics::gravity() const { return {0.0f, -9.81f}; }
void Physics::setGravity(Vec2) {}
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;
void RigidBody::awake() {}
void RigidBody::onEnable() {}
void RigidBody::onDisable() {}
void RigidBody::onTransformSet() {}
void RigidBody::setVelocity(Vec2) {}
Collider::Collider() = default;
Collider::~Collider() = default;
void Collider::awake() {}
void Collider::onEnable() {}
void Collider::onDisable() {}
WheelJoint::WheelJoint() = default;
WheelJoint::~WheelJoint() = default;
void WheelJoint::start() {}
void WheelJoint::onEnable() {}
void WheelJoint::onDisable() {}
HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;
void HingeJoint::start() {}
void HingeJoint::onEnable() {}
void HingeJoint::onDisable() {}
void registerPhysicsComponents(ComponentRegistry&) {}
}  // namespace sl
