// Recording a drive in the window and replaying it: synthetic SDL events (mouse, fingers, keys,
// the pause) sent into the game's window while it runs at the machine's own frame times, written
// down by --record, and the recording replayed headless and in the window to the same telemetry,
// byte for byte, and the same end-state hash. Under xvfb the same test runs with a real X window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameRunFixture.h"
#include "TestNames.h"
#include "app/Registration.h"
#include "app/WindowApp.h"
#include "platform/core/ComponentType.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"
#include "support/PadEvents.h"
#include "support/RunCsv.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

const std::string kContent = SL_CONTENT_DIR;
const std::string kCab = "Trucks/TRK0025/M0/Cab/";

class RecordReplay : public sltest::GameRunFixture {
protected:
    RecordReplay() : GameRunFixture("sl_record", kContent + "/testdrive.json") {}
    void SetUp() override {
        GameRunFixture::SetUp();
        setup.beforeActivate = [](World& w) {
            if (w.findPath("Trucks")) {
                ASSERT_EQ(selectTruck(w, TruckSelection{}), "");
            }
        };
        options.watch = {"TRK_Powertrain.EngSpd", "TRK_Powertrain.TrnGear", "TRK_Powertrain.CluOutSpd",
                         "TRK_Powertrain.TRKSpdMph", "Trucks/TRK0025/M0/Chassis.active"};
        window.vsync = false;
        window.contentDirs = {kContent};
    }
    /// A run's options: a fresh save file, its own telemetry file.
    RunOptions run(const std::string& name) const {
        RunOptions o = options;
        o.prefs = (dir / (name + "_prefs.txt")).string();
        o.telemetry = (dir / (name + ".csv")).string();
        return o;
    }

    WindowOptions window;
};

/// Sends events into a running window, a few frames apart, at the frame times the machine gives.
class Player {
public:
    explicit Player(WindowApp& a) : app(a) {}
    /// Runs n frames with a few milliseconds between them; false once the game is over.
    bool frames(int n) {
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + (i * 7) % 19));
            if (!app.frame()) return false;
        }
        return true;
    }
    /// The screen pixel of a point of a control (offset in fractions of its half size).
    Vec2 at(const std::string& path, Vec2 offset = {}) const {
        World& w = app.world();
        const GameObject* o = w.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        const Control* c = o->getComponent<Control>();
        const Vec2 half = w.ui().uiSize(*c) * 0.5f;
        const Vec2 p = w.ui().uiPosition(*o);
        return w.ui().uiToScreen({p.x + offset.x * half.x, p.y + offset.y * half.y});
    }
    void mouse(Uint32 type, Vec2 px) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(px.x);
            e.motion.y = static_cast<Sint32>(px.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(px.x);
            e.button.y = static_cast<Sint32>(px.y);
        }
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, Vec2 px) {
        const View& v = app.world().input().view;
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = px.x / v.screenWidth;
        e.tfinger.y = px.y / v.screenHeight;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }

private:
    WindowApp& app;
};

