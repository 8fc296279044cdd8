// The advert from outside: headless runs of the menu scene whose outcome the command line
// (--ads) or the script (ad, ads) chooses, read back from the debug log; the refused options
// and actions; and the screenshot of the advert on screen (also the one in docs/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AdsTestWorld.h"
#include "TestNames.h"

using sl::test::kReadyLines;
using sl::test::plus;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = 0;
    std::vector<std::string> log;  // the debug log file
    std::string err;               // standard error
};

// The process id in the name keeps test processes running side by side out of each other's files.
// Removal happens in the destructor, so the directory goes even when a failed ASSERT leaves the
// test early. Two instances in one process would share the directory, so each test makes just one.
struct TempDir {
    fs::path dir = fs::temp_directory_path() / ("sl_adrun_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(dir); }
    ~TempDir() { fs::remove_all(dir); }
};

// A file that cannot be opened reads as an empty string, so a log the game never wrote compares as
// no lines at all.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the menu scene headless with a script and extra options.
RunResult runMenu(const TempDir& t, const std::string& script, const std::string& extra) {
    const fs::path s = t.dir / "script.txt", log = t.dir / "log.txt", err = t.dir / "err.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game is started on it.
    std::ofstream(s) << script;
    // Tests may call this several times with one directory; without the removal, a run that wrote
    // no log would be judged by the log of the run before.
    fs::remove(log);
    // The shell splits extra at its spaces, which is how one string can carry several options.
    const std::string cmd = std::string(SL_GAME_EXE) + " --headless --scene " + sl::test::menuScene() + " --prefs " +
                            (t.dir / "prefs.txt").string() + " --script " + s.string() + " --log " + log.string() + " " +
                            extra + " 2>" + err.string();
    RunResult r;
    const int status = std::system(cmd.c_str());
    // A run ended by a signal has no exit status and is reported as -1, which matches neither the
    // 0 nor the 2 that the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(read(log));
    for (std::string l; std::getline(lines, l);) r.log.push_back(l);
    r.err = read(err);
    return r;
}

}  // namespace

struct OutcomeCase {
    const char* name;
    const char* script;
    const char* options;
    std::vector<std::string> log;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; failures
// then show the case's name rather than its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAdvert : public testing::TestWithParam<OutcomeCase> {};

// The exit code is asserted first so that a run that failed reports its error output instead of a
// confusing log difference. The whole log is compared, so an extra line fails as surely as a
// missing one.
TEST_P(HeadlessAdvert, OutcomeChosenFromOutside) {
    const OutcomeCase& c = GetParam();
    TempDir t;
    const RunResult r = runMenu(t, c.script, c.options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.log, c.log);
}

// Script times leave room for everything expected. The advert is ready about half a second in and
// is clicked at 1; the showing lasts about 5 seconds, to 6, and the next load ends near 6.5, well
// before the quit at 8. A skipped showing adds no line, so its log stays at kReadyLines. The load
// and initialisation failures need no click and quit at 3.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HeadlessAdvert,
    testing::Values(
        OutcomeCase{"WatchedToTheEnd", "1 click Menus/M08/AdBtn\n8 quit\n", "",
                    plus(kReadyLines, {"Rewarded ad completed", "Ad Loaded: Rewarded_Android"})},
        OutcomeCase{"SkippedFromTheCommandLine", "1 click Menus/M08/AdBtn\n8 quit\n", "--ads skip", kReadyLines},
        OutcomeCase{"SkippedByTheScript", "1 click Menus/M08/AdBtn\n1.5 ad tap\n2 ad skip\n8 quit\n", "", kReadyLines},
        OutcomeCase{"ShowFailsFromTheCommandLine", "1 click Menus/M08/AdBtn\n8 quit\n", "--ads fail-show",
                    plus(kReadyLines, {"Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - the house advert could not be played"})},
        OutcomeCase{"LoadFailsFromTheScript", "0 ads fail-load\n3 quit\n", "",
                    {"Initializing Ads", "Loading Ad: Rewarded_Android", "Ads initialization complete",
                     "Error loading Ad Unit Rewarded_Android: NO_FILL - no house advert for this ad unit"}},
        OutcomeCase{"InitialisationFails", "3 quit\n", "--ads fail-init",
                    {"Initializing Ads", "Loading Ad: Rewarded_Android",
                     "Ads initialization failed: INTERNAL_ERROR - house adverts are switched off for this run",
                     "Error loading Ad Unit Rewarded_Android: INITIALIZE_FAILED - the advertising service did not start"}}),
    sltest::PrintedName());

