// The route monitor end to end in the real executable: the first truck (a real powertrain,
// TRK0025 model 0) stands on route 1 of the seven-route world; a script starts its engine and
// drives it through its cab controls, or leaves it standing where the scene placed it, while
// the telemetry records the pending stops, the monitor's flags and where the truck is.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestNames.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

const std::string kCab = "TRK0025/M0/Cab/";
const std::string kWatch =
    "GameCtl.LVLStopOrder,GameCtl.LVLStopOrderStopped,GameCtl.LVLTlightIsGreen,GameCtl.LVLNextSignIsSTOP,"
    "GameCtl.LVLNextSignIsTLIGHT,GameCtl.LVLDistToRoadSignNearest,TRK_Powertrain.RbWheel1PosX,"
    "TRK_Powertrain.TRKSpdMphStat";
// Route 1's traffic light (at 1200): its two green lamps and its red one.
const std::string kLight = "Routes/Route01Road/Signs/Sign1/";
const std::string kLamps = kLight + "GreenTop.active," + kLight + "GreenBottom.active," + kLight + "Red.active";

std::string at(double t, const std::string& action) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f ", t);
    return time + action + "\n";
}

// Clutch let in over 2.4 s with half throttle, from t.
std::string clutchIn(double t) {
    std::string s = at(t, "slider " + kCab + "PedalThrottleSlider 0.5");
    for (int i = 1; i <= 5; ++i) s += at(t + 0.1 + 0.6 * (i - 1), "slider " + kCab + "PedalClutchSlider " + std::to_string(0.2 * i));
    return s;
}

// Ignition, starter for 1.4 s, clutch down, first gear (button 4 on this truck's pattern), then
// away from 2.5 s; the truck covers about 15 m by 9 s.
std::string startAndMoveOff() {
    return at(0, "call TRK_Powertrain EngIgnSwitchClick") + at(0.1, "call TRK_Powertrain EngCrnkBtnPres") +
           at(1.5, "call TRK_Powertrain EngCrnkBtnRels") + at(2.0, "slider " + kCab + "PedalClutchSlider 0") +
           at(2.2, "press " + kCab + "TRN4") + at(2.4, "release " + kCab + "TRN4") + clutchIn(2.5);
}

// Throttle off, clutch down, full brake at t: the truck stands within about 2.5 m.
std::string stopAt(double t) {
    return at(t, "call TRK_Powertrain PEDThrottleRels") + at(t, "slider " + kCab + "PedalClutchSlider 0") +
           at(t, "slider " + kCab + "PedalBrakeSlider 0");
}

// Brake off and away again in first gear from t.
std::string driveOffAt(double t) { return at(t, "call TRK_Powertrain PEDBrakeRels") + clutchIn(t); }

enum class Motion { Standing, Moving };

// What the telemetry shows at game time t: where the truck is (front wheel between xFrom and
// xTo, standing below 1 mph or moving) and the monitor's pending stops and flags.
struct Check {
    double t;
    float xFrom, xTo;
    Motion motion;
    int pending;
    int stopped;
    int green;
};

struct Case {
    const char* name;
    float truckX;        // the front wheel's x where the scene places the truck (route 1 starts at 1000)
    const char* sign;    // the kind of sign whose zone the drive enters
    std::string script;  // after InitLevel and PlayGame at 0
    std::vector<Check> checks;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using sl::test::readCsv;
using sl::test::slurp;

class RouteMonitorRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string n = GetParam().name;
        dir = fs::temp_directory_path() / ("sl_monitor_" + std::to_string(::getpid()) + "_" + n);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The seven-route world with the first truck, front wheel at x, on the flat road.
    std::string sceneWithTruckAt(float x) const {
        const std::string path = (dir / "scene.json").string();
        const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/game/";
        std::ofstream(path) << "{\"version\": 1, \"include\": [\"" << fixtures << "route_drive.json\"], "
                            << "\"objects\": [{\"name\": \"TRK0025\", \"position\": [" << x
                            << ", 0], \"children\": [{\"name\": \"M0\", \"template\": \"TruckA\"}]}]}";
        return path;
    }

