// The settings file on real files in a temporary folder: a round trip of every setting, the
// config folder it lives in, broken files set aside with a message naming file, line and
// reason, and a file that cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "TestNames.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsFile.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sl-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log.setEchoToStderr(false);
        log.startCapture();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string logged() const {
        std::string out;
        for (const auto& l : log.capturedLines()) out += l + "\n";
        return out;
    }

    fs::path dir;
    Log log;
};

Settings changedSettings() {
    Settings s;
    s.masterVolume = 0.25f;
    s.engineVolume = 0.7f;
    s.uiScale = 1.5f;
    s.fullscreen = true;
    s.clutchMode = KeyMode::latch;
    s.clutchReturnSeconds = 0.8f;
    s.handThrottleMode = KeyMode::toggle;
    s.cameraSmoothSeconds = 0.3f;
    s.padShift = PadShift::stick;
    s.keys[static_cast<size_t>(Action::Throttle)] = {Key::W, Key::Up};
    s.keys[static_cast<size_t>(Action::Handbrake)] = {};
    s.pads[static_cast<size_t>(Action::Clutch)] = {PadButton::LeftShoulder, PadButton::LeftStick};
    s.pads[static_cast<size_t>(Action::Ignition)] = {};
    s.pads[static_cast<size_t>(Action::HandThrottleUp)] = {PadButton::DpadUp};
    s.lookAhead = false;
    s.clutchPedalLatch = true;
    s.keys[static_cast<size_t>(Action::Gear1st)] = {Key::Num1, Key::KP1};
    s.keys[static_cast<size_t>(Action::Unload)] = {Key::RightShift};
    return s;
}

