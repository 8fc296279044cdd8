// The crane in the cargo route scene: touches select items through the physics point query,
// the highlight and the panel's picture and text follow the selection, grab and release move an
// item between the crane's states, and the joystick steers what the crane holds.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <sstream>

#include "CargoFixture.h"
#include "TestNames.h"

namespace sl {
namespace {

using test::CargoWorld;

constexpr Vec2 kCrateA{7.0f, 0.3f}, kCrateB{5.5f, 0.3f}, kGround{8.5f, -0.5f}, kTruckBed{13.0f, 1.1f};

struct Expect {
    const char* selected;  // object of SelectedCargo ("" none, "dummy" the placeholder)
    bool grabbed;
    bool grabOn, releaseOn;  // buttons interactable
    bool aRed, bRed;         // crate tints
    float infoAlpha;
    const char* infoText;
    float gravityA;
};

struct CraneCase {
    const char* name;
    std::vector<std::string> events;
    Expect want;
};

void PrintTo(const CraneCase& c, std::ostream* os) { *os << c.name; }

class CraneStates : public ::testing::TestWithParam<CraneCase> {};

TEST_P(CraneStates, FollowTouchesGrabReleaseAndExit) {
    CargoWorld cw;
    cw.press("InitLoadUnload");
    cw.steps(1);
    for (const std::string& e : GetParam().events) {
        if (e == "touch A") cw.touch(kCrateA);
        else if (e == "touch B") cw.touch(kCrateB);
        else if (e == "touch ground") cw.touch(kGround);
        else if (e == "touch truck") cw.touch(kTruckBed);
        else if (e == "close panel") cw.obj("Menus/CranePanel").setActive(false);
        else if (e == "open panel") cw.obj("Menus/CranePanel").setActive(true);
        else cw.press(e);
    }
    const Expect& w = GetParam().want;
    const RigidBody* sel = cw.crane().SelectedCargo;
    const std::string selected = !sel ? "" : sel == cw.lu->CargoDummy ? "dummy" : sel->gameObject().path();
    EXPECT_EQ(selected, w.selected);
    EXPECT_EQ(cw.lu->CargoGrabbed, w.grabbed);
    EXPECT_EQ(cw.button("Menus/CranePanel/GrabBtn").interactable, w.grabOn);
    EXPECT_EQ(cw.button("Menus/CranePanel/ReleaseBtn").interactable, w.releaseOn);
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    EXPECT_EQ(cw.sprite("Yard/CrateA").color, w.aRed ? red : white);
    EXPECT_EQ(cw.sprite("Yard/CrateB").color, w.bRed ? red : white);
    const Sprite& info = cw.sprite("Menus/CranePanel/InfoFrame/InfoPic");
    EXPECT_EQ(info.color, (Color{1, 1, 1, w.infoAlpha}));
    EXPECT_EQ(cw.obj("Menus/CranePanel/InfoText").getComponent<TextLabel>()->text, w.infoText);
    EXPECT_EQ(cw.body("Yard/CrateA").gravityScale, w.gravityA);
}

const char* const kDummyText = "Touch an item to select it";
const char* const kAText = "General cargo: 500 lbs";
const char* const kBText = "Ammunition: 400 lbs";

INSTANTIATE_TEST_SUITE_P(
    Cargo, CraneStates,
    ::testing::Values(
        CraneCase{"AfterSetUpIdleWithTheDummy", {}, {"dummy", false, false, false, false, false, 0, kDummyText, 1}},
        CraneCase{"TouchSelects", {"touch A"}, {"Yard/CrateA", false, true, false, true, false, 1, kAText, 1}},
        CraneCase{"TouchAnotherMovesTheHighlight", {"touch A", "touch B"},
                  {"Yard/CrateB", false, true, false, false, true, 1, kBText, 1}},
        CraneCase{"TouchTheSameAgainStaysRed", {"touch A", "touch A"},
                  {"Yard/CrateA", false, true, false, true, false, 1, kAText, 1}},
        CraneCase{"GroundOrTruckKeepTheSelection", {"touch A", "touch ground", "touch truck"},
                  {"Yard/CrateA", false, true, false, true, false, 1, kAText, 1}},
        CraneCase{"GrabHoldsWeightless", {"touch A", "CraneGrab"},
                  {"Yard/CrateA", true, false, true, true, false, 1, kAText, 0}},
        CraneCase{"TouchesWhileHeldSelectNothing", {"touch A", "CraneGrab", "touch B"},
                  {"Yard/CrateA", true, false, true, true, false, 1, kAText, 0}},
        CraneCase{"ReleaseDropsAndGoesIdle", {"touch A", "CraneGrab", "CraneRelease"},
                  {"", false, false, false, false, false, 0, kDummyText, 1}},
        CraneCase{"GrabStaysOffAfterARelease", {"touch A", "CraneGrab", "CraneRelease", "touch ground"},
                  {"", false, false, false, false, false, 0, kDummyText, 1}},
        CraneCase{"ExitClearsTheHighlightAndSelectionOnly", {"touch A", "ExitLoading"},
                  {"", false, true, false, false, false, 1, kAText, 1}},
        // Leaving the panel while holding keeps the held flag; the release then still gives the
        // item its gravity back although nothing is selected any more.
        CraneCase{"ExitWhileHeldKeepsItHeld", {"touch A", "CraneGrab", "ExitLoading"},
                  {"", true, false, true, false, false, 1, kAText, 0}},
        CraneCase{"ReleaseAfterExitRestoresGravity", {"touch A", "CraneGrab", "ExitLoading", "CraneRelease"},
                  {"", false, false, false, false, false, 0, kDummyText, 1}},
        CraneCase{"GrabWithNothingSelectedDoesNothing", {"touch A", "ExitLoading", "CraneGrab"},
                  {"", false, true, false, false, false, 1, kAText, 1}},
        CraneCase{"ClosedPanelIgnoresTouches", {"close panel", "touch A", "open panel"},
                  {"dummy", false, false, false, false, false, 0, kDummyText, 1}}),
    sltest::PrintedName());

TEST(Crane, TheInfoPictureShowsTheItemsImageWithItsLargerSideAtPointEight) {
    CargoWorld cw;
    cw.touch(kCrateB);  // a 0.6 x 0.4 image
    const Sprite& info = cw.sprite("Menus/CranePanel/InfoFrame/InfoPic");
    EXPECT_EQ(info.image, "ammo_box");
    EXPECT_FLOAT_EQ(cw.lu->CrgInfoSpriteMaxDim, 0.6f);
    const float s = 0.4f / 0.6f + 0.4f / 0.6f;
    EXPECT_EQ(cw.lu->CrgInfoSpriteScaleFac.x, s);
    EXPECT_EQ(cw.lu->CrgInfoSpriteScaleFac.z, 1.0f);
    EXPECT_EQ(cw.obj("Menus/CranePanel/InfoFrame/InfoPic").localScale().x, s);
    EXPECT_NEAR(std::max(info.size.x, info.size.y) * s, 0.8f, 1e-6f);
}

TEST(Crane, APointerOnAControlCastsNoRayAndReappliesTheLastHit) {
    CargoWorld cw;
    // Crate B floats exactly behind the joystick, crate C behind the release button.
    const Input& in = cw.world->input();
    const Vec2 stickScreen = cw.screenOf("Menus/CranePanel/Joystick");
    cw.hang("Yard/CrateB", in.view.screenToWorld(stickScreen));
    cw.hang("Yard/CrateC", in.view.screenToWorld(cw.screenOf("Menus/CranePanel/ReleaseBtn")));
    cw.steps(1);
    cw.touch(kCrateA);
    ASSERT_EQ(cw.crane().SelectedCargo, &cw.body("Yard/CrateA"));

    // Held on the joystick and on the release button: the hit stays crate A.
    cw.pointerDownAt(stickScreen);
    cw.steps(3);
    cw.pointerUp();
    cw.pointerDownAt(cw.screenOf("Menus/CranePanel/ReleaseBtn"));
    cw.steps(3);
    cw.pointerUp();
    EXPECT_EQ(cw.crane().hit, cw.obj("Yard/CrateA").getComponent<Collider>());
    EXPECT_EQ(cw.crane().SelectedCargo, &cw.body("Yard/CrateA"));
    EXPECT_EQ(cw.sprite("Yard/CrateB").color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(cw.sprite("Yard/CrateC").color, (Color{1, 1, 1, 1}));

    // The joystick's knob dragged off its ring onto the gun: the pointer still holds the control.
    cw.pointerDownAt(stickScreen);
    cw.pointerMoveTo(in.view.worldToScreen({10.6f, 0.55f}));
    cw.steps(2);
    cw.pointerUp();
    EXPECT_EQ(cw.crane().SelectedCargo, &cw.body("Yard/CrateA"));

    // With the joystick gone the same point is the world: the ray finds crate B.
    cw.obj("Menus/CranePanel/Joystick").setActive(false);
    cw.pointerDownAt(stickScreen);
    cw.steps(1);
    cw.pointerUp();
    EXPECT_EQ(cw.crane().SelectedCargo, &cw.body("Yard/CrateB"));
    // And with the pointer up nothing is cast: crate A moved under it is not selected.
    cw.hang("Yard/CrateA", in.view.screenToWorld(stickScreen));
    cw.hang("Yard/CrateB", {-40.0f, 5.0f});
    cw.steps(2);
    EXPECT_EQ(cw.crane().SelectedCargo, &cw.body("Yard/CrateB"));
}

TEST(Crane, AHitItemDeliveredMeanwhileIsNotSelectedAgain) {
    CargoWorld cw;
    cw.touch(kCrateA);
    cw.press("ExitLoading");
    cw.obj("Yard/CrateA").setActive(false);
    cw.pointerDownAt(cw.screenOf("Menus/CranePanel/ReleaseBtn"));
    cw.steps(2);
    cw.pointerUp();
    EXPECT_EQ(cw.crane().SelectedCargo, nullptr);
}

TEST(Crane, TheJoystickSteersTheHeldItemAtFourUnitsASecondAndItHangsStillWhenCentred) {
    CargoWorld cw;
    cw.touch(kCrateA);
    cw.press("CraneGrab");
    cw.joystick().setKnob({0.0f, 1.0f});
    cw.run(0.5);
    const Vec2 up = cw.body("Yard/CrateA").position();
    EXPECT_NEAR(up.y, 0.315f + 2.0f, 0.02f);
    EXPECT_NEAR(up.x, kCrateA.x, 1e-3f);
    EXPECT_EQ(cw.lu->JoystickCraneYpos, 4.0f);
    cw.joystick().setKnob({-1.0f, 0.0f});
    cw.steps(10);  // 0.08 a step
    EXPECT_NEAR(cw.body("Yard/CrateA").position().x, kCrateA.x - 0.8f, 1e-3f);
    cw.joystick().setKnob({0.0f, 0.0f});
    cw.steps(1);
    const Vec2 still = cw.body("Yard/CrateA").position();
    cw.run(1.0);
    EXPECT_NEAR(cw.body("Yard/CrateA").position().x, still.x, 1e-4f);
    EXPECT_NEAR(cw.body("Yard/CrateA").position().y, still.y, 1e-4f);
    EXPECT_EQ(cw.body("Yard/CrateA").angularVelocity(), 0.0f);
    // The arrow keys steer the same joystick.
    cw.world->input().setKey(Key::Down, true);
    cw.steps(10);
    EXPECT_NEAR(cw.body("Yard/CrateA").position().y, still.y - 0.8f, 1e-3f);
}

TEST(Crane, AHeldCratePushesAnotherInsteadOfPassingThroughIt) {
    CargoWorld cw;
    // Crate B on the ground right of crate A; A is pushed along the ground into it.
    cw.place("Yard/CrateB", {8.5f, 0.3f});
    cw.steps(10);
    cw.touch(kCrateA);
    cw.press("CraneGrab");
    cw.joystick().setKnob({1.0f, 0.0f});
    cw.run(1.5);
    const float a = cw.body("Yard/CrateA").position().x, b = cw.body("Yard/CrateB").position().x;
    EXPECT_GT(a, 9.0f);
    EXPECT_GT(b, 9.5f);        // pushed along
    EXPECT_GT(b - a, 0.58f);   // never inside it
}

struct BandCase {
    const char* name;
    float knobX;  // the crane speed is 4 x this
    bool zeroed;  // the held item's velocity is set to 0 in that step
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class CraneStillBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(CraneStillBand, VelocityIsZeroedOnlyStrictlyInsidePointOne) {
    CargoWorld cw;
    cw.touch(kCrateA);
    cw.press("CraneGrab");
    cw.steps(5);
    cw.joystick().setKnob({GetParam().knobX, 0.0f});
    // A drift the crane either stops or leaves alone (the move only adds its own step).
    cw.body("Yard/CrateA").setVelocity({0.0f, 1.0f});
    cw.steps(1);
    EXPECT_EQ(cw.body("Yard/CrateA").velocity().y == 0.0f, GetParam().zeroed);
}

INSTANTIATE_TEST_SUITE_P(Cargo, CraneStillBand,
                         ::testing::Values(BandCase{"Centred", 0.0f, true}, BandCase{"JustInside", 0.0247f, true},
                                           BandCase{"OnTheEdge", 0.025f, false},
                                           BandCase{"OnTheEdgeLeft", -0.025f, false},
                                           BandCase{"Full", 1.0f, false}),
                         sltest::PrintedName());

// "Next item": the route's items near the truck one after another, nearest first, round again
// after the last; a hidden (delivered) item is left out; while an item is held nothing changes.
TEST(Crane, NextItemGoesThroughTheItemsNearTheTruckNearestFirst) {
    CargoWorld cw;
    const float truckX = cw.g().TRKActiveRb->position().x;
    cw.obj("Yard/CrateB").setActive(false);
    std::vector<const RigidBody*> seen;
    for (int i = 0; i < 12; ++i) {
        cw.press("CraneSelectNext");
        const RigidBody* s = cw.crane().SelectedCargo;
        ASSERT_NE(s, nullptr);
        if (!seen.empty() && s == seen.front()) break;
        seen.push_back(s);
    }
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(std::fabs(seen[i - 1]->position().x - truckX), std::fabs(seen[i]->position().x - truckX))
            << "nearest first";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), &cw.body("Yard/CrateB")), 0) << "the hidden crate";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), &cw.body("Yard/CrateA")), 1);
    EXPECT_EQ(cw.sprite("Yard/CrateA").color.g, seen.back() == &cw.body("Yard/CrateA") ? 0.0f : 1.0f)
        << "the selected one is red, the others not";
    cw.press("CraneGrab");
    const RigidBody* held = cw.crane().SelectedCargo;
    cw.press("CraneSelectNext");
    EXPECT_EQ(cw.crane().SelectedCargo, held);
}

}  // namespace
}  // namespace sl
