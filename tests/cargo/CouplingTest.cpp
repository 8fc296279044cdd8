// Coupling of towed pieces: the reach square around the truck's coupling point, the later piece
// winning when two are in reach, attach and detach on the piece found last.
#include <gtest/gtest.h>

#include <ostream>

#include "CargoFixture.h"
#include "TestNames.h"

namespace sl {
namespace {

using test::CargoWorld;
using test::kHitch;

// Checks how LoadUnload decides which towed piece is in reach and what attach and detach then do
// with it. Operations are pressed by name on one world: CheckDistToTrailer refreshes the count,
// the index and the attach button, and AttachTrailer and DetachTrailer act on the piece that index
// names. The index outlives a check that finds nothing, so tests run a check before attaching
// unless they set the index themselves. Hinge states are read after a fixed step. The fixture
// keeps both guns floating, while the scene test lets them stand under gravity.
class Coupling : public ::testing::Test {
protected:
    void SetUp() override {
        cw.press("InitLoadUnload");
        // Both guns float, out of reach, until a test places them.
        cw.hang("Yard/Gun", {-20.0f, 5.0f});
        cw.hang("Yard/Gun2", {-30.0f, 5.0f});
    }
    // Hanging the gun without gravity keeps it at exactly this offset while steps run.
    void place(const std::string& gun, Vec2 offset) { cw.hang(gun, kHitch + offset); }
    bool attachShown() { return cw.obj("Menus/AttachBtn").activeSelf(); }
    HingeJoint& hinge(const std::string& gun) { return *cw.obj(gun).getComponent<HingeJoint>(); }

