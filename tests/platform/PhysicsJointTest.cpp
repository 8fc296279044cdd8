// Wheel joints (motor, suspension, lifetime) and hinge joints re-connected at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "TestNames.h"

using namespace sl;
using sl::test::PhysicsWorld;

namespace {

/// A chassis that cannot turn, floating without gravity, and one wheel on a wheel joint.
struct WheelRig {
    PhysicsWorld pw;
    GameObject* chassis = nullptr;
    GameObject* wheel = nullptr;
    WheelJoint* joint = nullptr;

    WheelRig() {
        // Without gravity nothing but the motor and the suspension acts on the bodies.
        pw.w().physics().setGravity({0.0f, 0.0f});
        chassis = &pw.body("Chassis", {0.0f, 1.0f});
        auto& rb = *chassis->getComponent<RigidBody>();
        // The motor's reaction would otherwise turn the chassis. With it held, the joint's
        // relative speed equals the wheel's own spin, and the motor test expects one number for
        // both.
        rb.freezeRotation = true;
        rb.mass = 1000.0f;
        pw.box(*chassis, {3.0f, 0.5f});
        wheel = &pw.body("Wheel", {1.0f, 0.0f});
        pw.circle(*wheel, 0.5f, 20.0f);
        joint = &chassis->addComponent<WheelJoint>();
        joint->connectedBody = wheel->getComponent<RigidBody>();
        // Local to the chassis at (0, 1), so the world point is (1, 0), the wheel's centre, and
        // the suspension starts unstretched.
        joint->anchor = {1.0f, -1.0f};
        pw.steps(1);  // joints are made when they start
    }
    // Looked up on each call; the wheel must still have its RigidBody.
    RigidBody& wheelBody() { return *wheel->getComponent<RigidBody>(); }
};

struct MotorCase {
    const char* label;
    float speed;      // commanded, deg/s
    float torque;     // requested limit, N*m
    float spin;       // wheel's spin before the command, deg/s
    float expected;   // joint speed after two seconds, deg/s
};

void PrintTo(const MotorCase& c, std::ostream* os) { *os << c.label; }

class PhysicsWheelMotor : public ::testing::TestWithParam<MotorCase> {};

}  // namespace

TEST_P(PhysicsWheelMotor, MotorDrivesTheWheelWithinItsTorque) {
    const MotorCase c = GetParam();
    WheelRig rig;
    ASSERT_TRUE(rig.joint->connected());
    // Set before the command, so the motor meets a wheel that is already turning.
    rig.wheelBody().setAngularVelocity(c.spin);
    rig.joint->setMotor(c.speed, c.torque);
    // A negative limit must have been raised to zero by setMotor; the NegativeTorque rows pass
    // -500.
    EXPECT_GE(rig.joint->maxMotorTorque, 0.0f);
    // A hundred steps are the two seconds the table speaks of, 0.02 s each.
    rig.pw.steps(100);
    EXPECT_NEAR(rig.joint->jointSpeed(), c.expected, 1.0f);
    EXPECT_NEAR(rig.wheelBody().angularVelocity(), c.expected, 1.0f);
    // The same speed read through the component registry, as a named field. std::get throws if the
    // field does not hold a float.
    EXPECT_NEAR(std::get<float>(rig.pw.reg->find("WheelJoint")->field("jointSpeed")->get(*rig.joint)), c.expected, 1.0f);
}

// The last row shows that a motor without torque neither drives nor brakes: told to reach 360 with
// a limit of -500, a wheel spinning at -90 stays at -90.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsWheelMotor,
    ::testing::Values(MotorCase{"DrivesTowardsPlusX", -360.0f, 200.0f, 0.0f, -360.0f},
                      MotorCase{"DrivesBackwards", 720.0f, 200.0f, 0.0f, 720.0f},
                      MotorCase{"BrakesASpinningWheel", 0.0f, 200.0f, 500.0f, 0.0f},
                      MotorCase{"ZeroTorqueRollsFree", -360.0f, 0.0f, 200.0f, 200.0f},
                      MotorCase{"NegativeTorqueActsAsZero", -360.0f, -500.0f, 0.0f, 0.0f},
                      MotorCase{"NegativeTorqueLeavesASpinAlone", 360.0f, -500.0f, -90.0f, -90.0f}),
    sltest::PrintedName());

