// The real executable: --hash on standard output, and the command lines --record refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "../platform/TestFolder.h"
#include "TestNames.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

// Starts the game executable through the shell and judges it by its exit code, its two output
// streams and the files it leaves behind. Each test gets a fresh folder from the fixture, and
// run() captures both streams into files there before reading them back. The refusal tests lay out
// files, links and a pipe, aim --record at one of them, and then check the message and that the
// contents are unchanged. The last test covers targets that are accepted.
struct Result {
    int code = -1;
    std::string out, err;
};

class RecordCommandLine : public ::testing::Test {
protected:
    void SetUp() override { dir = sltest::freshTestFolder("sl_record_cli"); }
    void TearDown() override { fs::remove_all(dir); }
    // Both capture files are overwritten by each call, so their texts are copied into the Result.
    // The args reach the shell unaltered, which is why paths in them carry their own single
    // quotes. The code is -1 if the process did not exit normally.
    Result run(const std::string& args) const {
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' " + args +
                                " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, sl::test::slurp(dir / "out"), sl::test::slurp(dir / "err")};
    }
    std::string prefs() const { return "--prefs '" + (dir / "prefs.txt").string() + "'"; }
    fs::path dir;
};

// regex_match must cover the whole text, so an extra line on standard output, or a missing
// newline, fails the test.
TEST_F(RecordCommandLine, HashIsSixteenHexDigitsOnItsOwnLine) {
    const Result r = run("--headless --scene '" + std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json' " + prefs() +
                         " --seconds 1 --hash");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("[0-9a-f]{16}\n"))) << r.out;
}

TEST_F(RecordCommandLine, RecordingNeedsTheWindowAndAFileItCanWrite) {
    // The recording path itself is usable here, so --headless is what the refusal is about.
    Result r = run("--headless --scene '" + std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json' " + prefs() +
                   " --seconds 1 --record '" + (dir / "r.txt").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--record needs the game in its window"), std::string::npos) << r.err;

    // The parent folder is never created, so the file cannot be either.
    const std::string unwritable = (dir / "no_such_folder" / "r.txt").string();
    r = run(prefs() + " --record '" + unwritable + "'");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(unwritable + ": cannot write the recording"), std::string::npos) << r.err;
}

// --record naming a file the run reads or keeps, or something that is no regular file, is
// refused before anything is opened for writing: exit 2, the reason named, the file as it was
// (a pipe not opened at all, so the start-up does not wait on it).
struct Refused {
    const char* label;
    // The parameters are built before a test's folder exists, so the folder is filled in when the
    // test runs.
    std::string target;  ///< the --record path, "DIR/" standing for the test's folder
    std::string said;    ///< what the message names
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.label; }

class RecordRefuses : public RecordCommandLine, public ::testing::WithParamInterface<Refused> {};

