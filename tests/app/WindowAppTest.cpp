// The game's start-up and frame function in process: one frame a call, and the same start-up
// (and the same answer to bad input or failing game code) for the window and the headless runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "../platform/SceneTestTypes.h"
#include "../platform/TestFolder.h"
#include "TestNames.h"
#include "app/Registration.h"
#include "app/SoundBank.h"
#include "app/WindowApp.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

/// Game code that fails: at creation when told to, or when Explode is called.
class Bomb : public Component {
public:
    bool onCreate = false;
    void awake() override {
        if (onCreate) throw std::runtime_error("boom at creation");
    }
    void Explode() { throw std::runtime_error("boom"); }
};

ComponentRegistry makeRegistry() {
    ComponentRegistry r = sltest::makeTestRegistry();
    r.add<Bomb>("Bomb", [](TypeBuilder<Bomb>& b) { b.field("onCreate", &Bomb::onCreate).op("Explode", &Bomb::Explode); });
    return r;
}

class WindowAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sltest::freshTestFolder("sl_app");
        options.scene = scene(false);
        options.prefs = (dir / "prefs.txt").string();
        setup.registry = &registry;
        window.offscreen = true;
        window.screenshotPath = (dir / "shot.png").string();
        window.screenshotAt = 1.0;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    std::string scene(bool bombOnCreate) const {
        return write("scene.json", std::string(R"({"version": 1, "fixedDeltaTime": 0.0625, "objects": [
            {"name": "Engine", "components": [{"type": "Gadget"}]},
            {"name": "Bomb", "components": [{"type": "Bomb", "onCreate": )") +
                                       (bombOnCreate ? "true" : "false") + "}]}]}");
    }
    /// Runs the game offscreen to its end; the exit code.
    int runWindow() {
        err.str("");
        int code = -1;
        const auto app = WindowApp::start(options, setup, window, err, code);
        if (!app) return code;
        while (app->frame()) {
        }
        return app->exitCode();
    }
    int runHeadlessToo() {
        err.str("");
        RunOptions o = options;
        o.headless = true;
        o.seconds = 1.0;
        return runHeadless(o, setup, err);
    }

    ComponentRegistry registry = makeRegistry();
    fs::path dir;
    RunOptions options;
    SessionSetup setup;
    WindowOptions window;
    std::ostringstream err;

public:
    /// What a run in another process needs of the fixture.
    struct Parts {
        RunOptions options;
        SessionSetup setup;
    };
};

TEST_F(WindowAppTest, EachCallIsOneFrameAndTheLastTakesTheScreenshot) {
    options.script = write("s.txt", "0 call Engine.Gadget Accelerate\n0.125 call Engine.Gadget Accelerate\n");
    window.screenshotAt = 0.25;
    int code = -1;
    const auto app = WindowApp::start(options, setup, window, err, code);
    ASSERT_TRUE(app) << err.str();
    EXPECT_EQ(code, kRunOk);
    World& world = app->world();
    EXPECT_TRUE(world.activated());
    auto* gadget = world.findPath("Engine")->getComponent<sltest::Gadget>();
    EXPECT_EQ(world.time().stepCount, 0) << "nothing runs before the first frame";

    // A screenshot run advances one fixed step (1/16 s) a frame; the frame at 0.25 s is shot.
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(app->frame()) << err.str();
        EXPECT_EQ(world.time().stepCount, frame);
    }
    EXPECT_EQ(gadget->count, 2) << "the script's actions ran at their times";
    EXPECT_FALSE(app->frame());
    EXPECT_EQ(world.time().stepCount, 4);
    EXPECT_EQ(app->exitCode(), kRunOk) << err.str();
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_FALSE(app->frame()) << "a finished game stays finished";
}

// A paused game stops its steps, not the script's clock: the script resumes it and the picture is
// taken at its time, as in a headless run (it used to wait for a step that never came).
TEST_F(WindowAppTest, AScriptResumesAPausedGameAndTheScreenshotComesAtItsTime) {
    options.scene = write("paused.json", R"({"version": 1, "fixedDeltaTime": 0.0625, "objects": [
        {"name": "Engine", "components": [{"type": "Gadget"}]}, {"name": "Lamp", "components": [{"type": "Special"}]}]})");
    options.script = write("s.txt", "0.125 call Lamp.Special Pause\n0.5 call Lamp.Special Resume\n"
                                    "0.5 call Engine.Gadget Accelerate\n");
    window.screenshotAt = 0.75;
    int code = -1;
    const auto app = WindowApp::start(options, setup, window, err, code);
    ASSERT_TRUE(app) << err.str();
    World& world = app->world();
    auto* gadget = world.findPath("Engine")->getComponent<sltest::Gadget>();
    int frames = 0;
    while (app->frame()) ASSERT_LT(++frames, 100) << "the run never ends";
    EXPECT_EQ(app->exitCode(), kRunOk) << err.str();
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_EQ(gadget->count, 1) << "the resume and the action after it ran";
    // Two steps before the pause (0 and 0.0625), none for the 6 ticks paused, 4 after the resume.
    EXPECT_EQ(world.time().stepCount, 6);
}

