/*
 * Joins two rigid bodies with a Box2D wheel joint, which has a spring along an axis fixed in the
 * first body and an optional motor. start() checks the fields and hands over to JointCore, which
 * calls make() when both bodies can be joined; disabling drops the joint and enabling asks for it
 * again. As the joint comes and goes, the component's fields hold the lasting settings: setMotor()
 * writes them first, and the next make() reads them. The readers return zero while there is no
 * joint.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/ShapeCheck.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace sl {

struct WheelJoint::Impl : JointCore {
    explicit Impl(WheelJoint& j) : JointCore(j), self(j) {}
    WheelJoint& self;

    RigidBody* connected() const override { return self.connectedBody; }

    b2Joint* make(b2World& world, b2Body* a, b2Body* b) override {
        const GameObject& objA = bodyA->gameObject();
        const GameObject& objB = self.connectedBody->gameObject();
        b2WheelJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        // The anchor is local to this component's object, which may lie below the body's object,
        // so it is carried into the body's frame. The connected anchor is already local to the
        // connected body's own object.
        def.localAnchorA = toB2(placementOf(self.gameObject(), objA).map(self.anchor));
        def.localAnchorB = toB2(placementOf(objB, objB).map(self.connectedAnchor));
        def.localAxisA.Set(std::cos(self.axisAngle * kDegToRad), std::sin(self.axisAngle * kDegToRad));
        def.enableMotor = self.useMotor;
        def.motorSpeed = self.motorSpeed * kDegToRad;
        // validate() refuses a negative limit only at start(), so a field changed since then is
        // limited here.
        def.maxMotorTorque = std::max(0.0f, self.maxMotorTorque);
        // The ride spring carries the chassis' share of mass per wheel, not the reduced mass of
        // the pair that b2LinearStiffness would use.
        int wheels = 0;
        for (const WheelJoint* w : self.gameObject().getComponents<WheelJoint>())
            if (w->enabled()) ++wheels;
        // A body of 1000 kg with two enabled wheel joints on this object gives each a share of
        // 500. The max avoids a division by zero.
        const float share = a->GetMass() / static_cast<float>(std::max(1, wheels));
        const float omega = 2.0f * kPi * self.frequency;
        // A mass on a spring with the wanted frequency needs m * omega^2. For a share of 500 at 1
        // Hz, omega is about 6.28 and the stiffness about 19739; a dampingRatio of 0.5 then gives
        // a damping of about 3142.
        def.stiffness = share * omega * omega;
        def.damping = 2.0f * share * self.dampingRatio * omega;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&self);
        return world.CreateJoint(&def);
    }

    // make() creates only wheel joints, so the static cast fits, and a null joint stays null.
    b2WheelJoint* wheel() const { return static_cast<b2WheelJoint*>(joint); }
};

WheelJoint::WheelJoint() : p(std::make_unique<Impl>(*this)) {}
WheelJoint::~WheelJoint() = default;

std::string WheelJoint::validate() const {
    for (const auto& [value, name] :
         {std::pair{anchor.x, "anchor"}, {anchor.y, "anchor"}, {connectedAnchor.x, "connectedAnchor"},
          {connectedAnchor.y, "connectedAnchor"}, {axisAngle, "axisAngle"}, {frequency, "frequency"},
          {dampingRatio, "dampingRatio"}, {motorSpeed, "motorSpeed"}, {maxMotorTorque, "maxMotorTorque"}}) {
        if (std::string e = shapecheck::finiteProblem(value, name); !e.empty()) return e;
    }
    if (frequency < 0.0f) return "frequency must not be negative";
    if (dampingRatio < 0.0f) return "dampingRatio must not be negative";
    if (maxMotorTorque < 0.0f) return "maxMotorTorque must not be negative";
    const RigidBody* own = gameObject().getComponentInParent<RigidBody>();
    if (!own) return "wheel joint needs a RigidBody on its object or a parent";
    if (!connectedBody) return "wheel joint has no connected body";
    if (connectedBody == own) return "wheel joint connects a body to itself";
    return {};
}

void WheelJoint::setMotor(float speedDegPerSec, float maxTorque) {
    if (!std::isfinite(speedDegPerSec)) return;
    // A negative limit would act as a constant torque that ignores the speed.
    const float torque = std::isfinite(maxTorque) && maxTorque > 0.0f ? maxTorque : 0.0f;
    // Compared before the fields are overwritten, since this decides below whether the bodies are
    // woken.
    const bool changed = speedDegPerSec != motorSpeed || torque != maxMotorTorque;
    motorSpeed = speedDegPerSec;
    maxMotorTorque = torque;
    if (b2WheelJoint* w = p->wheel()) {
        // A drive sets its motors every step; what the joint already holds needs no call.
        if (!changed && w->GetMotorSpeed() == motorSpeed * kDegToRad && w->GetMaxMotorTorque() == maxMotorTorque &&
            w->IsMotorEnabled() == useMotor)
            return;
        w->EnableMotor(useMotor);
        w->SetMotorSpeed(motorSpeed * kDegToRad);
        w->SetMaxMotorTorque(maxMotorTorque);
        // Repeating the same values must not wake the bodies, or a vehicle at rest under a drive
        // could not fall asleep.
        if (changed) {
            w->GetBodyA()->SetAwake(true);
            w->GetBodyB()->SetAwake(true);
        }
    }
}

float WheelJoint::jointSpeed() const {
    const b2WheelJoint* w = p->wheel();
    return w ? w->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint::motorTorque() const {
    const b2WheelJoint* w = p->wheel();
    // The motor's impulse over one step becomes a torque through the inverse step length: 0.2 over
    // 0.02 s is 10.
    return w ? w->GetMotorTorque(1.0f / world().physics().impl().lastDt) : 0.0f;
}

bool WheelJoint::connected() const { return p->joint != nullptr; }

void WheelJoint::start() {
    if (std::string e = validate(); !e.empty()) {
        p->inert = true;
        logInert(*this, e);
        return;
    }
    p->begin();
}

void WheelJoint::onEnable() { p->refresh(); }

void WheelJoint::onDisable() { p->drop(); }

}  // namespace sl