TEST_P(RecordRefuses, BeforeAnythingIsWritten) {
    const std::string scene = (dir / "scene.json").string();
    // Works on a copy, so that a run which did write to the scene would spoil the copy and not the
    // shared fixture.
    fs::copy_file(std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json", scene);
    const std::string keptText = "supplylines-prefs 1\nf \"PLRCredits\" 250\nend 1\n";
    std::ofstream(dir / "prefs.txt") << keptText;
    std::ofstream(dir / "settings.txt") << "supplylines-settings 2\nmaster_volume = 0.5\n";
    // If a target were wrongly accepted, this script would end the game soon after the start
    // instead of leaving the test waiting.
    std::ofstream(dir / "quit.txt") << "0.1 quit\n";
    fs::create_directory(dir / "folder");
    // Nothing reads from this pipe, so opening it for writing in the usual blocking way would
    // hang.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The symbolic link leads to the save file by another path, and the hard link is a second name
    // for the settings file's own data. Comparing path texts would recognise neither.
    fs::create_symlink(dir / "prefs.txt", dir / "link_to_prefs");
    fs::create_hard_link(dir / "settings.txt", dir / "hard_link_to_settings");
    const std::string sceneText = sl::test::slurp(scene);

    std::string target = GetParam().target;
    // rfind with position 0 matches at the start alone. "DIR/folder/../prefs.txt" loses its first
    // four characters and is joined to dir with the ".." kept, so the game receives the odd
    // spelling; "/dev/null" passes through unchanged.
    if (target.rfind("DIR/", 0) == 0) target = (dir / target.substr(4)).string();
    // There is no --headless here, as the run would then be refused for lack of a window and not
    // for its target.
    const Result r = run("--scene '" + scene + "' " + prefs() + " --settings '" + (dir / "settings.txt").string() +
                         "' --script '" + (dir / "quit.txt").string() + "' --record '" + target + "'");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("--record: " + target + ": cannot write the recording: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    // Comparing contents also covers the link targets, since a write through either link would
    // show up in the file behind it.
    EXPECT_EQ(sl::test::slurp(dir / "prefs.txt"), keptText);
    EXPECT_EQ(sl::test::slurp(dir / "settings.txt"), "supplylines-settings 2\nmaster_volume = 0.5\n");
    EXPECT_EQ(sl::test::slurp(scene), sceneText);
    EXPECT_EQ(sl::test::slurp(dir / "quit.txt"), "0.1 quit\n");
    EXPECT_FALSE(fs::exists(dir / "prefs.txt.lock")) << "the save store was not even opened";
}

// The labels become part of the test names, so they keep to letters and underscores, which
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Targets, RecordRefuses,
    ::testing::Values(Refused{"the_save_file", "DIR/prefs.txt", "that is the save file"},
                      Refused{"the_save_file_spelt_otherwise", "DIR/folder/../prefs.txt", "that is the save file"},
                      Refused{"a_link_to_the_save_file", "DIR/link_to_prefs", "that is the save file"},
                      Refused{"the_settings_file", "DIR/settings.txt", "that is the settings file"},
                      Refused{"a_hard_link_to_the_settings_file", "DIR/hard_link_to_settings", "that is the settings file"},
                      Refused{"the_scene", "DIR/scene.json", "that is the scene"},
                      Refused{"the_script", "DIR/quit.txt", "that is the script"},
                      Refused{"a_pipe", "DIR/fifo", "a pipe, not a regular file"},
                      Refused{"a_folder", "DIR/folder", "a folder, not a regular file"},
                      Refused{"a_device", "/dev/null", "a device, not a regular file"},
                      Refused{"a_file_in_no_folder", "DIR/no_such_folder/r.txt", "does not exist"}),
    sltest::PrintedName());

// The save file not made yet is still the save file: the recording would become it.
TEST_F(RecordCommandLine, RecordingIsRefusedTheSaveFileBeforeItExists) {
    std::ofstream(dir / "quit.txt") << "0.1 quit\n";
    const std::string save = (dir / "prefs.txt").string();
    const Result r = run("--scene '" + std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json' " + prefs() +
                         " --script '" + (dir / "quit.txt").string() + "' --record '" + save + "'");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("that is the save file"), std::string::npos) << r.err;
    // The refusal must not create the file either, neither as a save nor as an empty recording.
    EXPECT_FALSE(fs::exists(save));
}

// A new file in an existing folder, or a regular file there, takes the recording.
TEST_F(RecordCommandLine, ANewOrRegularFileTakesTheRecording) {
    std::ofstream(dir / "quit.txt") << "0.1 quit\n";
    std::ofstream(dir / "old.txt") << "an old recording\n";
    // Covers both a file that is created and one that already has text in it.
    for (const std::string name : {"new.txt", "old.txt"}) {
        const Result r = run("--scene '" + std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json' " + prefs() +
                             " --script '" + (dir / "quit.txt").string() + "' --record '" + (dir / name).string() + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string text = sl::test::slurp(dir / name);
        // The header has to stand at position 0, so the recording replaces the old text and is not
        // appended after it.
        EXPECT_EQ(text.rfind("# Recorded by supplylines --record", 0), 0u) << text;
    }
}

}  // namespace