    // GoogleTest builds a new fixture for each test, so moved guns and changed indices do not
    // carry over.
    CargoWorld cw;
};

struct ReachCase {
    const char* name;
    Vec2 offset;  // the piece's position from the coupling point
    bool inReach;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReachCase.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class CouplingReach : public Coupling, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(CouplingReach, IsASquareOfSideFourAroundTheCouplingPoint) {
    place("Yard/Gun", GetParam().offset);
    cw.press("CheckDistToTrailer");
    EXPECT_EQ(cw.lu->closeToTruckCount(), GetParam().inReach ? 1 : 0);
    EXPECT_EQ(attachShown(), GetParam().inReach);
    // Entry 0 belongs to Yard/Gun and holds the object's own position, not its drawbar end: offset
    // 1.99 gives 11.45 + 1.99 = 13.44.
    EXPECT_FLOAT_EQ(cw.lu->TRLTrailerHitchCoord[0].x, kHitch.x + GetParam().offset.x);
    EXPECT_FLOAT_EQ(cw.lu->TRKTrailerHitchPos.x, kHitch.x);
}

// The limit is exclusive on each axis: 1.99 is in reach, 2.0 is not. The last case fails on x
// alone, although its y offset of 1.0 is well inside.
INSTANTIATE_TEST_SUITE_P(
    Cargo, CouplingReach,
    ::testing::Values(ReachCase{"OnThePoint", {0, 0}, true}, ReachCase{"JustInsideRight", {1.99f, 0}, true},
                      ReachCase{"ExactlyTwoRight", {2.0f, 0}, false}, ReachCase{"ExactlyTwoBelow", {0, -2.0f}, false},
                      ReachCase{"JustInsideAbove", {0, 1.99f}, true},
                      // The corner of the square lies 2.8 away: a square, not a circle.
                      ReachCase{"InTheCorner", {-1.98f, 1.98f}, true},
                      ReachCase{"PastTheCornerOnOneAxis", {-2.01f, 1.0f}, false}),
    sltest::PrintedName());

TEST_F(Coupling, TwoPiecesInReachCountTwoAndTheLaterOneIsCoupled) {
    // This gun is the nearer one, 1.0 from the point against about 1.58 for Gun2, so the expected
    // index 1 shows that list order decides, not distance.
    place("Yard/Gun", {-1.0f, 0.0f});
    place("Yard/Gun2", {-1.5f, 0.5f});
    cw.press("CheckDistToTrailer");
    EXPECT_EQ(cw.lu->closeToTruckCount(), 2);
    EXPECT_EQ(cw.lu->TRLcloseToTruck_i, 1);
    cw.press("AttachTrailer");
    cw.steps(1);
    EXPECT_TRUE(hinge("Yard/Gun2").connected());
    EXPECT_EQ(hinge("Yard/Gun2").connectedBody, cw.g().TRKActiveRb);
    EXPECT_EQ(hinge("Yard/Gun2").connectedAnchor, (Vec2{-1.5f, -0.2f}));
    EXPECT_FALSE(hinge("Yard/Gun").connected());
    EXPECT_EQ(cw.lu->TRLCargoHingejoint, &hinge("Yard/Gun2"));
}

TEST_F(Coupling, AHiddenPieceIsNeverInReach) {
    place("Yard/Gun", {0.0f, 0.0f});
    // The gun sits exactly on the coupling point, so only its being inactive can keep the count at
    // 0.
    cw.obj("Yard/Gun").setActive(false);
    cw.press("CheckDistToTrailer");
    EXPECT_EQ(cw.lu->closeToTruckCount(), 0);
    EXPECT_FALSE(attachShown());
}

TEST_F(Coupling, WithNoneInReachTheLastIndexStaysAndDetachFreesThatPiece) {
    place("Yard/Gun2", {0.5f, 0.0f});
    cw.press("CheckDistToTrailer");
    cw.press("AttachTrailer");
    cw.steps(1);
    ASSERT_TRUE(hinge("Yard/Gun2").connected());
    // The truck's coupling point moves away with the piece left behind (as a check sees it).
    cw.hang("Yard/Gun2", {-40.0f, 5.0f});
    cw.press("CheckDistToTrailer");
    EXPECT_EQ(cw.lu->closeToTruckCount(), 0);
    EXPECT_FALSE(attachShown());
    // DetachTrailer finds its piece through this index; resetting it when nothing is in reach
    // would leave the gun coupled.
    EXPECT_EQ(cw.lu->TRLcloseToTruck_i, 1);
    cw.press("DetachTrailer");
    cw.steps(1);
    EXPECT_FALSE(hinge("Yard/Gun2").connected());
    // Detaching disconnects the hinge but leaves this pointer on it, so a non-null value does not
    // mean that a piece is coupled.
    EXPECT_EQ(cw.lu->TRLCargoHingejoint, &hinge("Yard/Gun2"));
}

TEST(CouplingInScene, ACoupledPieceHangsOnTheCouplingPointAndAttachingAgainKeepsIt) {
    // The scene's gun stands with its drawbar end next to the coupling point.
    CargoWorld cw;
    // The return type is spelled out because a deduced one would drop the reference and return a
    // copy of the joint.
    auto hinge = [&cw](const std::string& gun) -> HingeJoint& { return *cw.obj(gun).getComponent<HingeJoint>(); };
    auto attachShown = [&cw] { return cw.obj("Menus/AttachBtn").activeSelf(); };
    cw.press("InitLoadUnload");
    // No check is pressed here: the button has to appear from the checks that run during the fixed
    // steps.
    cw.run(1.0);
    ASSERT_TRUE(attachShown());
    cw.press("AttachTrailer");
    cw.run(1.0);
    const GameObject& gun = cw.obj("Yard/Gun");
    const Vec2 drawbar = gun.transformPoint(hinge("Yard/Gun").anchor);
    const Vec2 hitch = cw.obj("TRK0025/M0/Chassis/TrailerHitch").position().xy();
    EXPECT_NEAR(drawbar.x, hitch.x, 0.02f);
    EXPECT_NEAR(drawbar.y, hitch.y, 0.02f);
    // Still in reach while coupled: the button stays and attach re-couples the same piece.
    cw.press("CheckDistToTrailer");
    EXPECT_TRUE(attachShown());
    cw.press("AttachTrailer");
    cw.run(0.5);
    EXPECT_TRUE(hinge("Yard/Gun").connected());
    // The gun's anchor is computed afresh but hitch is the value read before the second attach, so
    // this also fails if re-coupling shifts the truck.
    EXPECT_NEAR(gun.transformPoint(hinge("Yard/Gun").anchor).x, hitch.x, 0.02f);
}

TEST_F(Coupling, AnIndexFromAnEarlierDriveThatNamesNoPieceIsIgnored) {
    // The guns hold indices 0 and 1, so 5 lies past the end and -1 before the start; both
    // operations must leave the hinge pointer null for either.
    cw.lu->TRLcloseToTruck_i = 5;
    cw.press("DetachTrailer");
    cw.press("AttachTrailer");
    cw.lu->TRLcloseToTruck_i = -1;
    cw.press("DetachTrailer");
    cw.press("AttachTrailer");
    EXPECT_EQ(cw.lu->TRLCargoHingejoint, nullptr);
    cw.steps(1);
    EXPECT_FALSE(hinge("Yard/Gun").connected());
    EXPECT_FALSE(hinge("Yard/Gun2").connected());
}

TEST_F(Coupling, WithoutATruckBodyAttachDoesNotPinThePieceToTheWorld) {
    place("Yard/Gun", {0.0f, 0.0f});
    cw.press("CheckDistToTrailer");
    // Cleared after the check, so the index names a valid piece and only the missing body can stop
    // the attach. A hinge with no connected body would otherwise hold the gun to a fixed world
    // point.
    cw.g().TRKActiveRb = nullptr;
    cw.press("AttachTrailer");
    cw.steps(1);
    EXPECT_FALSE(hinge("Yard/Gun").connected());
}

TEST_F(Coupling, WithNoTruckInTheSceneNothingIsInReach) {
    place("Yard/Gun", {0.0f, 0.0f});
    cw.obj("TRK0025").setActive(false);
    cw.press("CheckDistToTrailer");
    EXPECT_EQ(cw.lu->TRKTrailerHitchGO, nullptr);
    EXPECT_EQ(cw.lu->closeToTruckCount(), 0);
    EXPECT_FALSE(attachShown());
}

TEST_F(Coupling, ARouteWithoutTowedPiecesNeverShowsTheAttachButton) {
    place("Yard/Gun", {0.0f, 0.0f});
    cw.g().RouteSelected = 2;
    // SetUp already initialised route 1, so this second call must replace its list of pieces with
    // an empty one.
    cw.press("InitLoadUnload");
    EXPECT_TRUE(cw.lu->TRLTrailerHitch.empty());
    // Shown by hand so that the run has something to hide; a button that was already hidden would
    // prove nothing.
    cw.obj("Menus/AttachBtn").setActive(true);
    cw.run(2.1);
    EXPECT_FALSE(attachShown());
    cw.press("AttachTrailer");
    cw.press("DetachTrailer");
    EXPECT_EQ(cw.lu->TRLCargoHingejoint, nullptr);
}

}  // namespace
}  // namespace sl
