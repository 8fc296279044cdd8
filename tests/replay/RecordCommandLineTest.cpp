// The real executable: --hash on standard output, and the command lines --record refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "../platform/TestFolder.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

// Starts the real executable through the shell with dummy video and null audio and checks what a
// caller sees: exit code, standard output and error text. The fixture's run sends both streams to
// files in a fresh folder and reads them back into a Result, whose code is -1 if the command did
// not exit normally.
struct Result {
    int code = -1;
    std::string out, err;
};

class RecordCommandLine : public ::testing::Test {
protected:
    void SetUp() override { dir = sltest::freshTestFolder("sl_record_cli"); }
    void TearDown() override { fs::remove_all(dir); }
    Result run(const std::string& args) const {
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' " + args +
                                " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, sl::test::slurp(dir / "out"), sl::test::slurp(dir / "err")};
    }
    std::string prefs() const { return "--prefs '" + (dir / "prefs.txt").string() + "'"; }
    fs::path dir;
};

TEST_F(RecordCommandLine, HashIsSixteenHexDigitsOnItsOwnLine) {
    const Result r = run("--headless --scene '" + std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json' " + prefs() +
                         " --seconds 1 --hash");
    ASSERT_EQ(r.code, 0) << r.err;
    // regex_match covers the whole output, so one extra line on standard output would fail the
    // test.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("[0-9a-f]{16}\n"))) << r.out;
}

TEST_F(RecordCommandLine, RecordingNeedsTheWindowAndAFileItCanWrite) {
    Result r = run("--headless --scene '" + std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json' " + prefs() +
                   " --seconds 1 --record '" + (dir / "r.txt").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--record needs the game in its window"), std::string::npos) << r.err;

    // The folder is not created, so the file cannot be opened for writing.
    const std::string unwritable = (dir / "no_such_folder" / "r.txt").string();
    // Without --headless the run gets past the window rule checked above and reaches the check of
    // the file.
    r = run(prefs() + " --record '" + unwritable + "'");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(unwritable + ": cannot write the recording"), std::string::npos) << r.err;
}

}  // namespace
