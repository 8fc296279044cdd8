#pragma once
// 2D rigid-body physics on Box2D: the world, rigid bodies, colliders and joints as components.
// Positions are metres, angles degrees, angular speeds degrees per second (counter-clockwise
// positive). No Box2D type appears here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sl {

class Collider;
class RigidBody;
class World;
struct PhysicsImpl;

/// The physics world of one game world.
class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Gravity, m/s^2 (default (0, -9.81)).
    Vec2 gravity() const;
    /// Sets the gravity.
    void setGravity(Vec2 g);
    /// Advances the world by dt seconds (called by the world's fixed step).
    void step(float dt);
    /// The collider whose shape contains the world point ("ray cast at a point"), or nullptr.
    /// Terrain polylines have no area and are never found. With several, the last created wins.
    Collider* pointQuery(Vec2 worldPoint) const;
    /// Number of bodies in the Box2D world (for tests and benchmarks).
    int bodyCount() const;

    /// The implementation, for the platform's own components.
    PhysicsImpl& impl() { return *p; }

private:
    std::unique_ptr<PhysicsImpl> p;
};

/// A rigid body. Colliders on the same object, or on descendants without a body of their own,
/// belong to it. An object with a body follows the body after every step.
class RigidBody : public Component {
public:
    // Scene-settable fields.
    std::string bodyType = "dynamic";  ///< "dynamic", "kinematic" or "static"
    float mass = 0.0f;          ///< kg; 0 takes the mass from collider densities
    float gravityScale = 1.0f;  ///< multiplies the world's gravity
    bool freezeRotation = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool canSleep = true;       ///< false keeps the body awake
    bool bullet = false;        ///< continuous collision against dynamic bodies

    RigidBody();
    ~RigidBody() override;

    /// World position of the body origin.
    Vec2 position() const;
    /// World rotation, degrees.
    float rotation() const;
    /// Linear velocity, m/s.
    Vec2 velocity() const;
    /// Sets the linear velocity.
    void setVelocity(Vec2 v);
    /// Angular velocity, degrees per second.
    float angularVelocity() const;
    /// Sets the angular velocity, degrees per second.
    void setAngularVelocity(float degPerSec);
    /// The body's mass, kg.
    float getMass() const;
    /// Sets the mass (keeps the centre of mass, scales rotational inertia).
    void setMass(float kg);
    /// Sets the gravity scale (0: weightless).
    void setGravityScale(float s);
    /// Whether rotation is frozen.
    bool rotationFrozen() const { return freezeRotation; }
    /// Freezes or frees rotation.
    void setFreezeRotation(bool on);
    /// Adds a force at the centre of mass, acting over the coming step.
    void addForce(Vec2 force);
    /// Adds a force at a world point, acting over the coming step.
    void addForceAtPosition(Vec2 force, Vec2 worldPoint);
    /// Moves the body towards a world position during the next step, respecting collisions
    /// (the engine caps travel at 2 m per step).
    void movePosition(Vec2 target);
    /// Keeps the body awake or lets it sleep.
    void setAwake(bool awake);
    /// Whether the body is awake.
    bool isAwake() const;
    /// Whether the body exists in the physics world (its object is active).
    bool simulated() const;

    /// "" or why the fields cannot make a body (unknown bodyType, negative mass, ...).
    std::string validate() const override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTransformSet() override;

    struct Impl;
    /// The implementation, for the platform's own components.
    Impl& impl() const { return *p; }

private:
    std::unique_ptr<Impl> p;
};

/// A collision shape. Attached to the body of its object or nearest ancestor; without one, a
/// static body of its own.
class Collider : public Component {
public:
    Vec2 offset;              ///< centre offset in the object's local space
    float density = 1.0f;     ///< kg/m^2 (when the body's mass is 0)
    float friction = 0.6f;
    float restitution = 0.0f;
    bool isTrigger = false;   ///< passes through every collider (no overlaps are reported)
    /// Colliders sharing a negative group never touch one another (0, the default: no group;
    /// -32768 .. 32767).
    int32_t collisionGroup = 0;

    Collider();
    ~Collider() override;

    /// The body the collider belongs to (nullptr while not simulated).
    RigidBody* attachedBody() const;

    /// "" or why the common fields cannot work (non-finite or negative values).
    std::string validate() const override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    /// Rebuilds the shape when the object moved or scaled relative to its body.
    void onTransformSet() override;

