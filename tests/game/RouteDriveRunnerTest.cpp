// Every route of the game's scene is drivable from its start line to its end line: the first
// 6x6 truck, driven in first gear at full throttle through the real executable, reaches the
// unloading area of routes 2 to 7 within eight minutes of game time (route 1 is driven whole,
// with its road rules and payment, by GameTripRunnerTest).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TestNames.h"
#include "support/ExeRun.h"

namespace {

struct RouteCase {
    int route;
    float endLine;
    std::string name;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// A save file with routes 1..6 delivered in full (every route opens) and the first 6x6 bought.
std::string openAllRoutes() {
    const float kAvail[6][7] = {{7075, 5000, 1250, 1250, 0, 0, 1000}, {7000, 8000, 1000, 1000, 0, 0, 5000},
                                {7200, 8000, 2500, 2500, 0, 0, 3000}, {7200, 500, 250, 250, 0, 0, 3000},
                                {2700, 10000, 2750, 3750, 0, 0, 3000}, {20000, 40000, 10000, 20000, 0, 0, 5000}};
    std::ostringstream out;
    int n = 2;
    out << "supplylines-prefs 1\nf \"PLRCredits\" 0\ni \"TRK0250modelsBought\" 1\n";
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            if (kAvail[r - 1][c] <= 0) continue;
            out << "f \"LVL0" << r << "CrgPrg" << c << "\" " << kAvail[r - 1][c] << "\n";
            ++n;
        }
    }
    out << "end " << n << "\n";
    return out.str();
}

class RouteDrive : public sl::test::ExeRun, public ::testing::WithParamInterface<RouteCase> {
protected:
    RouteDrive() : ExeRun("sl_route") {}
};

TEST_P(RouteDrive, TheHeavyTruckReachesTheUnloadingAreaInFirstGear) {
    const RouteCase& c = GetParam();
    std::string script = sl::test::slurp(std::string(SL_FIXTURES_DIR) + "/game/route_drive_6x6.txt");
    const std::string button = "Route0" + std::to_string(c.route) + "Btn";
    script.replace(script.find("RouteXXBtn", script.find("click")), 10, button);
    std::ofstream(dir / "drive.txt") << script;
    std::ofstream(prefsPath()) << openAllRoutes();
    ASSERT_EQ(run(std::string(SL_CONTENT_DIR) + "/game.json", (dir / "drive.txt").string(),
                  "GameCtl.RouteSelected,GameCtl.TRKClassBarCnt,TRK_Powertrain.RbWheel1PosX,Menus/Drive/UnloadMenu.active", 250),
              0)
        << stderrText();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(std::stoi(rows.back().at("GameCtl.RouteSelected")), c.route);
    EXPECT_EQ(std::stoi(rows.back().at("GameCtl.TRKClassBarCnt")), 4);
    double reached = -1;
    for (const auto& row : rows)
        if (std::stof(row.at("TRK_Powertrain.RbWheel1PosX")) > c.endLine && row.at("Menus/Drive/UnloadMenu.active") == "1") {
            reached = std::stod(row.at("t"));
            break;
        }
    EXPECT_GT(reached, 0) << "route " << c.route << " never passed its end line at " << c.endLine;
    // A few minutes of driving at least.
    EXPECT_GT(reached, 120) << "route " << c.route;
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteDrive,
                         ::testing::Values(RouteCase{2, 1900, "Route2"}, RouteCase{3, 1600, "Route3"},
                                           RouteCase{4, 2100, "Route4"}, RouteCase{5, 3000, "Route5"},
                                           RouteCase{6, 2500, "Route6"}, RouteCase{7, 1500, "Route7"}),
                         sltest::PrintedName());

}  // namespace
