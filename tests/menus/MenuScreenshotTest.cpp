// The menu screens (and the loading screen over the drive) in the real window under a virtual X
// display, at 1280 x 720, 1920 x 1080, 2560 x 1440 (a HiDPI screen's pixels at twice the
// desktop's, also with the player's UI scale at 2) and at tall phones' 720 x 1280 and
// 1080 x 2340: each screenshot shows its text and its controls, and nothing of them runs over
// the screen's edges.
#include <gtest/gtest.h>

#include "../app/ScreenshotKit.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(SL_FIXTURES_DIR) + "/menus/";

using sltest::haveXvfb;
using sltest::Shot;

bool near(const unsigned char* c, int r, int g, int b, int tol) {
    return std::abs(c[0] - r) <= tol && std::abs(c[1] - g) <= tol && std::abs(c[2] - b) <= tol;
}
// The menus' text colour (paper), a button's dark olive face, the slider fill's brass.
bool paper(const unsigned char* c) { return near(c, 240, 232, 204, 18); }
bool buttonFace(const unsigned char* c) { return near(c, 29, 35, 12, 4); }
bool brass(const unsigned char* c) { return near(c, 199, 163, 77, 20); }
bool selectedYellow(const unsigned char* c) { return c[0] > 225 && c[1] > 200 && c[1] < 245 && c[2] < 60; }
bool routeRed(const unsigned char* c) { return c[0] > 200 && c[1] < 50 && c[2] < 50; }
bool olivePaint(const unsigned char* c) { return std::abs(c[1] - c[0]) < 16 && c[1] > c[2] + 25 && c[0] > 45 && c[0] < 115; }
// The crate's wood (the crane panel's picture of the selected crate) and the crate tinted red.
bool wood(const unsigned char* c) { return near(c, 168, 128, 77, 12); }
bool selectedRed(const unsigned char* c) { return c[0] > 110 && c[1] < 20 && c[2] < 20; }
// The camera's clear colour, the sky where no backdrop covers it.
bool clearSky(const unsigned char* c) { return near(c, 158, 189, 214, 12); }

struct Screen {
    const char* name;
    int text;     // paper pixels at 1280 x 720 (fewer in proportion at other sizes)
    int buttons;  // button-face pixels at 1280 x 720
    // What this screen alone shows; compact: on a screen under 1280 x 720 points, where the
    // compact layout applies (UiSystem::compact).
    std::function<void(const Shot&, float area, bool compact)> own;
    const char* script = nullptr;  // the fixture script, when not the screen's name
    float at = 0.8f;               // when the screenshot is taken, seconds
    int compactText = -1;          // paper pixels of the compact layout, at 1280 x 720 (-1: text)
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

struct Size {
    int w, h;
    float uiScale = 1.0f;  // the player's UI scale in the settings file
};

void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
    if (s.uiScale != 1.0f) *os << " at UI scale " << s.uiScale;
}

class MenuScreenshot : public ::testing::TestWithParam<std::tuple<Screen, Size>> {};

TEST_P(MenuScreenshot, ShowsItsTextAndControlsWithinTheScreen) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Screen& screen = std::get<0>(GetParam());
    const Size size = std::get<1>(GetParam());
    const fs::path dir = fs::temp_directory_path() /
                         ("sl_menushot_" + std::to_string(::getpid()) + "_" + screen.name + "_" + std::to_string(size.w));
    fs::create_directories(dir);
    fs::copy_file(kFixtures + "progress_prefs.txt", dir / "prefs.txt", fs::copy_options::overwrite_existing);
    // Settings of the test's own, never the player's.
    std::ofstream(dir / "settings.txt") << "supplylines-settings 2\nui_scale = " << size.uiScale << "\n";
    const fs::path png = dir / "shot.png";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 2560x2400x24\" " +
                            std::string(SL_GAME_EXE) + " --size " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                            " --scene " + kFixtures + "menus_window.json --prefs " + (dir / "prefs.txt").string() +
                            " --settings " + (dir / "settings.txt").string() +
                            " --script " + kFixtures + (screen.script ? screen.script : screen.name) + ".txt --screenshot " +
                            png.string() + " --at " + std::to_string(screen.at) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Shot s;
    ASSERT_TRUE(s.load(png));
    ASSERT_EQ(s.w, size.w);
    ASSERT_EQ(s.h, size.h);
    // The 1280 x 720 canvas is scaled to fit: the share of pixels a control covers. Under a
    // point a unit (the virtual display's pixels are points) the compact layout applies.
    const float k = std::min(size.w / 1280.0f, size.h / 720.0f), area = k * k;
    const bool compact = k < 1.0f;
    // Small text keeps fewer pixels of its full colour than its area would say: anti-aliasing.
    const int text = compact && screen.compactText >= 0 ? screen.compactText : screen.text;
    EXPECT_GT(s.count(paper), text * area * (k < 1.0f ? 0.6f : 1.0f)) << "text";
    EXPECT_GT(s.count(buttonFace), screen.buttons * area) << "buttons";
    EXPECT_EQ(s.atEdges(paper, 2), 0) << "text at the screen's edges";
    EXPECT_EQ(s.atEdges(buttonFace, 2), 0) << "a button at the screen's edges";
    screen.own(s, area, compact);
    fs::remove_all(dir);
}

