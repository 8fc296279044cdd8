// Data that Box2D would abort on is refused with a reason, in scenes and at run time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTestKit.h"
#include "TestNames.h"

using namespace sl;
using sl::test::PhysicsWorld;

namespace {

// Feeds invalid component data in by two routes and checks the reason that comes back. The first
// calls validate() on a component in a world that is never activated and compares the bare reason.
// The second fills in an inactive object, activates it in a running world and expects one log
// line, no shape at that place and a world that carries on. Valid data close to the limits is
// checked as well, and so is a joint given a bad connection while live. The small builders at the
// top serve both routes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BadCase {
    const char* label;
    // Builds the component on the given object and returns the one to validate, which is not
    // always the last one created.
    std::function<Component&(PhysicsWorld&, GameObject&)> make;
    const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class PhysicsInvalid : public ::testing::TestWithParam<BadCase> {};

// Points on a circle, counter-clockwise from (r, 0). They always form a convex outline, so with n
// = 9 the count is the only thing to object to, and n = 8 is valid.
std::vector<float> ring(int n, float r) {
    std::vector<float> pts;
    for (int i = 0; i < n; ++i) {
        pts.push_back(r * std::cos(2.0f * kPi * static_cast<float>(i) / static_cast<float>(n)));
        pts.push_back(r * std::sin(2.0f * kPi * static_cast<float>(i) / static_cast<float>(n)));
    }
    return pts;
}

// Points are set after the component is added, so the object must not be live yet; otherwise the
// collider would start with no points.
Component& polygon(GameObject& o, std::vector<float> pts) {
    auto& c = o.addComponent<PolygonCollider>();
    c.points = std::move(pts);
    return c;
}

// Like polygon(), this needs an object that is not live yet, because the points arrive after the
// component.
Component& terrain(GameObject& o, std::vector<float> pts) {
    auto& c = o.addComponent<TerrainCollider>();
    c.points = std::move(pts);
    return c;
}

std::vector<float> roadWithCloseSecondPoint(int closeAt) {
    std::vector<float> pts;
    for (int i = 0; i < 20; ++i) {
        // Points are 1 m apart, but from closeAt on all are pulled back by 0.998, leaving one gap
        // of 2 mm. With 12, point 11 is at 11.0, point 12 at 11.002 and point 13 at 12.002, so
        // only index 12 can be named.
        const float x = static_cast<float>(i) - (i >= closeAt ? 0.998f : 0.0f);
        pts.push_back(x);
        pts.push_back(0.0f);
    }
    return pts;
}

// A complete, valid joint: a body on the object and a second body as the wheel. The cases then
// spoil one thing each, so the reason can only be about that.
WheelJoint& wheelJoint(PhysicsWorld& pw, GameObject& o) {
    o.addComponent<RigidBody>();
    auto& j = o.addComponent<WheelJoint>();
    j.connectedBody = pw.body("Wheel", {0.0f, -1.0f}).getComponent<RigidBody>();
    return j;
}

}  // namespace

TEST_P(PhysicsInvalid, ValidateNamesTheReason) {
    PhysicsWorld pw;
    // The world is never activated here, so the component is only asked about its data and nothing
    // is built from it.
    GameObject& o = pw.w().createObject("Thing");
    Component& c = GetParam().make(pw, o);
    // validate() gives the reason alone; the object and component names come in front only in the
    // log.
    EXPECT_EQ(c.validate(), GetParam().reason);
}

