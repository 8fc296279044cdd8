// The keyboard, the gamepad and the settings file as the game reads them: scripts of keys or pad
// alone move the test drive's truck off; a headless run reads only the settings file it is
// given, the keys it binds drive the truck, a line it cannot read is left out with a message
// while the rest is read, and a folder, pipe or device named as the file is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TestFolder.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

using sl::test::slurp;

class SettingsRun : public ::testing::Test {
protected:
    void SetUp() override { dir = sltest::freshTestFolder("sl_settings_run"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    /// Runs the test drive headless with a script for 7 s; the exit code. The CSV has the
    /// truck's speed in its last row.
    int run(const std::string& script, const std::string& extra) {
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                                "' --headless --scene '" + SL_CONTENT_DIR + "/testdrive.json' --prefs '" +
                                path("prefs.txt") + "' --script '" + script + "' --seconds 7 --telemetry '" +
                                path("out.csv") + "' --watch TRK_Powertrain.TRKSpdMph,TRK_Powertrain.PedalClutch --every 350 " +
                                extra + " >/dev/null 2>'" + path("stderr") + "'";
        const int status = std::system(cmd.c_str());
        err = slurp(dir / "stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// The truck's speed (mph) in the CSV's last row.
    float lastSpeed() const {
        std::stringstream rows(slurp(dir / "out.csv"));
        std::string line, last;
        while (std::getline(rows, line))
            if (!line.empty()) last = line;
        const size_t a = last.find(',');
        return a == std::string::npos ? -1.0f : std::stof(last.substr(a + 1));
    }

    fs::path dir;
    std::string err;
};

const std::string kKeyboardScript = std::string(SL_FIXTURES_DIR) + "/app/keyboard_move_off.txt";

TEST_F(SettingsRun, TheDefaultKeysMoveTheTruckOffWithTheKeyboardAlone) {
    ASSERT_EQ(run(kKeyboardScript, ""), 0) << err;
    EXPECT_GT(lastSpeed(), 3.0f) << slurp(dir / "out.csv");
}

TEST_F(SettingsRun, AGamepadScriptMovesTheTruckOffWithThePadAlone) {
    ASSERT_EQ(run(std::string(SL_FIXTURES_DIR) + "/app/pad_move_off.txt", ""), 0) << err;
    EXPECT_GT(lastSpeed(), 3.0f) << slurp(dir / "out.csv");
}

TEST_F(SettingsRun, AFileThatRebindsTheThrottleTakesItFromTheUpArrow) {
    write("settings.txt", "supplylines-settings 1\nkey.throttle = W\n");
    ASSERT_EQ(run(kKeyboardScript, "--settings '" + path("settings.txt") + "'"), 0) << err;
    EXPECT_LT(lastSpeed(), 0.5f) << "Up no longer opens the throttle";
    EXPECT_EQ(slurp(dir / "settings.txt"), "supplylines-settings 1\nkey.throttle = W\n") << "read, not rewritten";
}

TEST_F(SettingsRun, ABadLineIsLeftOutWithAMessageAndTheRestIsRead) {
    const std::string text = "supplylines-settings 1\nkey.throttle = W\nclutch_key = sticky\n";
    write("settings.txt", text);
    ASSERT_EQ(run(kKeyboardScript, "--settings '" + path("settings.txt") + "'"), 0) << err;
    EXPECT_NE(err.find("settings: " + path("settings.txt") +
                       ": line 3: clutch_key must be hold, toggle or latch, not 'sticky'; the line is left out, so its "
                       "setting keeps its default"),
              std::string::npos)
        << err;
    EXPECT_LT(lastSpeed(), 0.5f) << "the line before it was read: Up no longer opens the throttle";
    EXPECT_EQ(slurp(dir / "settings.txt"), text) << "read, not rewritten";
    EXPECT_FALSE(fs::exists(dir / "settings.txt.unreadable-1"));
}

TEST_F(SettingsRun, AFileAnEditorSavedWithAByteOrderMarkAndCrlfIsRead) {
    write("settings.txt", "\xEF\xBB\xBFsupplylines-settings 2\r\n\r\nkey.throttle = W\r\n");
    ASSERT_EQ(run(kKeyboardScript, "--settings '" + path("settings.txt") + "'"), 0) << err;
    EXPECT_LT(lastSpeed(), 0.5f) << "W has the throttle, not Up";
    EXPECT_EQ(err.find("settings:"), std::string::npos) << err;
}

// --settings naming a folder, a pipe or a device: exit 2 before the run, and the thing named is
// left as it was (a pipe is never opened, so nothing waits on it).
TEST_F(SettingsRun, ASettingsPathThatIsNoRegularFileIsRefused) {
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    for (const auto& [where, kind] : {std::pair<std::string, std::string>{path("folder"), "a folder"},
                                      {path("pipe"), "a pipe"},
                                      {"/dev/null", "a device"}}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(run(kKeyboardScript, "--settings '" + where + "'"), 2) << err;
        EXPECT_NE(err.find(where + ": --settings: " + kind + ", not a regular file; it is neither read nor replaced"),
                  std::string::npos)
            << err;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();
}

// The settings screen in the real executable: each option button and a pad button bound to a
// row reach the settings file it was given, rewritten whole at each change.
TEST_F(SettingsRun, TheSettingsScreensChangesAreSavedInTheFile) {
    const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/menus/";
    fs::copy_file(fixtures + "progress_prefs.txt", dir / "prefs.txt");
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                            "' --headless --scene '" + fixtures + "menus_window.json' --prefs '" + path("prefs.txt") +
                            "' --settings '" + path("settings.txt") + "' --script '" + fixtures +
                            "settings_changes.txt' >/dev/null 2>'" + path("stderr") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir / "stderr");
    const std::string text = slurp(dir / "settings.txt");
    for (const char* line : {"ui_scale = 0.5\n", "camera_smooth_seconds = 0.1\n", "pad_shift = stick\n",
                             "fullscreen = yes\n", "hand_throttle_key = toggle\n", "clutch_key = toggle\n",
                             "pad.handbrake = LeftShoulder\n", "pad.clutch = none\n", "key.handbrake = H\n"})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << text;
    EXPECT_FALSE(fs::exists(dir / "settings.txt.tmp"));
}

TEST_F(SettingsRun, AWindowRunReadsTheConfigFolderAndAHeadlessOneDoesNot) {
    // The same broken file in the config folder: the offscreen screenshot (a window run drawn
    // in memory) is headless, so it leaves the file alone unless it is named.
    fs::create_directories(dir / "cfg/supplylines");
    write("cfg/supplylines/settings.txt", "junk\n");
    const std::string cmd = "XDG_CONFIG_HOME='" + path("cfg") + "' SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" +
                            std::string(SL_GAME_EXE) + "' --headless --scene '" + SL_CONTENT_DIR +
                            "/testdrive.json' --prefs '" + path("prefs.txt") + "' --screenshot '" + path("a.png") +
                            "' --at 0.1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(slurp(dir / "cfg/supplylines/settings.txt"), "junk\n");
}

}  // namespace
