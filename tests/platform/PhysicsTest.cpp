// Rigid bodies, colliders, the point query and determinism on real Box2D worlds.
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestKit.h"
#include "TestNames.h"
#include "platform/physics/PhysicsImpl.h"

using namespace sl;
using sl::test::PhysicsWorld;

namespace {

// Seconds per step, which must agree with what PhysicsWorld::steps() advances. The step counts
// below rest on it too: 50 steps are one second.
constexpr float kDt = 0.02f;

struct FallCase {
    float gravityScale;
    int steps;
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << "gravity scale " << c.gravityScale << ", " << c.steps << " steps"; }

class PhysicsFall : public ::testing::TestWithParam<FallCase> {};

}  // namespace

TEST_P(PhysicsFall, BodyFallsWithVelocityGTimesTAndItsObjectFollows) {
    const FallCase c = GetParam();
    PhysicsWorld pw;
    GameObject& ball = pw.body("Ball", {0.0f, 100.0f});
    // Set before the first step so that the whole fall runs at this scale. The test makes no
    // activate() call and relies on steps() to get the body going.
    ball.getComponent<RigidBody>()->gravityScale = c.gravityScale;
    pw.circle(ball, 0.5f);
    pw.steps(c.steps);

    const auto* rb = ball.getComponent<RigidBody>();
    const float g = -9.81f * c.gravityScale;
    const float t = kDt * static_cast<float>(c.steps);
    // Box2D integrates velocity before position (semi-implicit Euler).
    const float expectedY = 100.0f + g * kDt * kDt * static_cast<float>(c.steps * (c.steps + 1)) / 2.0f;
    // For scale 1 and 50 steps the speed is -9.81 and the height 100 - 9.81 x 0.0004 x 1275 =
    // 94.997. The exact parabola gives 95.095, so the tolerance of 0.001 tells the two ways of
    // integrating apart.
    EXPECT_NEAR(rb->velocity().y, g * t, 1e-3f);
    EXPECT_NEAR(rb->position().y, expectedY, 1e-3f);
    EXPECT_FLOAT_EQ(ball.position().y, rb->position().y);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsFall,
                         ::testing::Values(FallCase{1.0f, 50}, FallCase{0.0f, 50}, FallCase{2.0f, 25}),
                         sltest::PrintedName());

TEST(Physics, ForceOverOneStepChangesVelocityByForceTimesDtOverMass) {
    PhysicsWorld pw;
    // Without gravity the force is the one thing that can change the velocity, so the result can
    // be compared to a millionth.
    pw.w().physics().setGravity({0.0f, 0.0f});
    GameObject& crate = pw.body("Crate", {0.0f, 0.0f});
    auto& rb = *crate.getComponent<RigidBody>();
    rb.mass = 2.0f;
    pw.box(crate, {1.0f, 1.0f}, 3.0f);  // 3 kg by density; the override wins
    pw.w().activate();
    EXPECT_FLOAT_EQ(rb.getMass(), 2.0f);

    rb.addForce({10.0f, -4.0f});
    pw.steps(1);
    // 10 N on 2 kg for 0.02 s gives 0.1 m/s, and -4 N gives -0.04 m/s. Had the density's 3 kg been
    // used, x would be 0.067.
    EXPECT_NEAR(rb.velocity().x, 10.0f * kDt / 2.0f, 1e-6f);
    EXPECT_NEAR(rb.velocity().y, -4.0f * kDt / 2.0f, 1e-6f);
    // The force acted over that step only.
    pw.steps(3);
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-6f);
}

TEST(Physics, MassZeroTakesTheDensitiesAndSetMassKeepsTheCentre) {
    PhysicsWorld pw;
    GameObject& o = pw.body("Body", {0.0f, 0.0f});
    auto& b = pw.box(o, {2.0f, 1.0f}, 5.0f);
    // Changed after the collider is added but before activate(), so the shape is built with the
    // offset in place.
    b.offset = {1.0f, 0.0f};
    pw.w().activate();
    auto& rb = *o.getComponent<RigidBody>();
    // An area of 2 x 1 at density 5 gives 10 kg, since the body's own mass is left unset.
    EXPECT_NEAR(rb.getMass(), 10.0f, 1e-4f);
    rb.setMass(40.0f);
    EXPECT_FLOAT_EQ(rb.getMass(), 40.0f);
    // The centre comes from the collider's offset. Setting a mass must not pull it back to the
    // body's origin.
    EXPECT_NEAR(rb.impl().body->GetLocalCenter().x, 1.0f, 1e-5f);
    // Inertia about the centre scales with the mass: box 2x1 of 40 kg.
    const float centralI = rb.impl().body->GetInertia() - 40.0f * 1.0f;
    // GetInertia() is about the body's origin, so mass times the squared offset (40 x 1) is taken
    // off first. What is left should be 40 x 5 / 12 = 16.67.
    EXPECT_NEAR(centralI, 40.0f * (4.0f + 1.0f) / 12.0f, 1e-3f);
}

