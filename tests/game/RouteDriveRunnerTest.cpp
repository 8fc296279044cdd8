// Every route of the game's scene is drivable from its start line to its end line with a load,
// by a truck of the class that opens with the route: through the real executable, the route
// chosen on the map, the truck in the garage, a crate (on route 7 a soldier) lifted onto the bed
// by the crane and the first towed gun coupled, then driven up through the gears. The truck
// crosses the end line with both on board after a few minutes of driving, and the unloading
// counts both as delivered.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestNames.h"
#include "support/ExeRun.h"
#include "support/RouteDrives.h"

namespace {

using namespace sl;
using namespace sl::test;

class RouteDrive : public test::ExeRun, public ::testing::WithParamInterface<RouteCase> {
protected:
    RouteDrive() : ExeRun("sl_route") {}
};

TEST_P(RouteDrive, ALoadedTruckOfTheRoutesClassCrossesTheEndLineAfterAFewMinutes) {
    const RouteCase& c = GetParam();
    const RoutePlaces p = placesOf(c);
    ASSERT_LT(p.start, p.end);
    std::ofstream(dir / "drive.txt") << driveScript(c, p);
    std::ofstream(prefsPath()) << openRoutesBefore(c.route);
    const std::string item = "Routes/Route" + rr(c.route) + "/Yard/" + c.item + ".RigidBody.";
    const std::string gun = "Routes/Route" + rr(c.route) + "/Yard/Art00.";
    ASSERT_EQ(run(std::string(SL_CONTENT_DIR) + "/game.json", (dir / "drive.txt").string(),
                  "GameCtl.RouteSelected,GameCtl.TRKClassBarCnt,TRK_Powertrain.RbWheel1PosX,Menus/Drive/UnloadMenu.active,"
                  "Menus/Drive/LoadMenuBtn.active," +
                      item + "positionX," + item + "positionY," + gun + "HingeJoint.connected",
                  25),
              0)
        << stderrText();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(std::stoi(rows.back().at("GameCtl.RouteSelected")), c.route);
    EXPECT_EQ(std::stoi(rows.back().at("GameCtl.TRKClassBarCnt")), c.truckClass);
    const Row* crossing = nullptr;
    for (const Row& row : rows)
        if (std::stof(row.at("TRK_Powertrain.RbWheel1PosX")) > p.end && row.at("Menus/Drive/UnloadMenu.active") == "1") {
            crossing = &row;
            break;
        }
    ASSERT_NE(crossing, nullptr) << "route " << c.route << " never passed its end line at " << p.end;
    // A few minutes of driving at least, from the engine's start.
    EXPECT_GT(std::stod(crossing->at("t")) - kEngineOn, 180.0) << "route " << c.route;
    // The load is on board: the item rides on the bed, above the flat unloading area, beside the
    // front wheel; the gun is in tow.
    const float wheel = std::stof(crossing->at("TRK_Powertrain.RbWheel1PosX"));
    EXPECT_NEAR(std::stof(crossing->at(item + "positionX")), wheel - 2.0f, 3.0f);
    EXPECT_GT(std::stof(crossing->at(item + "positionY")), 1.0f);
    EXPECT_EQ(crossing->at(gun + "HingeJoint.connected"), "1");
    // The camera came along with this truck (the monitor's player position is the camera's): the
    // loading button, shown only in the yard, has gone.
    EXPECT_EQ(crossing->at("Menus/Drive/LoadMenuBtn.active"), "0");
    // Unloaded at the wall: both counted as delivered (item 0 of its category and of the guns').
    const PrefStore store = saved();
    const int category = c.route == 7 ? 5 : 0;
    EXPECT_EQ(store.getInt("LVL" + rr(c.route) + "CrgBit" + std::to_string(category)) & 1, 1);
    EXPECT_EQ(store.getInt("LVL" + rr(c.route) + "CrgBit6") & 1, 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteDrive, ::testing::ValuesIn(sl::test::routeDrives()), sltest::PrintedName());

}  // namespace
