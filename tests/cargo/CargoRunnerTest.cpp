// The cargo handling end to end in the real executable, on the cargo route scene with the first
// truck from the content files and a save file of its own: a whole trip (crane, coupling,
// driving, unloading, settling), the next start-up reading the delivery back, and a crate left
// on the road going back to its start when the drive ends.
#include <gtest/gtest.h>

#include <string>

#include "support/ExeRun.h"

namespace sl {
namespace {

using test::slurp;

class CargoRun : public test::ExeRun {
protected:
    CargoRun() : ExeRun("sl_cargo") {}
    // Runs a fixture script on the cargo route with this test's save file; returns the exit code.
    int run(const std::string& script, const std::string& watch) {
        const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/cargo/";
        return ExeRun::run(fixtures + "cargo_route.json", fixtures + script, watch, 5);
    }
};

TEST_F(CargoRun, ATripIsLoadedTowedUnloadedStoredAndReadBackAtTheNextStartUp) {
    const std::string watch =
        "LoadUnload.CargoSelected,LoadUnload.CargoGrabbed,LoadUnload.TRLcloseToTruckCnt,LoadUnload.TRLcloseToTruck_i,"
        "Yard/CrateA.RigidBody.positionX,Yard/CrateA.RigidBody.positionY,Yard/CrateA.RigidBody.simulated,"
        "Yard/Gun.RigidBody.positionX,Yard/Gun.HingeJoint.connected,Yard/Gun.RigidBody.simulated,"
        "TRK_Powertrain.RbWheel1PosX,TRK_Powertrain.TRKSpdMphStat,GameCtl.PLRCredits";
    ASSERT_EQ(run("deliver.txt", watch), 0) << slurp(dir / "stderr");

    // Selected by the touch, then held, lifted and carried over the truck's bed.
    EXPECT_EQ(num(1.2, "LoadUnload.CargoSelected"), 1);
    EXPECT_EQ(num(1.2, "LoadUnload.CargoGrabbed"), 0);
    EXPECT_EQ(num(2.0, "LoadUnload.CargoGrabbed"), 1);
    EXPECT_GT(num(2.0, "Yard/CrateA.RigidBody.positionY"), 2.5f);
    EXPECT_NEAR(num(3.4, "Yard/CrateA.RigidBody.positionX"), 13.0f, 0.05f);
    // Let go: it comes to rest on the bed (top at 1.37, bed from 11.45 to 14.45).
    EXPECT_EQ(num(4.4, "LoadUnload.CargoGrabbed"), 0);
    EXPECT_NEAR(num(4.4, "Yard/CrateA.RigidBody.positionY"), 1.37f + 0.3f, 0.03f);
    // The gun was in reach from the first check and is coupled from the attach on.
    EXPECT_EQ(num(1.1, "LoadUnload.TRLcloseToTruckCnt"), 1);
    EXPECT_EQ(num(1.1, "LoadUnload.TRLcloseToTruck_i"), 0);
    EXPECT_EQ(num(4.0, "Yard/Gun.HingeJoint.connected"), 0);
    EXPECT_EQ(num(4.4, "Yard/Gun.HingeJoint.connected"), 1);
    // Towed with the crate on board past the end line, standing there before the unload.
    EXPECT_LT(num(24.9, "TRK_Powertrain.TRKSpdMphStat"), 0.1f);
    EXPECT_GT(num(24.9, "Yard/Gun.RigidBody.positionX"), 60.0f);
    EXPECT_GT(num(24.9, "Yard/CrateA.RigidBody.positionX"), 60.0f);
    EXPECT_NEAR(num(24.9, "Yard/CrateA.RigidBody.positionY"), 1.67f, 0.05f);
    EXPECT_EQ(num(24.9, "Yard/CrateA.RigidBody.simulated"), 1);
    // Unloaded: both delivered and hidden; the trip of 1500 lbs pays 150 credits.
    EXPECT_EQ(num(25.1, "Yard/CrateA.RigidBody.simulated"), 0);
    EXPECT_EQ(num(25.1, "Yard/Gun.RigidBody.simulated"), 0);
    EXPECT_EQ(num(25.4, "GameCtl.PLRCredits"), 150.0f);

    {
        const PrefStore store = saved();
        EXPECT_EQ(store.getInt("LVL01CrgBit0"), 1);
        EXPECT_EQ(store.getInt("LVL01CrgBit1"), 0);
        EXPECT_EQ(store.getInt("LVL01CrgBit6"), 1);
        EXPECT_EQ(store.getFloat("LVL01CrgPrg0"), 500.0f);
        EXPECT_EQ(store.getFloat("LVL01CrgPrg6"), 1000.0f);
        EXPECT_EQ(store.getFloat("LVL01CrgPrg7"), 1500.0f);
        EXPECT_EQ(store.getFloat("LVL01TrnsMassOld0"), 500.0f);
        EXPECT_EQ(store.getFloat("LVL01TrnsMassOld6"), 1000.0f);
        EXPECT_EQ(store.getFloat("LVL01TrnsMassOld7"), 0.0f);
        EXPECT_EQ(store.getFloat("PLRCredits"), 150.0f);
        EXPECT_TRUE(store.hasKey("LVL07CrgBit6"));
        EXPECT_TRUE(store.hasKey("LVL07TrnsMassOld7"));
    }

    // The next start-up: the scene has every item back in the loading area; the set-up hides
    // the delivered ones and leaves the others.
    ASSERT_EQ(run("second_start.txt",
                  "Yard/CrateA.RigidBody.simulated,Yard/Gun.RigidBody.simulated,Yard/CrateB.RigidBody.simulated,"
                  "Yard/Gun2.RigidBody.simulated,GameCtl.PLRCredits"),
              0)
        << slurp(dir / "stderr");
    EXPECT_EQ(num(0.1, "Yard/CrateA.RigidBody.simulated"), 0);
    EXPECT_EQ(num(0.1, "Yard/Gun.RigidBody.simulated"), 0);
    EXPECT_EQ(num(0.1, "Yard/CrateB.RigidBody.simulated"), 1);
    EXPECT_EQ(num(0.1, "Yard/Gun2.RigidBody.simulated"), 1);
    EXPECT_EQ(num(0.1, "GameCtl.PLRCredits"), 150.0f);
}

TEST_F(CargoRun, ACrateLeftOnTheRoadGoesBackToItsStartWhenTheDriveEnds) {
    ASSERT_EQ(run("left_on_road.txt",
                  "Yard/CrateC.RigidBody.positionX,Yard/CrateC.RigidBody.positionY,GameCtl.Game_Playing_Active"),
              0)
        << slurp(dir / "stderr");
    // On the road between the start line (20) and the end line (60).
    EXPECT_NEAR(num(7.9, "Yard/CrateC.RigidBody.positionX"), 22.5f, 0.05f);
    EXPECT_NEAR(num(7.9, "Yard/CrateC.RigidBody.positionY"), 0.3f, 0.03f);
    EXPECT_EQ(num(7.9, "GameCtl.Game_Playing_Active"), 1);
    // Put back at its start x, 2 up, then fallen onto the ground there.
    EXPECT_EQ(num(8.1, "Yard/CrateC.RigidBody.positionX"), 4.5f);
    EXPECT_GT(num(8.1, "Yard/CrateC.RigidBody.positionY"), 1.9f);
    EXPECT_NEAR(num(9.0, "Yard/CrateC.RigidBody.positionX"), 4.5f, 1e-3f);
    EXPECT_NEAR(num(9.0, "Yard/CrateC.RigidBody.positionY"), 0.3f, 0.03f);
    EXPECT_EQ(num(8.1, "GameCtl.Game_Playing_Active"), 0);
    // Nothing was unloaded: no delivered bits were stored.
    EXPECT_FALSE(saved().hasKey("LVL01CrgBit2"));
}

}  // namespace
}  // namespace sl
