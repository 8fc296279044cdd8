// The route monitor end to end in the real executable: a script drives the stand-in truck along
// route 1 of the seven-route fixture (or leaves it standing where the scene placed it) while the
// telemetry records the pending stops and the monitor's flags.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kWatch =
    "GameCtl.LVLStopOrder,GameCtl.LVLStopOrderStopped,GameCtl.LVLTlightIsGreen,GameCtl.LVLNextSignIsSTOP,"
    "GameCtl.LVLNextSignIsTLIGHT,GameCtl.LVLDistToRoadSignNearest,Truck.RigidBody.positionX";

// What the telemetry shows at game time t.
struct Check {
    double t;
    int pending;
    int stopped;
    int green;
};

struct Case {
    const char* name;
    float truckX;        // where the scene places the truck (route 1 starts at 1000)
    const char* script;  // after InitLevel and PlayGame at 0
    std::vector<Check> checks;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Rows of a telemetry file by column name.
std::vector<std::map<std::string, std::string>> readCsv(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> header;
    auto split = [](const std::string& l) {
        std::vector<std::string> out;
        std::stringstream ss(l);
        for (std::string cell; std::getline(ss, cell, ',');) out.push_back(cell);
        return out;
    };
    if (std::getline(in, line)) header = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

class RouteMonitorRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string n = GetParam().name;
        dir = fs::temp_directory_path() / ("sl_monitor_" + std::to_string(::getpid()) + "_" + n);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The fixture scene with a kinematic stand-in truck at x.
    std::string sceneWithTruckAt(float x) const {
        const std::string path = (dir / "scene.json").string();
        std::ofstream(path) << "{\"version\": 1, \"include\": [\"" << SL_FIXTURES_DIR
                            << "/game/seven_routes.json\"], \"objects\": [{\"name\": \"Truck\", \"position\": [" << x
                            << ", 1], \"components\": [{\"type\": \"RigidBody\", \"bodyType\": \"kinematic\"},"
                               " {\"type\": \"DriveStandIn\", \"Body\": \"Truck.RigidBody\", \"CruiseSpeed\": 10}]}]}";
        return path;
    }

    int run(const std::string& scene, const std::string& script) const {
        const std::string scriptPath = (dir / "drive.txt").string();
        std::ofstream(scriptPath) << "0 call GameCtl InitLevel\n0 call GameCtl PlayGame\n" << script;
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                                "' --headless --scene '" + scene + "' --prefs '" + (dir / "prefs.txt").string() +
                                "' --script '" + scriptPath + "' --seed 7 --telemetry '" + (dir / "out.csv").string() +
                                "' --every 5 --watch " + kWatch + " >'" + (dir / "stdout").string() + "' 2>'" +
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
        const std::map<std::string, std::string>* at = nullptr;
        for (const auto& row : rows)
            if (std::fabs(std::stod(row.at("t")) - want.t) < 1e-3) at = &row;
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->at("GameCtl.LVLStopOrder"), std::to_string(want.pending)) << "at x " << at->at("Truck.RigidBody.positionX");
        EXPECT_EQ(at->at("GameCtl.LVLStopOrderStopped"), std::to_string(want.stopped));
        EXPECT_EQ(at->at("GameCtl.LVLTlightIsGreen"), std::to_string(want.green));
    }
}

// Route 1: STOP at 1100, light at 1200, unlabelled sign at 1300 with a STOP 5 behind it, light
// at 1400, end line at 1500. The monitor runs every 0.5 s from t = 1; at 10 m/s the truck is two
// runs inside a zone.
INSTANTIATE_TEST_SUITE_P(
    Route1, RouteMonitorRun,
    ::testing::Values(
        Case{"StopsAtTheStopSignWaitsForGreenAndRunsARedLight", 1043.0f,
             "0 call Truck.DriveStandIn Go\n"
             "5.2 call Truck.DriveStandIn Halt\n"   // x 1095, in the STOP sign's zone
             "8.25 call Truck.DriveStandIn Go\n"
             "17.9 call Truck.DriveStandIn Halt\n"  // x 1192, in the light's zone
             "40 call Truck.DriveStandIn Go\n"      // past the sign pair, through the red light
             "72 quit\n",
             {{4.6, 0, 0, 0},     // approaching the STOP sign
              {5.2, 1, 0, 0},     // entered its zone moving: one stop pending
              {6.0, 0, 1, 0},     // standing in the zone: the stop is made
              {9.0, 0, 0, 0},     // past the sign: flags cleared
              {18.2, 1, 0, 0},    // waiting at the red light
              {39.0, 0, 0, 1},    // it turned green within 20 s: the stop is made
              {51.5, 0, 0, 0},    // the STOP behind the unlabelled sign is never entered from outside
              {61.0, 1, 0, 0},    // into the red light's zone at speed
              {71.5, 1, 0, 0}}},  // and never made up
        Case{"RunsTheStopSign", 1043.0f, "0 call Truck.DriveStandIn Go\n12.5 quit\n",
             {{5.2, 1, 0, 0}, {12.0, 1, 0, 0}}},
        Case{"DriveStartedStandingInAStopZone", 1095.0f, "3 quit\n",
             {{0.8, 0, 0, 0}, {1.2, -1, 1, 0}, {2.8, -1, 1, 0}}},
        Case{"DriveStartedStandingAtALight", 1195.0f, "3 quit\n",
             {{0.8, 0, 0, 0}, {1.2, -1, 0, 1}, {2.8, -1, 0, 1}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