    struct Impl;
    /// The implementation.
    Impl& impl() const { return *p; }

protected:
    std::unique_ptr<Impl> p;
};

/// A circle; radius in the object's own (unscaled) units.
class CircleCollider : public Collider {
public:
    float radius = 0.5f;

    /// "" or why the circle cannot be built.
    std::string validate() const override;
};

/// A box of the given full size, centred on offset.
class BoxCollider : public Collider {
public:
    Vec2 size{1.0f, 1.0f};
    float angle = 0.0f;  ///< degrees, about offset

    /// "" or why the box cannot be built.
    std::string validate() const override;
};

/// A convex polygon, 3 to 8 points as x,y pairs, counter-clockwise.
class PolygonCollider : public Collider {
public:
    std::vector<float> points;

    /// "" or why the polygon cannot be built (point count, convexity, degenerate corners).
    std::string validate() const override;
};

/// Terrain: an open polyline, x,y pairs in local space, given left to right; the ground is solid
/// below the line.
class TerrainCollider : public Collider {
public:
    std::vector<float> points;

    /// "" or why the polyline cannot be built (fewer than 2 points, points closer than 5 mm).
    std::string validate() const override;
};

/// A wheel joint between this object's body (the chassis) and a connected body (the wheel):
/// a suspension along an axis and a motor that turns the wheel relative to the chassis.
class WheelJoint : public Component {
public:
    RigidBody* connectedBody = nullptr;
    Vec2 anchor;           ///< on this body, local
    Vec2 connectedAnchor;  ///< on the connected body, local
    float axisAngle = 90.0f;   ///< suspension axis in this body's frame, degrees (90 = up)
    float frequency = 4.0f;    ///< suspension frequency, Hz
    float dampingRatio = 0.7f;
    bool useMotor = true;
    float motorSpeed = 0.0f;      ///< degrees per second
    float maxMotorTorque = 0.0f;  ///< N*m, never negative

    WheelJoint();
    ~WheelJoint() override;

    /// Sets the motor: target speed (deg/s, negative rolls towards +x) and torque limit (>= 0).
    void setMotor(float speedDegPerSec, float maxTorque);
    /// The wheel's angular speed relative to the chassis, deg/s.
    float jointSpeed() const;
    /// The torque the motor applied in the last step, N*m.
    float motorTorque() const;
    /// Whether the joint exists in the physics world.
    bool connected() const;

    /// "" or why the joint cannot be made (no connected body, a body joined to itself, ...).
    std::string validate() const override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    struct Impl;
    /// The implementation.
    Impl& impl() const { return *p; }

private:
    std::unique_ptr<Impl> p;
};

/// A hinge between this object's body and a connected body, which can be changed at run time.
class HingeJoint : public Component {
public:
    RigidBody* connectedBody = nullptr;
    Vec2 anchor;           ///< on this body, local
    Vec2 connectedAnchor;  ///< on the connected body, local
    bool autoConfigureConnectedAnchor = false;  ///< take the connected anchor from the bodies' current placement
    bool useLimits = false;    ///< keep the angle between the bodies within lowerAngle .. upperAngle
    float lowerAngle = 0.0f;   ///< degrees, from the angle the bodies stood at when the joint was made
    float upperAngle = 0.0f;   ///< degrees, at least lowerAngle
    bool useMotor = false;     ///< drive the angle at motorSpeed with at most maxMotorTorque
    float motorSpeed = 0.0f;   ///< degrees per second (0 with a torque: friction in the hinge)
    float maxMotorTorque = 0.0f;  ///< N*m, never negative

    HingeJoint();
    ~HingeJoint() override;

    /// Re-connects to another body (nullptr: to the world at the anchor). The joint is made
    /// again with the bodies' current placement as its reference angle.
    void setConnectedBody(RigidBody* body);
    /// Moves the anchor on the connected body (taken from the placement instead while
    /// autoConfigureConnectedAnchor is on).
    void setConnectedAnchor(Vec2 local);
    /// Whether the joint exists in the physics world.
    bool connected() const;

    /// The angle of the connected body relative to this one, degrees, from the angle they stood
    /// at when the joint was made (0 while not connected).
    float jointAngle() const;

    /// "" or why the joint cannot be made (a body joined to itself, no body of its own, ...).
    std::string validate() const override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    struct Impl;
    /// The implementation.
    Impl& impl() const { return *p; }

private:
    std::unique_ptr<Impl> p;
};

class ComponentRegistry;
/// Registers the physics components with their fields.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace sl
