// Unloading and delivery accounting: what lies beyond the end line is delivered and hidden, the
// pounds of every route are recomputed from the delivered bits (delivered, previous, trip, and
// progress as the same list), every route's keys (161 for seven routes) are stored in one durable
// write, and at the end of a drive cargo left on the road goes back to its start.
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "CargoFixture.h"
#include "TestNames.h"
#include "shared/PrefKeys.h"
#include "support/SavedKeys.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using test::CargoWorld;
using test::kEndLine;
using test::kStartLine;
using Lbs = std::array<float, 8>;

// Item positions of route 1 by path; the others stay where the scene put them (loading area).
struct Placement {
    const char* item;
    float x;
};

struct PoundsCase {
    const char* name;
    std::vector<int32_t> bitsBefore;   // route 1's delivered bits as loaded
    Lbs previousBefore;                // route 1's previous pounds as loaded
    std::vector<Placement> placed;     // where items stand at the unload
    int unloads;
    std::vector<int32_t> bitsAfter;
    Lbs delivered, trip, previous;
};

void PrintTo(const PoundsCase& c, std::ostream* os) { *os << c.name; }

Lbs asLbs(const std::vector<float>& v) {
    Lbs out{};
    for (size_t i = 0; i < out.size() && i < v.size(); ++i) out[i] = v[i];
    return out;
}

class DeliveryPounds : public ::testing::TestWithParam<PoundsCase> {};

TEST_P(DeliveryPounds, FollowTheDeliveredBitsOfEveryRoute) {
    const PoundsCase& c = GetParam();
    CargoWorld cw;
    GameCtlState& g = cw.g();
    g.deliveredBits(1) = c.bitsBefore;
    std::vector<float>& old = g.previousLbs(1);
    old.assign(c.previousBefore.begin(), c.previousBefore.end());
    // Route 2's crate was delivered on an earlier run whose count was stored; route 3 holds
    // progress pounds from a reset store.
    g.deliveredBits(2)[0] = 1;
    g.previousLbs(2)[0] = 500.0f;
    g.progressLbs(3).assign(8, 0.0001f);
    cw.press("InitLoadUnload");
    for (const Placement& p : c.placed) cw.obj(p.item).setPosition({p.x, 5.0f, 0.0f});
    for (int i = 0; i < c.unloads; ++i) cw.press("UnloadCargo");

    EXPECT_EQ(g.deliveredBits(1), c.bitsAfter);
    EXPECT_EQ(asLbs(g.deliveredLbs(1)), c.delivered);
    EXPECT_EQ(asLbs(g.tripLbs(1)), c.trip);
    EXPECT_EQ(asLbs(g.previousLbs(1)), c.previous);
    for (int r = 1; r <= cw.lu->routes().count(); ++r) EXPECT_EQ(g.progressLbs(r), g.deliveredLbs(r)) << "route " << r;
    EXPECT_EQ(asLbs(g.deliveredLbs(2)), (Lbs{500, 0, 0, 0, 0, 0, 0, 500}));
    EXPECT_EQ(asLbs(g.tripLbs(2)), Lbs{});
    EXPECT_EQ(asLbs(g.deliveredLbs(3)), Lbs{});
    // Other routes' items are never moved or hidden.
    EXPECT_TRUE(cw.obj("Route02Yard/Crate").activeSelf());
    // Delivered items are hidden (by the set-up or the unload); the others are not.
    for (size_t k = 0; k < 7; ++k)
        for (size_t j = 0; j < cw.lu->cargo(1)[k].Cargo.size(); ++j)
            EXPECT_EQ(cw.lu->cargo(1)[k].Cargo[j]->activeSelf(), ((c.bitsAfter[k] >> j) & 1) == 0) << k << "/" << j;
}

const std::vector<int32_t> kNone(7, 0);

