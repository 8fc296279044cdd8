// A whole trip of route 1 in the game's own scene (content/game.json), through the real executable
// with a save file of its own: start-up on the route map, the route menu, both garages, loading
// by crane, coupling the towed gun, a STOP sign obeyed and a traffic light run, unloading past the
// end line, the payment; then the next start-up shows the saved credits and progress.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/ExeRun.h"
#include "support/SavedKeys.h"

namespace sl {
namespace {

const std::string kYard = "Routes/Route01/Yard/";
const std::string kTruck = "Trucks/TRK0025/M0/Chassis.RigidBody.";

class GameTrip : public test::ExeRun {
protected:
    GameTrip() : ExeRun("sl_trip") {}
    // Runs a fixture script on the game's scene with this test's save file; returns the exit code.
    int run(const std::string& script, const std::string& watch, int every) {
        return ExeRun::run(std::string(SL_CONTENT_DIR) + "/game.json", std::string(SL_FIXTURES_DIR) + "/game/" + script,
                           watch, every);
    }
};

TEST_F(GameTrip, RouteOneFromTheMapToThePaymentAndTheNextStartUpShowsTheCredits) {
    const std::string watch = "GameCtl.RouteSelected,Menus/M01.active,Menus/M02.active,Menus/M03.active,"
                              "Menus/M04.active,Menus/Drive.active,Menus/M08.active,Menus/Drive/LoadMenu.active,"
                              "LoadUnload.CargoGrabbed," +
                              kYard + "Gen00.RigidBody.positionX," + kYard + "Gen00.RigidBody.positionY," + kYard +
                              "Gen00.RigidBody.simulated," + kYard + "Art00.RigidBody.positionX," + kYard +
                              "Art00.HingeJoint.connected," + kYard + "Art00.RigidBody.simulated," + kYard +
                              "Amm00.RigidBody.simulated," + kTruck +
                              "positionX,TRK_Powertrain.TRKSpdMphStat,GameCtl.LVLStopOrder,GameCtl.LVLStopOrderStopped,"
                              "Menus/Drive/UnloadMenu.active,Menus/M08/Values.TextLabel.text,GameCtl.PLRCredits";
    ASSERT_EQ(run("route1_trip.txt", watch, 5), 0) << stderrText();

    // Start-up on the map with route 1; each click opens the next screen, the last one the drive.
    EXPECT_EQ(num(0.1, "GameCtl.RouteSelected"), 1);
    EXPECT_EQ(num(0.1, "Menus/M01.active"), 1);
    EXPECT_EQ(num(0.3, "Menus/M02.active"), 1);
    EXPECT_EQ(num(0.4, "Menus/M03.active"), 1);
    EXPECT_EQ(num(0.6, "Menus/M04.active"), 1);
    EXPECT_EQ(num(0.8, "Menus/Drive.active"), 1);
    EXPECT_EQ(num(0.8, "Menus/M04.active"), 0);
    // The loading button opened the crane panel; the crate was grabbed and let go over the bed.
    EXPECT_EQ(num(2.2, "Menus/Drive/LoadMenu.active"), 1);
    EXPECT_EQ(num(4.0, "LoadUnload.CargoGrabbed"), 1);
    EXPECT_NEAR(num(6.4, kYard + "Gen00.RigidBody.positionX"), -1.0f, 0.1f);
    EXPECT_NEAR(num(6.4, kYard + "Gen00.RigidBody.positionY"), 1.66f, 0.05f);
    EXPECT_EQ(num(6.4, kYard + "Art00.HingeJoint.connected"), 0);
    EXPECT_EQ(num(6.6, kYard + "Art00.HingeJoint.connected"), 1);
    // Standing in the STOP sign's last 10 m (it is at 260): the stop is counted as made.
    EXPECT_LT(num(37.5, "TRK_Powertrain.TRKSpdMphStat"), 1.0f);
    EXPECT_GT(num(37.5, kTruck + "positionX"), 248.0f);
    EXPECT_LT(num(37.5, kTruck + "positionX"), 259.0f);
    EXPECT_EQ(num(37.5, "GameCtl.LVLStopOrder"), 0);
    EXPECT_EQ(num(37.5, "GameCtl.LVLStopOrderStopped"), 1);
    // The light at 720 was run: one stop stays pending; then the other four signs of the rules.
    // Beyond the end line (3600) with the crate on board and the gun in tow, the unloading panel
    // shows.
    EXPECT_EQ(num(100.0, "GameCtl.LVLStopOrder"), 1);
    EXPECT_EQ(num(263.9, "GameCtl.LVLStopOrder"), 5);
    EXPECT_LT(num(263.9, "TRK_Powertrain.TRKSpdMphStat"), 1.0f);
    EXPECT_GT(num(263.9, kYard + "Gen00.RigidBody.positionX"), 3600.0f);
    EXPECT_GT(num(263.9, kYard + "Gen00.RigidBody.positionY"), 1.0f);
    EXPECT_GT(num(263.9, kYard + "Art00.RigidBody.positionX"), 3600.0f);
    EXPECT_EQ(num(263.9, "Menus/Drive/UnloadMenu.active"), 1);
    // Unloaded: both delivered and hidden, the rest of the yard untouched; the trip-finished menu.
    EXPECT_EQ(num(264.1, kYard + "Gen00.RigidBody.simulated"), 0);
    EXPECT_EQ(num(264.1, kYard + "Art00.RigidBody.simulated"), 0);
    EXPECT_EQ(num(264.1, kYard + "Amm00.RigidBody.simulated"), 1);
    EXPECT_EQ(num(264.1, "Menus/M08.active"), 1);
    // Paid: 1500 lbs at one credit per ten, less 5 for each of the five stops not made.
    const std::string paid = text(264.6, "Menus/M08/Values.TextLabel.text");
    EXPECT_NE(paid.find("1500 lbs"), std::string::npos) << paid;
    EXPECT_NE(paid.find("-25.0"), std::string::npos) << paid;
    EXPECT_NE(paid.find("125.0"), std::string::npos) << paid;
    EXPECT_EQ(num(264.6, "GameCtl.PLRCredits"), 125.0f);
    // Back on the map with the truck in the yard again (its chassis 1.05 behind the front wheel at 0).
    EXPECT_EQ(num(265.1, "Menus/M01.active"), 1);
    EXPECT_NEAR(num(265.1, kTruck + "positionX"), -1.05f, 0.1f);

    {
        const PrefStore store = saved();
        EXPECT_EQ(store.getFloat("PLRCredits"), 125.0f);
        EXPECT_EQ(store.getInt("LVL01CrgBit0"), 1);
        EXPECT_EQ(store.getInt("LVL01CrgBit6"), 1);
        EXPECT_EQ(store.getFloat("LVL01CrgPrg7"), 1500.0f);
    }

    // The next start-up: the credits and the progress (artillery complete: 1 of 5 categories).
    ASSERT_EQ(run("route1_restart.txt",
                  "GameCtl.PLRCredits,Menus/M01/Panel/Text3.TextLabel.text,Menus/M03/Panel/CreditIndTxt.TextLabel.text," +
                      kYard + "Gen00.RigidBody.simulated," + kYard + "Gen01.RigidBody.simulated",
                  1),
              0)
        << stderrText();
    EXPECT_EQ(num(0.1, "GameCtl.PLRCredits"), 125.0f);
    EXPECT_EQ(text(0.1, "Menus/M01/Panel/Text3.TextLabel.text"), "20%");
    EXPECT_EQ(text(0.5, "Menus/M03/Panel/CreditIndTxt.TextLabel.text"), "125");
    // The drive's set-up has not run yet: the delivered crate still stands in the yard until it does.
    EXPECT_EQ(num(0.5, kYard + "Gen01.RigidBody.simulated"), 1);
}


// Each route has its own yard, and choosing a route moves the vehicles there: on route 4 (1500 on
// from route 1) the pause menu's restart and back-to-map put the truck back in route 4's yard, and
// the next route's garage shows it in that route's yard with that route's ground under it.
TEST_F(GameTrip, RestartAndBackToTheMapPutTheTruckBackInTheChosenRoutesOwnYard) {
    {
        // Routes 1 to 3 delivered in full: route 4 is open.
        std::ofstream prefs(prefsPath());
        prefs << "supplylines-prefs 1\n";
        const int n = sl::test::writeFinishedRoutes(prefs, 1, 3);
        prefs << "end " << n << "\n";
    }
    ASSERT_EQ(run("route4_restart.txt",
                  "GameCtl.RouteSelected," + kTruck + "positionX,Routes/Route01.active,Routes/Route02.active,"
                  "Routes/Route04.active,Menus/M01.active,Menus/M03.active,Menus/Drive.active",
                  5),
              0)
        << stderrText();
    // The truck's chassis stands 1.05 behind its front wheel, which stands 6 before the start line.
    const float yard4 = 1500.0f - 1.05f, yard2 = 500.0f - 1.05f;
    EXPECT_EQ(num(0.8, "Menus/Drive.active"), 1);
    EXPECT_EQ(num(0.8, "Routes/Route04.active"), 1);
    EXPECT_EQ(num(0.8, "Routes/Route01.active"), 0);
    EXPECT_NEAR(num(0.8, kTruck + "positionX"), yard4, 0.1f);
    EXPECT_GT(num(14.9, kTruck + "positionX"), yard4 + 50.0f);
    // Game time stands still for the half second of each pause menu. Restarted: back in route 4's
    // yard (and driving off again, the pedals as they were).
    EXPECT_NEAR(num(15.1, kTruck + "positionX"), yard4, 1.0f);
    EXPECT_GT(num(19.4, kTruck + "positionX"), yard4 + 10.0f);
    // Back on the map: in the yard once more.
    EXPECT_EQ(num(19.6, "Menus/M01.active"), 1);
    EXPECT_NEAR(num(19.6, kTruck + "positionX"), yard4, 0.1f);
    // Route 2's garage: the truck in route 2's yard, on route 2's ground.
    EXPECT_EQ(num(20.6, "Menus/M03.active"), 1);
    EXPECT_EQ(num(20.6, "GameCtl.RouteSelected"), 2);
    EXPECT_EQ(num(20.6, "Routes/Route02.active"), 1);
    EXPECT_EQ(num(20.6, "Routes/Route04.active"), 0);
    EXPECT_NEAR(num(20.6, kTruck + "positionX"), yard2, 0.1f);
}

}  // namespace
}  // namespace sl
