// The game's window as a desktop expects it: away from the player (the focus lost, minimised) it
// takes the player's pause and falls silent, and sounds as before when back; frames come no
// faster than the display shows them; without a display it says so instead of running unseen;
// a sound device that goes away and comes back, through the real executable on OpenAL Soft's
// own output (a wave file that fails, as a stopped sound server does, then works again).
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../platform/TestFolder.h"
#include "TestNames.h"
#include "app/Registration.h"
#include "app/WindowApp.h"
#include "platform/draw/Window.h"
#include "platform/world/World.h"
#include "support/RunCsv.h"

using namespace sl;
namespace fs = std::filesystem;
using sl::test::slurp;

namespace {

int exitCode(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowBehaviour : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sltest::freshTestFolder("sl_window");
        registerAllComponents(registry);
        setup.registry = &registry;
        options.scene = std::string(SL_FIXTURES_DIR) + "/scenes/runner_horn.json";
        options.prefs = (dir / "prefs.txt").string();
        window.offscreen = false;  // a window on SDL's dummy video driver
    }
    void TearDown() override {
        app.reset();
        fs::remove_all(dir);
    }
    void start() {
        int code = -1;
        app = WindowApp::start(options, setup, window, err, code);
        ASSERT_TRUE(app) << err.str();
        ASSERT_NE(app->gameWindow(), nullptr);
        ASSERT_TRUE(app->frame()) << err.str();
    }
    void windowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(app->gameWindow()->nativeHandle()));
        SDL_PushEvent(&e);
        ASSERT_TRUE(app->frame()) << err.str();
    }
    void escape() const {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        }
        ASSERT_TRUE(app->frame()) << err.str();
    }
    World& world() const { return app->world(); }

    ComponentRegistry registry;
    SessionSetup setup;
    RunOptions options;
    WindowOptions window;
    std::ostringstream err;
    std::unique_ptr<WindowApp> app;
    fs::path dir;
};

struct Away {
    const char* name;
    Uint8 leave;
    Uint8 back;
};
void PrintTo(const Away& a, std::ostream* os) { *os << a.name; }

class AwayFromThePlayer : public WindowBehaviour, public ::testing::WithParamInterface<Away> {};

TEST_P(AwayFromThePlayer, PausesAndMutesAndSoundsAsBeforeWhenBack) {
    start();
    world().audio().setMasterVolume(0.4f);
    ASSERT_EQ(world().time().timeScale, 1.0f);
    windowEvent(GetParam().leave);
    EXPECT_TRUE(world().playerPaused()) << "the player's pause, as Escape gives it";
    EXPECT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(world().audio().paused());
    EXPECT_TRUE(world().audio().muted());
    const long long steps = world().time().stepCount;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->frame());
    EXPECT_EQ(world().time().stepCount, steps) << "nothing runs while away";

    windowEvent(GetParam().back);
    EXPECT_FALSE(world().audio().muted());
    EXPECT_FLOAT_EQ(world().audio().outputGain(), 0.4f) << "the volume is the one it was";
    EXPECT_TRUE(world().playerPaused()) << "the pause waits for the player";
    escape();
    EXPECT_FALSE(world().playerPaused());
    EXPECT_EQ(world().time().timeScale, 1.0f);
    EXPECT_FALSE(world().audio().paused());
    EXPECT_FALSE(world().audio().muted());
}