    int run(const std::string& scene, const std::string& script) const {
        const std::string scriptPath = (dir / "drive.txt").string();
        std::ofstream(scriptPath) << "0 call GameCtl InitLevel\n0 call GameCtl PlayGame\n" << script;
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                                "' --headless --scene '" + scene + "' --prefs '" + (dir / "prefs.txt").string() +
                                "' --script '" + scriptPath + "' --seed 7 --telemetry '" + (dir / "out.csv").string() +
                                "' --every 5 --watch " + kWatch + "," + kLamps + " >'" + (dir / "stdout").string() + "' 2>'" +
                                (dir / "stderr").string() + "'";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_P(RouteMonitorRun, PendingStopsFollowTheRoadRules) {
    const Case& c = GetParam();
    ASSERT_EQ(run(sceneWithTruckAt(c.truckX), c.script), 0) << slurp(dir / "stderr");
    const auto rows = readCsv(slurp(dir / "out.csv"));
    ASSERT_FALSE(rows.empty());
    for (const Check& want : c.checks) {
        SCOPED_TRACE("t = " + std::to_string(want.t));
        const std::map<std::string, std::string>* row = nullptr;
        for (const auto& r : rows)
            if (std::fabs(std::stod(r.at("t")) - want.t) < 1e-3) row = &r;
        ASSERT_NE(row, nullptr);
        const float x = std::stof(row->at("TRK_Powertrain.RbWheel1PosX"));
        const float mph = std::stof(row->at("TRK_Powertrain.TRKSpdMphStat"));
        EXPECT_GT(x, want.xFrom);
        EXPECT_LT(x, want.xTo);
        EXPECT_EQ(mph < 1.0f, want.motion == Motion::Standing) << mph << " mph";
        EXPECT_EQ(row->at("GameCtl.LVLStopOrder"), std::to_string(want.pending)) << "at x " << x;
        EXPECT_EQ(row->at("GameCtl.LVLStopOrderStopped"), std::to_string(want.stopped)) << "at x " << x;
        EXPECT_EQ(row->at("GameCtl.LVLTlightIsGreen"), std::to_string(want.green)) << "at x " << x;
    }
    // Wherever the monitor found the truck in a zone, it named the sign's kind.
    const bool stop = std::string(c.sign) == "STOP";
    int inZone = 0;
    for (const auto& r : rows) {
        const float d = std::stof(r.at("GameCtl.LVLDistToRoadSignNearest"));
        if (!(d > 0.0f && d < 10.0f)) continue;
        ++inZone;
        ASSERT_EQ(r.at("GameCtl.LVLNextSignIsSTOP"), stop ? "1" : "0") << "t " << r.at("t");
        ASSERT_EQ(r.at("GameCtl.LVLNextSignIsTLIGHT"), stop ? "0" : "1") << "t " << r.at("t");
    }
    EXPECT_GT(inZone, 0);
    // The light shows one colour at a time: red until it turns green, then both green lamps
    // and no red one.
    int green = 0;
    for (const auto& r : rows) {
        const std::string& top = r.at(kLight + "GreenTop.active");
        ASSERT_EQ(r.at(kLight + "GreenBottom.active"), top) << "t " << r.at("t");
        ASSERT_NE(r.at(kLight + "Red.active"), top) << "t " << r.at("t") << ": red and green lit together";
        green += top == "1";
    }
    bool turnsGreen = false;
    for (const Check& want : c.checks) turnsGreen = turnsGreen || want.green == 1;
    if (turnsGreen) {
        EXPECT_GT(green, 0) << "the light turned green";
    }
}

// Route 1: STOP at 1100, light at 1200 (zones 1090-1100 and 1190-1200), further signs from
// 1300. The monitor runs every 0.5 s from t = 1; the drives from 1075 and 1175 enter the zone
// at about 9 s and 11 mph. With seed 7 the light's wait, drawn on entry, is about 10.5 s; it
// is at most 20 s, so the check at 30.5 holds for any draw.
INSTANTIATE_TEST_SUITE_P(
    Route1, RouteMonitorRun,
    ::testing::Values(
        Case{"StopsInTheStopZoneAndDrivesOn", 1075.0f, "STOP",
             startAndMoveOff() + stopAt(9.3) + driveOffAt(11.0) + at(16, "quit"),
             {{8.5, 1085, 1090, Motion::Moving, 0, 0, 0},      // approaching the STOP sign
              {9.2, 1090, 1100, Motion::Moving, 1, 0, 0},      // into its zone moving: one stop pending
              {10.0, 1090, 1100, Motion::Moving, 1, 0, 0},     // braking, still above 1 mph
              {11.0, 1090, 1100, Motion::Standing, 0, 1, 0},   // standing in the zone: the stop is made
              {13.0, 1090, 1100, Motion::Moving, 0, 1, 0},     // moving off again inside the zone
              {15.5, 1100, 1110, Motion::Moving, 0, 0, 0}}},   // past the sign: flags cleared
        Case{"RunsTheStopSign", 1075.0f, "STOP", startAndMoveOff() + at(12, "quit"),
             {{9.2, 1090, 1100, Motion::Moving, 1, 0, 0}, {11.5, 1100, 1110, Motion::Moving, 1, 0, 0}}},
        Case{"WaitsAtTheLightUntilGreen", 1175.0f, "TLIGHT",
             startAndMoveOff() + stopAt(9.3) + driveOffAt(31.0) + at(36, "quit"),
             {{9.2, 1190, 1200, Motion::Moving, 1, 0, 0},      // into the light's zone: one stop pending
              {11.0, 1190, 1200, Motion::Standing, 1, 0, 0},   // waiting at the red light
              {30.5, 1190, 1200, Motion::Standing, 0, 0, 1},   // it has turned green: the stop is made
              {35.5, 1200, 1210, Motion::Moving, 0, 0, 0}}},   // past the light: flag cleared
        Case{"RunsARedLight", 1175.0f, "TLIGHT", startAndMoveOff() + at(12, "quit"),
             {{9.2, 1190, 1200, Motion::Moving, 1, 0, 0}, {11.5, 1200, 1210, Motion::Moving, 1, 0, 0}}},
        // A drive that starts inside a zone never enters it from outside: nothing is added, but
        // the stop (or the light's timer, still 0) takes one off.
        Case{"StartsStandingInTheStopZone", 1095.0f, "STOP", at(3, "quit"),
             {{0.8, 1094, 1096, Motion::Standing, 0, 0, 0},
              {1.2, 1094, 1096, Motion::Standing, -1, 1, 0},
              {2.8, 1094, 1096, Motion::Standing, -1, 1, 0}}},
        Case{"StartsStandingAtTheLight", 1195.0f, "TLIGHT", at(3, "quit"),
             {{0.8, 1194, 1196, Motion::Standing, 0, 0, 0},
              {1.2, 1194, 1196, Motion::Standing, -1, 0, 1},
              {2.8, 1194, 1196, Motion::Standing, -1, 0, 1}}}),
    sltest::PrintedName());

}  // namespace
