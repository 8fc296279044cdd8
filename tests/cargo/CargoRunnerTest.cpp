// The cargo handling end to end in the real executable, on the cargo route scene with the first
// truck from the content files and a save file of its own: a whole trip (crane, coupling,
// driving, unloading, settling), the next start-up reading the delivery back, and a crate left
// on the road going back to its start when the drive ends.
#include <gtest/gtest.h>

#include <fstream>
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

// The unload hides the uncouple button; a gun coupled since (or still coupled) brings it back.
TEST_F(CargoRun, UncoupleShowsAgainWheneverAGunIsCoupled) {
    std::ofstream(dir / "script.txt") << "0 call GameCtl InitLevel\n0 call LoadUnload InitLoadUnload\n0 call GameCtl PlayGame\n"
                                         "1.5 click Menus/AttachBtn\n"
                                         "2.0 call LoadUnload UnloadCargo\n"  // the gun stays coupled
                                         "3.5 click Menus/DetachBtn\n"
                                         "3.6 call LoadUnload UnloadCargo\n"  // nothing coupled now
                                         "5.0 click Menus/AttachBtn\n"
                                         "5.5 quit\n";
    const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/cargo/";
    ASSERT_EQ(ExeRun::run(fixtures + "cargo_route.json", (dir / "script.txt").string(),
                          "Menus/DetachBtn.active,Yard/Gun.HingeJoint.connected", 5),
              0)
        << slurp(dir / "stderr");
    EXPECT_EQ(num(1.6, "Yard/Gun.HingeJoint.connected"), 1);
    EXPECT_EQ(num(1.6, "Menus/DetachBtn.active"), 1);
    EXPECT_EQ(num(2.1, "Menus/DetachBtn.active"), 0) << "the unload hides it";
    EXPECT_EQ(num(3.1, "Menus/DetachBtn.active"), 1) << "the next check finds the gun coupled";
    EXPECT_EQ(num(3.6, "Yard/Gun.HingeJoint.connected"), 0);
    EXPECT_EQ(num(4.9, "Menus/DetachBtn.active"), 0) << "nothing coupled: it stays hidden";
    EXPECT_EQ(num(5.1, "Menus/DetachBtn.active"), 1) << "coupling shows it at once";
    EXPECT_EQ(num(5.1, "Yard/Gun.HingeJoint.connected"), 1);
}

// In the game's yard: a crate lifted by the crane, the crane panel left with it held, and
// released seconds later (the crate asleep in the air meanwhile) falls back to the ground.
TEST_F(CargoRun, ACrateReleasedAfterThePanelWasLeftFalls) {
    const std::string menu = "Menus/Drive/LoadMenu/Controls/";
    std::ofstream(dir / "script.txt") << "0.1 click Menus/M01/Panel/RouteMenuBtn\n0.2 click Menus/M02/TrucksBtn\n"
                                         "0.4 click Menus/M03/Panel/NextMenuBtn\n0.6 click Menus/M04/Panel/NextMenuBtn\n"
                                         "1.6 click Menus/Drive/LoadMenuBtn\n"
                                         "1.7 click " << menu << "NextBtn\n1.8 click " << menu << "NextBtn\n"
                                         "1.9 click " << menu << "GrabBtn\n"
                                         "2.0 joystick 0 1\n2.5 joystick 0 0\n"
                                         "2.6 click " << menu << "ExitBtn\n"
                                         "6.0 click Menus/Drive/LoadMenuBtn\n"
                                         "6.2 click " << menu << "ReleaseBtn\n"
                                         "8.0 quit\n";
    const std::string crate = "Routes/Route01/Yard/Gen00.RigidBody.";
    ASSERT_EQ(ExeRun::run(std::string(SL_CONTENT_DIR) + "/game.json", (dir / "script.txt").string(),
                          crate + "positionY," + crate + "isAwake,LoadUnload.CargoGrabbed,Menus/Drive/LoadMenu.active", 5),
              0)
        << slurp(dir / "stderr");
    EXPECT_NEAR(num(1.5, crate + "positionY"), 0.3f, 0.05f) << "standing in the yard";
    EXPECT_GT(num(2.6, crate + "positionY"), 1.5f) << "lifted";
    EXPECT_EQ(num(5.9, "Menus/Drive/LoadMenu.active"), 0);
    EXPECT_EQ(num(5.9, "LoadUnload.CargoGrabbed"), 1);
    EXPECT_EQ(num(5.9, crate + "isAwake"), 0) << "asleep in the air while the panel is closed";
    EXPECT_GT(num(5.9, crate + "positionY"), 1.5f);
    EXPECT_EQ(num(6.3, "LoadUnload.CargoGrabbed"), 0);
    EXPECT_NEAR(num(8.0, crate + "positionY"), 0.3f, 0.05f) << "released, it has fallen back";
}

