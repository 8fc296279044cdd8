// The real executable as a child process: help and version, headless runs with telemetry, and
// the exit code and message for bad command lines, scenes and scripts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestNames.h"

namespace {

namespace fs = std::filesystem;
// Builds a shell command for the game executable, runs it to its end and judges it by what it
// leaves behind: exit code, standard output, standard error and the files it wrote. The fixture
// gives each test a scratch folder that holds the captured streams, scripts, save file and
// telemetry, and removes it afterwards. The plain tests compare whole telemetry files or search
// them for single rows. The table of bad command lines at the end goes through one parameterised
// test, which expands placeholders in the arguments and the wanted message before it starts the
// child.
const std::string kScenes = std::string(SL_FIXTURES_DIR) + "/scenes/";

// What is left of one finished child process. The two streams are copied out of their files, so a
// later run that overwrites those files does not change an earlier Result.
struct Result {
    // Stays or becomes -1 when there is no normal exit status, a value no real exit code can
    // equal.
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the file in binary, so comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error, so a missing output shows up as a failed search or comparison in
// the caller.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RunnerCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name
        // separates the tests within one process.
        dir = fs::temp_directory_path() / ("sl_cli_" + std::to_string(::getpid()) + "_" +
                                           safeName());
        // A leftover folder of the same name, from an earlier process that had this id and did not
        // reach TearDown, must not supply old files to this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Parameterised tests have a '/' between the test's name and the parameter's. Left in, it
    // would make a nested path whose parent TearDown would not remove.
    static std::string safeName() {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : n)
            if (ch == '/') ch = '_';
        return n;
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the game with arguments (each quoted), no window and no sound device.
    Result run(const std::vector<std::string>& args) const {
        // The two assignments stand before the command, so the shell sets them for this child
        // alone and the test's own environment is unchanged.
        std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "'";
        // Single quotes keep spaces and shell characters literal, but an argument must not itself
        // contain a single quote, since that would end the quoting.
        for (const std::string& a : args) cmd += " '" + a + "'";
        // Both streams go to fixed names in dir and are truncated by each run, so they have to be
        // read before the next run starts.
        cmd += " >'" + (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
        // Blocks until the child ends and has no time limit: a game that never quits hangs the
        // test instead of failing it.
        const int status = std::system(cmd.c_str());
        Result r;
        // The raw status packs the exit code with other bits, so it has to be unpacked before it
        // can be compared with 0 or 2.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir / "stdout");
        r.err = slurp(dir / "stderr");
        return r;
    }
    std::string write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to a child process.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // Arguments that differ between calls only in the telemetry path, so two runs can be compared.
    // Fixed seed, script and length leave nothing else to vary on the command line.
    std::vector<std::string> hornRun(const std::string& csv) const {
        return {"--headless", "--scene", kScenes + "runner_horn.json", "--script", kScenes + "runner_horn.txt",
                "--prefs", (dir / "prefs.txt").string(), "--seconds", "1", "--seed", "7",
                "--telemetry", csv, "--watch", "Horn.AudioSource.volume,AudioSource.isPlaying", "--every", "10"};
    }

    fs::path dir;
};

TEST_F(RunnerCommandLine, HelpListsEveryOptionAndVersionPrintsTheVersion) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* opt : {"--headless", "--scene", "--prefs", "--log", "--script", "--seconds", "--seed", "--telemetry",
                            "--watch", "--every", "--version", "--help"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    const Result version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    // The whole output is compared, so a change of version number has to be made here as well.
    EXPECT_EQ(version.out, "supplylines 0.1.0\n");
}

TEST_F(RunnerCommandLine, TheSameRunTwiceWritesTheSameTelemetryByteForByte) {
    const std::string a = (dir / "a.csv").string(), b = (dir / "b.csv").string();
    const Result first = run(hornRun(a));
    // ASSERT rather than EXPECT: without a successful run there is no telemetry worth comparing,
    // and the child's standard error explains the failure.
    ASSERT_EQ(first.code, 0) << first.err;
    const Result second = run(hornRun(b));
    ASSERT_EQ(second.code, 0) << second.err;
    const std::string csv = slurp(a);
    EXPECT_EQ(csv, slurp(b));
    // 50 steps of 0.02 s, a row after every tenth.
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "t,Horn.AudioSource.volume,AudioSource.isPlaying");
    // The leading line break ties 0.2 to the start of a row, and the closing comma makes the
    // volume exactly 0.5 rather than something like 0.55.
    EXPECT_NE(csv.find("\n0.2,0.5,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n1,0.5,"), std::string::npos) << csv;
    // One header line and 50 / 10 = 5 rows, at 0.2, 0.4, 0.6, 0.8 and 1 s, each closed by a line
    // break.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6) << csv;
}

TEST_F(RunnerCommandLine, ADriveThroughThePhysicsWorldRepeatsByteForByte) {
    // The test drive's light truck driven off through its cab: engine, clutch, wheels, bodies.
    auto drive = [&](const std::string& csv) {
        return run({"--headless", "--scene", std::string(SL_CONTENT_DIR) + "/testdrive.json", "--truck", "0:0",
                    "--script", std::string(SL_FIXTURES_DIR) + "/app/window_drive.txt", "--prefs",
                    (dir / "prefs.txt").string(), "--seconds", "4", "--telemetry", csv, "--watch",
                    "TRK_Powertrain.EngSpd,TRK_Powertrain.TRKSpdMph,TRK_Powertrain.RbWheel1PosX", "--every", "5"});
    };
    const std::string a = (dir / "a.csv").string(), b = (dir / "b.csv").string();
    const Result first = drive(a);
    ASSERT_EQ(first.code, 0) << first.err;
    const Result second = drive(b);
    ASSERT_EQ(second.code, 0) << second.err;
    const std::string csv = slurp(a);
    EXPECT_EQ(csv, slurp(b));
    // The truck really moved: the last row's speed is above 1 mph.
    const std::string last = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
    // The search above starts at size - 2 to step over the file's final line break. With "a\nb\n"
    // it starts at index 2, finds the break at 1 and yields "b\n".
    std::istringstream row(last);
    std::string t, eng, mph;
    std::getline(row, t, ',');
    std::getline(row, eng, ',');
    // Speed is the third column: time comes first, then the watched fields in the order given to
    // --watch. Reordering that list means changing these reads.
    std::getline(row, mph, ',');
    EXPECT_GT(std::stof(mph), 1.0f) << last;
}

// Started with no scene, the game opens its own: the route map with route 1 selected.
TEST_F(RunnerCommandLine, WithoutASceneTheGameOpensOnTheRouteMap) {
    const std::string csv = (dir / "start.csv").string();
    // No --headless, --seconds or --script here, so the game takes its windowed start and has to
    // end by itself after the screenshot.
    const Result r = run({"--screenshot", (dir / "start.png").string(), "--at", "0.1", "--prefs",
                          (dir / "prefs.txt").string(), "--telemetry", csv, "--watch",
                          "GameCtl.RouteSelected,Menus/M01.active"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string rows = slurp(csv);
    EXPECT_NE(rows.find("GameCtl.RouteSelected"), std::string::npos) << rows;
    // The row holds the time, then RouteSelected, then whether Menus/M01 is active.
    EXPECT_NE(rows.find("\n0.1,1,1"), std::string::npos) << "route 1 selected, the map shown:\n" << rows;
}

TEST_F(RunnerCommandLine, LogLinesAlsoGoToTheLogFile) {
    // An unreadable save file is set aside with one log line: it must reach --log too.
    write("prefs.txt", "supplylines-prefs 99\n");
    const std::string log = (dir / "game.log").string();
    const Result r = run({"--headless", "--scene", kScenes + "runner_horn.json", "--prefs", (dir / "prefs.txt").string(),
                          "--seconds", "0.1", "--log", log});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = slurp(log);
    EXPECT_NE(text.find("prefs.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("unreadable-1"), std::string::npos) << text;
    EXPECT_NE(r.err.find("unreadable-1"), std::string::npos) << r.err;

    // The log's parent folder does not exist. A log that cannot be opened has to stop the start
    // with exit code 2 and name the option.
    const Result bad = run({"--headless", "--scene", kScenes + "runner_horn.json", "--seconds", "0.1", "--prefs",
                            (dir / "prefs.txt").string(), "--log", (dir / "no" / "such" / "dir.log").string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--log"), std::string::npos) << bad.err;
}

// A save file that is not a regular file is refused with exit 2 before anything is read or
// moved: a folder stays a folder, a pipe does not hold the start-up, a device is not replaced.
TEST_F(RunnerCommandLine, APrefsPathThatIsNoRegularFileIsRefused) {
    fs::create_directory(dir / "folder");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // start-up that opened it would hang in run().
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "folder").string(), "a folder, not a regular file"},
        {(dir / "pipe").string(), "a pipe, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        // Names the path in each failure message, because the checks below are shared by all three
        // cases.
        SCOPED_TRACE(path);
        const Result r = run({"--headless", "--scene", kScenes + "runner_horn.json", "--seconds", "0.1", "--prefs", path});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(path + ": --prefs: " + reason + "; it is neither read nor replaced"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    // Still being a folder is not enough: this also shows that no file was put into it.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// One row of the table below. The placeholders exist because the fixture folder and the scratch
// folder are known only when the test is built or run.
struct BadInvocation {
    const char* name;
    std::string script;                ///< written to bad.txt and passed with --script when not empty
    std::vector<std::string> args;     ///< "SCENES/" expands to the fixtures' scene folder
    std::string expected;              ///< fragment of standard error ("SCRIPT" = the script's path)
};

// GoogleTest finds this by argument type, so it must stay in the struct's namespace. Failures then
// show the case's name instead of the struct's raw bytes.
void PrintTo(const BadInvocation& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so each case gets its own scratch folder and the
// same run() and write().
class BadInvocations : public RunnerCommandLine, public ::testing::WithParamInterface<BadInvocation> {};

TEST_P(BadInvocations, ExitWithTwoAndSayWhy) {
    const BadInvocation& c = GetParam();
    std::vector<std::string> args;
    for (std::string a : c.args) {
        // Only a leading "SCENES/" counts. Its 7 characters are cut off and replaced:
        // "SCENES/nowhere.json" becomes kScenes + "nowhere.json".
        if (a.rfind("SCENES/", 0) == 0) a = kScenes + a.substr(7);
        args.push_back(a);
    }
    std::string expected = c.expected;
    if (!c.script.empty()) {
        const std::string path = write("bad.txt", c.script);
        args.insert(args.end(), {"--script", path});
        // Drops the 6 characters of "SCRIPT" and puts the real path there, so "SCRIPT:3: unknown
        // verb 'hoot'" becomes the path of bad.txt followed by ":3: unknown verb 'hoot'".
        if (expected.rfind("SCRIPT", 0) == 0) expected = path + expected.substr(6);
    }
    // Appended after the case's own arguments. In missing_value it therefore follows a bare
    // --scene, and that case passes only if the game does not take "--prefs" for the scene's name.
    args.insert(args.end(), {"--prefs", (dir / "prefs.txt").string()});
    const Result r = run(args);
    EXPECT_EQ(r.code, 2) << r.err;
    // Searches for a fragment, so two cases can check different parts of one output, as the two
    // with --turbo do.
    EXPECT_NE(r.err.find(expected), std::string::npos) << "wanted '" << expected << "' in: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(RunnerCommandLine, BadInvocations, ::testing::Values(
    BadInvocation{"unknown_option", "", {"--turbo"}, "unknown option '--turbo'"},
    BadInvocation{"help_is_offered", "", {"--turbo"}, "\nTry 'supplylines --help' for more information.\n"},
    BadInvocation{"missing_value", "", {"--headless", "--scene"}, "--scene needs a value"},
    BadInvocation{"bad_seconds", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--seconds", "ten"},
                  "--seconds: expected a positive number up to 1000000000, got 'ten'"},
    BadInvocation{"bad_seed", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--seconds", "1", "--seed", "-3"},
                  "--seed: expected a whole number"},
    BadInvocation{"no_scene", "", {"--headless", "--seconds", "1"}, "--headless needs --scene FILE"},
    BadInvocation{"watch_without_telemetry", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--seconds", "1",
                  "--watch", "AudioSource.volume"}, "--watch needs --telemetry"},
    BadInvocation{"no_end", "", {"--headless", "--scene", "SCENES/runner_horn.json"}, "needs --seconds S or a --script"},
    BadInvocation{"missing_scene", "", {"--headless", "--scene", "SCENES/nowhere.json", "--seconds", "1"},
                  "nowhere.json: cannot read the file"},
    BadInvocation{"bad_scene", "", {"--headless", "--scene", "SCENES/bad_syntax.json", "--seconds", "1"},
                  "bad_syntax.json: line 4, column"},
    BadInvocation{"missing_script", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--script", "/nonexistent/s.txt"},
                  "/nonexistent/s.txt: cannot read the script"},
    BadInvocation{"bad_script_line", "# warm up\n0.5 call Horn.AudioSource Play\n1 hoot\n",
                  {"--headless", "--scene", "SCENES/runner_horn.json"}, "SCRIPT:3: unknown verb 'hoot'"},
    BadInvocation{"unknown_operation", "\n0.5 call Horn.AudioSource Honk\n",
                  {"--headless", "--scene", "SCENES/runner_horn.json"}, "SCRIPT:2: AudioSource has no operation 'Honk'"},
    BadInvocation{"unknown_object", "0 click Cab/HornBtn\n",
                  {"--headless", "--scene", "SCENES/runner_horn.json"}, "SCRIPT:1: no object 'Cab/HornBtn'"},
    BadInvocation{"watch_unknown_field", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--seconds", "1",
                  "--telemetry", "/tmp/never.csv", "--watch", "AudioSource.loudness"},
                  "--watch AudioSource.loudness: AudioSource has no field 'loudness'"},
    // The game in its window starts as a headless run does: the same checks, the same answers.
    BadInvocation{"window_bad_script_line", "1 hoot\n", {"--scene", "SCENES/runner_horn.json"},
                  "SCRIPT:1: unknown verb 'hoot'"},
    BadInvocation{"window_truck_not_in_scene", "", {"--scene", "SCENES/runner_horn.json", "--truck", "0:0"},
                  "runner_horn.json: --truck: the scene has no truck"},
    // Bounds: no number overflows a count of steps, no input file is anything but a regular file.
    BadInvocation{"seconds_beyond_the_longest_run", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--seconds", "2e17"},
                  "--seconds: expected a positive number up to 1000000000, got '2e17'"},
    BadInvocation{"script_time_1e20", "1e20 quit\n", {"--headless", "--scene", "SCENES/runner_horn.json"},
                  "SCRIPT:1: a line starts with its time in seconds"},
    BadInvocation{"script_time_of_twenty_digits", "0 quit\n100000000000000000000 quit\n",
                  {"--headless", "--scene", "SCENES/runner_horn.json"}, "SCRIPT:2: a line starts with its time in seconds"},
    BadInvocation{"script_number_beyond_a_float", "0.5 pointer down 1e300 0\n", {"--headless", "--scene", "SCENES/runner_horn.json"},
                  "SCRIPT:1: number out of range for a float, got '1e300'"},
    BadInvocation{"script_is_a_folder", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--script", "/tmp"},
                  "/tmp: cannot read the script: a folder, not a regular file"},
    BadInvocation{"scene_is_a_folder", "", {"--headless", "--scene", "/tmp", "--seconds", "1"},
                  "/tmp: a folder, not a regular file"},
    BadInvocation{"scene_number_beyond_a_double", "", {"--headless", "--scene", "SCENES/bad_number_overflow.json", "--seconds", "1"},
                  "bad_number_overflow.json: line 2, column 14: number out of range (1e400)"},
    BadInvocation{"screenshot_at_1e300", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--screenshot", "/tmp/x.png",
                  "--at", "1e300"}, "--at: expected a number of seconds from 0 to 1000000000, got '1e300'"},
    BadInvocation{"screenshot_into_a_missing_folder", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--screenshot",
                  "/nonexistent/dir/shot.png"}, "--screenshot: /nonexistent/dir/shot.png: the folder /nonexistent/dir does not exist"},
    BadInvocation{"screenshot_onto_a_folder", "", {"--headless", "--scene", "SCENES/runner_horn.json", "--screenshot", "/tmp"},
                  "--screenshot: /tmp: a folder, not a file"}),
    sltest::PrintedName());

}  // namespace