TEST_F(SettingsFileTest, EverySettingSurvivesASaveAndARead) {
    SettingsFile file;
    file.open(path("cfg/supplylines/settings.txt"), log);
    EXPECT_EQ(file.settings(), Settings{}) << "a missing file is the defaults";
    EXPECT_FALSE(fs::exists(path("cfg"))) << "reading writes nothing";
    const Settings s = changedSettings();
    ASSERT_TRUE(file.save(s)) << logged();
    SettingsFile again;
    again.open(path("cfg/supplylines/settings.txt"), log);
    EXPECT_EQ(again.settings(), s);
    const std::string text = read("cfg/supplylines/settings.txt");
    EXPECT_NE(text.find("\nkey.throttle = W Up\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey.handbrake = none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nclutch_key = latch\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npad.clutch = LeftShoulder LeftStick\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npad.ignition = none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npad.transfer_other = Back\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey.gear_1st = 1 KP1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey.unload = RightShift\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlook_ahead = no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nclutch_pedal_latch = yes\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("supplylines-settings 3\n", 0), 0u) << text;
    EXPECT_FALSE(fs::exists(path("cfg/supplylines/settings.txt.tmp")));
    EXPECT_EQ(logged(), "");
}

TEST_F(SettingsFileTest, AHandWrittenFileWithCommentsAndGapsKeepsTheDefaultsItDoesNotName) {
    // A file of the first version, which had no pad buttons: the pads keep their defaults.
    write("s.txt", "supplylines-settings 1\n\n# mine\n  master_volume=0.5  \nkey.clutch = C\n");
    SettingsFile file;
    file.open(path("s.txt"), log);
    Settings expected;
    expected.masterVolume = 0.5f;
    expected.keys[static_cast<size_t>(Action::Clutch)] = {Key::C};
    EXPECT_EQ(file.settings(), expected);
    EXPECT_EQ(logged(), "");
}

TEST_F(SettingsFileTest, LivesInTheXdgConfigFolderElseInDotConfig) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(SettingsFile::defaultPath("supplylines"), "/x/cfg/supplylines/settings.txt");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SettingsFile::defaultPath("supplylines"), "/home/p/.config/supplylines/settings.txt");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFile::defaultPath("supplylines"), "/home/p/.config/supplylines/settings.txt");
    if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
    else unsetenv("HOME");
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* reason;  // what the log line says after the file's name
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSettingsFile : public SettingsFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettingsFile, IsSetAsideWithAMessageAndTheDefaultsAreUsed) {
    const BrokenCase c = GetParam();
    write("settings.txt", c.text);
    SettingsFile file;
    file.open(path("settings.txt"), log);
    EXPECT_EQ(file.settings(), Settings{});
    EXPECT_EQ(logged(), "settings: " + path("settings.txt") + ": " + c.reason + "; moved it to " +
                            path("settings.txt.unreadable-1") + " and started from defaults\n");
    EXPECT_EQ(read("settings.txt.unreadable-1"), c.text) << "kept as it was, for the player to mend";
    EXPECT_FALSE(fs::exists(path("settings.txt")));
    // The next save writes a fresh file beside the one set aside.
    ASSERT_TRUE(file.save(changedSettings()));
    SettingsFile again;
    again.open(path("settings.txt"), log);
    EXPECT_EQ(again.settings(), changedSettings());
    EXPECT_EQ(read("settings.txt.unreadable-1"), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsFile,
    ::testing::Values(
        BrokenCase{"empty", "", "the file is empty"},
        BrokenCase{"not a settings file", "supplylines-prefs 1\nend 0\n",
                   "line 1: not a settings file (the first line is 'supplylines-prefs 1')"},
        BrokenCase{"newer version", "supplylines-settings 7\n",
                   "line 1: format version 7 is newer than this game reads (3)"},
        BrokenCase{"no equals sign", "supplylines-settings 1\nfullscreen yes\n",
                   "line 2: expected name = value, found 'fullscreen yes'"},
        BrokenCase{"unknown setting", "supplylines-settings 1\nwarp_speed = 9\n",
                   "line 2: no setting called 'warp_speed'"},
        BrokenCase{"volume out of range", "supplylines-settings 1\n# loud\nmaster_volume = 1.5\n",
                   "line 3: master_volume must lie between 0 and 1, not '1.5'"},
        BrokenCase{"not a number", "supplylines-settings 1\nui_scale = big\n",
                   "line 2: ui_scale must be a number, not 'big'"},
        BrokenCase{"not a number either", "supplylines-settings 1\nui_scale = nan\n",
                   "line 2: ui_scale must lie between 0.5 and 2, not 'nan'"},
        BrokenCase{"bad mode", "supplylines-settings 1\nclutch_key = sticky\n",
                   "line 2: clutch_key must be hold, toggle or latch, not 'sticky'"},
        BrokenCase{"no latch for the hand throttle", "supplylines-settings 1\nhand_throttle_key = latch\n",
                   "line 2: hand_throttle_key must be hold or toggle, not 'latch'"},
        BrokenCase{"bad pad shift", "supplylines-settings 1\npad_shift = paddles\n",
                   "line 2: pad_shift must be buttons or stick, not 'paddles'"},
        BrokenCase{"bad fullscreen", "supplylines-settings 1\nfullscreen = 1\n",
                   "line 2: fullscreen must be yes or no, not '1'"},
        BrokenCase{"bad look ahead", "supplylines-settings 3\nlook_ahead = sometimes\n",
                   "line 2: look_ahead must be yes or no, not 'sometimes'"},
        BrokenCase{"unknown action", "supplylines-settings 1\nkey.jump = Space\n",
                   "line 2: no action called 'jump' to bind keys to"},
        BrokenCase{"unknown key", "supplylines-settings 1\nkey.brake = Down Shift\n",
                   "line 2: key.brake: no key called 'Shift'"},
        BrokenCase{"unknown pad button", "supplylines-settings 2\npad.clutch = LeftShoulder Paddle1\n",
                   "line 2: pad.clutch: no pad button called 'Paddle1'"},
        BrokenCase{"pad button for no action", "supplylines-settings 2\npad.jump = A\n",
                   "line 2: no action called 'jump' to bind pad buttons to"},
        BrokenCase{"no key", "supplylines-settings 1\nkey.brake =\n",
                   "line 2: key.brake names no key (write none for no key)"},
        BrokenCase{"twice", "supplylines-settings 1\nui_scale = 1\nui_scale = 2\n",
                   "line 3: 'ui_scale' appears twice"}),
    sltest::PrintedName());

TEST_F(SettingsFileTest, AFolderWhereTheFileShouldBeIsMovedAsideWithoutWaitingOnIt) {
    fs::create_directories(path("settings.txt"));
    SettingsFile file;
    file.open(path("settings.txt"), log);
    EXPECT_EQ(file.settings(), Settings{});
    EXPECT_EQ(logged(), "settings: " + path("settings.txt") + ": a folder, not a regular file; moved it to " +
                            path("settings.txt.unreadable-1") + " and started from defaults\n");
    EXPECT_TRUE(fs::is_directory(path("settings.txt.unreadable-1")));
    EXPECT_TRUE(file.save(changedSettings()));
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedAndTheSettingsStillHold) {
    write("blocker", "a file where the folder should be");
    SettingsFile file;
    file.open(path("blocker/settings.txt"), log);
    EXPECT_FALSE(file.save(changedSettings()));
    EXPECT_EQ(file.settings(), changedSettings());
    EXPECT_NE(logged().find("settings: cannot write " + path("blocker/settings.txt") + ": " + path("blocker") +
                            " is not a folder; the previous file is kept"),
              std::string::npos)
        << logged();
    EXPECT_EQ(read("blocker"), "a file where the folder should be");
}

}  // namespace