INSTANTIATE_TEST_SUITE_P(Window, AwayFromThePlayer,
                         ::testing::Values(Away{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           Away{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
                         sltest::PrintedName());

// The game's own pause menu stops the time and the sound itself: going away and back leaves it
// as it was (no pause of the player's laid over it), the sound paused under the menu.
TEST_F(WindowBehaviour, TheGamesOwnPauseStaysAsItWas) {
    start();
    world().time().timeScale = 0.0f;
    world().audio().setPaused(true);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(world().playerPaused());
    EXPECT_TRUE(world().audio().muted());
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(world().audio().muted());
    EXPECT_TRUE(world().audio().paused());
    EXPECT_EQ(world().time().timeScale, 0.0f);
    EXPECT_FALSE(world().playerPaused());
}

// A run a script plays goes on away from the player (nobody is there to pause for); only muted.
TEST_F(WindowBehaviour, AScriptedRunGoesOnMuted) {
    options.script = (dir / "s.txt").string();
    std::ofstream(options.script) << "30 quit\n";
    start();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(world().audio().muted());
    EXPECT_FALSE(world().playerPaused());
    EXPECT_EQ(world().time().timeScale, 1.0f);
}

// Without vsync (and where a driver ignores it) frames are paced at the display's rate.
TEST_F(WindowBehaviour, FramesComeNoFasterThanTheDisplayShowsThem) {
    window.vsync = false;
    start();
    const int rate = app->gameWindow()->refreshRate();
    ASSERT_GT(rate, 0);
    constexpr int kFrames = 30;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(app->frame());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // At most one frame early (the first follows the start at once), never a burst.
    EXPECT_GE(seconds, (kFrames - 1) / (rate + 0.5)) << kFrames << " frames at " << rate << " Hz";
}

TEST_F(WindowBehaviour, WithoutADisplayTheGameSaysSoAndExitsWithTwo) {
    const std::string env = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            "ALSOFT_DRIVERS=null XDG_DATA_HOME='" + dir.string() + "' XDG_CONFIG_HOME='" +
                            dir.string() + "' timeout 60 '" + SL_GAME_EXE + "' --prefs p.txt ";
    // Where SDL would have drawn it unseen in memory: a clear message, at once.
    const int code = exitCode(env + "--scene '" + options.scene + "' 2> err.txt");
    const std::string said = slurp(dir / "err.txt");
    if (code == 0 && said.empty()) GTEST_SKIP() << "this machine has a display without DISPLAY (a console's)";
    EXPECT_EQ(code, 2) << said;
    // (The display libraries SDL tries may say their own word first.)
    const std::string message =
        "supplylines: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
        "the game on a desktop, or run it without a window: --headless --scene FILE, or SDL_VIDEODRIVER=offscreen "
        "to draw screenshots in memory\n";
    ASSERT_GE(said.size(), message.size()) << said;
    EXPECT_EQ(said.substr(said.size() - message.size()), message) << said;
    // Asked for without a display, it runs: headless, or drawing in memory.
    EXPECT_EQ(exitCode(env + "--headless --scene '" + options.scene + "' --seconds 0.1 2> err.txt"), 0)
        << slurp(dir / "err.txt");
    EXPECT_EQ(exitCode("cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
                       "ALSOFT_DRIVERS=null timeout 60 '" + SL_GAME_EXE + "' --prefs p.txt --settings s.txt --scene '" +
                       options.scene + "' --screenshot shot.png 2> err.txt"),
              0)
        << slurp(dir / "err.txt");
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

// The real executable on OpenAL Soft's wave-file output, its file a link: to /dev/full the
// output fails and the device is lost (as with a sound server that stopped); re-pointed at a
// file, a new device works. The game says both, once each, plays on, and writes sound again.
TEST_F(WindowBehaviour, ALostSoundDeviceIsTakenBackWhenItReturns) {
    const fs::path out = dir / "out.wav", real = dir / "real.wav";
    fs::create_symlink("/dev/full", out);
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers = wave\n[wave]\nfile = " << out.string() << "\n";
    std::ofstream(dir / "s.txt") << "3 quit\n";
    const std::string cmd = "cd '" + dir.string() + "' && env -u ALSOFT_DRIVERS ALSOFT_CONF='" +
                            (dir / "alsoft.conf").string() + "' SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME='" + dir.string() +
                            "' '" + SL_GAME_EXE + "' --scene '" + options.scene +
                            "' --prefs p.txt --script s.txt --log log.txt 2> err.txt";
    std::thread game([&] { EXPECT_EQ(exitCode(cmd), 0) << slurp(dir / "err.txt"); });
    // Once the loss is said, the device is back (as a restarted sound server would be).
    bool said = false;
    for (int i = 0; i < 400 && !said; ++i) {
        said = slurp(dir / "log.txt").find("was lost") != std::string::npos;
        if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(real).close();
    fs::remove(out);
    fs::create_symlink(real, out);
    game.join();
    ASSERT_TRUE(said) << slurp(dir / "err.txt");
    // After the window's line saying which renderer it got, the loss and the return, once each.
    const std::string log = slurp(dir / "log.txt");
    ASSERT_EQ(log.rfind("renderer: ", 0), 0u) << log;
    EXPECT_EQ(log.substr(log.find('\n') + 1),
              "audio: the sound device (OpenAL Soft) was lost; the game plays on silently and takes it back when it "
              "returns\naudio: the sound device is back (OpenAL Soft)\n");
    // A second and more of the device's output in the file (a wave file's header is 68 bytes).
    EXPECT_GT(fs::file_size(real), 44100u * 2u);
}

}  // namespace