TEST(Physics, FrozenRotationIgnoresOffCentreForcesAndKeepsTheMassOverride) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsWorld pw;
        pw.w().physics().setGravity({0.0f, 0.0f});
        GameObject& o = pw.body("Bar", {0.0f, 0.0f});
        auto& rb = *o.getComponent<RigidBody>();
        rb.mass = 7.0f;
        pw.box(o, {4.0f, 0.5f});
        pw.w().activate();
        // Box2D works the mass out again from the fixtures when fixed rotation changes, so the 7
        // kg override has to be put back after this call. The next line would show the density's
        // mass otherwise.
        rb.setFreezeRotation(frozen);
        EXPECT_FLOAT_EQ(rb.getMass(), 7.0f);
        for (int i = 0; i < 10; ++i) {
            // The force acts 2 m right of the centre, a torque of 100 N m that turns the free bar
            // counter-clockwise. It has to be added again before each step, as a force lasts for
            // one step.
            rb.addForceAtPosition({0.0f, 50.0f}, {2.0f, 0.0f});
            pw.steps(1);
        }
        if (frozen) {
            // Compared exactly: a frozen body has no rotation at all, not just a small one. The
            // upward speed checked below still has to build up in both runs.
            EXPECT_EQ(rb.angularVelocity(), 0.0f);
            EXPECT_EQ(o.rotation(), 0.0f);
        } else {
            EXPECT_GT(rb.angularVelocity(), 10.0f);
            EXPECT_GT(o.rotation(), 1.0f);
        }
        EXPECT_GT(rb.velocity().y, 0.0f);
    }
}

TEST(Physics, BodyRestsOnTerrainGivenLeftToRight) {
    PhysicsWorld pw;
    GameObject& ground = pw.w().createObject("Ground");
    auto& t = ground.addComponent<TerrainCollider>();
    // The points are a flat list of x, y pairs, here 41 of them from x = -20 to 20.
    for (int i = 0; i <= 40; ++i) {
        t.points.push_back(-20.0f + static_cast<float>(i));
        t.points.push_back(i % 2 ? 0.02f : 0.0f);  // a bumpy but level road
    }
    GameObject& crate = pw.body("Crate", {0.3f, 2.0f});
    pw.box(crate, {1.0f, 1.0f});
    GameObject& ball = pw.body("Ball", {5.0f, 3.0f});
    pw.circle(ball, 0.4f);
    pw.steps(250);
    // Resting heights are half the crate's side and the ball's radius above the road. The
    // tolerance of 0.05 leaves room for the 0.02 bumps.
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.getComponent<RigidBody>()->position().y, 0.4f, 0.05f);
    EXPECT_NEAR(crate.getComponent<RigidBody>()->velocity().y, 0.0f, 0.05f);
}