TEST(Physics, ChangingTheMotorWakesTheBodies) {
    WheelRig rig;
    auto& chassis = *rig.chassis->getComponent<RigidBody>();
    // Put to sleep by hand. A sleeping body is not simulated, so a new motor speed would do
    // nothing until something else woke it.
    chassis.setAwake(false);
    rig.wheelBody().setAwake(false);
    ASSERT_FALSE(rig.wheelBody().isAwake());
    rig.joint->setMotor(-180.0f, 100.0f);
    EXPECT_TRUE(chassis.isAwake());
    EXPECT_TRUE(rig.wheelBody().isAwake());
    rig.pw.steps(50);
    EXPECT_NEAR(rig.joint->jointSpeed(), -180.0f, 1.0f);
}

TEST(Physics, SettingTheSameMotorAgainLeavesSleepingBodiesAsleep) {
    WheelRig rig;
    auto& chassis = *rig.chassis->getComponent<RigidBody>();
    rig.joint->setMotor(-180.0f, 100.0f);
    chassis.setAwake(false);
    rig.wheelBody().setAwake(false);
    // A caller that repeats its command every step must not keep the bodies awake for ever, so an
    // unchanged speed and limit has to leave them alone.
    for (int i = 0; i < 3; ++i) rig.joint->setMotor(-180.0f, 100.0f);
    EXPECT_FALSE(chassis.isAwake());
    EXPECT_FALSE(rig.wheelBody().isAwake());
    // Only the limit changes: that wakes them and the new limit holds.
    rig.joint->setMotor(-180.0f, 0.0f);
    EXPECT_TRUE(chassis.isAwake());
    EXPECT_TRUE(rig.wheelBody().isAwake());
    // With the old limit of 100 still in force, the motor would pull this spin back towards -180.
    rig.wheelBody().setAngularVelocity(90.0f);
    rig.pw.steps(20);
    EXPECT_NEAR(rig.joint->jointSpeed(), 90.0f, 1.0f) << "no torque: the wheel keeps its spin";
}

namespace {

struct SagCase {
    // At least two, because the wheels are spaced by dividing by the count less one.
    int wheels;
    float frequency;
};

void PrintTo(const SagCase& c, std::ostream* os) { *os << c.wheels << " wheels, " << c.frequency << " Hz"; }

class PhysicsSuspension : public ::testing::TestWithParam<SagCase> {};

}  // namespace