// In the game's yard with the camera zoomed in (the framing the drive's first gear brings back):
// a gun coupled behind the jeep stays in view as it is towed away, the truck's front too; an
// uncoupled gun is nothing the camera follows.
TEST_F(CargoRun, ACoupledGunStaysWithTheTruckAndInView) {
    auto script = [&](bool couple) {
        std::ofstream(dir / "script.txt") << "0.1 click Menus/M01/Panel/RouteMenuBtn\n0.2 click Menus/M02/TrucksBtn\n"
                                             "0.4 click Menus/M03/Panel/NextMenuBtn\n0.6 click Menus/M04/Panel/NextMenuBtn\n"
                                             "0.9 click Menus/Hud/CameraButtons/CamZoomIn\n"
                                             "0.95 click Menus/Hud/CameraButtons/CamZoomIn\n"
                                             "1.0 click Menus/Hud/CameraButtons/CamZoomIn\n"
                                          << (couple ? "3.0 click Menus/Drive/AttachBtn\n" : "")
                                          << "3.5 key I down\n3.55 key I up\n3.6 key E down\n5.0 key E up\n"
                                             "5.5 key Space down\n5.8 key KP2 down\n5.9 key KP2 up\n6.0 key Up down\n"
                                             "6.5 key Space up\n16 quit\n";
        return (dir / "script.txt").string();
    };
    const std::string gun = "Routes/Route01/Yard/Art00.";
    const std::string watch = "Main Camera.position,Main Camera.Camera.orthographicSize," + gun + "RigidBody.positionX," +
                              gun + "RigidBody.positionY," + gun + "HingeJoint.connected,TRK_Powertrain.RbWheel1PosX";
    const float aspect = 16.0f / 9.0f;  // the game's camera fits a 16:9 view
    ASSERT_EQ(ExeRun::run(std::string(SL_CONTENT_DIR) + "/game.json", script(true), watch, 10), 0) << slurp(dir / "stderr");
    int towed = 0;
    for (const Row& r : rows) {
        const double t = std::stod(r.at("t"));
        if (t < 3.1) continue;
        SCOPED_TRACE("t = " + r.at("t"));
        const float camX = std::stof(r.at("Main Camera.position.x")), half = std::stof(r.at("Main Camera.Camera.orthographicSize")) * aspect;
        const float gunX = std::stof(r.at(gun + "RigidBody.positionX")), truckX = std::stof(r.at("TRK_Powertrain.RbWheel1PosX"));
        ASSERT_EQ(r.at(gun + "HingeJoint.connected"), "1");
        ASSERT_NEAR(std::stof(r.at(gun + "RigidBody.positionY")), 0.5f, 0.2f) << "on its wheel, not through the ground";
        ASSERT_NEAR(truckX - gunX, 3.36f, 0.3f) << "with the truck";
        ASSERT_GE(gunX - 1.2f, camX - half - 1e-3f) << "the gun's trail in view";
        ASSERT_LE(truckX, camX + half) << "the truck's front in view";
        towed += truckX > 5.0f;
    }
    EXPECT_GT(towed, 10) << "towed away";
    // Without the coupling the zoomed view shows the yard as ever: the gun left behind is out of it.
    ASSERT_EQ(ExeRun::run(std::string(SL_CONTENT_DIR) + "/game.json", script(false), watch, 10), 0) << slurp(dir / "stderr");
    const float camX = num(2.0, "Main Camera.position.x"), half = num(2.0, "Main Camera.Camera.orthographicSize") * aspect;
    EXPECT_LT(num(2.0, gun + "RigidBody.positionX") - 1.2f, camX - half);
}

}  // namespace
}  // namespace sl
