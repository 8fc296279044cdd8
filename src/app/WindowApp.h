#pragma once
// The playable window: started as every run is (Session.h), then the window (or offscreen
// drawing), the font, the generated art and sound. Each frame is one call of frame(), so a
// desktop loop or a browser's main-loop callback can drive it alike.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/GameAssets.h"
#include "platform/draw/Renderer.h"
#include "platform/runner/FrameLoop.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

class Recorder;
class SideSceneHost;
class TelemetryFile;
class SettingsFile;
class Window;

/// How the window is run.
struct WindowOptions {
    int width = 1280;             ///< window size, screen units
    int height = 720;
    bool vsync = true;
    bool frameCap = true;         ///< never more frames a second than the display shows (the window)
    std::string screenshotPath;   ///< write a PNG of the frame at screenshotAt game seconds, then quit
    double screenshotAt = 0.0;
    bool offscreen = false;       ///< draw in memory, silent, no window (a headless screenshot)
    std::vector<std::string> contentDirs;  ///< content folders, searched first for the font
    std::vector<std::string> assetDirs = sl::assetDirs({});  ///< where the made pictures and sounds are
    SettingsFile* settings = nullptr;      ///< where a change of fullscreen is saved (none: not saved)
    float pixelRatio = 0.0f;      ///< drawable pixels per point; 0: the window's own (1 offscreen)
    bool touchScreen = false;     ///< the screen is worked by fingers (besides a browser's saying so)
    std::string layoutPath;       ///< with a screenshot: what its UI showed, as JSON (UiFrameLog.h)
    RendererChoice renderer = RendererChoice::Automatic;  ///< what the window draws with (--renderer)
    RouteTableRef routes;                  ///< the routes the route map shows (none: the game's own)
};

/// Hands the renderer the game's pictures (each made when first drawn, from the files in the
/// asset folders where they are; the route map of the table's routes, the game's own without
/// one; the vehicles' those of the catalogue, the game's own without one) and its drawing colours.
void loadGameArt(Renderer& r, const std::vector<std::string>& assetDirs = sl::assetDirs({}),
                 const RouteTableRef& routes = nullptr, const VehicleCatalogue* vehicles = nullptr);

/// The game in its window, one frame a call.
class WindowApp {
public:
    /// Starts the run of options.scene (its script, --log, --prefs, --seed) in a window.
    /// On failure writes the message to err, sets exitCode (kRunBadInput for bad input,
    /// kRunFailed when the window, the font or the game cannot start) and returns nullptr.
    /// The setup's services must outlive the app.
    static std::unique_ptr<WindowApp> start(const RunOptions& options, SessionSetup setup, const WindowOptions& window,
                                            std::ostream& err, int& exitCode);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    /// One frame: the window's events, the fixed steps due (with the script's actions), the
    /// drawing, then presenting it (or writing the screenshot). False once the game is over:
    /// the window closed, the game or the script asked to quit, the screenshot was taken or
    /// something failed; exitCode() then says how.
    bool frame();
    /// The running world (the run's own scene, under any side scene).
    World& world() { return session->world(); }
    /// The world being played and drawn: the topmost side scene (the school, a film), else world().
    World& shownWorld();
    /// The game's window (nullptr when drawing offscreen).
    Window* gameWindow() { return window.get(); }
    /// Whether the window is in fullscreen (false without a window).
    bool fullscreen() const;
    /// The process exit code once frame() has returned false (kRunOk until then).
    int exitCode() const { return code; }

private:
    WindowApp(const WindowOptions& window, std::ostream& err);
    bool finish(int exit);
    void awayFromPlayer(World& world, bool away);
    void paceFrame();

    WindowOptions opt;
    RunOptions run;
    std::ostream& err;
    // Before the session: the run's world points at it, so it goes after the world (its side
    // scenes, which use the session's log and save file, are closed first, by the destructor).
    std::unique_ptr<SideSceneHost> sideScenes;
    std::unique_ptr<Session> session;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Recorder> recorder;       // --record
    std::unique_ptr<TelemetryFile> telemetry;  // --telemetry
    /// Hands the world the screen's size to the eye (points) and whether fingers work it.
    void measureScreen();
    /// Holds the game while the screen asks to be turned (time and sound stopped), and lets
    /// it go on once turned; true while held.
    bool holdWhileUpright();

    FrameLoop loop;
    double last = 0.0;
    bool heldUpright = false;     // the game is held under the prompt to turn the screen
    bool heldSound = false;       // the hold paused the sound (it was playing)
    bool shownOnce = false;       // a frame has been drawn (in a page: under its cover, at first)
    double nextFrameAt = 0.0;  // host seconds before which the next frame does not start
    int refreshRate = 60;      // the window's display's
    int code = kRunOk;
    bool over = false;
};

}  // namespace sl
