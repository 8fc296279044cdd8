// The settings file on real files in a temporary folder: a round trip of every setting, the
// config folder it lives in, broken files set aside with a message naming file, line and
// reason, and a file that cannot be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>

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

// Drives SettingsFile through open, settings and save on real files, in a new folder for each
// test. The fixture supplies raw read and write helpers and a Log whose captured lines are
// compared as text, so the wording of messages is under test too. A typical test writes a file,
// opens it, compares the result with default Settings plus the expected changes, then saves and
// opens it again through a second SettingsFile, so that the values come from disk and not from
// memory. BrokenCase feeds two suites, one for files refused whole and one for single lines left
// out.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer, and pattern holds
        // the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "sl-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log.setEchoToStderr(false);
        log.startCapture();
    }
    void TearDown() override {
        // With an error_code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test opens the file. Binary mode keeps line ends and byte-order marks as given.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Each line gets its own line end, so an expected single message ends in "\n" and an empty
    // result means nothing was logged.
    std::string logged() const {
        std::string out;
        for (const auto& l : log.capturedLines()) out += l + "\n";
        return out;
    }

    fs::path dir;
    Log log;
};

// Mixes numbers, flags, modes and binding lists of two, one and no entries, so that each way of
// writing a value takes part in the round trip.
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
    // An empty list has to be written as "none". If the line were missing, the next read would
    // bring back the default keys.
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
    // Neither cfg nor the folder inside it exists yet, so the save below has to create both.
    file.open(path("cfg/supplylines/settings.txt"), log);
    EXPECT_EQ(file.settings(), Settings{}) << "a missing file is the defaults";
    EXPECT_FALSE(fs::exists(path("cfg"))) << "reading writes nothing";
    const Settings s = changedSettings();
    ASSERT_TRUE(file.save(s)) << logged();
    // A second object has nothing in memory, so what it returns was read from the file.
    SettingsFile again;
    again.open(path("cfg/supplylines/settings.txt"), log);
    EXPECT_EQ(again.settings(), s);
    const std::string text = read("cfg/supplylines/settings.txt");
    // The line ends on both sides make this match a whole line, not part of a longer one.
    EXPECT_NE(text.find("\nkey.throttle = W Up\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey.handbrake = none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nclutch_key = latch\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npad.clutch = LeftShoulder LeftStick\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npad.ignition = none\n"), std::string::npos) << text;
    // changedSettings does not touch this action, so the line shows that bindings left at their
    // defaults are written as well.
    EXPECT_NE(text.find("\npad.transfer_other = Back\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey.gear_1st = 1 KP1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkey.unload = RightShift\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlook_ahead = no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nclutch_pedal_latch = yes\n"), std::string::npos) << text;
    // rfind with position 0 can match only at the very start, so this checks that the header is
    // the first line.
    EXPECT_EQ(text.rfind("supplylines-settings 3\n", 0), 0u) << text;
    // The temporary file beside the target must be gone once a save has succeeded.
    EXPECT_FALSE(fs::exists(path("cfg/supplylines/settings.txt.tmp")));
    EXPECT_EQ(logged(), "");
}

// The text also has an indented name, an equals sign without blanks around it and blanks at the
// line's end, none of which may matter.
TEST_F(SettingsFileTest, AHandWrittenFileWithCommentsAndGapsKeepsTheDefaultsItDoesNotName) {
    // A file of the first version, which had no pad buttons: the pads keep their defaults.
    write("s.txt", "supplylines-settings 1\n\n# mine\n  master_volume=0.5  \nkey.clutch = C\n");
    SettingsFile file;
    file.open(path("s.txt"), log);
    Settings expected;
    expected.masterVolume = 0.5f;
    // A key line replaces the action's whole list, so C is the one key left for the clutch and is
    // not added to the defaults.
    expected.keys[static_cast<size_t>(Action::Clutch)] = {Key::C};
    EXPECT_EQ(file.settings(), expected);
    EXPECT_EQ(logged(), "");
}

TEST_F(SettingsFileTest, LivesInTheXdgConfigFolderElseInDotConfig) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the old pointer
    // serves just to tell an unset variable from an empty one.
    const std::string keepXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(SettingsFile::defaultPath("supplylines"), "/x/cfg/supplylines/settings.txt");
    // A relative folder does not count, so the path falls back to .config under HOME, the same as
    // when the variable is unset below.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SettingsFile::defaultPath("supplylines"), "/home/p/.config/supplylines/settings.txt");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFile::defaultPath("supplylines"), "/home/p/.config/supplylines/settings.txt");
    // The variable was unset above, so it needs restoring only if it had a value. HOME was
    // overwritten, so it must be unset again if it had none.
    if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
    else unsetenv("HOME");
}

// In the first suite text is the whole file; in the second the test appends one more good line to
// it.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* reason;  // what the log line says after the file's name
};

