// Every screen of the game at a phone's size and on larger screens, through the real executable
// (a headless screenshot with --pixel-ratio and --layout): what its UI drew, in points, holds
// the least sizes a player needs: text 12 points high (a caption 11), what a finger presses
// 44 x 44 points with its hit area, all of it on the screen. A phone lying across gets the
// compact layout, a tablet and the desktop at 1280 x 720 the wide one; upright, a touch screen
// shows only the prompt to turn it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestNames.h"
#include "platform/TestFolder.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    const char* scene;   // under the fixtures folder, or content/ when it starts with "content/"
    const char* script;  // under the fixtures folder
    double at;
};

struct Device {
    const char* name;
    int w, h;          // pixels
    float ratio;       // pixels per point
    bool compact;      // the layout it gets
    bool touch = false;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

const Screen kScreens[] = {
    {"map", "menus/menus_window.json", "menus/m01.txt", 0.8},
    {"route_menu", "menus/menus_window.json", "menus/m02.txt", 0.8},
    {"truck_garage", "menus/menus_window.json", "menus/m03.txt", 0.8},
    {"torque_plot", "menus/menus_window.json", "menus/curves.txt", 0.8},
    {"trailer_garage", "menus/menus_window.json", "menus/m04.txt", 0.8},
    {"drive", "content/game.json", "game/drive_start.txt", 2.0},
    {"loading", "menus/menus_window.json", "menus/trip.txt", 2.5},
    {"unloading", "menus/menus_window.json", "menus/trip.txt", 51.9},
    {"pause", "menus/menus_window.json", "menus/pause.txt", 0.8},
    {"settings", "menus/menus_window.json", "menus/settings.txt", 0.8},
    {"trip_finished", "menus/menus_window.json", "menus/m08.txt", 0.8},
    {"advert", "extras/trip_finished_menu.json", "extras/watch_advert.txt", 2.5},
};

const Device kDevices[] = {
    {"phone_844x390_at_3", 2532, 1170, 3.0f, true},
    {"phone_915x412_at_2_625", 2402, 1082, 2.625f, true},
    {"tablet_1280x800_at_2", 2560, 1600, 2.0f, false},
    {"desktop_1280x720", 1280, 720, 1.0f, false},
};

struct Shot {
    int code = -1;
    nlohmann::json layout;
    std::string err;
};

Shot take(const fs::path& dir, const Screen& s, const Device& d) {
    const std::string fixtures = SL_FIXTURES_DIR;
    const std::string scene = std::string(s.scene).rfind("content/", 0) == 0
                                  ? std::string(SL_CONTENT_DIR) + "/" + (s.scene + 8)
                                  : fixtures + "/" + s.scene;
    fs::copy_file(fixtures + "/menus/progress_prefs.txt", dir / "prefs.txt", fs::copy_options::overwrite_existing);
    std::ostringstream at;
    at << s.at;
    std::ostringstream ratio;
    ratio << d.ratio;
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' --headless --scene '" +
                            scene + "' --prefs '" + (dir / "prefs.txt").string() + "' --script '" + fixtures + "/" +
                            s.script + "' --size " + std::to_string(d.w) + "x" + std::to_string(d.h) + " --pixel-ratio " +
                            ratio.str() + (d.touch ? " --touch-screen" : "") + " --screenshot '" + (dir / "shot.png").string() +
                            "' --layout '" + (dir / "layout.json").string() + "' --at " + at.str() + " >'" +
                            (dir / "out.txt").string() + "' 2>&1";
    Shot out;
    const int status = std::system(cmd.c_str());
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(dir / "out.txt");
    out.err.assign(std::istreambuf_iterator<char>(log), {});
    std::ifstream f(dir / "layout.json");
    if (f) out.layout = nlohmann::json::parse(f, nullptr, false);
    return out;
}

// What a layout breaks of the least sizes and the screen's edges, one line each.
std::string faults(const nlohmann::json& l) {
    std::string bad;
    const double w = l["screen"]["w"], h = l["screen"]["h"];
    for (const auto& t : l["texts"]) {
        const double least = t["caption"].get<bool>() ? 11.0 : 12.0;
        const std::string what = t["path"].get<std::string>() + " \"" + t["text"].get<std::string>().substr(0, 30) + "\"";
        if (t["size"].get<double>() < least - 0.05)
            bad += "text " + std::to_string(t["size"].get<double>()) + " pt, under " + std::to_string(least) + ": " + what + "\n";
        const double x = t["x"], y = t["y"], tw = t["w"], th = t["h"];
        if (x < -1 || y < -1 || x + tw > w + 1 || y + th > h + 1) bad += "text off the screen: " + what + "\n";
    }
    for (const auto& c : l["controls"]) {
        if (!c["interactable"].get<bool>()) continue;
        const std::string path = c["path"];
        if (c["fingerW"].get<double>() < 43.95 || c["fingerH"].get<double>() < 43.95)
            bad += "control under 44 x 44 pt: " + path + "\n";
        const double cx = c["x"].get<double>() + c["w"].get<double>() / 2, cy = c["y"].get<double>() + c["h"].get<double>() / 2;
        if (cx < 0 || cy < 0 || cx > w || cy > h) bad += "control off the screen: " + path + "\n";
    }
    return bad;
}

class PhoneLayout : public ::testing::TestWithParam<std::tuple<Screen, Device>> {};

TEST_P(PhoneLayout, TextAndControlsAreLargeEnoughAndOnTheScreen) {
    const Screen& s = std::get<0>(GetParam());
    const Device& d = std::get<1>(GetParam());
    const fs::path dir = sltest::freshTestFolder(std::string("sl_phone_") + s.name + "_" + d.name);
    const Shot shot = take(dir, s, d);
    ASSERT_EQ(shot.code, 0) << shot.err;
    ASSERT_TRUE(shot.layout.is_object()) << "no layout written";
    EXPECT_EQ(shot.layout["compact"].get<bool>(), d.compact);
    EXPECT_NEAR(shot.layout["screen"]["w"].get<double>(), d.w / d.ratio, 0.5);
    EXPECT_NEAR(shot.layout["pixelsPerPoint"].get<double>(), d.ratio, 1e-3);
    EXPECT_GT(shot.layout["texts"].size(), 3u) << "the screen shows its text";
    EXPECT_EQ(faults(shot.layout), "");
    fs::remove_all(dir);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Screen, Device>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Screens, PhoneLayout, ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kDevices)),
                         caseName);