TEST(Physics, MovePositionGetsThereInOneStepAndRestoresTheVelocity) {
    PhysicsWorld pw;
    pw.w().physics().setGravity({0.0f, 0.0f});
    GameObject& hook = pw.body("Hook", {0.0f, 0.0f});
    pw.circle(hook, 0.2f);
    pw.w().activate();
    auto& rb = *hook.getComponent<RigidBody>();
    rb.setVelocity({0.5f, 0.0f});
    // Reaching the target in one step of 0.02 s takes 50 m/s across and 75 m/s up. None of that
    // may be left afterwards, when the velocity has to read 0.5 and 0 again.
    rb.movePosition({1.0f, 1.5f});
    pw.steps(1);
    EXPECT_NEAR(hook.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(hook.position().y, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(rb.velocity().x, 0.5f);
    EXPECT_FLOAT_EQ(rb.velocity().y, 0.0f);
}

TEST(Physics, MovePositionStopsAtAWall) {
    PhysicsWorld pw;
    pw.w().physics().setGravity({0.0f, 0.0f});
    GameObject& wall = pw.w().createObject("Wall");
    wall.setPosition({2.0f, 0.0f, 0.0f});
    pw.box(wall, {0.2f, 4.0f});
    GameObject& crate = pw.body("Crate", {0.0f, 0.0f});
    pw.box(crate, {1.0f, 1.0f});
    pw.w().activate();
    // Each target is half a metre ahead of where the crate is now, so it keeps pressing once it
    // touches. With no wall it would end at x = 10; a move that set the position directly would go
    // through.
    for (int i = 0; i < 20; ++i) {
        crate.getComponent<RigidBody>()->movePosition({crate.position().x + 0.5f, 0.0f});
        pw.steps(1);
    }
    // The crate's right side ends at the wall's left side (1.9), within the contact slop.
    EXPECT_NEAR(crate.position().x, 1.4f, 0.03f);
}

TEST(Physics, MovingTheObjectTeleportsTheBodyAndInactiveObjectsLeaveTheWorld) {
    PhysicsWorld pw;
    GameObject& crate = pw.body("Crate", {0.0f, 0.0f});
    pw.box(crate, {1.0f, 1.0f});
    pw.w().activate();
    auto& rb = *crate.getComponent<RigidBody>();
    // The body must follow at once: its pose and the point query are read back below without a
    // step in between.
    crate.setPosition({10.0f, 5.0f, 0.0f});
    crate.setRotation(30.0f);
    EXPECT_FLOAT_EQ(rb.position().x, 10.0f);
    EXPECT_FLOAT_EQ(rb.position().y, 5.0f);
    EXPECT_NEAR(rb.rotation(), 30.0f, 1e-4f);
    EXPECT_NE(pw.w().physics().pointQuery({10.0f, 5.0f}), nullptr);

    crate.setActive(false);
    EXPECT_FALSE(rb.simulated());
    EXPECT_EQ(pw.w().physics().pointQuery({10.0f, 5.0f}), nullptr);
    // Ten steps with gravity on leave the height at exactly 5, because a body out of the world is
    // not simulated. The same ten steps after switching it on again make it fall.
    pw.steps(10);
    EXPECT_FLOAT_EQ(crate.position().y, 5.0f);

    crate.setActive(true);
    EXPECT_TRUE(rb.simulated());
    EXPECT_EQ(pw.w().physics().pointQuery({10.0f, 5.0f}), crate.getComponent<Collider>());
    pw.steps(10);
    EXPECT_LT(crate.position().y, 5.0f);
}

TEST(Physics, ChildBodyObjectsFollowTheirBodiesAfterTheParentEvenWhenCreatedFirst) {
    PhysicsWorld pw;
    pw.w().physics().setGravity({0.0f, 0.0f});
    GameObject& parent = pw.body("Parent", {0.0f, 0.0f});
    pw.box(parent, {1.0f, 1.0f});
    GameObject& child = pw.body("Child", {0.0f, 3.0f}, "dynamic", &parent);
    pw.circle(child, 0.3f);
    // Switched off before activate(), so neither object's components start until the parent is
    // switched on again below.
    parent.setActive(false);
    pw.w().activate();
    // Activating the subtree now creates the child's components before the parent's.
    parent.setActive(true);
    parent.getComponent<RigidBody>()->setVelocity({2.0f, 0.0f});
    parent.getComponent<RigidBody>()->setAngularVelocity(45.0f);
    child.getComponent<RigidBody>()->setVelocity({0.0f, 1.0f});
    // Half a second: the parent moves to x = 1 and turns, while the child's body goes straight up
    // from 3 to 3.5 and is not carried along. The parent's object has to be placed before the
    // child's, or the parent's move would shift the child's object off its body.
    pw.steps(25);
    const Vec2 childBody = child.getComponent<RigidBody>()->position();
    EXPECT_NEAR(child.position().x, childBody.x, 1e-4f);
    EXPECT_NEAR(child.position().y, childBody.y, 1e-4f);
    EXPECT_NEAR(childBody.x, 0.0f, 1e-4f);
    EXPECT_NEAR(childBody.y, 3.5f, 1e-4f);
    EXPECT_NEAR(parent.position().x, 1.0f, 1e-4f);
    // The child's collider went onto the child's own body, not the parent's.
    EXPECT_EQ(child.getComponent<Collider>()->attachedBody(), child.getComponent<RigidBody>());
}

TEST(Physics, ColliderAddedBeforeItsBodyMovesOntoTheBody) {
    PhysicsWorld pw;
    pw.w().activate();
    GameObject& o = pw.w().createObject("Late");
    o.setPosition({0.0f, 10.0f, 0.0f});
    auto& c = pw.circle(o, 0.5f);
    EXPECT_EQ(c.attachedBody(), nullptr);  // on a static body of its own for now
    // Counted with the collider's own static body included. Adding the RigidBody creates one body
    // and removes that one, so the count stays the same.
    const int before = pw.w().physics().bodyCount();
    auto& rb = o.addComponent<RigidBody>();
    EXPECT_EQ(c.attachedBody(), &rb);
    EXPECT_EQ(pw.w().physics().bodyCount(), before);  // the static one went
    pw.steps(50);
    // Stepping velocity first, one second of fall covers 5.003 m and ends at 4.997. The margin is
    // thin, so fewer steps would fail here.
    EXPECT_LT(o.position().y, 5.0f);
    EXPECT_EQ(pw.w().physics().pointQuery(o.position().xy()), &c);
}

namespace {

struct QueryCase {
    const char* label;
    Vec2 point;
    const char* expected;  // object name, or nullptr for nothing
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.label; }

class PhysicsPointQuery : public ::testing::TestWithParam<QueryCase> {};

}  // namespace

TEST_P(PhysicsPointQuery, FindsShapesButNotEmptySpaceOrTerrain) {
    const QueryCase q = GetParam();
    PhysicsWorld pw;
    // Nothing is stepped in this test; the query has to work on shapes as they were placed at
    // activation.
    pw.w().physics().setGravity({0.0f, 0.0f});
    pw.box(pw.w().createObject("Box"), {2.0f, 2.0f});
    GameObject& circle = pw.body("Circle", {5.0f, 0.0f});
    pw.circle(circle, 1.0f);
    // Covers x from 5.3 to 6.3 and the first circle 4 to 6, so the point at 5.6 lies in both and
    // the one created last is expected.
    GameObject& later = pw.body("Later", {5.8f, 0.0f});
    pw.circle(later, 0.5f);
    GameObject& ground = pw.w().createObject("Ground");
    ground.addComponent<TerrainCollider>().points = {-10.0f, -5.0f, 0.0f, -5.0f, 10.0f, -5.0f};
    // A rotated body with a scaled child: the box sits 1 m above the child's origin at (10, 2),
    // 2 m tall (scaled x turned upright) and 1 m wide.
    GameObject& rotated = pw.body("Rotated", {10.0f, 0.0f}, "static");
    rotated.setRotation(90.0f);
    GameObject& part = rotated.createChild("Part");
    part.setLocalPosition({2.0f, 0.0f, 0.0f});
    part.setLocalScale({2.0f, 1.0f});
    // The offset is scaled and turned with the child: 0.5 x 2 = 1 m upwards, which puts the centre
    // at (10, 3). The box covers x from 9.5 to 10.5 and y from 2 to 4, and the cases probe just
    // inside and just outside those edges.
    pw.box(part, {1.0f, 1.0f}).offset = {0.5f, 0.0f};
    pw.w().activate();

    Collider* hit = pw.w().physics().pointQuery(q.point);
    if (!q.expected) {
        EXPECT_EQ(hit, nullptr);
    } else {
        // Stops the test here when nothing was hit, since the next line goes through the pointer.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().name(), q.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsPointQuery,
    ::testing::Values(QueryCase{"InsideBox", {0.9f, -0.9f}, "Box"}, QueryCase{"InsideCircle", {4.2f, 0.0f}, "Circle"},
                      QueryCase{"OverlapLastCreatedWins", {5.6f, 0.0f}, "Later"},
                      QueryCase{"EmptySpace", {3.0f, 3.0f}, nullptr}, QueryCase{"JustOutsideBox", {1.05f, 0.0f}, nullptr},
                      QueryCase{"OnTerrainLine", {0.0f, -5.0f}, nullptr},
                      QueryCase{"BelowTerrain", {0.0f, -5.5f}, nullptr},
                      QueryCase{"ScaledChildTop", {10.0f, 3.9f}, "Part"},
                      QueryCase{"ScaledChildSide", {10.4f, 2.2f}, "Part"},
                      QueryCase{"PastScaledChildSide", {10.6f, 3.0f}, nullptr},
                      QueryCase{"PastScaledChildTop", {10.0f, 4.1f}, nullptr}),
    sltest::PrintedName());

TEST(Physics, FieldsSetThroughTheTypeTableAndWatchedBack) {
    PhysicsWorld pw;
    GameObject& o = pw.body("Crate", {0.0f, 4.0f});
    auto& box = pw.box(o, {1.0f, 1.0f});
    const ComponentType* bodyType = pw.reg->find("RigidBody");
    const ComponentType* boxType = pw.reg->find("BoxCollider");
    ASSERT_NE(bodyType, nullptr);
    ASSERT_NE(boxType, nullptr);
    auto& rb = *o.getComponent<RigidBody>();
    // An empty string from set() means the value was taken. Both fields are set before the first
    // step, and the values read further down show that they reached the body and its shape.
    EXPECT_EQ(bodyType->field("mass")->set(rb, 12.5f), "");
    EXPECT_EQ(boxType->field("size")->set(box, Vec2{2.0f, 0.5f}), "");
    pw.steps(10);
    EXPECT_FLOAT_EQ(std::get<float>(bodyType->field("bodyMass")->get(rb)), 12.5f);
    EXPECT_FLOAT_EQ(std::get<float>(bodyType->field("positionY")->get(rb)), rb.position().y);
    EXPECT_LT(std::get<float>(bodyType->field("velocityY")->get(rb)), 0.0f);
    EXPECT_TRUE(bodyType->field("positionY")->readOnly);
    // A point 0.9 m right of the centre lies in a box 2 m wide, but outside the 1 m box the
    // collider was created with.
    EXPECT_NE(pw.w().physics().pointQuery(o.position().xy() + Vec2{0.9f, 0.0f}), nullptr);
    EXPECT_EQ(pw.reg->find("WheelJoint")->field("connectedBody")->refType, "RigidBody");
    // A joint refers to bodies, so the body type has to come earlier in the order.
    EXPECT_LT(bodyType->order, pw.reg->find("WheelJoint")->order);
}

namespace {

/// A small truck on a terrain: a chassis on two motor-driven wheels, a trailer on a hinge and
/// a stack of crates. Returns every body's pose after n steps.
std::vector<float> runTruckScene(int n) {
    PhysicsWorld pw;
    GameObject& ground = pw.w().createObject("Ground");
    auto& t = ground.addComponent<TerrainCollider>();
    // 201 points, half a metre apart, from x = -10 to 90, with gentle waves 0.3 m high so that the
    // wheels and joints have work to do.
    for (int i = 0; i <= 200; ++i) {
        t.points.push_back(-10.0f + 0.5f * static_cast<float>(i));
        t.points.push_back(0.3f * std::sin(0.2f * static_cast<float>(i)));
    }
    GameObject& chassis = pw.body("Chassis", {0.0f, 2.0f});
    pw.box(chassis, {4.0f, 0.8f}, 100.0f);
    // Both joints sit on the chassis, one per wheel. An anchor 0.7 below the chassis centre at y =
    // 2 meets the wheel's centre at y = 1.3, so the joints start without a jolt.
    for (float x : {-1.5f, 1.5f}) {
        GameObject& wheel = pw.body(x < 0 ? "WheelR" : "WheelF", {x, 1.3f});
        pw.circle(wheel, 0.5f, 20.0f);
        auto& j = chassis.addComponent<WheelJoint>();
        j.connectedBody = wheel.getComponent<RigidBody>();
        j.anchor = {x, -0.7f};
        j.maxMotorTorque = 800.0f;
        // Negative is clockwise, which drives the truck to the right; the test below checks that
        // the chassis got past x = 2.
        j.motorSpeed = -360.0f;
    }
    GameObject& trailer = pw.body("Trailer", {-4.0f, 2.0f});
    pw.box(trailer, {3.0f, 0.6f}, 50.0f);
    auto& hinge = trailer.addComponent<HingeJoint>();
    hinge.connectedBody = chassis.getComponent<RigidBody>();
    // On the trailer at x = -4 this is the world point (-2, 2), the rear end of the chassis box.
    hinge.anchor = {2.0f, 0.0f};
    hinge.autoConfigureConnectedAnchor = true;
    // The crates start in the air, each 0.4 further right and 1.1 higher than the one before, so
    // they land one after another and make many contacts, where a difference in solving order
    // would show.
    for (int i = 0; i < 6; ++i) pw.box(pw.body("Crate" + std::to_string(i), {-1.0f + 0.4f * i, 3.0f + 1.1f * i}), {0.5f, 0.5f});
    pw.steps(n);
    std::vector<float> poses;
    // Both runs build the scene in the same order, and the comparison needs findAll() to return
    // the bodies in the same order as well.
    for (RigidBody* rb : pw.w().findAll<RigidBody>()) {
        poses.push_back(rb->position().x);
        poses.push_back(rb->position().y);
        poses.push_back(rb->rotation());
    }
    return poses;
}

}  // namespace

TEST(Physics, TwoIdenticalRunsGiveIdenticalPoses) {
    const std::vector<float> a = runTruckScene(300);
    const std::vector<float> b = runTruckScene(300);
    ASSERT_EQ(a.size(), b.size());
    // Ten bodies with three numbers each: the chassis, two wheels, the trailer and six crates. The
    // ground has no RigidBody and is not among them.
    ASSERT_EQ(a.size(), 10u * 3u);
    // Compares the bytes and allows no tolerance, so a difference in the last bit of one float
    // after 300 steps fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The scene did something: the truck drove forward.
    EXPECT_GT(a[0], 2.0f);
}

TEST(Physics, ChildColliderMovedByCodeMovesItsShapeOnTheBody) {
    PhysicsWorld pw;
    pw.w().physics().setGravity({0.0f, 0.0f});
    GameObject& crane = pw.body("Crane", {0.0f, 0.0f});
    pw.box(crane, {1.0f, 1.0f});
    // The hook has no RigidBody of its own, so its circle becomes part of the crane's body.
    GameObject& hook = crane.createChild("Hook");
    hook.setLocalPosition({0.0f, -3.0f, 0.0f});
    auto& hookShape = pw.circle(hook, 0.3f);
    pw.w().activate();
    ASSERT_EQ(pw.w().physics().pointQuery({0.0f, -3.0f}), &hookShape);

    // No step is made before the queries, so moving the child object has to move its shape at
    // once: gone from the old place and found at the new one.
    hook.setLocalPosition({2.0f, -1.0f, 0.0f});
    EXPECT_EQ(pw.w().physics().pointQuery({0.0f, -3.0f}), nullptr);
    EXPECT_EQ(pw.w().physics().pointQuery({2.0f, -1.0f}), &hookShape);
    EXPECT_EQ(hookShape.attachedBody(), crane.getComponent<RigidBody>());
    // The shape rides on the body.
    crane.getComponent<RigidBody>()->setVelocity({1.0f, 0.0f});
    // One second at 1 m/s takes the hook from x = 2 to 3, which is where the query below looks.
    pw.steps(50);
    EXPECT_EQ(pw.w().physics().pointQuery({3.0f, -1.0f}), &hookShape);
}

TEST(Physics, ColliderFilledInAfterAFailedStartWorksWhenEnabledAgain) {
    PhysicsWorld pw;
    pw.w().activate();
    GameObject& o = pw.w().createObject("Plate");
    auto& poly = o.addComponent<PolygonCollider>();  // alive at once, with no points yet
    // The failed start logs one line. The count is checked again at the end, so the second start
    // must log nothing.
    ASSERT_EQ(pw.log.capturedLines().size(), 1u);
    EXPECT_EQ(pw.w().physics().pointQuery({0.2f, 0.2f}), nullptr);
    // A unit square as x, y pairs, counter-clockwise. The points are filled in on a collider that
    // has already failed to start, and switching it off and on makes it try again.
    poly.points = {0, 0, 1, 0, 1, 1, 0, 1};
    poly.setEnabled(false);
    poly.setEnabled(true);
    EXPECT_EQ(pw.w().physics().pointQuery({0.2f, 0.2f}), &poly);
    EXPECT_EQ(pw.log.capturedLines().size(), 1u);
}

// A sleeping body's object is passed over by the write-back after each step: it must still end
// where its body is when something around it moves.
TEST(Physics, ASleepingBodysObjectStaysWithItsBodyWhateverMovesAroundIt) {
    struct Case {
        const char* name;
        bool parentIsBody;          // the crate's parent object carries a kinematic body
        bool bodyTwoUp;             // the parent is a plain object under one with a kinematic body
        // A plain function pointer, so the moves in the table can capture nothing and find what
        // they need through the two objects passed in.
        void (*move)(GameObject& parent, GameObject& crate);
        float crateShiftX;          // where the crate's body ends, from where it slept
        bool crateWakes;            // moving it wakes its body
    };
    const Case cases[] = {
        {"a body above it moves on", true, false,
         [](GameObject& parent, GameObject&) {
             parent.getComponent<RigidBody>()->setVelocity({2.0f, 0.0f});
             parent.getComponent<RigidBody>()->setAngularVelocity(30.0f);
         },
         0.0f, false},
        {"a body two objects above it moves on", false, true,
         [](GameObject& parent, GameObject&) {
             RigidBody& top = *parent.parent()->getComponent<RigidBody>();
             top.setVelocity({-1.5f, 0.0f});
             top.setAngularVelocity(-20.0f);
         },
         0.0f, false},
        {"a body elsewhere moves on", false, false,
         [](GameObject& parent, GameObject&) {
             // Looked up by the name given to the kinematic body that the loop below creates for
             // every case.
             parent.world().find("Elsewhere")->getComponent<RigidBody>()->setVelocity({3.0f, 0.0f});
         },
         0.0f, false},
        {"its parent object is moved", false, false,
         [](GameObject& parent, GameObject&) { parent.setPosition(parent.position() + Vec3{5.0f, 0.0f, 0.0f}); },
         5.0f, true},
        {"its own object is moved", false, false,
         [](GameObject&, GameObject& crate) { crate.setPosition(crate.position() + Vec3{-3.0f, 0.0f, 0.0f}); },
         -3.0f, true},
        {"nothing moves", false, false, [](GameObject&, GameObject&) {}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld pw;
        GameObject& ground = pw.w().createObject("Ground");
        ground.setPosition({0.0f, -0.5f, 0.0f});
        pw.box(ground, {100.0f, 1.0f});
        // A kinematic body that is not above the crate (it moves in the "elsewhere" case).
        pw.body("Elsewhere", {-10.0f, 30.0f}, "kinematic");
        // With no body two up, top is null and the parent is created without a parent of its own.
        GameObject* top = c.bodyTwoUp ? &pw.body("Top", {0.0f, 20.0f}, "kinematic") : nullptr;
        GameObject& parent = c.parentIsBody ? pw.body("Parent", {0.0f, 20.0f}, "kinematic")
                                            : pw.w().createObject("Parent", top);
        GameObject& crate = pw.body("Crate", {1.0f, 0.25f}, "dynamic", &parent);
        pw.box(crate, {0.5f, 0.5f});
        pw.w().activate();
        // The floor's top is at y = 0 and the crate is placed at half its height, so it rests from
        // the start. Two seconds are well over the half second of stillness Box2D asks for before
        // it lets a body sleep.
        pw.steps(100);
        RigidBody& rb = *crate.getComponent<RigidBody>();
        // The case says something about sleeping bodies just when the crate is asleep here, so the
        // test stops if it is not.
        ASSERT_FALSE(rb.isAwake());
        const Vec2 slept = rb.position();
        c.move(parent, crate);
        // Read before the next step: moving the crate's object, directly or through its parent,
        // has to wake the body at once, and moving another body must not.
        EXPECT_EQ(rb.isAwake(), c.crateWakes);
        pw.steps(50);
        if (!c.crateWakes) {
            EXPECT_FALSE(rb.isAwake());
        }
        EXPECT_NEAR(rb.position().x, slept.x + c.crateShiftX, 1e-3f);
        // In the first two cases the parent's object travels and turns about a point some 20 m
        // above the crate. An object that merely hung on its parent would swing metres away from
        // its sleeping body.
        EXPECT_NEAR(crate.position().x, rb.position().x, 1e-3f);
        EXPECT_NEAR(crate.position().y, rb.position().y, 1e-3f);
        EXPECT_NEAR(crate.rotation(), rb.rotation(), 1e-2f);
    }
}

namespace {

// A box dropped onto a static block: it rests on it, unless both share a negative collision
// group (then it falls past to the floor below), or the groups differ.
float restingHeight(int32_t blockGroup, int32_t boxGroup) {
    sl::test::PhysicsWorld pw;
    pw.box(pw.body("Floor", {0.0f, -5.0f}, "static"), {20.0f, 1.0f});
    // The group is set before activate(), so the fixture is created with it. The block's top is at
    // 0.5, so a box 1 m high rests on it at 1.
    pw.box(pw.body("Block", {0.0f, 0.0f}, "static"), {4.0f, 1.0f}).collisionGroup = blockGroup;
    GameObject& box = pw.body("Box", {0.0f, 2.0f});
    pw.box(box, {1.0f, 1.0f}).collisionGroup = boxGroup;
    pw.w().activate();
    // Three seconds: falling past the block from 2 to the floor takes about 1.1 s, which leaves
    // time to settle.
    pw.steps(150);
    return box.position().y;
}

TEST(PhysicsCollisionGroup, CollidersOfOneNegativeGroupPassEachOther) {
    EXPECT_NEAR(restingHeight(0, 0), 1.0f, 0.05f);
    EXPECT_NEAR(restingHeight(-1, 0), 1.0f, 0.05f);
    EXPECT_NEAR(restingHeight(-1, -2), 1.0f, 0.05f);
    // The floor's top is at -4.5, so the box that passes the block comes to rest at -4. The floor
    // keeps its default group and still holds it.
    EXPECT_NEAR(restingHeight(-1, -1), -4.0f, 0.05f);
}

}  // namespace

TEST(Physics, ATriggerPassesThroughSolidsKeepsItsMassAndIsFoundButHoldsNoContact) {
    PhysicsWorld pw;
    pw.box(pw.body("Floor", {0.0f, 0.0f}, "static"), {20.0f, 1.0f});
    GameObject& ghost = pw.body("Ghost", {-2.0f, 1.0f});
    // Made a trigger before activation. Its density still counts: the 1 x 1 box at 3 must give a
    // mass of 3 kg.
    pw.box(ghost, {1.0f, 1.0f}, 3.0f).isTrigger = true;
    GameObject& crate = pw.body("Crate", {2.0f, 1.0f});
    pw.box(crate, {1.0f, 1.0f});
    // A solid ball inside the trigger's box from the start, held still.
    GameObject& ball = pw.body("Ball", {-2.0f, 1.0f});
    ball.getComponent<RigidBody>()->gravityScale = 0.0f;
    pw.circle(ball, 0.2f);
    pw.w().activate();
    EXPECT_FLOAT_EQ(ghost.getComponent<RigidBody>()->getMass(), 3.0f);
    // The point is 0.42 m from the ball's centre, outside its radius of 0.2 but inside the
    // trigger's box, so the trigger is the one answer possible.
    EXPECT_EQ(pw.w().physics().pointQuery({-1.7f, 1.3f}), ghost.getComponent<Collider>());
    pw.steps(60);
    EXPECT_NEAR(crate.position().y, 1.0f, 0.05f);
    // In 1.2 s a free fall covers about 7 m, so the ghost is far below the floor that holds the
    // crate at 1.
    EXPECT_LT(ghost.position().y, -2.0f);
    // The ball has no gravity and overlapped the trigger from the start, so the slightest push
    // from it would show at this tolerance.
    EXPECT_NEAR(ball.position().y, 1.0f, 1e-6f);
    // Nobody asks what a trigger overlaps: Box2D keeps no contact of its fixture.
    for (const b2Contact* c = pw.w().physics().impl().world.GetContactList(); c; c = c->GetNext()) {
        EXPECT_FALSE(c->GetFixtureA()->IsSensor());
        EXPECT_FALSE(c->GetFixtureB()->IsSensor());
    }
}

// Box2D's profile timers are the program's own and read no clock (nothing reads the profile).
TEST(Physics, BoxTwoDsOwnTimersReadNothing) {
    PhysicsWorld pw;
    pw.box(pw.body("Floor", {0.0f, 0.0f}, "static"), {20.0f, 1.0f});
    // The balls stand 0.5 apart with a radius of 0.2, so they do not touch each other. They land
    // after about 26 steps, so the last steps solve real contacts and a running timer would have
    // work to measure.
    for (int i = 0; i < 20; ++i) pw.circle(pw.body("Ball" + std::to_string(i), {0.5f * static_cast<float>(i) - 5.0f, 2.0f}), 0.2f);
    pw.w().activate();
    pw.steps(50);
    const b2Profile& profile = pw.w().physics().impl().world.GetProfile();
    // Compared with exactly zero: a timer that read a clock could come out tiny, but hardly at
    // zero in all four.
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.collide, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.broadphase, 0.0f);
}
