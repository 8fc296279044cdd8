// Every route's loading area in the game's real window under a virtual X display: the route's
// own yard with the truck of its class, the first gun beside it and the cargo behind, on the
// route's ground under its backdrop (England's green hills or France's summer ones).
// With SL_UPDATE_SCREENSHOTS=1 it also drives every route a stretch along its road (the drive of
// RouteDriveRunnerTest) and writes both pictures into docs/ (docs/route-N-yard.png and
// docs/route-N-road.png, shown in the README); that takes a few minutes, the window drawing every
// step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/ScreenshotKit.h"
#include "TestNames.h"
#include "support/RouteDrives.h"

namespace {

namespace fs = std::filesystem;
using namespace sl::test;
using sltest::Shot;

// The trucks' and guns' olive drab.
bool olivePaint(const unsigned char* c) { return std::abs(c[1] - c[0]) < 16 && c[1] > c[2] + 25 && c[0] > 45 && c[0] < 115; }
// The road's grass verge and its earth below.
bool grass(const unsigned char* c) { return c[1] > c[0] + 20 && c[1] > c[2] + 30 && c[1] > 90; }
bool earth(const unsigned char* c) { return c[0] > c[1] + 15 && c[1] > c[2] + 10 && c[0] > 70 && c[0] < 170; }
// The yards' own ground where it is not grass: the quays' stone setts (routes 2 and 3) and the
// cobbles of Paris (7), grey; Utah's sand (4).
bool stone(const unsigned char* c) {
    return std::abs(c[0] - c[1]) < 14 && std::abs(c[1] - c[2]) < 22 && c[0] > 95 && c[0] < 185 && c[2] < c[0] + 10;
}
bool sand(const unsigned char* c) { return c[0] > 170 && c[1] > 140 && c[0] > c[2] + 50; }
// The sky's blue.
bool sky(const unsigned char* c) { return c[2] > c[0] + 25 && c[2] > 150; }

// Where the road picture of each route is taken: seconds into its drive, where the road shows
// what the route is like (the lanes' hills, the ramps on the quays, the beach exit's climb, the
// highway's grade, the craters, the kerbs and rubble of Paris).
float roadShotAt(int route) {
    const float at[7] = {60.0f, 40.0f, 30.0f, 26.0f, 45.0f, 56.0f, 68.0f};
    return at[route - 1];
}

// Through the menus into the drive with the route's truck, then the camera zoomed out and
// looking back over the yard.
std::string yardScript(const RouteCase& c) {
    std::ostringstream s;
    s << "0.1 click Menus/M01/RouteMap/Route" << rr(c.route) << "Btn\n"
      << "0.2 click Menus/M01/Panel/RouteMenuBtn\n0.3 click Menus/M02/TrucksBtn\n";
    for (int i = 0; i < c.truckClass; ++i) s << 0.4 + 0.05 * i << " click Menus/M03/Panel/ClassUpBtn\n";
    s << "0.7 click Menus/M03/Panel/NextMenuBtn\n0.9 click Menus/M04/Panel/NextMenuBtn\n";
    for (int i = 0; i < 6; ++i) s << 1.0 + 0.05 * i << " click Menus/Hud/CameraButtons/CamZoomOut\n";
    for (int i = 0; i < 12; ++i) s << 1.3 + 0.05 * i << " click Menus/Hud/CameraButtons/CamLeft\n";
    s << "4 quit\n";
    return s.str();
}

// Takes the screenshot of a script at a game time in the real window; false when it failed.
bool shoot(const fs::path& dir, const std::string& script, float at, const fs::path& png, int route) {
    std::ofstream(dir / "script.txt") << script;
    std::ofstream(dir / "prefs.txt") << openRoutesBefore(route);
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 1280x720x24\" " +
                            std::string(SL_GAME_EXE) + " --size 1280x720 --scene " + std::string(SL_CONTENT_DIR) +
                            "/game.json --prefs " + (dir / "prefs.txt").string() + " --script " + (dir / "script.txt").string() +
                            " --screenshot " + png.string() + " --at " + std::to_string(at) + " >" + (dir / "log").string() + " 2>&1";
    return std::system(cmd.c_str()) == 0;
}

bool updatingDocs() {
    const char* v = std::getenv("SL_UPDATE_SCREENSHOTS");
    return v && std::string(v) == "1";
}

class RouteScreenshot : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteScreenshot, TheYardShowsTheTruckTheCargoTheGroundAndTheSky) {
    if (!sltest::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RouteCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("sl_routeshot_" + std::to_string(::getpid()) + "_" + std::to_string(c.route));
    fs::create_directories(dir);
    const fs::path yard = dir / "yard.png";
    ASSERT_TRUE(shoot(dir, yardScript(c), 2.8f, yard, c.route)) << std::ifstream(dir / "log").rdbuf();
    Shot s;
    ASSERT_TRUE(s.load(yard));
    ASSERT_EQ(s.w, 1280);
    ASSERT_EQ(s.h, 720);
    // Above the cab's controls (the bottom 190 pixels): the scene itself.
    const int scene = 720 - 190;
    EXPECT_GT(s.count(0, 0, 1280, scene, olivePaint), 1500) << "the truck and the guns";
    // The yard's ground along the bottom of the scene (the ground line stands about 465 pixels down):
    // the grass verge, or the stones or the sand that lie over it in the yards dressed so.
    const int route = c.route;
    const bool paved = route == 2 || route == 3 || route == 7;
    const auto ground = paved ? stone : route == 4 ? sand : grass;
    EXPECT_GT(s.count(0, 455, 1280, 500, ground), 8000) << "the yard's own ground";
    if (!paved && route != 4) {
        EXPECT_GT(s.count(0, 0, 1280, scene, grass), 8000) << "the verge and the hills";
    }
    EXPECT_GT(s.count(0, 0, 1280, 720, earth), 30000) << "the ground";
    EXPECT_GT(s.count(0, 0, 1280, scene / 2, sky), 60000) << "the sky";
    if (updatingDocs()) {
        const fs::path docs = fs::path(SL_CONTENT_DIR) / ".." / "docs";
        fs::copy_file(yard, docs / ("route-" + std::to_string(c.route) + "-yard.png"), fs::copy_options::overwrite_existing);
        const fs::path road = dir / "road.png";
        const RoutePlaces p = placesOf(c);
        ASSERT_TRUE(shoot(dir, driveScript(c, p), kEngineOn + roadShotAt(c.route), road, c.route))
            << std::ifstream(dir / "log").rdbuf();
        fs::copy_file(road, docs / ("route-" + std::to_string(c.route) + "-road.png"), fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteScreenshot, ::testing::ValuesIn(routeDrives()), sltest::PrintedName());

}  // namespace
