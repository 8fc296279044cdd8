// Headless runs in process over the test components: script timing, pauses, input verbs and
// the telemetry they produce.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneTestTypes.h"
#include "TestNames.h"
#include "platform/core/Time.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Telemetry.h"
#include "platform/world/World.h"

using namespace sl;

namespace {

// Calls runHeadless inside the test process with a registry of test components, then compares the
// telemetry file it wrote, often as a whole, with literal text. Tests fill in the fixture's
// options, call run() and read the result through csv(); those that must change the world before
// it starts pass a hook to runHeadless directly. The gadget scene's step of 1/16 s is exact in
// binary, which keeps the expected times and speeds short. A table of faulty scripts and watch
// lists checks the return code and the message collected in err.
const std::string kScenes = std::string(SL_FIXTURES_DIR) + "/scenes/";

// GoogleTest builds a new fixture object for each test, so changes to the options or the registry
// do not carry over to the next one.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sl_runner_" + std::to_string(::getpid()) + "_" +
               safeName());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // These defaults name a scene and output files but no end: each test still has to set
        // seconds or a script.
        options.headless = true;
        options.scene = kScenes + "runner_gadgets.json";
        options.prefs = (dir / "prefs.txt").string();
        options.telemetry = (dir / "out.csv").string();
    }
    // The '/' in a parameterised test's name would otherwise split the scratch folder into two
    // levels.
    static std::string safeName() {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : n)
            if (ch == '/') ch = '_';
        return n;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns the full path, ready to be assigned to options.script or options.scene. The
    // temporary stream is closed before the return, so the runner sees the complete text.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads whatever the latest run left at options.telemetry. A missing file gives an empty
    // string, which then fails the comparison.
    std::string csv() const {
        std::ifstream in(options.telemetry, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    int run() {
        // Clears the messages of an earlier run, so a test that runs twice sees only those of the
        // second.
        err.str("");
        return runHeadless(options, reg, err);
    }

    // Declared as a member because runHeadless needs the component types to load the scene, both
    // through run() and in direct calls.
    ComponentRegistry reg = sltest::makeTestRegistry();
    std::filesystem::path dir;
    RunOptions options;
    std::ostringstream err;
};

TEST_F(Runner, ScriptDrivesTheWorldAndTelemetryRecordsEveryStepInGameTime) {
    options.script = kScenes + "runner_drive.txt";
    // Ten ticks of 0.0625 s. Two of them pass during the pause, which leaves the eight rows
    // expected below, the last at 0.5 s of game time.
    options.seconds = 0.625;
    // Eight watched fields become ten columns, since joystick and pointer are each split into x
    // and y.
    options.watch = {"Engine.Gadget.speed", "Engine.Gadget.count", "Special.flag", "Lamp.Special.pings",
                     "Engine.Gadget.spaceHeld", "Engine.Gadget.joystick", "Engine.Gadget.pointer", "Gadget.Counter"};
    ASSERT_EQ(run(), kRunOk) << err.str();
    // Ticks of 1/16 s; the pause at 0.25 holds two ticks without a step, so game time lags the
    // script's clock by 0.125 s after it.
    EXPECT_EQ(csv(),
              "t,Engine.Gadget.speed,Engine.Gadget.count,Special.flag,Lamp.Special.pings,Engine.Gadget.spaceHeld,"
              "Engine.Gadget.joystick.x,Engine.Gadget.joystick.y,Engine.Gadget.pointer.x,Engine.Gadget.pointer.y,"
              "Gadget.Counter\n"
              "0.0625,0.25,1,1,0,0,0,0,-99,-99,7\n"
              "0.125,0.5,1,1,0,0,0,0,-99,-99,7\n"
              "0.1875,1,2,1,1,1,0,0,-99,-99,7\n"
              "0.25,1.5,2,1,1,1,0,0,-99,-99,7\n"
              "0.3125,2,2,1,1,1,0.5,-1,2,1,7\n"
              "0.375,2.5,2,1,1,1,0.5,-1,2,1,7\n"
              "0.4375,3,2,1,1,0,0.5,-1,2,1,7\n"
              "0.5,3.5,2,1,1,0,0.5,-1,2,1,7\n");
}

// The top row's digits by their names 0 ... 9, the shift keys, the screen buttons' keys and the
// mouse's right button are all script input; a held key reads as held.
TEST_F(Runner, TheKeyVerbTakesTheTopRowsDigitsAndEveryActionsKey) {
    std::string script;
    for (const char* k : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "R", "L", "N", "G", "F", "C", "V", "U",
                          "Tab", "Enter", "LeftShift", "RightShift"})
        script += std::string("0.1 key ") + k + " down\n0.2 key " + k + " up\n";
    script += "0.1 mouse right down\n0.2 mouse right up\n0.25 key Space down\n";
    options.script = write("keys.txt", script);
    options.seconds = 0.5;
    options.watch = {"Engine.Gadget.spaceHeld"};
    // An unknown key name would stop the run with kRunBadInput, so success here shows that each
    // name in the list is known.
    ASSERT_EQ(run(), kRunOk) << err.str();
    // Space goes down at 0.25, after the step that ends there, so the row at 0.3125 is the first
    // that can show it held.
    EXPECT_NE(csv().find("\n0.3125,1\n"), std::string::npos) << csv();
}