TEST_P(PhysicsSuspension, ChassisSettlesByGravityOverOmegaSquared) {
    // Each wheel carries the chassis mass over the wheel count, so the whole chassis sinks by
    // g / (2 pi f)^2 whatever the number of wheels.
    const SagCase c = GetParam();
    PhysicsWorld pw;
    GameObject& chassis = pw.body("Chassis", {0.0f, 1.0f});
    auto& rb = *chassis.getComponent<RigidBody>();
    rb.mass = 800.0f;
    rb.freezeRotation = true;
    pw.box(chassis, {4.0f, 0.5f});
    for (int i = 0; i < c.wheels; ++i) {
        // Spreads the wheels evenly from -1.5 to 1.5: three of them stand at -1.5, 0 and 1.5.
        const float x = -1.5f + 3.0f * static_cast<float>(i) / static_cast<float>(c.wheels - 1);
        // Static wheels cannot give way, so all the movement measured is the chassis sinking on
        // its springs.
        GameObject& wheel = pw.body("Wheel" + std::to_string(i), {x, 0.0f}, "static");
        auto& j = chassis.addComponent<WheelJoint>();
        j.connectedBody = wheel.getComponent<RigidBody>();
        // Puts the anchor on the wheel's centre at height 0, so each spring starts at its rest
        // length and the sag can be read from the starting height.
        j.anchor = {x, -1.0f};
        j.frequency = c.frequency;
        j.dampingRatio = 0.9f;
        j.useMotor = false;
    }
    // Eight seconds, long enough for the damped bounce to die out.
    pw.steps(400);
    const float omega = 2.0f * kPi * c.frequency;
    // At 2 Hz omega is 12.57 and the sag 9.81 / 157.9 = 0.062; at 3 Hz it is 0.028. The world's
    // gravity is left as PhysicsWorld sets it up, and the mass drops out of the formula.
    EXPECT_NEAR(1.0f - chassis.position().y, 9.81f / (omega * omega), 0.002f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSuspension,
                         ::testing::Values(SagCase{2, 2.0f}, SagCase{3, 2.0f}, SagCase{2, 3.0f}), sltest::PrintedName());

TEST(Physics, WheelJointGoesWithEitherBodyAndComesBackOnEnable) {
    WheelRig rig;
    ASSERT_TRUE(rig.joint->connected());
    // The joint component sits on the chassis, which stays active, so it has to react to the other
    // body going away.
    rig.wheel->setActive(false);
    EXPECT_FALSE(rig.joint->connected());
    rig.pw.steps(5);
    rig.wheel->setActive(true);
    EXPECT_TRUE(rig.joint->connected());

    // Here both bodies stay and only the component is switched off.
    rig.joint->setEnabled(false);
    EXPECT_FALSE(rig.joint->connected());
    rig.joint->setEnabled(true);
    EXPECT_TRUE(rig.joint->connected());

    rig.chassis->setActive(false);
    EXPECT_FALSE(rig.joint->connected());
    rig.chassis->setActive(true);
    EXPECT_TRUE(rig.joint->connected());
    // Still a working joint: the motor turns the wheel.
    rig.joint->setMotor(-360.0f, 200.0f);
    // connected() alone could be true for a joint tied to a stale body; reaching the commanded
    // speed shows that it acts on the current ones.
    rig.pw.steps(100);
    EXPECT_NEAR(rig.joint->jointSpeed(), -360.0f, 1.0f);
}

namespace {

/// Two trucks driving apart without gravity and a trailer hinged to the first.
struct HitchRig {
    PhysicsWorld pw;
    GameObject* truck1 = nullptr;
    GameObject* truck2 = nullptr;
    GameObject* trailer = nullptr;
    HingeJoint* hinge = nullptr;

    HitchRig() {
        pw.w().physics().setGravity({0.0f, 0.0f});
        // Kinematic trucks keep the velocity they are given however hard the trailer pulls, so
        // their positions can be worked out exactly.
        truck1 = &pw.body("Truck1", {2.0f, 0.0f}, "kinematic");
        pw.box(*truck1, {2.0f, 1.0f});
        truck2 = &pw.body("Truck2", {-10.0f, 3.0f}, "kinematic");
        pw.box(*truck2, {2.0f, 1.0f});
        trailer = &pw.body("Trailer", {0.0f, 0.0f});
        pw.box(*trailer, {1.5f, 0.8f});
        hinge = &trailer->addComponent<HingeJoint>();
        hinge->connectedBody = truck1->getComponent<RigidBody>();
        // The trailer stands at the origin, so the hitch is at (1, 0) in the world. Seen from
        // truck 1 at (2, 0) that is (-1, 0), the connected anchor expected later.
        hinge->anchor = {1.0f, 0.0f};
        hinge->autoConfigureConnectedAnchor = true;
        // The joint is made in this step, before any truck moves, so the connected anchor comes
        // from the placement at rest.
        pw.steps(1);
        truck1->getComponent<RigidBody>()->setVelocity({1.0f, 0.0f});
        truck2->getComponent<RigidBody>()->setVelocity({0.0f, -1.0f});
    }
    // Goes through the trailer's transform, so it stays right when the trailer has turned.
    Vec2 hitchOnTrailer() const { return trailer->transformPoint(hinge->anchor); }
};

}  // namespace

TEST(Physics, HingeReconnectedAtRunTimeFollowsTheNewBodyWithoutASnap) {
    HitchRig rig;
    ASSERT_TRUE(rig.hinge->connected());
    rig.pw.steps(50);
    EXPECT_NEAR(rig.trailer->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(rig.hinge->connectedAnchor.x, -1.0f, 1e-4f);  // taken from the placement

    // Taken just before the change. The hitch is near (2, 0) and truck 2 has come down to (-10,
    // 2), so the offset is about (12, -2). The trucks do not rotate, so a plain difference of
    // positions is enough.
    const Vec2 offsetToTruck2 = rig.hitchOnTrailer() - rig.truck2->position().xy();
    rig.hinge->setConnectedBody(rig.truck2->getComponent<RigidBody>());
    ASSERT_TRUE(rig.hinge->connected());
    rig.pw.steps(1);
    // Made across a gap with the current placement: nothing jumps.
    EXPECT_NEAR(rig.trailer->position().x, 1.0f, 0.01f);
    // With the single step above this makes one second, in which truck 2 moves down by 1 and takes
    // the hitch from y = 0 to y = -1.
    rig.pw.steps(49);
    const Vec2 nowOffset = rig.hitchOnTrailer() - rig.truck2->position().xy();
    EXPECT_NEAR(nowOffset.x, offsetToTruck2.x, 0.01f);
    EXPECT_NEAR(nowOffset.y, offsetToTruck2.y, 0.01f);
    // The hitch went down with truck 2 and no longer right with truck 1.
    EXPECT_NEAR(rig.hitchOnTrailer().y, -1.0f, 0.02f);
    EXPECT_NEAR(rig.hitchOnTrailer().x, 2.0f, 0.02f);
}

TEST(Physics, HingeWithAGivenConnectedAnchorPullsTheBodiesTogether) {
    HitchRig rig;
    // Switched off before the new body is set, so that connecting does not work out an anchor from
    // the current placement and leave the gap open.
    rig.hinge->autoConfigureConnectedAnchor = false;
    rig.hinge->setConnectedBody(rig.truck2->getComponent<RigidBody>());
    rig.hinge->setConnectedAnchor({1.5f, 0.0f});
    // After two seconds truck 2 is at (-10, 1) and its anchor at (-8.5, 1). The hitch started at
    // (1, 0), so the joint has to close a gap of about ten units.
    rig.pw.steps(100);
    const Vec2 onTruck = rig.truck2->transformPoint({1.5f, 0.0f});
    EXPECT_NEAR(rig.hitchOnTrailer().x, onTruck.x, 0.02f);
    EXPECT_NEAR(rig.hitchOnTrailer().y, onTruck.y, 0.02f);
}

TEST(Physics, HingeToNoBodyHoldsToTheWorldAndFollowsItsBodysLifetime) {
    HitchRig rig;
    // With no body the hinge pins the hitch to the world point where it is now, (1, 0). The trucks
    // already have their velocities but the trailer has not been pulled yet.
    rig.hinge->setConnectedBody(nullptr);
    EXPECT_TRUE(rig.hinge->connected());
    rig.pw.steps(50);
    const Vec2 pinned = rig.hitchOnTrailer();
    // Still tied to truck 1, the hitch would have reached x = 2 by now.
    EXPECT_NEAR(pinned.x, 1.0f, 0.01f);
    EXPECT_NEAR(pinned.y, 0.0f, 0.01f);

    rig.hinge->setConnectedBody(rig.truck1->getComponent<RigidBody>());
    // The hinge belongs to the trailer, so this removes the body at its far end while its owner
    // stays active.
    rig.truck1->setActive(false);
    EXPECT_FALSE(rig.hinge->connected());
    rig.truck1->setActive(true);
    EXPECT_TRUE(rig.hinge->connected());
}