// The settings screen switches fullscreen by the setting: the window follows it at the next frame.
TEST_F(WindowAppTest, TheWindowFollowsTheFullscreenSetting) {
    ComponentRegistry game;
    registerAllComponents(game);
    setup.registry = &game;
    options.scene = std::string(SL_FIXTURES_DIR) + "/menus/menus_window.json";
    options.script = write("s.txt", "0.1 call Menus/Settings.SettingsMenu FullscreenToggle\n"
                                    "0.3 call Menus/Settings.SettingsMenu FullscreenToggle\n");
    window.offscreen = false;  // a window on SDL's dummy video driver
    window.screenshotAt = 0.5;
    int code = -1;
    const auto app = WindowApp::start(options, setup, window, err, code);
    ASSERT_TRUE(app) << err.str();
    EXPECT_FALSE(app->fullscreen());
    bool wasFull = false;
    while (app->frame()) {
        const double t = app->world().time().time;
        if (t > 0.15 && t < 0.25) wasFull = wasFull || app->fullscreen();
    }
    EXPECT_EQ(app->exitCode(), kRunOk) << err.str();
    EXPECT_TRUE(wasFull) << "fullscreen between the two clicks";
    EXPECT_FALSE(app->fullscreen()) << "and windowed again after the second";
}

TEST_F(WindowAppTest, TheHostsSetUpRunsBeforeActivationAndTheServicesReachTheWorld) {
    NullBrowser browser;
    NullImages images;
    setup.services.browser = &browser;
    setup.services.images = &images;
    bool sawUncreated = false;
    setup.beforeActivate = [&](World& w) {
        auto* g = w.findPathAny("Engine")->getComponent<sltest::Gadget>();
        sawUncreated = !w.activated() && !g->created();
        g->count = 4;
    };
    int code = -1;
    const auto app = WindowApp::start(options, setup, window, err, code);
    ASSERT_TRUE(app) << err.str();
    EXPECT_TRUE(sawUncreated);
    EXPECT_EQ(app->world().findPath("Engine")->getComponent<sltest::Gadget>()->count, 4);
    EXPECT_EQ(&app->world().browser(), &browser);
    EXPECT_EQ(&app->world().images(), &images);
    EXPECT_EQ(app->world().audio().clip("eng0"), nullptr) << "drawn offscreen the game is silent and reads no sound";
}

// In its window the game's sounds are there when a sound device opened, the samples the
// synthesiser makes, and none are made or read without one. The sound library reads its
// driver once per process, so each case starts the game in a fresh copy of this program.
void startInAWindowAndExit(const WindowAppTest::Parts& t, const char* drivers, bool expectSounds) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", drivers, 1);
    WindowOptions window;
    std::ostringstream err;
    int code = -1;
    const auto app = WindowApp::start(t.options, t.setup, window, err, code);
    if (!app) std::exit(2);
    const AudioClip* clip = app->world().audio().clip("eng0");
    const bool ok = expectSounds ? clip && clip->samples == synthesizeClip("eng0").samples : clip == nullptr;
    std::exit(ok ? 0 : 1);
}

TEST_F(WindowAppTest, InTheWindowTheSoundsAreThereOnlyWithASoundDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Parts t{options, setup};
    EXPECT_EXIT(startInAWindowAndExit(t, "null", true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(startInAWindowAndExit(t, "nosuchdriver", false), ::testing::ExitedWithCode(0), "");
}

struct Failure {
    const char* label;
    std::string script;    ///< "" = none
    bool bombOnCreate;
    bool badLog;
    bool badTruck;         ///< the host's set-up refuses the scene (as --truck does)
    int code;
    std::string expected;  ///< fragment of the message ("SCRIPT" = the script's path)
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.label; }

class Failures : public WindowAppTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(Failures, EndTheWindowAndTheHeadlessRunAlike) {
    const Failure& f = GetParam();
    options.scene = scene(f.bombOnCreate);
    std::string expected = f.expected;
    if (!f.script.empty()) {
        options.script = write("s.txt", f.script);
        if (expected.rfind("SCRIPT", 0) == 0) expected = options.script + expected.substr(6);
    }
    if (f.badLog) options.log = (dir / "no" / "such.log").string();
    if (f.badTruck) setup.beforeActivate = [&](World&) { throw SceneError(options.scene, "--truck", "no truck 9:0"); };
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        const int code = headless ? runHeadlessToo() : runWindow();
        EXPECT_EQ(code, f.code) << err.str();
        EXPECT_NE(err.str().find(expected), std::string::npos) << "wanted '" << expected << "' in: " << err.str();
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowApp, Failures, ::testing::Values(
    Failure{"bad_script_line", "0 call Engine.Gadget Accelerate\n1 hoot\n", false, false, false, kRunBadInput,
            "SCRIPT:2: unknown verb 'hoot'"},
    Failure{"script_names_nothing", "0.5 click Engine/Nothing\n", false, false, false, kRunBadInput,
            "SCRIPT:1: no object 'Engine/Nothing'"},
    Failure{"log_cannot_be_opened", "", false, true, false, kRunBadInput, "--log: cannot open"},
    Failure{"set_up_refuses_the_scene", "", false, false, true, kRunBadInput, "--truck: no truck 9:0"},
    Failure{"game_code_fails_at_creation", "", true, false, false, kRunFailed,
            "supplylines: the run failed: boom at creation"},
    Failure{"game_code_fails_in_a_step", "0.5 call Bomb.Bomb Explode\n", false, false, false, kRunFailed,
            "supplylines: the run failed at 0.5 s: boom"}),
    sltest::PrintedName());

}  // namespace
