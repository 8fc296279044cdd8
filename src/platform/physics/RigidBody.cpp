/*
 * Ties a rigid body component to a Box2D body. awake() checks the fields, creates the body and
 * pulls onto it the colliders at or below its object; after that the methods work on that body
 * directly, converting angles between degrees and radians. Before awake(), or when validate() has
 * refused the fields, there is no body, and the methods fall back to the object's pose, the stored
 * fields, zero or doing nothing. Disabling keeps the body but takes it out of the simulation, and
 * the joints are told of both changes.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/ShapeCheck.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// An unknown name returns false and leaves out as it was. The match is exact, so "Dynamic" is
// refused.
bool bodyTypeOf(const std::string& name, b2BodyType& out) {
    if (name == "dynamic") out = b2_dynamicBody;
    else if (name == "kinematic") out = b2_kinematicBody;
    else if (name == "static") out = b2_staticBody;
    else return false;
    return true;
}

}  // namespace

void RigidBody::Impl::applyMass(float kg) {
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Start again from the mass of the fixtures, so that repeated calls do not scale a mass that
    // was already overridden. With kg at 0 this reset is all that happens.
    body->ResetMassData();
    if (!(kg > 0.0f)) return;
    b2MassData md;
    body->GetMassData(&md);
    // Keep the centre; scale the inertia about it with the mass.
    const float c2 = b2Dot(md.center, md.center);
    const float centralI = md.I - md.mass * c2;
    const float scaledI = md.mass > 0.0f ? centralI * (kg / md.mass) : 0.0f;
    md.I = scaledI > 0.0f ? scaledI + kg * c2 : 0.0f;
    md.mass = kg;
    body->SetMassData(&md);
}

RigidBody::RigidBody() : p(std::make_unique<Impl>()) {}

RigidBody::~RigidBody() {
    if (!p->body) return;
    PhysicsImpl& phys = world().physics().impl();
    // This must come while the body still exists: DestroyBody also destroys the joints on it, so
    // their holders have to let go first.
    phys.removeBody(*this);
    // The engine destroys the fixtures with the body; their colliders must forget them.
    for (Collider* c : p->colliders) {
        c->impl().fixture = nullptr;
        c->impl().holder = nullptr;
    }
    p->colliders.clear();
    phys.world.DestroyBody(p->body);
    p->body = nullptr;
}

std::string RigidBody::validate() const {
    b2BodyType t;
    if (!bodyTypeOf(bodyType, t)) return "unknown bodyType \"" + bodyType + "\" (dynamic, kinematic or static)";
    for (const auto& [value, name] : {std::pair{mass, "mass"}, {gravityScale, "gravityScale"},
                                      {linearDamping, "linearDamping"}, {angularDamping, "angularDamping"}}) {
        if (std::string e = shapecheck::finiteProblem(value, name); !e.empty()) return e;
    }
    if (mass < 0.0f) return "mass must not be negative";
    if (linearDamping < 0.0f || angularDamping < 0.0f) return "damping must not be negative";
    return {};
}

void RigidBody::awake() {
    if (std::string e = validate(); !e.empty()) {
        p->inert = true;
        logInert(*this, e);
        return;
    }
    PhysicsImpl& phys = world().physics().impl();
    const GameObject& obj = gameObject();
    b2BodyDef def;
    bodyTypeOf(bodyType, def.type);
    def.position = toB2(obj.position().xy());
    def.angle = obj.rotation() * kDegToRad;
    def.gravityScale = gravityScale;
    def.fixedRotation = freezeRotation;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.allowSleep = canSleep;
    def.bullet = bullet;
    def.awake = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    p->body = phys.world.CreateBody(&def);
    phys.addBody(*this);

    // Colliders that came alive before this body (children activate first, or a collider was
    // added earlier) move onto it now.
    std::vector<const GameObject*> stack{&obj};
    // Walks the object and everything below it. The parent test leaves a collider that belongs to
    // a nested rigid body with that body.
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (Collider* c : o->getComponents<Collider>())
            if (c->created() && c->isActiveAndEnabled() && o->getComponentInParent<RigidBody>() == this &&
                c->impl().holder != this) {
                detachCollider(*c);
                attachCollider(*c);
            }
        for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
    // Fixtures added above can make Box2D recompute the mass, so the override goes on after the
    // last one.
    p->applyMass(mass);
}

void RigidBody::onEnable() {
    if (!p->body) return;
    const GameObject& obj = gameObject();
    // The object may have moved while the body was disabled, so the pose is copied before the body
    // takes part again.
    p->body->SetTransform(toB2(obj.position().xy()), obj.rotation() * kDegToRad);
    p->body->SetEnabled(true);
    p->body->SetAwake(true);
    world().physics().impl().bodyChanged(*this);
}

void RigidBody::onDisable() {
    if (!p->body) return;
    p->body->SetEnabled(false);
    PhysicsImpl& phys = world().physics().impl();
    // movers and hasMove change together: movePosition() lists the body only while hasMove is
    // false, so clearing just one would lose a later move or list the body twice.
    phys.movers.erase(std::remove(phys.movers.begin(), phys.movers.end(), this), phys.movers.end());
    p->hasMove = false;
    phys.bodyChanged(*this);
}

void RigidBody::onTransformSet() {
    if (!p->body) return;
    const GameObject& obj = gameObject();
    p->body->SetTransform(toB2(obj.position().xy()), obj.rotation() * kDegToRad);
    // A sleeping body may be parked, and its object is then not set after a step; waking it ends
    // that.
    p->body->SetAwake(true);
}

Vec2 RigidBody::position() const { return p->body ? fromB2(p->body->GetPosition()) : gameObject().position().xy(); }

float RigidBody::rotation() const { return p->body ? p->body->GetAngle() * kRadToDeg : gameObject().rotation(); }

Vec2 RigidBody::velocity() const { return p->body ? fromB2(p->body->GetLinearVelocity()) : Vec2{}; }

void RigidBody::setVelocity(Vec2 v) {
    if (!p->body || !std::isfinite(v.x) || !std::isfinite(v.y)) return;
    p->body->SetLinearVelocity(toB2(v));
}

float RigidBody::angularVelocity() const { return p->body ? p->body->GetAngularVelocity() * kRadToDeg : 0.0f; }

void RigidBody::setAngularVelocity(float degPerSec) {
    if (!p->body || !std::isfinite(degPerSec)) return;
    p->body->SetAngularVelocity(degPerSec * kDegToRad);
}

float RigidBody::getMass() const { return p->body ? p->body->GetMass() : mass; }

// A mass of 0 removes the override and returns to the mass of the fixtures. Without a body the
// value waits in the field for awake().
void RigidBody::setMass(float kg) {
    if (!std::isfinite(kg) || kg < 0.0f) return;
    mass = kg;
    p->applyMass(mass);
}

void RigidBody::setGravityScale(float s) {
    if (!std::isfinite(s)) return;
    gravityScale = s;
    if (p->body) p->body->SetGravityScale(s);
}

void RigidBody::setFreezeRotation(bool on) {
    freezeRotation = on;
    if (!p->body) return;
    // Box2D recomputes the mass here; put the override back.
    p->body->SetFixedRotation(on);
    p->applyMass(mass);
}

void RigidBody::addForce(Vec2 force) {
    if (!p->body || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
    p->body->ApplyForceToCenter(toB2(force), true);
}

void RigidBody::addForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (!p->body || !std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(worldPoint.x) ||
        !std::isfinite(worldPoint.y))
        return;
    p->body->ApplyForce(toB2(force), toB2(worldPoint), true);
}

// A second call before the step replaces the target and does not list the body again, so the last
// target wins.
void RigidBody::movePosition(Vec2 target) {
    if (!p->body || !std::isfinite(target.x) || !std::isfinite(target.y)) return;
    p->moveTarget = toB2(target);
    if (!p->hasMove) {
        p->hasMove = true;
        world().physics().impl().movers.push_back(this);
    }
}

void RigidBody::setAwake(bool on) {
    if (p->body) p->body->SetAwake(on);
}

bool RigidBody::isAwake() const { return p->body && p->body->IsAwake(); }

bool RigidBody::simulated() const { return p->body && p->body->IsEnabled(); }

}  // namespace sl
