/*
 * Keeps a Box2D revolute joint matching the component's fields. start() validates them once, then
 * either marks the joint inert or hands over to the joint core, which calls make() when the
 * component is enabled and both ends are live. Enabling, disabling and the setters just ask that
 * core to refresh, drop or rebuild. make() copies the field values into the definition, so a field
 * written directly reaches Box2D the next time the joint is made.
 */
#include <cmath>

#include "platform/core/ShapeCheck.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace sl {

struct HingeJoint::Impl : JointCore {
    explicit Impl(HingeJoint& j) : JointCore(j), self(j) {}
    HingeJoint& self;

    RigidBody* connected() const override { return self.connectedBody; }
    // A null connectedBody is a valid setup here: refresh() then joins the body to the ground body
    // instead of dropping the joint.
    bool worldAllowed() const override { return true; }

    b2Joint* make(b2World& world, b2Body* a, b2Body* b) override {
        // Anchors come from the objects, which are the authority while bodies are re-enabled.
        const GameObject& objA = bodyA->gameObject();
        const float rotA = objA.rotation();
        const Vec2 anchorWorld = self.gameObject().transformPoint(self.anchor);
        b2RevoluteJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        // The anchor is local to the joint's object, which may sit below the object holding the
        // body, so it is mapped into that object's frame first.
        def.localAnchorA = toB2(placementOf(self.gameObject(), objA).map(self.anchor));
        if (RigidBody* rb = self.connectedBody) {
            const GameObject& objB = rb->gameObject();
            const float rotB = objB.rotation();
            // Taking the connected anchor from the current placement keeps a joint made across
            // a gap from snapping the bodies together.
            if (self.autoConfigureConnectedAnchor) self.connectedAnchor = objB.inverseTransformPoint(anchorWorld);
            def.localAnchorB = toB2(placementOf(objB, objB).map(self.connectedAnchor));
            // Box2D subtracts this reference from angle B minus angle A, so the present pose reads
            // as zero and the limits count from it. With rotA 30 and rotB 75 the reference is 45
            // degrees; turning B on to 85 makes jointAngle() 10.
            def.referenceAngle = (rotB - rotA) * kDegToRad;
        } else {
            // The ground body sits unrotated at the origin, so its local coordinates are world
            // coordinates and connectedAnchor is a world point in this branch.
            if (self.autoConfigureConnectedAnchor) self.connectedAnchor = anchorWorld;
            def.localAnchorB = toB2(self.connectedAnchor);
            def.referenceAngle = -rotA * kDegToRad;
        }
        def.enableLimit = self.useLimits;
        def.lowerAngle = self.lowerAngle * kDegToRad;
        def.upperAngle = self.upperAngle * kDegToRad;
        def.enableMotor = self.useMotor;
        def.motorSpeed = self.motorSpeed * kDegToRad;
        def.maxMotorTorque = self.maxMotorTorque;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&self);
        return world.CreateJoint(&def);
    }
};

HingeJoint::HingeJoint() : p(std::make_unique<Impl>(*this)) {}
HingeJoint::~HingeJoint() = default;

std::string HingeJoint::validate() const {
    for (const auto& [value, name] : {std::pair{anchor.x, "anchor"}, {anchor.y, "anchor"},
                                      {connectedAnchor.x, "connectedAnchor"}, {connectedAnchor.y, "connectedAnchor"}}) {
        if (std::string e = shapecheck::finiteProblem(value, name); !e.empty()) return e;
    }
    // The finite checks must come before the range tests below: NaN compares false with everything
    // and would pass both of them.
    for (const auto& [value, name] : {std::pair{lowerAngle, "lowerAngle"}, {upperAngle, "upperAngle"},
                                      {motorSpeed, "motorSpeed"}, {maxMotorTorque, "maxMotorTorque"}}) {
        if (std::string e = shapecheck::finiteProblem(value, name); !e.empty()) return e;
    }
    // Box2D asserts on a limit range turned inside out; a negative torque would act unchecked.
    if (lowerAngle > upperAngle) return "lowerAngle must not exceed upperAngle";
    if (maxMotorTorque < 0.0f) return "maxMotorTorque must not be negative";
    // The same lookup as in JointCore::begin(), so the body checked here is the one the joint will
    // use as its first end.
    const RigidBody* own = gameObject().getComponentInParent<RigidBody>();
    if (!own) return "hinge joint needs a RigidBody on its object or a parent";
    if (connectedBody == own) return "hinge joint connects a body to itself";
    return {};
}

void HingeJoint::setConnectedBody(RigidBody* body) {
    // Joining a body to itself is not tested here; refresh() finds it by comparing the Box2D
    // bodies, logs it and makes no joint. Before start(), or once inert, the pointer is stored
    // without a joint being made.
    connectedBody = body;
    p->rebuild();
}

void HingeJoint::setConnectedAnchor(Vec2 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    connectedAnchor = local;
    p->rebuild();
}

bool HingeJoint::connected() const { return p->joint != nullptr; }

float HingeJoint::jointAngle() const {
    return p->joint ? static_cast<b2RevoluteJoint*>(p->joint)->GetJointAngle() * kRadToDeg : 0.0f;
}

void HingeJoint::start() {
    if (std::string e = validate(); !e.empty()) {
        p->inert = true;
        logInert(*this, e);
        return;
    }
    p->begin();
}

void HingeJoint::onEnable() { p->refresh(); }

void HingeJoint::onDisable() { p->drop(); }

}  // namespace sl