/// The player's drive: ignition, the starter held, the clutch (a finger) and the throttle (the
/// mouse) dragged, first gear by key, a tap on the road, a pause.
void drive(Player& p) {
    ASSERT_TRUE(p.frames(3));
    p.mouse(SDL_MOUSEBUTTONDOWN, p.at(kCab + "EngIgnSwitch"));
    ASSERT_TRUE(p.frames(2));
    p.mouse(SDL_MOUSEBUTTONUP, p.at(kCab + "EngIgnSwitch"));
    p.mouse(SDL_MOUSEBUTTONDOWN, p.at(kCab + "EngCrnkBtn"));
    ASSERT_TRUE(p.frames(60));
    p.mouse(SDL_MOUSEBUTTONUP, p.at(kCab + "EngCrnkBtn"));
    // The clutch pedal pushed down by a finger, first gear, the throttle dragged open.
    p.finger(SDL_FINGERDOWN, 5, p.at(kCab + "PedalClutchSlider", {0, 0.9f}));
    for (float y = 0.9f; y >= -1.0f; y -= 0.2f) {
        p.finger(SDL_FINGERMOTION, 5, p.at(kCab + "PedalClutchSlider", {0, y}));
        ASSERT_TRUE(p.frames(1));
    }
    p.key(SDLK_KP_1, true);
    ASSERT_TRUE(p.frames(4));
    p.key(SDLK_KP_1, false);
    p.mouse(SDL_MOUSEBUTTONDOWN, p.at(kCab + "PedalThrottleSlider", {0, -1}));
    for (float y = -1.0f; y <= 0.2f; y += 0.3f) {
        p.mouse(SDL_MOUSEMOTION, p.at(kCab + "PedalThrottleSlider", {0, y}));
        ASSERT_TRUE(p.frames(1));
    }
    // Clutch let out slowly; a second finger taps the road meanwhile.
    for (float y = -1.0f; y <= 1.0f; y += 0.1f) {
        p.finger(SDL_FINGERMOTION, 5, p.at(kCab + "PedalClutchSlider", {0, y}));
        ASSERT_TRUE(p.frames(2));
    }
    p.finger(SDL_FINGERDOWN, 9, {200, 150});
    ASSERT_TRUE(p.frames(3));
    p.finger(SDL_FINGERMOTION, 9, {260, 170});
    ASSERT_TRUE(p.frames(3));
    p.finger(SDL_FINGERUP, 9, {260, 170});
    p.finger(SDL_FINGERUP, 5, p.at(kCab + "PedalClutchSlider", {0, 1}));
    ASSERT_TRUE(p.frames(20));
    p.key(SDLK_ESCAPE, true);
    ASSERT_TRUE(p.frames(2));
    p.key(SDLK_ESCAPE, false);
    ASSERT_TRUE(p.frames(10));
    p.key(SDLK_ESCAPE, true);
    p.key(SDLK_ESCAPE, false);
    ASSERT_TRUE(p.frames(30));
    p.mouse(SDL_MOUSEBUTTONUP, p.at(kCab + "PedalThrottleSlider", {0, 0.2f}));
    ASSERT_TRUE(p.frames(5));
    // A gamepad's brake trigger squeezed in two steps, and its handbrake button.
    sl::test::pushPadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 9000);
    ASSERT_TRUE(p.frames(6));
    sl::test::pushPadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    sl::test::pushPadButton(SDL_CONTROLLER_BUTTON_Y, true);
    ASSERT_TRUE(p.frames(6));
    sl::test::pushPadButton(SDL_CONTROLLER_BUTTON_Y, false);
    sl::test::pushPadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    ASSERT_TRUE(p.frames(10));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(p.frames(1));
}

TEST_F(RecordReplay, AWindowedDriveReplaysHeadlessAndWindowedToTheSameTelemetryAndHash) {
    const std::string recording = (dir / "drive.txt").string();
    std::ostringstream err, recorded, headless, windowed;
    RunOptions rec = run("window");
    rec.record = recording;
    setup.out = &recorded;
    int code = -1;
    {
        const auto app = WindowApp::start(rec, setup, window, err, code);
        if (!app && err.str().find("window") != std::string::npos) GTEST_SKIP() << "no window here: " << err.str();
        ASSERT_TRUE(app) << err.str();
        Player player(*app);
        drive(player);
        ASSERT_EQ(app->exitCode(), kRunOk) << err.str();
    }
    const std::string script = sl::test::slurp(recording);
    for (const char* kind : {"touch 0 down Trucks/TRK0025/M0/Cab/EngIgnSwitch", "touch 6 drag", " down world ",
                             " pause", "key KP1 down", "pad TriggerLeft 0.", "pad Y down", "pad Y up",
                             "pad TriggerLeft 0\n", " quit"})
        EXPECT_NE(script.find(kind), std::string::npos) << kind << " is missing from\n" << script;

    RunOptions back = run("headless");
    back.headless = true;
    back.script = recording;
    setup.out = &headless;
    ASSERT_EQ(runHeadless(back, setup, err), kRunOk) << err.str();
    EXPECT_EQ(headless.str(), recorded.str());
    EXPECT_EQ(sl::test::slurp(back.telemetry), sl::test::slurp(rec.telemetry));
    EXPECT_GT(sl::test::readCsv(sl::test::slurp(back.telemetry)).size(), 100u);

    RunOptions again = run("again");
    again.script = recording;
    setup.out = &windowed;
    {
        const auto app = WindowApp::start(again, setup, window, err, code);
        ASSERT_TRUE(app) << err.str();
        while (app->frame()) std::this_thread::sleep_for(std::chrono::milliseconds(4));
        ASSERT_EQ(app->exitCode(), kRunOk) << err.str();
    }
    EXPECT_EQ(windowed.str(), recorded.str());
    EXPECT_EQ(sl::test::slurp(again.telemetry), sl::test::slurp(rec.telemetry));
}

TEST_F(RecordReplay, UnderXvfbWithARealWindow) {
    if (std::getenv("SL_RECORD_UNDER_XVFB")) GTEST_SKIP() << "this is the run under xvfb";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 SL_RECORD_UNDER_XVFB=1 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "
        "xvfb-run -a -s \"-screen 0 1280x720x24\" '" + self +
        "' --gtest_filter='RecordReplay.AWindowedDrive*' > '" + (dir / "xvfb.log").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string log = sl::test::slurp(dir / "xvfb.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    EXPECT_EQ(log.find("SKIPPED"), std::string::npos) << "the window did not open under xvfb:\n" << log;
}

}  // namespace