// Indices in the reasons count differently: the NaN at index 3 is the fourth number of the flat
// list, while a terrain index counts whole points, so the repeated (1, 0) is index 2. The sliver
// has three distinct corners but is only 1e-6 high. The dent at (1, 0.5) is point 2, counted from
// 0. Every lambda spells out its reference return type; a deduced one would return a copy instead
// of the component on the object.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsInvalid,
    ::testing::Values(
        BadCase{"PolygonNinePoints", [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, ring(9, 1.0f)); },
                "polygon has 9 points; at most 8"},
        BadCase{"PolygonTwoPoints",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 1, 0}); },
                "polygon has 2 points; at least 3"},
        BadCase{"PolygonOddCoordinates",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 1, 0, 1, 1, 0}); },
                "polygon has an odd number of coordinates (7)"},
        BadCase{"PolygonCollinear",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 1, 1, 2, 2, 3, 3}); },
                "polygon points are collinear"},
        BadCase{"PolygonSliver",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 1, 0, 0.5f, 1e-6f}); },
                "polygon points are collinear or enclose no area"},
        BadCase{"PolygonWelded",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 0.001f, 0, 0, 0.001f}); },
                "polygon has points closer than 2.5 mm"},
        BadCase{"PolygonNotConvex",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 2, 0, 1, 0.5f, 2, 2, 0, 2}); },
                "polygon is not convex: point 2 is not a corner"},
        BadCase{"PolygonNaN",
                [](PhysicsWorld&, GameObject& o) -> Component& { return polygon(o, {0, 0, 1, kNaN, 1, 1}); },
                "points has a non-finite number at index 3"},
        BadCase{"TerrainPointsTooClose",
                [](PhysicsWorld&, GameObject& o) -> Component& { return terrain(o, roadWithCloseSecondPoint(12)); },
                "terrain points closer than 5 mm at index 12"},
        BadCase{"TerrainRepeatedPoint",
                [](PhysicsWorld&, GameObject& o) -> Component& { return terrain(o, {0, 0, 1, 0, 1, 0, 2, 0}); },
                "terrain points closer than 5 mm at index 2"},
        BadCase{"TerrainOnePoint", [](PhysicsWorld&, GameObject& o) -> Component& { return terrain(o, {0, 0}); },
                "terrain needs at least 2 points (has 1)"},
        BadCase{"TerrainOdd", [](PhysicsWorld&, GameObject& o) -> Component& { return terrain(o, {0, 0, 1}); },
                "terrain has an odd number of coordinates (3)"},
        BadCase{"BoxZeroSize",
                [](PhysicsWorld& pw, GameObject& o) -> Component& { return pw.box(o, {0.0f, 1.0f}); },
                "box size must be positive"},
        BadCase{"BoxNegativeSize",
                [](PhysicsWorld& pw, GameObject& o) -> Component& { return pw.box(o, {1.0f, -1.0f}); },
                "box size must be positive"},
        BadCase{"BoxTiny", [](PhysicsWorld& pw, GameObject& o) -> Component& { return pw.box(o, {0.001f, 0.001f}); },
                "box is too small (under 2.5 mm a side)"},
        BadCase{"CircleZeroRadius",
                [](PhysicsWorld& pw, GameObject& o) -> Component& { return pw.circle(o, 0.0f); },
                "radius must be positive"},
        BadCase{"CircleInfiniteRadius",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    // Infinity would pass a plain test for being positive, so the expected reason
                    // is the one about finite numbers.
                    return pw.circle(o, std::numeric_limits<float>::infinity());
                },
                "radius must be a finite number"},
        BadCase{"NegativeDensity",
                [](PhysicsWorld& pw, GameObject& o) -> Component& { return pw.circle(o, 1.0f, -2.0f); },
                "density must not be negative"},
        BadCase{"NaNFriction",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    auto& c = pw.circle(o, 1.0f);
                    // NaN compares false with everything, so a range check alone would not catch
                    // it.
                    c.friction = kNaN;
                    return c;
                },
                "friction must be a finite number"},
        BadCase{"CollisionGroupOutOfRange",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    auto& c = pw.circle(o, 1.0f);
                    // Box2D stores the group in 16 bits. Cut down to that, -40000 would become
                    // 25536, and a group meant to let shapes pass would turn into a positive one
                    // that makes them collide.
                    c.collisionGroup = -40000;
                    return c;
                },
                "collisionGroup must lie within -32768 .. 32767"},
        BadCase{"UnknownBodyType",
                [](PhysicsWorld&, GameObject& o) -> Component& {
                    auto& rb = o.addComponent<RigidBody>();
                    // Differs from a valid name only in its capital letter: the names are
                    // case-sensitive.
                    rb.bodyType = "Dynamic";
                    return rb;
                },
                "unknown bodyType \"Dynamic\" (dynamic, kinematic or static)"},
        BadCase{"NegativeMass",
                [](PhysicsWorld&, GameObject& o) -> Component& {
                    auto& rb = o.addComponent<RigidBody>();
                    rb.mass = -1.0f;
                    return rb;
                },
                "mass must not be negative"},
        BadCase{"WheelToItself",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    auto& j = wheelJoint(pw, o);
                    // The helper has already put a body on this object, so the joint now has the
                    // same body at both ends.
                    j.connectedBody = o.getComponent<RigidBody>();
                    return j;
                },
                "wheel joint connects a body to itself"},
        BadCase{"WheelWithoutBody",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    auto& j = wheelJoint(pw, o);
                    // For a wheel joint null is an error, unlike a hinge, which may be left
                    // unconnected.
                    j.connectedBody = nullptr;
                    return j;
                },
                "wheel joint has no connected body"},
        BadCase{"WheelNegativeTorque",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    auto& j = wheelJoint(pw, o);
                    j.maxMotorTorque = -10.0f;
                    return j;
                },
                "maxMotorTorque must not be negative"},
        BadCase{"WheelOnObjectWithoutBody",
                [](PhysicsWorld& pw, GameObject& o) -> Component& {
                    // Built without the helper, which would add the missing body. The wheel is
                    // valid and the object has no parent, so the joint's own side is all that is
                    // wrong.
                    auto& j = o.addComponent<WheelJoint>();
                    j.connectedBody = pw.body("Wheel", {0.0f, -1.0f}).getComponent<RigidBody>();
                    return j;
                },
                "wheel joint needs a RigidBody on its object or a parent"},
        BadCase{"HingeToItself",
                [](PhysicsWorld&, GameObject& o) -> Component& {
                    auto& rb = o.addComponent<RigidBody>();
                    auto& h = o.addComponent<HingeJoint>();
                    h.connectedBody = &rb;
                    return h;
                },
                "hinge joint connects a body to itself"},
        BadCase{"HingeLimitsInsideOut",
                [](PhysicsWorld&, GameObject& o) -> Component& {
                    o.addComponent<RigidBody>();
                    auto& h = o.addComponent<HingeJoint>();
                    // Limits are turned on for this case; it says nothing about a reversed pair
                    // while they are off.
                    h.useLimits = true;
                    h.lowerAngle = 10.0f;
                    h.upperAngle = -10.0f;
                    return h;
                },
                "lowerAngle must not exceed upperAngle"},
        BadCase{"HingeNegativeTorque",
                [](PhysicsWorld&, GameObject& o) -> Component& {
                    o.addComponent<RigidBody>();
                    auto& h = o.addComponent<HingeJoint>();
                    // No connected body is set, which a hinge allows, so the torque is the only
                    // thing to refuse.
                    h.maxMotorTorque = -1.0f;
                    return h;
                },
                "maxMotorTorque must not be negative"}),
    sltest::PrintedName());