INSTANTIATE_TEST_SUITE_P(
    Cargo, DeliveryPounds,
    ::testing::Values(
        PoundsCase{"FirstDelivery", kNone, {}, {{"Yard/CrateA", 61}, {"Yard/Gun", 70}}, 1, {1, 0, 0, 0, 0, 0, 1},
                   {500, 0, 0, 0, 0, 0, 1000, 1500}, {500, 0, 0, 0, 0, 0, 1000, 1500}, {500, 0, 0, 0, 0, 0, 1000, 0}},
        PoundsCase{"UnloadTwiceAtTheSameStop", kNone, {}, {{"Yard/CrateA", 61}, {"Yard/Gun", 70}}, 2,
                   {1, 0, 0, 0, 0, 0, 1}, {500, 0, 0, 0, 0, 0, 1000, 1500}, {}, {500, 0, 0, 0, 0, 0, 1000, 0}},
        PoundsCase{"NothingBeyondTheEndLine", kNone, {}, {{"Yard/CrateA", 59}}, 1, kNone, {}, {}, {}},
        PoundsCase{"ExactlyOnTheEndLineIsNotDelivered", kNone, {}, {{"Yard/CrateB", kEndLine}}, 1, kNone, {}, {}, {}},
        // An earlier run delivered crate A and the light gun and stored that count (previous
        // pounds 500 and 500, total slot 123 as loaded): this trip is crate B alone.
        PoundsCase{"LaterTripCountsOnlyItsOwnPounds", {1, 0, 0, 0, 0, 0, 2}, {500, 0, 0, 0, 0, 0, 500, 123},
                   {{"Yard/CrateB", 80}}, 1, {1, 1, 0, 0, 0, 0, 2}, {500, 400, 0, 0, 0, 0, 500, 1400},
                   {0, 400, 0, 0, 0, 0, 0, 400}, {500, 400, 0, 0, 0, 0, 500, 123}},
        // Bits delivered before but never counted (the count of that run was lost): the next
        // count makes them this trip's pounds.
        PoundsCase{"UncountedBitsFromBeforeArePaidNow", {0, 0, 1, 0, 0, 0, 0}, {}, {}, 1, {0, 0, 1, 0, 0, 0, 0},
                   {0, 0, 250, 0, 0, 0, 0, 250}, {0, 0, 250, 0, 0, 0, 0, 250}, {0, 0, 250, 0, 0, 0, 0, 0}}),
    sltest::PrintedName());

TEST(Delivery, UnloadHidesTheDetachButtonAndItemsBeyondTheLineWhetherShownOrNot) {
    CargoWorld cw;
    cw.press("InitLoadUnload");
    cw.obj("Yard/CrateC").setPosition({75.0f, 0.3f, 0.0f});
    cw.obj("Yard/CrateC").setActive(false);
    cw.press("UnloadCargo");
    EXPECT_FALSE(cw.obj("Menus/DetachBtn").activeSelf());
    EXPECT_EQ(cw.g().deliveredBits(1)[2], 1);
}

class DeliveryStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sl_delivery_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DeliveryStore, AnUnloadStoresEveryRoutesKeysInOneDurableWrite) {
    const std::string file = (dir / "prefs.txt").string();
    {
        Log log;
        log.setEchoToStderr(false);
        PrefStore prefs;
        prefs.open(file, log);
        prefs.setFloat(trnsMassOldKey(4, 7), 77.5f);  // a slot-7 previous pound from an earlier run
        prefs.flush();
        CargoWorld cw(&prefs);
        cw.world->flushPrefs();
        const int before = prefs.writeCount();
        cw.press("InitLoadUnload");
        cw.obj("Yard/CrateA").setPosition({61.0f, 0.3f, 0.0f});
        cw.press("UnloadCargo");
        EXPECT_EQ(prefs.writeCount(), before + 1);
    }
    Log log;
    log.setEchoToStderr(false);
    PrefStore reread;
    reread.open(file, log);
    int present = 0;
    // The cargo route scene's own routes.
    const int routes = routesForScene(test::cargoScenePath(), std::vector<std::string>{SL_CONTENT_DIR})->count();
    for (const SavedKey& k : savedProgressKeys(routes))
        if (k.name.find("LVL") == 0 && reread.hasKey(k.name)) ++present;
    EXPECT_EQ(static_cast<size_t>(present), test::unloadKeyCount(routes));
    EXPECT_EQ(reread.getInt("LVL01CrgBit0"), 1);
    EXPECT_EQ(reread.getInt("LVL01CrgBit6"), 0);
    EXPECT_EQ(reread.getFloat("LVL01CrgPrg0"), 500.0f);
    EXPECT_EQ(reread.getFloat("LVL01CrgPrg7"), 500.0f);
    EXPECT_EQ(reread.getFloat("LVL01TrnsMassOld0"), 500.0f);
    EXPECT_EQ(reread.getFloat("LVL01TrnsMassOld7"), 0.0f);
    EXPECT_EQ(reread.getFloat("LVL04TrnsMassOld7"), 77.5f);  // written back as loaded
}

struct PutBackCase {
    const char* name;
    float x;  // where crate C (start x 4.5) is left
    bool putBack;
};

void PrintTo(const PutBackCase& c, std::ostream* os) { *os << c.name; }

