// The cargo inventory: a drive's set-up records every item's start x and hides what earlier trips
// delivered; the totals per route and category go to the log in their exact form; the scene's
// cargo lists are checked when the scene is loaded.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "CargoFixture.h"
#include "TestNames.h"

namespace sl {
namespace {

using test::CargoWorld;

// A start slot belongs to the item at the same place in its cargo list, so delivered items are
// recorded too; leaving them out would shift the x of those after them.
TEST(CargoInventory, SetUpRecordsEveryStartXThenHidesExactlyTheDeliveredItems) {
    CargoWorld cw;
    // Crate A (General 0) and the second gun (Artillery 1) were delivered on earlier trips.
    cw.g().deliveredBits(1)[0] = 1;
    // Bit j stands for item j of the category's list: 2 sets bit 1 alone, so the second gun counts
    // as delivered and the first does not.
    cw.g().deliveredBits(1)[6] = 2;
    // Moved before the set-up, because the start x to record is the one the item has when the
    // drive is set up.
    cw.place("Yard/CrateB", {8.25f, 0.3f});
    cw.press("InitLoadUnload");

    EXPECT_EQ(cw.lu->startPos(1)[0].CargoStartPos, std::vector<float>{7.0f});  // recorded before hiding
    EXPECT_EQ(cw.lu->startPos(1)[1].CargoStartPos, std::vector<float>{8.25f});
    EXPECT_EQ(cw.lu->startPos(1)[2].CargoStartPos, std::vector<float>{4.5f});
    EXPECT_EQ(cw.lu->startPos(1)[6].CargoStartPos, (std::vector<float>{10.6f, 1.5f}));
    // A category without items keeps an empty list rather than a placeholder slot.
    EXPECT_TRUE(cw.lu->startPos(1)[3].CargoStartPos.empty());
    EXPECT_FALSE(cw.obj("Yard/CrateA").activeSelf());
    EXPECT_FALSE(cw.obj("Yard/Gun2").activeSelf());
    // The wheel is a body of its own below the gun, so hiding the gun has to take it out of the
    // simulation as well.
    EXPECT_FALSE(cw.body("Yard/Gun2/Wheel").simulated());
    for (const char* shown : {"Yard/CrateB", "Yard/CrateC", "Yard/Gun", "Route02Yard/Crate"})
        EXPECT_TRUE(cw.obj(shown).activeSelf()) << shown;
    // Other routes' start lists are not touched.
    EXPECT_TRUE(cw.lu->startPos(2)[0].CargoStartPos.empty());

    // The towed-piece lists follow category 6, with their joints and (1, 1, 1) before a check.
    ASSERT_EQ(cw.lu->TRLTrailerHitch.size(), 2u);
    // The delivered gun is hidden but keeps its index, so the towed-piece lists stay parallel to
    // the category's cargo list.
    EXPECT_EQ(cw.lu->TRLTrailerHitch[1], &cw.obj("Yard/Gun2"));
    EXPECT_EQ(cw.lu->TRLTrailerHitchJoint[0], cw.obj("Yard/Gun").getComponent<HingeJoint>());
    EXPECT_EQ(cw.lu->TRLTrailerHitchCoord[0].z, 1.0f);
    EXPECT_EQ(cw.lu->TRKTrailerHitchGO, &cw.obj("TRK0025/M0/Chassis/TrailerHitch"));
}

TEST(CargoInventory, ADriveSetUpAgainTakesStartXFromWhereItemsStandNow) {
    CargoWorld cw;
    cw.press("InitLoadUnload");
    cw.place("Yard/CrateC", {33.0f, 0.3f});
    cw.steps(1);
    cw.press("InitLoadUnload");
    // Comparing the whole list shows that the second set-up replaces the earlier 4.5 instead of
    // appending to it.
    EXPECT_EQ(cw.lu->startPos(1)[2].CargoStartPos, std::vector<float>{33.0f});
}

TEST(CargoInventory, TheReachCheckTimerStartsOnceHoweverManyDrivesAreSetUp) {
    CargoWorld cw;
    for (int drive = 0; drive < 3; ++drive) cw.press("InitLoadUnload");
    EXPECT_EQ(cw.world->timers().count(*cw.lu, "CheckDistToTrailer"), 1);
    // First check 1 s after the set-up, then every second.
    cw.run(0.98);
    // The run stops just short of the first check, and the single step that follows reaches it.
    EXPECT_EQ(cw.lu->closeToTruckCount(), 0);
    cw.steps(1);
    EXPECT_EQ(cw.lu->closeToTruckCount(), 1);
}

TEST(CargoInventory, AnUnknownRouteOnlyFindsTheCouplingPointAndStartsTheCheck) {
    CargoWorld cw;
    cw.press("InitLoadUnload");
    // Set only after the first set-up, so crate A still being shown at the end proves that the
    // second one hid nothing.
    cw.g().deliveredBits(1)[0] = 1;
    cw.g().RouteSelected = 0;
    // Cleared so that the second set-up has to find the coupling point again.
    cw.lu->TRKTrailerHitchGO = nullptr;
    cw.press("InitLoadUnload");
    EXPECT_EQ(cw.lu->TRKTrailerHitchGO, &cw.obj("TRK0025/M0/Chassis/TrailerHitch"));
    EXPECT_EQ(cw.lu->TRLTrailerHitch.size(), 2u);  // the lists of the earlier set-up stay
    EXPECT_TRUE(cw.obj("Yard/CrateA").activeSelf());
    EXPECT_EQ(cw.world->timers().count(*cw.lu, "CheckDistToTrailer"), 1);
}

TEST(CargoInventory, TotalsGoToTheLogPerRouteIncludingHiddenItems) {
    CargoWorld cw;
    cw.g().deliveredBits(1)[0] = 1;
    cw.press("InitLoadUnload");
    // A body mass that is no whole number of pounds shows in the stream's general form.
    cw.body("Yard/CrateC").setMass(10.0f);
    // Capture starts after the set-up, so the comparison sees only the lines of the totals.
    cw.world->log().startCapture();
    cw.press("CalcTotalCargo");
    // Pounds are mass / 0.14, so crate C's 10 gives 71.4286. The last number is the route's sum,
    // 500 + 400 + 71.4286 + 1500 = 2471.4286, shown as 2471.43 because the stream keeps six
    // significant digits. Crate A's 500 is in it although the crate is hidden.
    EXPECT_EQ(cw.world->log().capturedLines(),
              (std::vector<std::string>{"TotCrg_LVL01: 500,400,71.4286,0,0,0,1500,2471.43",
                                        "TotCrg_LVL02: 500,0,0,0,0,0,0,500", "TotCrg_LVL03: 0,0,0,0,0,0,0,0",
                                        "TotCrg_LVL04: 0,0,0,0,0,0,0,0", "TotCrg_LVL05: 0,0,0,0,0,0,0,0",
                                        "TotCrg_LVL06: 0,0,0,0,0,0,0,0", "TotCrg_LVL07: 0,0,0,0,0,0,0,0"}));
    EXPECT_EQ(cw.lu->totalLbsTemp(1)[6], 1500.0f);
    // Seven categories, then the route's total in slot 7.
    EXPECT_EQ(cw.lu->totalLbsTemp(1).size(), 8u);
}

// One way to damage a valid scene, with the complete text that validation must then return.
struct BadListCase {
    const char* name;
    std::function<void(CargoWorld&)> spoil;
    const char* reason;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name instead of
// the raw bytes.
void PrintTo(const BadListCase& c, std::ostream* os) { *os << c.name; }

class CargoInventoryBadScene : public ::testing::TestWithParam<BadListCase> {};

TEST_P(CargoInventoryBadScene, IsRefusedWithTheListAndTheReason) {
    CargoWorld cw(nullptr, false);
    // The untouched scene has to pass first; otherwise the reason below might not come from the
    // damage.
    EXPECT_EQ(cw.lu->validate(), "");
    GetParam().spoil(cw);
    EXPECT_EQ(cw.lu->validate(), GetParam().reason);
}

// The bracketed index counts from 0 within its list: crate C already fills slot 0 of LVL01Cargo2,
// so the appended null is [1]. Repeats are looked for across routes and reported where the item
// turns up again.
INSTANTIATE_TEST_SUITE_P(
    Cargo, CargoInventoryBadScene,
    ::testing::Values(
        BadListCase{"NullItem", [](CargoWorld& cw) { cw.lu->cargo(1)[2].Cargo.push_back(nullptr); },
                    "LVL01Cargo2[1]: names no object"},
        BadListCase{"ListedTwice",
                    [](CargoWorld& cw) { cw.lu->cargo(3)[0].Cargo.push_back(&cw.obj("Yard/CrateA")); },
                    "LVL03Cargo0[0]: 'Yard/CrateA' is listed twice"},
        BadListCase{"ThirtyThreeItems",
                    [](CargoWorld& cw) {
                        // The same crate 33 times also breaks the rule against repeats, so the
                        // expected reason shows that the count is checked first. A category's
                        // delivered items are bits of one int32_t, which has room for 32.
                        for (int i = 0; i < 33; ++i) cw.lu->cargo(4)[1].Cargo.push_back(&cw.obj("Yard/CrateB"));
                    },
                    "LVL04Cargo1: 33 items; a category holds at most 32"},
        BadListCase{"StartSlotsDoNotMatch", [](CargoWorld& cw) { cw.lu->startPos(1)[6].CargoStartPos = {1, 2, 3}; },
                    "LVL01CargoStartPos6: 3 start slots for 2 items"},
        BadListCase{"ItemWithoutBody", [](CargoWorld& cw) { cw.lu->cargo(1)[2].Cargo = {&cw.obj("Camera")}; },
                    "LVL01Cargo2[0]: Water item 'Camera' has no RigidBody"},
        BadListCase{"ArtilleryWithoutHinge",
                    [](CargoWorld& cw) {
                        // Crate C leaves its old list first, or it would count as listed twice;
                        // behind the two guns it then gets index 2.
                        cw.lu->cargo(1)[2].Cargo.clear();
                        cw.lu->cargo(1)[6].Cargo.push_back(&cw.obj("Yard/CrateC"));
                    },
                    "LVL01Cargo6[2]: Artillery item 'Yard/CrateC' has no HingeJoint"}),
    sltest::PrintedName());

TEST(CargoInventory, ABadListInASceneFileIsRefusedWithTheFileAndPlace) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    World w(reg);
    const std::string text = R"({"version": 1, "layers": ["Cargo"], "objects": [
        {"name": "Box", "layer": "Cargo", "components": [{"type": "RigidBody"}, {"type": "Sprite"}]},
        {"name": "Cargo", "components": [{"type": "LoadUnload", "LVL02Cargo3": ["Box"]}]}]})";
    // Caught by hand instead of with a throw assertion, because the message must name both the
    // file and the place in the list.
    try {
        loadSceneText(w, text, "yard.json");
        FAIL() << "the scene was accepted";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("yard.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("LVL02Cargo3[0]: Fuel item 'Box' has no TextLabel"), std::string::npos)
            << e.what();
    }
    // A refused scene leaves no root objects behind in the world.
    EXPECT_EQ(w.rootCount(), 0u);
}

}  // namespace
}  // namespace sl