// Values here sit just inside the limits that the cases above go over, so a check made too strict
// fails here.
TEST(Physics, ValidDataPassesValidation) {
    PhysicsWorld pw;
    GameObject& o = pw.w().createObject("Fine");
    EXPECT_EQ(o.addComponent<RigidBody>().validate(), "");
    EXPECT_EQ(pw.box(o, {0.1f, 2.0f}).validate(), "");
    EXPECT_EQ(pw.circle(o, 0.05f).validate(), "");
    // Eight points is the most a polygon may have.
    EXPECT_EQ(polygon(o, ring(8, 0.5f)).validate(), "");
    EXPECT_EQ(polygon(o, {0, 0, 0, 1, 1, 0}).validate(), "");  // clockwise is fine
    // The first gap is 6 mm, just over the 5 mm limit, and the last segment is about 100 m long:
    // uneven spacing is allowed.
    EXPECT_EQ(terrain(o, {0, 0, 0.006f, 0, 100, 3}).validate(), "");
    EXPECT_EQ(wheelJoint(pw, pw.w().createObject("Chassis")).validate(), "");
    GameObject& trailer = pw.body("Trailer", {0.0f, 0.0f});
    EXPECT_EQ(trailer.addComponent<HingeJoint>().validate(), "");  // to the world
}

namespace {

struct RunTimeCase {
    const char* label;
    // Returns nothing, because the result is read from the log and the world, not from the
    // component.
    std::function<void(PhysicsWorld&, GameObject&)> make;
    // The whole line as logged: object name, component type, then the reason.
    const char* line;
};

void PrintTo(const RunTimeCase& c, std::ostream* os) { *os << c.label; }

class PhysicsInert : public ::testing::TestWithParam<RunTimeCase> {};

}  // namespace