TEST_F(Runner, EveryKthStepWritesARowAndFloatsReadBackExactly) {
    options.script = write("s.txt", "0 call Engine.Gadget Accelerate\n");
    options.seconds = 1.0;  // 16 steps
    // With a row after every fifth step, steps 5, 10 and 15 are written and step 16 leaves none.
    // Speed grows by 0.25 a step: 5 * 0.25 = 1.25 at 5 * 0.0625 = 0.3125 s.
    options.every = 5;
    options.watch = {"Engine.Gadget.speed"};
    ASSERT_EQ(run(), kRunOk) << err.str();
    EXPECT_EQ(csv(), "t,Engine.Gadget.speed\n0.3125,1.25\n0.625,2.5\n0.9375,3.75\n");
}

TEST_F(Runner, AtTheUsualStepActionsRunBeforeTheStepOfTheirTimeAndTelemetryTimeIsExact) {
    // The gadgets at 0.02 s steps, a float that no sum or quotient of steps reproduces exactly.
    std::ifstream in(kScenes + "runner_gadgets.json", std::ios::binary);
    std::ostringstream scene;
    scene << in.rdbuf();
    std::string text = scene.str();
    // Replaces the first "0.0625" in the scene's text, its step length. If the scene no longer
    // contains it, replace throws and the test fails rather than running at the wrong step.
    text.replace(text.find("0.0625"), 6, "0.02");
    options.scene = write("scene.json", text);
    options.script = write("s.txt", "0.9 call Engine.Gadget Accelerate\n1.2 call Engine.Gadget Accelerate\n"
                                    "59.99 call Engine.Gadget Accelerate\n");
    options.seconds = 60.04;
    options.watch = {"Engine.Gadget.count"};
    ASSERT_EQ(run(), kRunOk) << err.str();
    std::istringstream rows(csv());
    std::vector<std::string> lines;
    // Splitting at line breaks works because the one watched field is a number. The header is
    // lines[0], so lines[k] is the row after step k.
    for (std::string l; std::getline(rows, l);) lines.push_back(l);
    // A row after every step, 60.04 s of them; the row after step k is at k * 0.02 s.
    ASSERT_EQ(lines.size(), 1u + 3002u);
    EXPECT_EQ(lines[45], "0.9,0");     // the step that ends at 0.9 s ran before the action at 0.9
    EXPECT_EQ(lines[46], "0.92,1");
    EXPECT_EQ(lines[60], "1.2,1");
    EXPECT_EQ(lines[61], "1.22,2");
    EXPECT_EQ(lines[3000], "60,2");    // 59.99 lies between steps: it runs before the next one, at 60 s
    // 59.99 / 0.02 = 2999.5, so the action is not yet due when step 3000 begins. It runs before
    // step 3001, whose row is the first to show the third count.
    EXPECT_EQ(lines[3001], "60.02,3");
    EXPECT_EQ(lines.back(), "60.04,3");
}

// Menu texts are checked from outside: a text is one CSV cell (quoted when it holds a comma, a
// quote or a line break), a colour four columns, OBJECT.active whether the object is shown,
// OBJECT.position where it stands (three columns).
TEST_F(Runner, TextsColoursAndShownObjectsAreWatched) {
    options.seconds = 0.125;
    options.watch = {"Engine.Gadget.label", "Engine.Gadget.tint", "Engine.active", "Engine.position"};
    // Calls runHeadless directly because run() passes no hook. The hook sets the values before the
    // first step, so both rows show them.
    ASSERT_EQ(runHeadless(options, reg, err, [](World& w) {
        GameObject* engine = w.findPathAny("Engine");
        auto* g = engine->getComponent<sltest::Gadget>();
        g->label = "<b>Route 1</b>\nFrom: \"Reading\", UK";
        g->tint = {1.0f, 0.5f, 0.25f, 1.0f};
        engine->setPosition({2.5f, -1.0f, 0.0f});
    }), kRunOk) << err.str();
    // The label holds a line break, a comma and quotes, so its cell is quoted, its inner quotes
    // are doubled, and each of the two rows spans two lines of the file.
    EXPECT_EQ(csv(),
              "t,Engine.Gadget.label,Engine.Gadget.tint.r,Engine.Gadget.tint.g,Engine.Gadget.tint.b,Engine.Gadget.tint.a,"
              "Engine.active,Engine.position.x,Engine.position.y,Engine.position.z\n"
              "0.0625,\"<b>Route 1</b>\nFrom: \"\"Reading\"\", UK\",1,0.5,0.25,1,1,2.5,-1,0\n"
              "0.125,\"<b>Route 1</b>\nFrom: \"\"Reading\"\", UK\",1,0.5,0.25,1,1,2.5,-1,0\n");
    // Spaces and a slash alone do not cause quoting.
    EXPECT_EQ(Telemetry::csvCell("1250/1250 lbs"), "1250/1250 lbs");
}

