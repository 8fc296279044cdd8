// The game in its real window under a virtual X display: the test drive driven from a script for
// three seconds, read back and looked at where the truck, the cab and the speedometer are.
#include <gtest/gtest.h>

#include "ScreenshotKit.h"

// The one definition of the image reader the screenshot tests use.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using sltest::haveXvfb;
using sltest::Shot;

bool needleRed(const unsigned char* c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }

// Runs the test drive windowed under xvfb with the drive script; the screenshot at `at` seconds.
int shoot(const fs::path& png, double at) {
    // The X11 and D-Bus client libraries keep allocations past exit, which LeakSanitizer would
    // report in sanitizer builds; our own code's leaks are covered by the in-process tests.
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 1280x720x24\" ") +
                            SL_GAME_EXE + " --scene " + SL_CONTENT_DIR + "/testdrive.json --prefs " +
                            (png.string() + ".prefs") + " --script " + SL_FIXTURES_DIR +
                            "/app/window_drive.txt --screenshot " + png.string() + " --at " + std::to_string(at) +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(WindowScreenshot, DrivingThreeSecondsShowsTruckCabAndMovedSpeedometer) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("sl_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_EQ(shoot(dir / "at0.png", 0.0), 0);
    ASSERT_EQ(shoot(dir / "at3.png", 3.0), 0);
    Shot rest, moving;
    ASSERT_TRUE(rest.load(dir / "at0.png"));
    ASSERT_TRUE(moving.load(dir / "at3.png"));
    ASSERT_EQ(moving.w, 1280);
    ASSERT_EQ(moving.h, 720);

    // The truck: olive paint (not the greener hills) and tyre rubber where the camera frames it.
    const int olive = moving.count(180, 340, 520, 510, [](const unsigned char* c) {
        return std::abs(c[1] - c[0]) < 16 && c[1] > c[2] + 25 && c[0] > 45 && c[0] < 115;
    });
    EXPECT_GT(olive, 4000);
    const int rubber = moving.count(180, 420, 520, 510, [](const unsigned char* c) {
        return c[0] < 45 && c[1] < 45 && c[2] < 45;
    });
    EXPECT_GT(rubber, 800);

    // The cab: both gauge faces on the dark dashboard along the bottom edge.
    auto face = [](const unsigned char* c) { return c[0] > 220 && c[1] > 210 && c[2] > 180 && c[2] < 225; };
    EXPECT_GT(moving.count(215, 545, 375, 705, face), 9000) << "speedometer";
    EXPECT_GT(moving.count(795, 545, 955, 705, face), 9000) << "tachometer";
    EXPECT_GT(moving.count(0, 560, 1280, 720, [](const unsigned char* c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; }),
              60000)
        << "dashboard";

    // The speedometer needle: at rest it points at 0 (down and left of the hub); at three seconds
    // the truck is moving, so the needle has turned away from there.
    const int hubX = 295, hubY = 625;
    int restOnZero = 0, movingOnZero = 0;
    for (int r = 30; r <= 60; r += 2) {
        const int x = hubX - static_cast<int>(std::lround(r * 0.866)), y = hubY + static_cast<int>(std::lround(r * 0.5));
        auto near = [&](const Shot& s) {  // a thin needle: within two pixels of the line
            for (int dy = -2; dy <= 2; ++dy)
                if (needleRed(s.at(x, y + dy))) return 1;
            return 0;
        };
        restOnZero += near(rest);
        movingOnZero += near(moving);
    }
    EXPECT_GE(restOnZero, 12);
    EXPECT_LE(movingOnZero, 3);
    int changed = 0;
    for (int y = hubY - 75; y < hubY + 75; ++y)
        for (int x = hubX - 75; x < hubX + 75; ++x)
            changed += needleRed(rest.at(x, y)) != needleRed(moving.at(x, y));
    EXPECT_GT(changed, 150);
    fs::remove_all(dir);
}

TEST(WindowScreenshot, BadAtValueIsRefused) {
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy ") + SL_GAME_EXE + " --screenshot /tmp/x.png --at soon 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