// Upright, a touch screen shows the prompt to turn it and nothing else: no control under it is
// drawn (or pressed).
TEST(PhoneLayout, AnUprightTouchScreenShowsOnlyThePromptToTurnIt) {
    const fs::path dir = sltest::freshTestFolder("sl_phone_upright");
    const Shot shot = take(dir, kScreens[0], Device{"upright", 1170, 2532, 3.0f, true, true});
    ASSERT_EQ(shot.code, 0) << shot.err;
    ASSERT_TRUE(shot.layout.is_object());
    EXPECT_EQ(shot.layout["controls"].size(), 0u);
    bool prompt = false;
    for (const auto& t : shot.layout["texts"]) prompt = prompt || t["text"] == "Turn your phone";
    EXPECT_TRUE(prompt);
    EXPECT_EQ(faults(shot.layout), "");
    fs::remove_all(dir);
}

// The same window size at a desktop's scale: a 1280 x 720 window of a screen of two pixels a
// point is 640 x 360 points, a small screen.
TEST(PhoneLayout, ADenseScreenGetsTheCompactLayoutAtTheSamePixels) {
    const fs::path dir = sltest::freshTestFolder("sl_phone_dense");
    const Shot shot = take(dir, kScreens[0], Device{"dense", 1280, 720, 2.0f, true});
    ASSERT_EQ(shot.code, 0) << shot.err;
    EXPECT_TRUE(shot.layout["compact"].get<bool>());
    fs::remove_all(dir);
}

}  // namespace