// GoogleTest finds this through the type's namespace and prints the case name instead of the
// struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BrokenSettingsFile : public SettingsFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettingsFile, IsSetAsideWithAMessageAndTheDefaultsAreUsed) {
    const BrokenCase c = GetParam();
    write("settings.txt", c.text);
    SettingsFile file;
    file.open(path("settings.txt"), log);
    EXPECT_EQ(file.settings(), Settings{});
    // Compared whole, so any further log line fails the test too.
    EXPECT_EQ(logged(), "settings: " + path("settings.txt") + ": " + c.reason + "; moved it to " +
                            path("settings.txt.unreadable-1") + " and started from defaults\n");
    EXPECT_EQ(read("settings.txt.unreadable-1"), c.text) << "kept as it was, for the player to mend";
    // The broken file is moved, not copied, which leaves its old name free for the next save.
    EXPECT_FALSE(fs::exists(path("settings.txt")));
    // The next save writes a fresh file beside the one set aside.
    ASSERT_TRUE(file.save(changedSettings()));
    SettingsFile again;
    again.open(path("settings.txt"), log);
    EXPECT_EQ(again.settings(), changedSettings());
    // Read once more after the save, to show that the copy set aside was not touched by it.
    EXPECT_EQ(read("settings.txt.unreadable-1"), c.text);
}

// The mark alone counts as empty, so it is dropped before the emptiness check. Version 7 is
// refused whole because it is above 3, the newest version read here.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsFile,
    ::testing::Values(
        BrokenCase{"empty", "", "the file is empty"},
        BrokenCase{"only a byte order mark", "\xEF\xBB\xBF", "the file is empty"},
        BrokenCase{"not a settings file", "supplylines-prefs 1\nend 0\n",
                   "line 1: not a settings file (the first line is 'supplylines-prefs 1')"},
        BrokenCase{"newer version", "supplylines-settings 7\n",
                   "line 1: format version 7 is newer than this game reads (3)"}),
    sltest::PrintedName());

// A line the game cannot read is left out, named in the log; every other line is read. The
// file stays as it is until the next save, which first copies it aside.
class SettingsLineLeftOut : public SettingsFileTest, public ::testing::WithParamInterface<BrokenCase> {};

// Unlike a file refused whole, the damaged file stays in place on open, and the copy is made by
// the first save.
TEST_P(SettingsLineLeftOut, TheRestIsReadAndTheOriginalCopiedAsideBeforeTheNextSave) {
    const BrokenCase c = GetParam();
    // The good line comes after the bad one, so its value shows that reading went on past the
    // damage.
    const std::string text = std::string(c.text) + "engine_volume = 0.25\n";
    write("settings.txt", text);
    SettingsFile file;
    // An empty result means the file was usable, even with a line left out; the folder and pipe
    // test gets a reason here instead.
    EXPECT_EQ(file.open(path("settings.txt"), log), "");
    Settings expected;
    expected.engineVolume = 0.25f;
    EXPECT_EQ(file.settings(), expected) << "the sound lines are read";
    EXPECT_EQ(logged(), "settings: " + path("settings.txt") + ": " + c.reason +
                            "; the line is left out, so its setting keeps its default\n");
    EXPECT_EQ(read("settings.txt"), text) << "reading writes nothing";
    Settings changed = file.settings();
    changed.masterVolume = 0.5f;
    ASSERT_TRUE(file.save(changed)) << logged();
    EXPECT_EQ(read("settings.txt.damaged-1"), text) << "kept as it was, for the player to mend";
    EXPECT_NE(logged().find("the original, with the lines left out, is copied to " + path("settings.txt.damaged-1")),
              std::string::npos)
        << logged();
    SettingsFile again;
    // The fixture's log already holds the messages above, so a separate one shows whether this
    // second read complains about anything.
    Log quiet;
    quiet.setEchoToStderr(false);
    quiet.startCapture();
    again.open(path("settings.txt"), quiet);
    EXPECT_EQ(again.settings(), changed);
    EXPECT_TRUE(quiet.capturedLines().empty()) << "written whole again";
    // The file was read without damage this time, so saving it again must not make another copy.
    ASSERT_TRUE(again.save(changed));
    EXPECT_FALSE(fs::exists(path("settings.txt.damaged-2"))) << "copied once";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsLineLeftOut,
    ::testing::Values(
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
                   "line 3: 'ui_scale' appears twice (the first is kept)"}),
    sltest::PrintedName());

// As editors save it: a byte-order mark, CRLF line ends, blank lines, no line end at the end.
TEST_F(SettingsFileTest, AnEditorsByteOrderMarkCrlfAndBlankLinesAreRead) {
    // The \xBF escape ends at the s, which is not a hex digit. A carriage return left on a line
    // would become part of its value, and the last line has no line end yet must still set
    // fullscreen.
    write("settings.txt", "\xEF\xBB\xBFsupplylines-settings 2\r\n\r\n  \r\nmaster_volume = 0.5\r\n\r\nkey.clutch = C\r\nfullscreen = yes");
    SettingsFile file;
    file.open(path("settings.txt"), log);
    Settings expected;
    expected.masterVolume = 0.5f;
    expected.fullscreen = true;
    expected.keys[static_cast<size_t>(Action::Clutch)] = {Key::C};
    EXPECT_EQ(file.settings(), expected);
    EXPECT_EQ(logged(), "");
}