// Bad input exits with 2 in all three runs, but the message tells where it came from: a bad option
// is named by its flag, a bad script line by file and line number. At 0.2 seconds nothing has been
// clicked, so there is no advert to skip.
TEST(HeadlessAdvert, BadModeOrAnAdvertActionWithNothingOnScreenIsBadInput) {
    TempDir t;
    RunResult r = runMenu(t, "1 quit\n", "--ads sometimes");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--ads: expected one of watch, skip, undetermined, fail-init, fail-load, fail-show, got 'sometimes'"),
              std::string::npos)
        << r.err;
    r = runMenu(t, "0.2 ad skip\n1 quit\n", "");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("script.txt:1: no advert is on screen"), std::string::npos) << r.err;
    r = runMenu(t, "0.2 ads sometimes\n1 quit\n", "");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("script.txt:1: expected one of watch"), std::string::npos) << r.err;
}

namespace {

// Whether a screenshot shows the war-bonds advert: its paper, red banner and gold sunburst in
// the poster, the dark surround, and none of the menu's gold button face where it would be.
void expectAdvertOnScreen(const fs::path& png) {
    int w = 0, h = 0, n = 0;
    // The last argument makes the decoder deliver three bytes per pixel whatever the file holds,
    // which the indexing below relies on.
    std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(png.c_str(), &w, &h, &n, 3), stbi_image_free);
    ASSERT_TRUE(px) << png;
    // The rectangles below are fixed pixel positions and are read without bounds checks, so any
    // other size must stop here.
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    // Counts the pixels that satisfy f; the right and bottom edges are excluded, so 400 to 880
    // covers 480 columns.
    auto count = [&](int x0, int y0, int x1, int y1, auto f) {
        int k = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) k += f(px.get() + (static_cast<size_t>(y) * w + x) * 3) ? 1 : 0;
        return k;
    };
    // Each channel must differ by less than 20, so a red of 237 accepts 218 and upwards. The bytes
    // widen to int before the subtraction, so a negative difference does not wrap.
    auto near = [](int r, int g, int b) {
        return [=](const unsigned char* c) { return std::abs(c[0] - r) < 20 && std::abs(c[1] - g) < 20 && std::abs(c[2] - b) < 20; };
    };
    // The limits are shares of each area, leaving room for lettering and blended edges: the paper
    // needs over 63360 of the poster's 316800 pixels, the banner over 19200 of 57600.
    const int poster = (880 - 400) * (700 - 40);
    EXPECT_GT(count(400, 40, 880, 700, near(237, 224, 189)), poster / 5) << "paper";
    EXPECT_GT(count(400, 380, 880, 500, near(184, 33, 28)), 480 * 120 / 3) << "banner";
    EXPECT_GT(count(400, 40, 880, 380, near(245, 204, 107)), 480 * 340 / 8) << "sunburst";
    EXPECT_GT(count(0, 120, 380, 700, near(18, 18, 20)), 380 * 580 * 9 / 10) << "dark surround";
    EXPECT_GT(count(1080, 28, 1260, 92, near(18, 18, 20)), 180 * 64 / 3) << "skip control";
}

}  // namespace

TEST(HeadlessAdvert, ScreenshotShowsTheAdvertPlaying) {
    TempDir t;
    const fs::path png = t.dir / "advert.png";
    // The picture is taken 1.5 seconds after the click, well inside a showing of about 5 seconds.
    const RunResult r = runMenu(t, "1 click Menus/M08/AdBtn\n8 quit\n", "--screenshot " + png.string() + " --at 2.5");
    ASSERT_EQ(r.code, 0) << r.err;
    // A failed ASSERT inside the helper returns from the helper alone, so the documentation
    // picture is still checked; the trace set between the calls tells the two apart.
    expectAdvertOnScreen(png);
    SCOPED_TRACE("docs/advert.png");
    expectAdvertOnScreen(fs::path(SL_FIXTURES_DIR) / "../../docs/advert.png");
}
