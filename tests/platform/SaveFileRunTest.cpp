// The save file as the real executable keeps it when things go wrong around it: a second game
// on the same save, a --prefs file that is no save, a lock or temporary path of the wrong kind,
// a file-size limit and writes that keep failing. Nothing a player did is lost without telling.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestFolder.h"
#include "platform/core/Image.h"
#include "platform/services/ImageFiles.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;
using sl::test::slurp;

const std::string kScene = std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json";
// The cargo route's start-up writes the save at once (truck class 0's first model is owned).
const std::string kSaved = "i \"TRK0025modelsBought\" 1\n";

class SaveFileRun : public ::testing::Test {
protected:
    void SetUp() override { dir = sltest::freshTestFolder("sl_save_run"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name, std::ios::binary) << text; }
    /// Runs the executable with args (a shell fragment); the exit code, -1 when it did not exit.
    int run(const std::string& args, const std::string& prefix = "") {
        const std::string cmd = prefix + "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' " +
                                args + " >'" + path("stdout") + "' 2>'" + path("stderr") + "'";
        const int status = std::system(("sh -c \"" + cmd + "\"").c_str());
        err = slurp(dir / "stderr");
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string headless(const std::string& prefs, double seconds = 0.5) const {
        return "--headless --scene '" + kScene + "' --prefs '" + prefs + "' --seconds " + std::to_string(seconds);
    }
    fs::path dir;
    std::string err;
};

// Refuse-second: a game that could only ever play on a copy of the save (the first game's
// purchases and deliveries written over its own, or its own over them) does not start.
TEST_F(SaveFileRun, ASecondGameOnTheSameSaveIsRefusedWhileTheFirstRuns) {
    const std::string prefs = path("prefs.txt");
    // The first game in its (dummy) window, at real time for about 4 s.
    write("wait.txt", "4 quit\n");
    const std::string first = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' --scene '" +
                              kScene + "' --prefs '" + prefs + "' --script '" + path("wait.txt") + "' >'" +
                              path("first.out") + "' 2>'" + path("first.err") + "' & echo $! >'" + path("first.pid") +
                              "'; wait";
    std::thread a([&] { std::system(first.c_str()); });
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } joinAtEnd{a};
    for (int i = 0; i < 100 && slurp(dir / "prefs.txt").find(kSaved) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(slurp(dir / "prefs.txt").find(kSaved), std::string::npos) << "the first game started and saved";
    const std::string before = slurp(dir / "prefs.txt");
    const std::string pidText = slurp(dir / "first.pid");
    ASSERT_FALSE(pidText.empty());
    const long pid = std::stol(pidText);

    EXPECT_EQ(run(headless(prefs)), 2) << err;
    EXPECT_NE(err.find(prefs + ": another game (process " + std::to_string(pid) + ") is using this save file"),
              std::string::npos)
        << err;
    EXPECT_EQ(slurp(dir / "prefs.txt"), before) << "the second game wrote nothing";
    a.join();
    EXPECT_EQ(slurp(dir / "first.err").find("another game"), std::string::npos) << slurp(dir / "first.err");
    // The first one gone, the next game starts on the save as it left it.
    EXPECT_EQ(run(headless(prefs)), 0) << err;
}

// --prefs naming a file that is no save of this game (a mistyped scene) is refused and left
// where it is; a save of ours that is damaged is set aside as ever.
TEST_F(SaveFileRun, PrefsMovesAsideOnlyADamagedSaveOfOurs) {
    const std::string scene = path("testdrive.json");
    fs::copy_file(std::string(SL_CONTENT_DIR) + "/testdrive.json", scene);
    const std::string text = slurp(scene);
    EXPECT_EQ(run(headless(scene)), 2) << err;
    EXPECT_NE(err.find(scene + ": --prefs: not a save file of this game (the first line is "), std::string::npos) << err;
    EXPECT_NE(err.find("; it is left as it is"), std::string::npos) << err;
    EXPECT_EQ(slurp(scene), text);
    EXPECT_FALSE(fs::exists(scene + ".unreadable-1"));

    write("big.bin", std::string(20u << 20, 'x'));  // past the reader's size, not ours either
    EXPECT_EQ(run(headless(path("big.bin"))), 2) << err;
    EXPECT_TRUE(fs::exists(dir / "big.bin"));

    for (const std::string damaged : {"supplylines-prefs 9\n", "supplylines-prefs 1\ni \"PLRCredits\n", ""}) {
        SCOPED_TRACE(damaged);
        write("prefs.txt", damaged);
        fs::remove(dir / "prefs.txt.unreadable-1");
        fs::remove(dir / "prefs.txt.damaged-1");
        EXPECT_EQ(run(headless(path("prefs.txt"))), 0) << err;
        const std::string kept = fs::exists(dir / "prefs.txt.unreadable-1") ? slurp(dir / "prefs.txt.unreadable-1")
                                                                            : slurp(dir / "prefs.txt.damaged-1");
        EXPECT_EQ(kept, damaged) << "set aside as it was";
        EXPECT_NE(slurp(dir / "prefs.txt").find(kSaved), std::string::npos);
    }
}

// Whatever stands at the lock's or the temporary file's name: a link or an empty folder is
// replaced (the link itself removed, never what it points at); a folder with something in it
// is named, with what to remove, and never emptied.
TEST_F(SaveFileRun, ALockOrTemporaryPathOfTheWrongKindIsReplacedOrNamed) {
    const std::string prefs = path("prefs.txt");
    write("outside.txt", "keep me\n");
    fs::create_symlink(dir / "outside.txt", dir / "prefs.txt.lock");
    fs::create_directory(dir / "prefs.txt.tmp");
    EXPECT_EQ(run(headless(prefs)), 0) << err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.txt.lock")));
    EXPECT_EQ(slurp(dir / "outside.txt"), "keep me\n");
    EXPECT_NE(slurp(dir / "prefs.txt").find(kSaved), std::string::npos);

    fs::remove(dir / "prefs.txt.lock");
    fs::create_directories(dir / "prefs.txt.lock/inside");
    EXPECT_EQ(run(headless(prefs)), 2) << err;
    EXPECT_NE(err.find(prefs + ".lock is a folder, not the save's lock file; remove it"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(dir / "prefs.txt.lock/inside"));
    fs::remove_all(dir / "prefs.txt.lock");

    fs::remove(dir / "prefs.txt");
    fs::create_directories(dir / "prefs.txt.tmp/inside");
    EXPECT_EQ(run(headless(prefs)), 1) << err;
    EXPECT_NE(err.find("cannot replace " + prefs + ".tmp (remove it"), std::string::npos) << err;
    EXPECT_NE(err.find("supplylines: progress could not be saved: remove " + prefs + ".tmp, which is in the way"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_directory(dir / "prefs.txt.tmp/inside"));
}

// A file-size limit below the save's size: the write fails with EFBIG (never the signal that
// would end the game), the log names it, the old save stays, and the run says its progress was
// not saved instead of ending as if all went well.
TEST_F(SaveFileRun, AFileSizeLimitFailsTheSaveWithoutEndingTheGame) {
    const std::string prefs = path("prefs.txt");
    std::string old = "supplylines-prefs 1\n";
    for (int k = 0; k < 100; ++k) old += "f \"LVL" + std::to_string(10 + k) + "CrgPrg0\" 0.0001\n";
    old += "end 100\n";
    write("prefs.txt", old);
    // One block: the save (a few kilobytes) cannot be written; the messages still fit.
    const int code = run(headless(prefs), "ulimit -f 1; ");
    EXPECT_EQ(code, 1) << "not 153 (killed by SIGXFSZ)\n" << err;
    EXPECT_NE(err.find("cannot write " + prefs + ": cannot write " + prefs + ".tmp: File too large"), std::string::npos)
        << err;
    EXPECT_NE(err.find("supplylines: progress could not be saved: the file is larger than this system lets the game write"),
              std::string::npos)
        << err;
    EXPECT_EQ(slurp(dir / "prefs.txt"), old);
    EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp"));
}

// On screen: a save that fails is said in the game's own picture, for as long as it fails.
TEST_F(SaveFileRun, AFailingSaveIsShownOnScreen) {
    const std::string prefs = path("prefs.txt");
    auto shot = [&](const std::string& name) {
        const int code = run("--headless --scene '" + kScene + "' --prefs '" + prefs + "' --screenshot '" + path(name) +
                             "' --at 0.5");
        return code;
    };
    ASSERT_EQ(shot("saved.png"), 0) << err;
    fs::create_directories(dir / "prefs.txt.tmp/inside");
    fs::remove(dir / "prefs.txt");
    EXPECT_EQ(shot("unsaved.png"), 1) << err;
    const sl::Image a = sl::decodePng(slurp(dir / "saved.png"), "saved.png"),
                    b = sl::decodePng(slurp(dir / "unsaved.png"), "unsaved.png");
    ASSERT_EQ(a.width, b.width);
    ASSERT_GT(a.width, 0);
    // The notice's strip along the top (y 86 ... 130 of 720), red; the rest of the picture alike.
    int changedInStrip = 0, changedElsewhere = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            const bool differs = a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2];
            (y >= 86 && y < 130 ? changedInStrip : changedElsewhere) += differs;
        }
    EXPECT_GT(changedInStrip, 20000) << "the notice is drawn";
    EXPECT_EQ(changedElsewhere, 0);
    const size_t mid = (static_cast<size_t>(90) * a.width + 240) * 4;
    EXPECT_GT(b.pixels[mid], 100) << "red";
    EXPECT_LT(b.pixels[mid + 1], 60);
}

// A read-only save folder holding a damaged save: the log and the end of the run name the real
// reason (not another game), and the damaged save stays as it was.
TEST_F(SaveFileRun, AReadOnlySaveFolderIsNamedAsSuch) {
    const fs::path ro = dir / "ro";
    fs::create_directories(ro);
    const std::string mount = "mount -t tmpfs sl-save-test '" + ro.string() + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string damaged = "supplylines-prefs 1\ni \"LVL01CrgBit0\" 5\nbroken line\nend 1\n";
    std::ofstream(ro / "prefs.txt", std::ios::binary) << damaged;
    const int remounted = std::system(("mount -o remount,ro '" + ro.string() + "'").c_str());
    const int code = remounted == 0 ? run(headless((ro / "prefs.txt").string())) : -1;
    const std::string text = slurp(ro / "prefs.txt");
    std::system(("umount '" + ro.string() + "'").c_str());
    ASSERT_EQ(remounted, 0);
    EXPECT_EQ(code, 1) << err;
    EXPECT_EQ(err.find("another game"), std::string::npos) << err;
    EXPECT_NE(err.find("Read-only file system"), std::string::npos) << err;
    EXPECT_NE(err.find("supplylines: progress could not be saved: the disk is read-only"), std::string::npos) << err;
    EXPECT_EQ(text, damaged);
}

}  // namespace