const Screen kScreens[] = {
    {"m01", 4000, 6500,
     [](const Shot& s, float area, bool) {
         EXPECT_GT(s.count(selectedYellow), 250 * area) << "the selected route's button";
         EXPECT_GT(s.count(routeRed), 900 * area) << "the other open routes' buttons";
     }},
    {"m02", 6000, 11000,
     [](const Shot& s, float area, bool) { EXPECT_GT(s.count(brass), 1100 * area) << "the progress bars"; }},
    {"m03", 20000, 11000,
     [](const Shot& s, float area, bool compact) {
         EXPECT_GT(s.count(olivePaint), 8000 * area) << "the shown truck";
         // Beside the panel, which takes the canvas's right half: the truck on the left half.
         EXPECT_GT(s.count(0, 0, s.w / 2, s.h, olivePaint), 7000 * area) << "the truck left of the panel";
         // (The compact garage opens the plot from a button of its own.)
         if (compact) EXPECT_GT(s.count(brass), 60 * area) << "the class marker";
         else EXPECT_GT(s.count(brass), 400 * area) << "the torque curve and the class marker";
     },
     nullptr, 0.8f, 10000},
    {"m08", 3200, 5000, [](const Shot&, float, bool) {}},
    {"m04", 5500, 11000,
     [](const Shot& s, float area, bool) { EXPECT_GT(s.count(olivePaint), 10000 * area) << "the shown trailer and truck"; }},
    // The crane panel over the drive, the crate held: its picture and text in the panel, the
    // crate itself red, the joystick, grab / release / exit, the cab below.
    {"loading", 30000, 17000,
     [](const Shot& s, float area, bool) {
         EXPECT_GT(s.count(wood), 2500 * area) << "the selected crate's picture";
         EXPECT_GT(s.count(selectedRed), 1000 * area) << "the selected crate, red";
     },
     "trip", 2.5f},
    {"settings", 8000, 60000,
     [](const Shot& s, float area, bool) {
         EXPECT_GT(s.count(brass), 600 * area) << "the volume sliders and the hint";
         // The dimming over the drive reaches the window's top, however tall the window.
         EXPECT_EQ(s.count(0, 0, s.w, s.h / 20, clearSky), 0) << "undimmed sky at the top";
     }},
};

std::string shotName(const ::testing::TestParamInfo<std::tuple<Screen, Size>>& info) {
    const Size& size = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h) +
           (size.uiScale != 1.0f ? "_ui_scale_" + std::to_string(static_cast<int>(size.uiScale)) : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuScreenshot,
    ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(Size{1280, 720}, Size{720, 1280}, Size{1920, 1080},
                                                                       Size{2560, 1440})),
    shotName);

// The tall phone: the camera keeps a 16:9 screen's width there (the scene camera's fitAspect),
// so the garages show their vehicles beside the panel as on a wide screen.
INSTANTIATE_TEST_SUITE_P(TallPhone, MenuScreenshot,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(Size{1080, 2340})), shotName);

// A HiDPI screen with the player's UI scale at its largest: the canvas still fits the window.
INSTANTIATE_TEST_SUITE_P(UiScale2, MenuScreenshot,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(Size{2560, 1440, 2.0f})),
                         shotName);

}  // namespace

namespace {

TEST(WindowSize, BadSizeIsRefusedWithTheReason) {
    for (const char* bad : {"720", "720x", "x1280", "10x10", "720x1280x2", "wide"}) {
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy ") + SL_GAME_EXE + " --size '" + bad +
                                "' --screenshot /tmp/x.png 2>&1 | grep -q 'is not WIDTHxHEIGHT'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << bad;
    }
}

}  // namespace
