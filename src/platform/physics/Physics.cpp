/*
 * Runs a Box2D world and copies its results back to the game objects. Bodies are kept in a list
 * ordered parent before child; step() turns queued moves into velocities, advances Box2D, then
 * walks the list and writes poses, passing over sleeping bodies whose objects are already in
 * place. Adding or removing a body makes the list's index links stale, and the next step renews
 * them before use. Joints are told when a body changes or goes, and the components' fields are
 * registered here too.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/core/ComponentType.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

// The program's own b2Timer, for Box2D's step timers (at the end).
#if !defined(__EMSCRIPTEN__)
#define SL_BOX2D_TIMERS_OFF 1
#include <box2d/b2_timer.h>
#else
// Defined in both branches because the #if at the end tests its value; the timer definitions there
// need the header included above.
#define SL_BOX2D_TIMERS_OFF 0
#endif

namespace sl {

bool TriggerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Refusing the pair here keeps Box2D from creating a contact for a sensor at all, so no
    // overlap is worked out either. Other pairs follow Box2D's default group and category rules.
    if (a->IsSensor() || b->IsSensor()) return false;
    return b2ContactFilter::ShouldCollide(a, b);
}

PhysicsImpl::PhysicsImpl() : world(b2Vec2(0.0f, -9.81f)) { world.SetContactFilter(&filter); }

// The ground body is created on first need, unrotated at the origin, and bodyCount() includes it
// from then on.
b2Body* PhysicsImpl::groundBody() {
    if (!ground) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground = world.CreateBody(&def);
    }
    return ground;
}

void PhysicsImpl::addBody(RigidBody& rb) {
    // Objects follow their bodies parent first: a body goes before the bodies of its descendants,
    // whatever order they were created in.
    const GameObject& obj = rb.gameObject();
    // Finds the first listed descendant, or the end if there is none. With [wheel, crate] listed
    // and a new body on the wheel's parent, the result is [parent, wheel, crate]. Ancestors of the
    // new body are ancestors of that descendant too, so they already stand before it.
    auto pos = std::find_if(bodies.begin(), bodies.end(),
                            [&](const SyncedBody& other) { return obj.isAncestorOf(other.rb->gameObject()); });
    SyncedBody synced;
    synced.rb = &rb;
    synced.body = rb.impl().body;
    synced.object = &rb.gameObject();
    // Inserting shifts the entries behind the new one, so the stored indices cannot be used again
    // until placeBodies() has run.
    aboveAtStale = true;
    const size_t at = static_cast<size_t>(pos - bodies.begin());
    bodies.insert(pos, synced);
    // The new body and the bodies below it (all listed after it) find what lies above them.
    for (size_t i = at; i < bodies.size(); ++i)
        if (i == at || obj.isAncestorOf(bodies[i].rb->gameObject())) linkAbove(i);
}

// Searches backwards from i. Ancestors are listed from the top down, so the first one met is the
// nearest; with none, `above` stays null.
void PhysicsImpl::linkAbove(size_t i) {
    const GameObject& obj = bodies[i].rb->gameObject();
    bodies[i].above = nullptr;
    aboveAtStale = true;
    for (size_t k = i; k-- > 0;)
        if (bodies[k].rb->gameObject().isAncestorOf(obj)) {
            bodies[i].above = bodies[k].rb;
            return;
        }
}

// Numbers the bodies, then stores each `above` as an index, -1 for none, so that step() can look
// up a parent's flag directly. `moved` gets one flag for each body, which ties its size to the
// list until the next change.
void PhysicsImpl::placeBodies() {
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i].rb->impl().listedAt = static_cast<int>(i);
    for (SyncedBody& s : bodies) s.aboveAt = s.above ? s.above->impl().listedAt : -1;
    moved.assign(bodies.size(), 0);
    aboveAtStale = false;
}

void PhysicsImpl::removeBody(RigidBody& rb) {
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [&](const SyncedBody& s) { return s.rb == &rb; }),
                 bodies.end());
    rb.impl().listedAt = -1;
    aboveAtStale = true;
    // The removed body is already out of the list, so the search settles on the next ancestor
    // further up, or on none.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].above == &rb) linkAbove(i);
    // A move still waiting for the next step must go as well, or step() would work on a removed
    // body.
    movers.erase(std::remove(movers.begin(), movers.end(), &rb), movers.end());
    // Looping over a copy keeps the iteration valid if a callback changes the joint list.
    const std::vector<JointLink*> copy = joints;
    for (JointLink* j : copy) j->bodyGone(rb);
}

// Every listed joint is told, not just those on this body; refresh() returns early where the joint
// already stands as it should.
void PhysicsImpl::bodyChanged(RigidBody& rb) {
    const std::vector<JointLink*> copy = joints;
    for (JointLink* j : copy) j->bodyChanged(rb);
}

void logInert(const Component& c, const std::string& reason) {
    c.world().log().line(c.gameObject().path() + ": " + c.type().name + ": " + reason);
}

Physics::Physics() : p(std::make_unique<PhysicsImpl>()) {}
Physics::~Physics() = default;

Vec2 Physics::gravity() const { return fromB2(p->world.GetGravity()); }

void Physics::setGravity(Vec2 g) { p->world.SetGravity(toB2(g)); }

void Physics::step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps; the
    // division by dt below relies on it.
    if (!(dt > 0.0f)) return;
    p->lastDt = dt;
    for (RigidBody* rb : p->movers) {
        RigidBody::Impl& r = rb->impl();
        r.velocityBeforeMove = r.body->GetLinearVelocity();
        // The velocity that covers the remaining distance in this one step: a target 0.5 m away
        // with dt 0.02 gives 25 m/s. Contacts can still stop the body short.
        const b2Vec2 v = (1.0f / dt) * (r.moveTarget - r.body->GetPosition());
        r.body->SetLinearVelocity(v);
        r.body->SetAwake(true);
    }
    if (p->clockSteps) {
        const auto start = std::chrono::steady_clock::now();
        p->world.Step(dt, p->velocityIterations, p->positionIterations);
        p->stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        p->world.Step(dt, p->velocityIterations, p->positionIterations);
    }
    for (RigidBody* rb : p->movers) {
        RigidBody::Impl& r = rb->impl();
        // Puts back the velocity held before the move so that no travel speed remains. What this
        // step did to the velocity, gravity included, is discarded with it.
        r.body->SetLinearVelocity(r.velocityBeforeMove);
        r.hasMove = false;
    }
    p->movers.clear();
    // A sleeping body's object stays where it is (see SyncedBody) unless the object of a body
    // above it moved this step. Bodies above come first in the list, so each body's `above`
    // has been seen when it is reached.
    if (p->aboveAtStale) p->placeBodies();
    // Fetched after placeBodies(), which may reallocate the vector.
    uint8_t* const moved = p->moved.data();
    for (size_t i = 0; i < p->bodies.size(); ++i) {
        SyncedBody& s = p->bodies[i];
        const b2Body* b = s.body;
        const bool aboveMoved = s.aboveAt >= 0 && moved[s.aboveAt];
        // Starting from the parent's flag passes movement down the chain, even through static or
        // disabled bodies, which leave the loop on the next line. Each slot is written before a
        // body below reads it, so old flags need no clearing.
        moved[i] = aboveMoved;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        const b2Vec2 pos = b->GetPosition();
        const float angle = b->GetAngle();
        const bool asleep = !b->IsAwake();
        // Parked means that the pose was last written while the body slept. A body repositioned
        // since then differs in its bits, and an object below a moved one was carried along with
        // it, so both are written again.
        if (asleep && s.parked && !aboveMoved && sameBits(fromB2(pos), fromB2(s.parkedPos)) &&
            sameBits(angle, s.parkedAngle))
            continue;
        // A true result sets the flag that makes sleeping bodies below this one write their poses
        // again.
        if (s.object->setWorldPoseQuiet(fromB2(pos), angle * kRadToDeg)) moved[i] = 1;
        s.parked = asleep;
        s.parkedPos = pos;
        s.parkedAngle = angle;
    }
}

namespace {

// Gathers the best hit of one box query. Box2D reports fixtures whose bounding boxes overlap, so
// each is tested against its exact shape. The highest seq wins, which makes the result independent
// of the order of the reports.
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    Collider* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        // Chains have no inside; TestPoint is false for them.
        if (!f->TestPoint(point)) return true;
        Collider* c = PhysicsImpl::colliderOf(f);
        if (c && (!best || c->impl().seq > best->impl().seq)) best = c;
        // Returning true continues the query; false would end it at the first hit and could miss a
        // later collider.
        return true;
    }
};

}  // namespace

Collider* Physics::pointQuery(Vec2 worldPoint) const {
    if (!std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y)) return nullptr;
    PointQuery q;
    q.point = toB2(worldPoint);
    // The box just picks candidates. Its margin does not widen a hit, because TestPoint uses the
    // point itself.
    constexpr float kHalf = 1e-4f;
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(kHalf, kHalf);
    box.upperBound = q.point + b2Vec2(kHalf, kHalf);
    p->world.QueryAABB(&q, box);
    return q.best;
}

int Physics::bodyCount() const { return p->world.GetBodyCount(); }

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.alias<Collider>("Collider");
    registry.add<RigidBody>("RigidBody", [](TypeBuilder<RigidBody>& b) {
        b.order(-1000)
            .field("bodyType", &RigidBody::bodyType)
            .field("mass", &RigidBody::mass)
            .field("gravityScale", &RigidBody::gravityScale)
            .field("freezeRotation", &RigidBody::freezeRotation)
            .field("linearDamping", &RigidBody::linearDamping)
            .field("angularDamping", &RigidBody::angularDamping)
            .field("canSleep", &RigidBody::canSleep)
            .field("bullet", &RigidBody::bullet);
        // Properties are registered with a getter alone and read the body's present state, while
        // the fields above are bound to members.
        b.property<float>("positionX", [](const RigidBody& r) { return r.position().x; });
        b.property<float>("positionY", [](const RigidBody& r) { return r.position().y; });
        b.property<float>("rotation", [](const RigidBody& r) { return r.rotation(); });
        b.property<float>("velocityX", [](const RigidBody& r) { return r.velocity().x; });
        b.property<float>("velocityY", [](const RigidBody& r) { return r.velocity().y; });
        b.property<float>("angularVelocity", [](const RigidBody& r) { return r.angularVelocity(); });
        b.property<float>("bodyMass", [](const RigidBody& r) { return r.getMass(); });
        b.property<bool>("isAwake", [](const RigidBody& r) { return r.isAwake(); });
        b.property<bool>("simulated", [](const RigidBody& r) { return r.simulated(); });
    });
    // A generic lambda, since each shape brings its own TypeBuilder type. A field added here
    // reaches all four shapes.
    auto colliderFields = [](auto& b) {
        b.order(-990)
            .field("offset", &Collider::offset)
            .field("density", &Collider::density)
            .field("friction", &Collider::friction)
            .field("restitution", &Collider::restitution)
            .field("isTrigger", &Collider::isTrigger)
            .field("collisionGroup", &Collider::collisionGroup);
    };
    // The callback captures the local colliderFields by reference, so it has to run before this
    // function returns.
    registry.add<CircleCollider>("CircleCollider", [&](TypeBuilder<CircleCollider>& b) {
        colliderFields(b);
        b.field("radius", &CircleCollider::radius);
    });
    registry.add<BoxCollider>("BoxCollider", [&](TypeBuilder<BoxCollider>& b) {
        colliderFields(b);
        b.field("size", &BoxCollider::size).field("angle", &BoxCollider::angle);
    });
    registry.add<PolygonCollider>("PolygonCollider", [&](TypeBuilder<PolygonCollider>& b) {
        colliderFields(b);
        b.field("points", &PolygonCollider::points);
    });
    registry.add<TerrainCollider>("TerrainCollider", [&](TypeBuilder<TerrainCollider>& b) {
        colliderFields(b);
        b.field("points", &TerrainCollider::points);
    });
    registry.add<WheelJoint>("WheelJoint", [](TypeBuilder<WheelJoint>& b) {
        b.order(-900)
            .field("connectedBody", &WheelJoint::connectedBody)
            .field("anchor", &WheelJoint::anchor)
            .field("connectedAnchor", &WheelJoint::connectedAnchor)
            .field("axisAngle", &WheelJoint::axisAngle)
            .field("frequency", &WheelJoint::frequency)
            .field("dampingRatio", &WheelJoint::dampingRatio)
            .field("useMotor", &WheelJoint::useMotor)
            .field("motorSpeed", &WheelJoint::motorSpeed)
            .field("maxMotorTorque", &WheelJoint::maxMotorTorque);
        b.property<float>("jointSpeed", [](const WheelJoint& j) { return j.jointSpeed(); });
        b.property<float>("motorTorque", [](const WheelJoint& j) { return j.motorTorque(); });
    });
    registry.add<HingeJoint>("HingeJoint", [](TypeBuilder<HingeJoint>& b) {
        b.order(-900)
            .field("connectedBody", &HingeJoint::connectedBody)
            .field("anchor", &HingeJoint::anchor)
            .field("connectedAnchor", &HingeJoint::connectedAnchor)
            .field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigureConnectedAnchor)
            .field("useLimits", &HingeJoint::useLimits)
            .field("lowerAngle", &HingeJoint::lowerAngle)
            .field("upperAngle", &HingeJoint::upperAngle)
            .field("useMotor", &HingeJoint::useMotor)
            .field("motorSpeed", &HingeJoint::motorSpeed)
            .field("maxMotorTorque", &HingeJoint::maxMotorTorque);
        // Reports whether the Box2D joint exists at this moment, so it turns false while the hinge
        // is disabled or inert; jointAngle then reads 0.
        b.property<bool>("connected", [](const HingeJoint& j) { return j.connected(); });
        b.property<float>("jointAngle", [](const HingeJoint& j) { return j.jointAngle(); });
    });
}

}  // namespace sl

// Box2D's step timers. Box2D 2.4.1 times the parts of every step for b2World::GetProfile with
// b2Timer (some twenty gettimeofday readings a step at about 25 ns each, an eighth of a light
// truck's whole tick) for a profile nothing here reads. Debian's libbox2d calls b2Timer's members
// through its procedure linkage table, so the program's own definitions take their place (as
// FloatMath's functions take libm's): they read no clock and the profile stays zero. The browser
// build compiles Box2D in, whose timer reads no clock off Linux anyway; its own definitions stay.
#if SL_BOX2D_TIMERS_OFF
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