class DeliveryPutBack : public ::testing::TestWithParam<PutBackCase> {};

TEST_P(DeliveryPutBack, OnlyCargoLeftBetweenTheLinesGoesBackToItsStart) {
    CargoWorld cw;
    cw.g().Game_Playing_Active = true;
    cw.press("InitLoadUnload");
    RigidBody& crate = cw.body("Yard/CrateC");
    cw.place("Yard/CrateC", {GetParam().x, 0.4f}, 30.0f);
    crate.setVelocity({3.0f, 1.0f});
    cw.press("RstNotDelivCargo");
    EXPECT_FALSE(cw.g().Game_Playing_Active);
    const Vec3 p = cw.obj("Yard/CrateC").position();
    if (GetParam().putBack) {
        EXPECT_EQ(p.x, 4.5f);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_EQ(crate.rotation(), 0.0f);
        EXPECT_EQ(crate.velocity().x, 0.0f);
        EXPECT_EQ(crate.velocity().y, 0.0f);
    } else {
        EXPECT_EQ(p.x, GetParam().x);
        EXPECT_EQ(crate.velocity().x, 3.0f);
    }
    EXPECT_EQ(cw.g().deliveredBits(1), std::vector<int32_t>(7, 0));
}

INSTANTIATE_TEST_SUITE_P(Cargo, DeliveryPutBack,
                         ::testing::Values(PutBackCase{"OnTheRoad", 35.0f, true},
                                           PutBackCase{"JustPastTheStartLine", kStartLine + 0.01f, true},
                                           PutBackCase{"ExactlyOnTheStartLine", kStartLine, false},
                                           PutBackCase{"ExactlyOnTheEndLine", kEndLine, false},
                                           PutBackCase{"InTheLoadingArea", 9.0f, false},
                                           PutBackCase{"BeyondTheEndLine", 64.0f, false}),
                         sltest::PrintedName());

TEST(Delivery, ItemsSharingAStartXArePutBackAtTheSamePoint) {
    CargoWorld cw;
    cw.obj("Yard/CrateB").setPosition({7.0f, 1.0f, 0.0f});  // on top of crate A
    cw.press("InitLoadUnload");
    cw.obj("Yard/CrateA").setPosition({30.0f, 0.3f, 0.0f});
    cw.obj("Yard/CrateB").setPosition({40.0f, 0.3f, 0.0f});
    cw.press("RstNotDelivCargo");
    EXPECT_EQ(cw.obj("Yard/CrateA").position(), (Vec3{7.0f, 2.0f, 0.0f}));
    EXPECT_EQ(cw.obj("Yard/CrateB").position(), (Vec3{7.0f, 2.0f, 0.0f}));
}

TEST(Delivery, EndingADriveOnAnUnknownRouteOnlyClearsTheDrivingFlag) {
    CargoWorld cw;
    cw.press("InitLoadUnload");
    cw.obj("Yard/CrateA").setPosition({30.0f, 0.3f, 0.0f});
    cw.g().Game_Playing_Active = true;
    cw.g().RouteSelected = 9;
    cw.press("RstNotDelivCargo");
    EXPECT_FALSE(cw.g().Game_Playing_Active);
    EXPECT_EQ(cw.obj("Yard/CrateA").position().x, 30.0f);
}

TEST(Delivery, ACoupledGunPutBackIsUncoupledInsteadOfDraggingTheTruckAlong) {
    CargoWorld cw;
    cw.press("InitLoadUnload");
    cw.run(1.0);
    cw.press("AttachTrailer");
    cw.run(0.5);
    // Truck and gun stand on the road together, 25 further on.
    GameObject& chassis = cw.obj("TRK0025/M0/Chassis");
    const Vec3 c = chassis.position();
    const Vec3 gun = cw.obj("Yard/Gun").position();
    chassis.setPosition({c.x + 25.0f, c.y, c.z});
    cw.obj("Yard/Gun").setPosition({gun.x + 25.0f, gun.y, gun.z});
    cw.run(0.5);
    ASSERT_TRUE(cw.obj("Yard/Gun").getComponent<HingeJoint>()->connected());
    const float truckX = chassis.position().x;

    cw.press("RstNotDelivCargo");
    cw.run(1.0);
    EXPECT_NEAR(chassis.position().x, truckX, 0.05f);
    EXPECT_NEAR(cw.obj("Yard/Gun").position().x, 10.6f, 0.5f);  // back at its start, fallen onto its wheel
    EXPECT_FALSE(cw.obj("Yard/Gun").getComponent<HingeJoint>()->connected());
}

}  // namespace
}  // namespace sl
