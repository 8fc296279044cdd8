#pragma once
// The Box2D side of the physics layer, shared by the platform's physics files only.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/Physics.h"

namespace sl {

/// Something that holds a Box2D joint between rigid bodies and must follow their lifetime.
struct JointLink {
    virtual ~JointLink() = default;
    /// The body was enabled or disabled: create or drop the Box2D joint as needed.
    virtual void bodyChanged(RigidBody& body) = 0;
    /// The body is about to be destroyed: drop the Box2D joint and forget the body.
    virtual void bodyGone(RigidBody& body) = 0;
};

/// A body whose object follows it after each step.
struct SyncedBody {
    // What the write-back after every step reads first.
    b2Body* body = nullptr;
    /// The body was asleep when its object was last set, from this pose. Its object can move
    /// only with the body (which then wakes: moving the object sets the body and wakes it) or
    /// with a body above it, so while both stay put, setting the object again changes nothing.
    bool parked = false;
    int aboveAt = -1;    ///< where `above` is listed (worked out again after the list changes)
    b2Vec2 parkedPos{0.0f, 0.0f};
    float parkedAngle = 0.0f;
    GameObject* object = nullptr;  ///< rb's object
    RigidBody* rb = nullptr;
    /// The nearest body listed before this one whose object is this body's object or one
    /// above it (nullptr: none): its object moving moves this body's object's parent.
    RigidBody* above = nullptr;
};

/// Keeps trigger colliders out of Box2D's contacts. Nothing asks what a trigger overlaps (the
/// platform reports no trigger events) and a sensor's contact never pushes a body, so such a
/// contact would only be tested every step for nobody. Its fixture stays (for its mass and the
/// point query), and the pairs of the other fixtures come and go as before.
struct TriggerFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

/// The Box2D world and the bookkeeping around it.
struct PhysicsImpl {
    PhysicsImpl();

    TriggerFilter filter;
    b2World world;
    int velocityIterations = 8;
    int positionIterations = 3;
    float lastDt = 0.02f;
    /// Bodies whose objects follow them after each step: parents before children.
    std::vector<SyncedBody> bodies;
    /// The list changed since each body's aboveAt was worked out.
    bool aboveAtStale = false;
    /// Per listed body: this step's pose write-back set its object, or the object of a body
    /// above it (which moves everything below).
    std::vector<uint8_t> moved;
    /// Works out every body's place in the list and its aboveAt.
    void placeBodies();
    /// Bodies with a movePosition pending for the coming step.
    std::vector<RigidBody*> movers;
    /// Live joint components, in creation order.
    std::vector<JointLink*> joints;
    /// Source of collider creation numbers (the point query prefers the latest).
    uint64_t colliderSeq = 0;
    /// Benchmarks set this to have Box2D's step timed (stepSeconds): Box2D's own timers, its
    /// b2World::GetProfile, read nothing in this program (Physics.cpp).
    bool clockSteps = false;
    /// Box2D's last step in seconds of the steady clock, while clockSteps is set.
    double stepSeconds = 0.0;

    /// A static body at the origin for joints connected to the world.
    b2Body* groundBody();
    /// Adds a body to the pose-sync list, before any body of a descendant object.
    void addBody(RigidBody& rb);
    /// Finds bodies[i].above: the last body before it whose object is its own or an ancestor.
    void linkAbove(size_t i);
    /// Removes a body from every list (and tells joints it is going).
    void removeBody(RigidBody& rb);
    /// Tells the joints that a body was enabled or disabled.
    void bodyChanged(RigidBody& rb);

    /// The collider a fixture belongs to.
    static Collider* colliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider*>(f->GetUserData().pointer);
    }

private:
    b2Body* ground = nullptr;
};

/// The Box2D state of a rigid body component.
struct RigidBody::Impl {
    b2Body* body = nullptr;
    bool inert = false;             ///< refused by validate(): never simulated
    bool hasMove = false;
    b2Vec2 moveTarget{0.0f, 0.0f};
    b2Vec2 velocityBeforeMove{0.0f, 0.0f};
    /// Where the body is listed in PhysicsImpl::bodies, while it is.
    int listedAt = -1;
    /// Colliders whose fixtures sit on this body.
    std::vector<Collider*> colliders;

    /// Applies the mass override (if any) after the fixtures changed.
    void applyMass(float kg);
};

/// The Box2D state of a collider component.
struct Collider::Impl {
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;      ///< static body of its own when no rigid body holds it
    RigidBody* holder = nullptr;    ///< the rigid body the fixture sits on
    uint64_t seq = 0;
    bool reported = false;          ///< the last build failure has been logged
    float placement[5] = {0, 0, 0, 1, 1};  ///< relative x, y, rotation, scale x, y when built
};

/// What wheel and hinge joints share: a Box2D joint that exists while the component is live,
/// has started and both of its bodies are simulated.
struct JointCore : JointLink {
    explicit JointCore(Component& component) : owner(&component) {}
    ~JointCore() override;
    JointCore(const JointCore&) = delete;
    JointCore& operator=(const JointCore&) = delete;

    Component* owner;
    b2Joint* joint = nullptr;
    RigidBody* bodyA = nullptr;  ///< resolved when the component starts
    bool started = false;
    bool inert = false;
    bool listed = false;

    /// The connected body named by the component's field.
    virtual RigidBody* connected() const = 0;
    /// Whether a null connected body means "the world" (else the joint waits for a body).
    virtual bool worldAllowed() const { return false; }
    /// Creates the Box2D joint between the two bodies (b is the ground body for the world).
    virtual b2Joint* make(b2World& world, b2Body* a, b2Body* b) = 0;

    /// Resolves body A, registers with the physics world and creates the joint if it can.
    void begin();
    /// Creates or destroys the Box2D joint to match the state of the component and bodies.
    void refresh();
    /// Destroys the Box2D joint, if any.
    void drop();
    /// Destroys and re-creates the joint (new body or anchors).
    void rebuild();

    void bodyChanged(RigidBody& body) override;
    void bodyGone(RigidBody& body) override;

    /// Whether a rigid body currently exists in the physics world and is live.
    static bool live(const RigidBody* rb);
};

/// Builds a live collider's fixture on the body that holds it (or a static body of its own).
void attachCollider(Collider& c);
/// Removes a collider's fixture (and its own static body).
void detachCollider(Collider& c);

/// Where an object sits in the frame of a body's object. Mapping its local points through this
/// directly, not through world space, keeps exact values exact.
struct Placement {
    Vec2 pos;
    float rot = 0.0f;
    Vec2 scale{1.0f, 1.0f};

    /// A point of the object's local space in the body's frame.
    Vec2 map(Vec2 local) const { return pos + rotateDeg({local.x * scale.x, local.y * scale.y}, rot); }
    /// Whether the object is mirrored (which flips the winding of its shapes).
    bool mirrored() const { return scale.x * scale.y < 0.0f; }
};

/// The placement of obj in the frame of bodyObject (obj is bodyObject or lies below it).
Placement placementOf(const GameObject& obj, const GameObject& bodyObject);

/// Converts between the platform's and Box2D's vectors.
inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
/// Converts between Box2D's and the platform's vectors.
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

/// Logs one line about a component that stays inert: "<object path>: <type>: <reason>".
void logInert(const Component& c, const std::string& reason);

}  // namespace sl