TEST_P(PhysicsInert, BadDataAtRunTimeLogsOneLineAndStaysInert) {
    PhysicsWorld pw;
    // A healthy body 50 m to the side, too far away to be touched by what happens at the bad
    // object.
    GameObject& probe = pw.body("Probe", {50.0f, 10.0f});
    pw.circle(probe, 0.5f);
    // These steps bring the world to life first, so the bad object is added to one that is already
    // running.
    pw.steps(2);
    // Built inactive and filled in, as the scene loader does, then brought to life.
    GameObject& bad = pw.w().createObject("Bad");
    // Inactive while it is being filled in, so its components first start with their final values
    // and not with defaults.
    bad.setActive(false);
    bad.setPosition({0.0f, 10.0f, 0.0f});
    GetParam().make(pw, bad);
    bad.setActive(true);
    // With the two earlier steps the probe falls for 22, which is 9.81 * 0.0004 * 253 = 0.99 m. It
    // ends near 9.01, below the 9.5 checked last.
    pw.steps(20);
    // One line after twenty steps also shows that the refusal is not repeated on each step. ASSERT
    // protects the index below.
    ASSERT_EQ(pw.log.capturedLines().size(), 1u);
    EXPECT_EQ(pw.log.capturedLines()[0], GetParam().line);
    // The query still means something after the fall: in 20 steps a live shape of radius 1 would
    // have dropped only 0.82 m and would still cover this point.
    EXPECT_EQ(pw.w().physics().pointQuery({0.0f, 10.0f}), nullptr);
    // The rest of the world runs on.
    EXPECT_LT(probe.position().y, 9.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsInert,
    ::testing::Values(
        RunTimeCase{"PolygonNinePoints",
                    [](PhysicsWorld&, GameObject& o) {
                        o.addComponent<RigidBody>();
                        polygon(o, ring(9, 1.0f));
                    },
                    "Bad: PolygonCollider: polygon has 9 points; at most 8"},
        RunTimeCase{"BoxScaledBelowTheEnginesTolerance",
                    [](PhysicsWorld& pw, GameObject& o) {
                        // The size of 1 x 1 is valid by itself; the scale shrinks it to 1 mm a
                        // side. That shows only when the shape is built, so the reason is worded
                        // differently from the one for a tiny size.
                        o.setLocalScale({0.001f, 0.001f});
                        o.addComponent<RigidBody>();
                        pw.box(o, {1.0f, 1.0f});
                    },
                    "Bad: BoxCollider: box points are too close together"},
        RunTimeCase{"TerrainScaledTooDense",
                    [](PhysicsWorld&, GameObject& o) {
                        // Shrinks the 1 m gaps to 4 mm, under the 5 mm limit. The first pair is
                        // already too close, hence index 1.
                        o.setLocalScale({0.004f, 1.0f});
                        terrain(o, {0, 0, 1, 0, 2, 0});
                    },
                    "Bad: TerrainCollider: terrain points closer than 5 mm at index 1"},
        RunTimeCase{"ZeroSizeBoxOnADynamicBody",
                    [](PhysicsWorld& pw, GameObject& o) {
                        // The body itself is valid and stays, only without a shape.
                        o.addComponent<RigidBody>();
                        pw.box(o, {0.0f, 0.0f});
                    },
                    "Bad: BoxCollider: box size must be positive"},
        RunTimeCase{"WheelJointToItself",
                    [](PhysicsWorld&, GameObject& o) {
                        auto& rb = o.addComponent<RigidBody>();
                        // Keeps the body where it is, since it is valid and remains in the world
                        // after its joint is refused.
                        rb.gravityScale = 0.0f;
                        o.addComponent<WheelJoint>().connectedBody = &rb;
                    },
                    "Bad: WheelJoint: wheel joint connects a body to itself"},
        RunTimeCase{"UnknownBodyType",
                    [](PhysicsWorld& pw, GameObject& o) {
                        // The circle is valid but belongs to a refused body. It must neither
                        // appear in the query nor log a second line of its own.
                        o.addComponent<RigidBody>().bodyType = "floaty";
                        pw.circle(o, 1.0f);
                    },
                    "Bad: RigidBody: unknown bodyType \"floaty\" (dynamic, kinematic or static)"}),
    sltest::PrintedName());

TEST(Physics, HingeReconnectedToItsOwnBodyAtRunTimeIsRefused) {
    PhysicsWorld pw;
    GameObject& trailer = pw.body("Trailer", {0.0f, 0.0f});
    pw.box(trailer, {1.0f, 1.0f});
    auto& hinge = trailer.addComponent<HingeJoint>();
    // Starts the hinge with no connected body, which ties it to the world, so there is a live
    // joint to lose.
    pw.steps(1);
    ASSERT_TRUE(hinge.connected());
    // Goes through the setter on a live joint, so the check has to happen here and not at the
    // start.
    hinge.setConnectedBody(trailer.getComponent<RigidBody>());
    // The old link to the world is dropped as well: after the refusal the hinge holds nothing.
    EXPECT_FALSE(hinge.connected());
    ASSERT_EQ(pw.log.capturedLines().size(), 1u);
    // At run time the text says just "joint", whereas validate() says "hinge joint" for the same
    // mistake.
    EXPECT_EQ(pw.log.capturedLines()[0], "Trailer: HingeJoint: joint connects a body to itself");
    // No check follows: the point is that the world can still be stepped with the refused joint in
    // it.
    pw.steps(5);
}