TEST(Telemetry, FloatsArePrintedShortestAndReadBackExactly) {
    EXPECT_EQ(Telemetry::formatFloat(0.1f), "0.1");
    EXPECT_EQ(Telemetry::formatFloat(-2.0f), "-2");
    // The values include the largest finite float, a very small one and 1/3, which has no finite
    // decimal form. The comparison is exact: a text that read back as a neighbouring float would
    // fail.
    for (float v : {0.1f, 1.0f / 3.0f, 2999.9998f, 1e-30f, 3.4028235e38f, -7.25e-5f})
        EXPECT_EQ(std::strtof(Telemetry::formatFloat(v).c_str(), nullptr), v) << Telemetry::formatFloat(v);
    // Game time is the double nearest whole nanoseconds: shown to the microsecond.
    EXPECT_EQ(Telemetry::formatTime(timeAfterSteps(5, stepNanos(0.02f))), "0.1");
    // The float 0.02 is slightly below 0.02, so the step has to round to 20,000,000 ns. One
    // nanosecond less per step would add up over 180001 steps to about 0.00018 s and print
    // 3600.01982.
    EXPECT_EQ(Telemetry::formatTime(timeAfterSteps(180001, stepNanos(0.02f))), "3600.02");
    EXPECT_EQ(Telemetry::formatTime(60.0), "60");
    EXPECT_EQ(Telemetry::formatTime(0.0625), "0.0625");
}

TEST_F(Runner, WithoutSecondsTheRunEndsWhenTheScriptDoes) {
    // The second action falls due at 0.25, after the fourth step. It raises the count after the
    // last row is written, so 2 never appears in the telemetry.
    options.script = write("s.txt", "0 call Engine.Gadget Accelerate\n0.25 call Engine.Gadget Accelerate\n");
    options.watch = {"Engine.Gadget.count"};
    ASSERT_EQ(run(), kRunOk) << err.str();
    // Steps before 0.25 only: the last action runs and the run ends.
    EXPECT_EQ(csv(), "t,Engine.Gadget.count\n0.0625,1\n0.125,1\n0.1875,1\n0.25,1\n");

    // The fixture's watch list and telemetry path are kept for this second run. Here quit ends the
    // run at 0.125 although 5 seconds were asked for, and the action at 0.5 never happens.
    options.script = write("q.txt", "0 call Engine.Gadget Accelerate\n0.125 quit\n0.5 call Engine.Gadget Accelerate\n");
    options.seconds = 5.0;
    ASSERT_EQ(run(), kRunOk) << err.str();
    EXPECT_EQ(csv(), "t,Engine.Gadget.count\n0.0625,1\n0.125,1\n");
}

TEST_F(Runner, TheHookRunsAfterLoadingAndBeforeActivation) {
    options.seconds = 0.125;
    options.watch = {"Engine.Gadget.count"};
    // Starts as false, so a hook that is never called fails the test as well.
    bool sawUncreated = false;
    ASSERT_EQ(runHeadless(options, reg, err, [&](World& w) {
        auto* g = w.findPathAny("Engine")->getComponent<sltest::Gadget>();
        sawUncreated = !w.activated() && !g->created();
        // Both rows must show 4: activation, which comes after the hook, has to keep what the hook
        // wrote.
        g->count = 4;
    }), kRunOk) << err.str();
    EXPECT_TRUE(sawUncreated);
    EXPECT_EQ(csv(), "t,Engine.Gadget.count\n0.0625,4\n0.125,4\n");
}

// One faulty input, in either the script or the watch list. For a script, expected begins with the
// line number, because the test puts the file's path and a colon in front of it.
struct BadRun {
    const char* name;
    std::string script;                 ///< script text ("" = none)
    std::vector<std::string> watch;
    std::string expected;               ///< fragment of the message
};

// Has to share the struct's namespace to be found by GoogleTest, which then reports a failing case
// by its name.
void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

class BadRuns : public Runner, public ::testing::WithParamInterface<BadRun> {};

