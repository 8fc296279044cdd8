// The cab in each of its states, in the game's real window under a virtual X display, on a
// desktop window (1280 x 720) and a phone held sideways (844 x 390): driving up to a STOP sign
// with its warning, a missed stop's notice, a gear refused with the clutch up, a stall, pulling
// away against the handbrake in low range, the transfer asked to change at speed, the starter
// held with the ignition off. Each picture shows its message or warning where it belongs. With
// SL_UPDATE_SCREENSHOTS=1 the pictures are written into docs/ (docs/cab-STATE-SIZE.png, shown in
// docs/controls.md).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/ScreenshotKit.h"
#include "TestNames.h"

namespace {

namespace fs = std::filesystem;
using sltest::Shot;

// From the map to the drive with the first truck, the engine started by its keys.
const std::string kToTheDrive =
    "0.1 click Menus/M01/RouteMap/Route01Btn\n0.2 click Menus/M01/Panel/RouteMenuBtn\n0.3 click Menus/M02/TrucksBtn\n"
    "0.5 click Menus/M03/Panel/NextMenuBtn\n0.7 click Menus/M04/Panel/NextMenuBtn\n"
    "2.0 key I down\n2.05 key I up\n2.1 key E down\n3.5 key E up\n";
// Moving off in first on the low range.
const std::string kMovingOff =
    "3.7 key A down\n3.8 key A up\n4.0 key Space down\n4.3 key 1 down\n4.5 key 1 up\n4.6 key Up down\n4.7 key Space up\n";

// Which of the drive's plates the picture must show.
enum class Plate { CabMessage, RoadWarning, RoadNotice };

struct CabState {
    const char* name;
    std::string script;  // "" for the keyboard trip's fixture
    float at;
    Plate plate;
};

void PrintTo(const CabState& s, std::ostream* os) { *os << s.name; }

struct Size {
    int w, h;
};

// A plate's middle and half size in UI units (the 1280 x 720 canvas, y up), as the scene places
// it: the cab's message, the road's warning and notice (content/cab/cab.json, content/hud.json);
// compact: on a screen under 1280 x 720 points (the phone), where the compact layout puts them.
struct PlateBox {
    float x, y, hw, hh;
};
PlateBox boxOf(Plate p, bool compact) {
    switch (p) {
        case Plate::CabMessage: return compact ? PlateBox{0, 360 - 400, 288, 20.8f} : PlateBox{0, 36, 360, 19.5f};
        case Plate::RoadWarning: return {95, 360 - (compact ? 292.0f : 225.0f), 210, 20};
        case Plate::RoadNotice: return {0, 360 - (compact ? 345.0f : 282.0f), 320, 20};
    }
    return {};
}

bool plateRed(const unsigned char* c) { return c[0] > 85 && c[0] < 150 && c[1] < 70 && c[2] < 70; }
bool plateBrass(const unsigned char* c) { return c[0] > 170 && c[1] > 135 && c[1] < 190 && c[2] < 110; }

class CabScreenshot : public ::testing::TestWithParam<CabState> {};

TEST_P(CabScreenshot, ShowsItsMessageOnItsPlateAtBothShapes) {
    if (!sltest::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const CabState& s = GetParam();
    const char* update = std::getenv("SL_UPDATE_SCREENSHOTS");
    const bool toDocs = update && std::string(update) == "1";
    const fs::path dir = fs::temp_directory_path() / ("sl_cabshot_" + std::to_string(::getpid()) + "_" + s.name);
    fs::create_directories(dir);
    const std::string script =
        s.script.empty() ? std::string(SL_FIXTURES_DIR) + "/menus/keyboard_trip.txt" : (dir / "script.txt").string();
    if (!s.script.empty()) std::ofstream(script) << s.script << s.at + 1.0f << " quit\n";
    for (const Size sz : {Size{1280, 720}, Size{844, 390}}) {
        const std::string size = std::to_string(sz.w) + "x" + std::to_string(sz.h);
        const fs::path png = toDocs ? fs::path(SL_CONTENT_DIR).parent_path() / "docs" / ("cab-" + std::string(s.name) + "-" + size + ".png")
                                    : dir / (size + ".png");
        fs::remove(dir / "prefs.txt");
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 1280x720x24\" " +
                                std::string(SL_GAME_EXE) + " --size " + size + " --scene " + std::string(SL_CONTENT_DIR) +
                                "/game.json --prefs " + (dir / "prefs.txt").string() + " --script " + script +
                                " --screenshot " + png.string() + " --at " + std::to_string(s.at) + " >" +
                                (dir / "log").string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Shot shot;
        ASSERT_TRUE(shot.load(png)) << png;
        ASSERT_EQ(shot.w, sz.w);
        ASSERT_EQ(shot.h, sz.h);
        // The plate, shrunk a little, is mostly its own colour behind the words.
        const float k = std::min(sz.w / 1280.0f, sz.h / 720.0f);
        const PlateBox b = boxOf(s.plate, k < 1.0f);
        const int x0 = static_cast<int>(sz.w * 0.5f + (b.x - 0.8f * b.hw) * k), x1 = static_cast<int>(sz.w * 0.5f + (b.x + 0.8f * b.hw) * k);
        const int y0 = static_cast<int>(sz.h * 0.5f - (b.y + 0.6f * b.hh) * k), y1 = static_cast<int>(sz.h * 0.5f - (b.y - 0.6f * b.hh) * k);
        const int area = (x1 - x0) * (y1 - y0);
        const int own = s.plate == Plate::RoadWarning ? shot.count(x0, y0, x1, y1, plateBrass) : shot.count(x0, y0, x1, y1, plateRed);
        EXPECT_GT(own, area / 2) << s.name << " at " << size << ": " << own << " of " << area;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    States, CabScreenshot,
    ::testing::Values(
        CabState{"stop-warning", "", 31.5f, Plate::RoadWarning},
        CabState{"missed-stop", "", 35.8f, Plate::RoadNotice},
        CabState{"clutch-not-pressed", kToTheDrive + "4.0 key 1 down\n", 4.6f, Plate::CabMessage},
        CabState{"stall", kToTheDrive + "4.0 key Space down\n4.3 key 1 down\n4.5 key 1 up\n4.6 key Space up\n", 6.0f,
                 Plate::CabMessage},
        CabState{"handbrake", kToTheDrive + "3.7 key A down\n3.8 key A up\n4.0 key H down\n4.05 key H up\n"
                                            "4.2 key Space down\n4.5 key 1 down\n4.7 key 1 up\n4.8 key Up down\n5.0 key Space up\n",
                 5.8f, Plate::CabMessage},
        CabState{"range-at-speed", kToTheDrive + kMovingOff + "8.0 key Z down\n", 8.4f, Plate::CabMessage},
        CabState{"starter-ignition-off", kToTheDrive + "4.0 key I down\n4.05 key I up\n4.5 key E down\n", 5.0f,
                 Plate::CabMessage}),
    sltest::PrintedName());

}  // namespace