// Only a regular file is read or moved: a folder, a pipe or a device where the file should be
// is left alone (a pipe never opened, so nothing waits on it), and nothing is saved over it.
TEST_F(SettingsFileTest, AFolderAPipeOrADeviceIsLeftAloneAndNotSavedOver) {
    fs::create_directories(path("folder"));
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // The first entry spells out the pair type, and the shorter brace lists after it rely on that.
    for (const auto& [where, kind] : {std::pair<std::string, std::string>{path("folder"), "a folder"},
                                      {path("pipe"), "a pipe"},
                                      {"/dev/null", "a device"}}) {
        SCOPED_TRACE(where);
        // Starts the capture afresh, so the exact comparison below sees this round's message
        // alone.
        log.startCapture();
        SettingsFile file;
        EXPECT_EQ(file.open(where, log), kind + ", not a regular file");
        EXPECT_EQ(file.settings(), Settings{});
        EXPECT_EQ(logged(), "settings: " + where + ": " + kind +
                                ", not a regular file; it is neither read nor replaced, and the settings are not saved\n");
        // A failed save still takes over the new settings, so the running program can go on using
        // them.
        EXPECT_FALSE(file.save(changedSettings()));
        EXPECT_EQ(file.settings(), changedSettings()) << "kept in memory";
    }
    // Each path must still be what it was, and nothing may have been moved aside under a new name.
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists(path("folder.unreadable-1")));
    EXPECT_FALSE(fs::exists(path("pipe.unreadable-1")));
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedAndTheSettingsStillHold) {
    // A regular file stands where the path below needs a folder, so the save cannot create its
    // target whatever rights the user has.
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

// Settings written as the save file is: a writer killed at any moment leaves the old file or the
// new one, never a mixture or a half-written file, and the next writer replaces what it left.
TEST_F(SettingsFileTest, AKilledWriterLeavesTheOldOrTheNewFileNeverAMixture) {
    const std::string file = path("settings.txt");
    // One generation k in three settings at once, so a file of two writes shows.
    auto generation = [](int k) {
        Settings s;
        s.masterVolume = static_cast<float>(k) / 1000.0f;
        s.engineVolume = static_cast<float>(k) / 1000.0f;
        s.clutchReturnSeconds = static_cast<float>(k) * 0.002f;
        s.keys[static_cast<size_t>(Action::Handbrake)] = k % 2 ? std::vector<Key>{Key::H} : std::vector<Key>{Key::J, Key::K};
        return s;
    };
    {
        // A complete file exists before the first writer starts, so there is an old version to
        // fall back on from the first round.
        SettingsFile first;
        first.open(file, log);
        ASSERT_TRUE(first.save(generation(0)));
    }
    // The fixed seed repeats the same pauses in each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> pause(0, 4000);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The pipe lets the child report that its first save is done, so the kill cannot come
        // before the writer is at work.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit on each path. Returning into the test would run TearDown
        // in the child and delete the folder the parent still uses.
        if (child == 0) {
            close(ready[0]);
            Log quiet;
            quiet.setEchoToStderr(false);
            SettingsFile writer;
            writer.open(file, quiet);
            // Far more saves than fit in the pause, so the kill should find the loop running. 1 +
            // i % 1000 stays within 1 to 1000, which keeps the volumes between 0.001 and 1.
            for (int i = 0; i < 1000000; ++i) {
                if (!writer.save(generation(1 + i % 1000))) _exit(4);
                if (i == 0 && ::write(ready[1], "r", 1) != 1) _exit(5);
            }
            _exit(0);
        }
        // With the parent's write end closed, a child that dies early makes the read return 0
        // instead of waiting forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer did not start";
        close(ready[0]);
        // Waits up to 4 ms, so that the kills fall at different points of a save.
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is writing while the file is checked,
        // and no zombie is left behind.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Exit code 4 means a save failed, 5 that the ready byte could not be sent, and 0 that the
        // loop ran out before the kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << WEXITSTATUS(status);

        log.startCapture();
        SettingsFile back;
        back.open(file, log);
        // A torn file would be reported on open, so silence is the first sign that it is whole.
        ASSERT_EQ(logged(), "");
        // Finds which generation was stored. Rounding is needed because a volume such as 0.357
        // times 1000 may fall just beside 357.
        const int k = static_cast<int>(std::lround(back.settings().masterVolume * 1000.0f));
        ASSERT_EQ(back.settings(), generation(k)) << "one write's settings, whole";
    }
    int aside = 0;
    // Each comparison adds 0 or 1. A killed writer may leave its .tmp file, so that is allowed,
    // but no file may have been set aside or copied as damaged in any round.
    for (const auto& e : fs::directory_iterator(dir)) aside += e.path().filename() != "settings.txt" && e.path().filename() != "settings.txt.tmp";
    EXPECT_EQ(aside, 0);
}

}  // namespace