TEST_P(BadRuns, StopWithExitTwoAndSayWhereAndWhy) {
    const BadRun& c = GetParam();
    // Gives each run an end, and one late enough for the fault that only shows at 0.2 s, when its
    // action is carried out.
    options.seconds = 1.0;
    if (!c.script.empty()) options.script = write("bad.txt", c.script);
    // A script case gets a valid watch list, so that the script is the only thing wrong with the
    // run.
    options.watch = c.watch.empty() ? std::vector<std::string>{"Engine.Gadget.count"} : c.watch;
    EXPECT_EQ(run(), kRunBadInput);
    // For a script case this gives, for example, the path of bad.txt followed by ":4: unknown verb
    // 'honk'". Watch messages name no file and are used as they stand.
    const std::string expected = c.script.empty() ? c.expected : options.script + ":" + c.expected;
    EXPECT_NE(err.str().find(expected), std::string::npos) << "wanted '" << expected << "' in: " << err.str();
}

INSTANTIATE_TEST_SUITE_P(Runner, BadRuns, ::testing::Values(
    BadRun{"unknown_verb", "0 call Engine.Gadget Ping\n\n# fine so far\n1 honk\n", {}, "4: unknown verb 'honk'"},
    BadRun{"bad_time", "soon call Engine.Gadget Ping\n", {}, "1: a line starts with its time"},
    BadRun{"negative_time", "-1 quit\n", {}, "1: a line starts with its time"},
    BadRun{"time_with_exponent", "1e3 quit\n", {}, "1: a line starts with its time in seconds, a decimal number"},
    BadRun{"time_beyond_the_longest", "1000000000.5 quit\n", {}, "1: a line starts with its time in seconds, a decimal number from 0 to 1000000000"},
    BadRun{"missing_argument", "0 call Engine.Gadget\n", {}, "1: expected: <seconds> call TARGET Operation"},
    BadRun{"extra_argument", "0 quit now\n", {}, "1: expected: <seconds> quit"},
    BadRun{"unknown_key", "0 key Hyper down\n", {}, "1: unknown key 'Hyper'"},
    BadRun{"key_state", "0 key Space pressed\n", {}, "1: expected down or up"},
    BadRun{"no_key_10", "0 key 10 down\n", {}, "1: unknown key '10'"},
    BadRun{"mouse_left", "0 mouse left down\n", {}, "1: the mouse's button here is right (the left is a touch), got 'left'"},
    BadRun{"mouse_state", "0 mouse right click\n", {}, "1: expected down or up, got 'click'"},
    BadRun{"pointer_number", "0 pointer down 1 y\n", {}, "1: expected a number, got 'y'"},
    BadRun{"joystick_range", "0 joystick 0 1.5\n", {}, "1: joystick values lie in -1..1"},
    BadRun{"unknown_pad_control", "0 pad Turbo down\n", {}, "1: unknown pad button or axis 'Turbo'"},
    BadRun{"pad_button_state", "0 pad A 1\n", {}, "1: expected down or up, got '1'"},
    BadRun{"pad_trigger_range", "0 pad TriggerLeft -0.5\n", {}, "1: pad TriggerLeft lies in 0..1"},
    BadRun{"pad_stick_range", "0 pad LeftY 2\n", {}, "1: pad LeftY lies in -1..1"},
    BadRun{"unknown_object", "0.5 call Motor.Gadget Ping\n", {}, "1: no object 'Motor'"},
    BadRun{"unknown_type", "0 call Engine.Gizmo Ping\n", {}, "1: unknown component type 'Gizmo'"},
    BadRun{"missing_component", "0 call Engine.Other Ping\n", {}, "1: object 'Engine' has no Other component"},
    BadRun{"unknown_operation", "0 call Engine.Gadget Explode\n", {}, "1: Gadget has no operation 'Explode'"},
    BadRun{"no_button", "0 click Engine\n", {}, "1: 'Engine' has no button"},
    // Found when it runs: two active Gadgets (a Special is one too).
    BadRun{"ambiguous_at_run_time", "0.2 call Gadget Ping\n", {}, "1: 2 active Gadget components"},
    BadRun{"watch_unknown_field", "", {"Engine.Gadget.sped"}, "--watch Engine.Gadget.sped: Gadget has no field 'sped'"},
    BadRun{"watch_list", "", {"Engine.Gadget.weights"}, "--watch Engine.Gadget.weights: a float array field cannot be watched"},
    BadRun{"watch_activity_of_nothing", "", {"Motor.active"}, "--watch Motor.active: no object 'Motor'"},
    BadRun{"watch_position_of_nothing", "", {"Motor.position"}, "--watch Motor.position: no object 'Motor'"},
    BadRun{"watch_ambiguous", "", {"Gadget.speed"}, "--watch Gadget.speed: 2 active Gadget components"},
    BadRun{"watch_no_field", "", {"Gadget"}, "--watch Gadget: a watched field is TARGET.field"}),
    sltest::PrintedName());

}  // namespace
