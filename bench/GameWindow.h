#pragma once
// The game started as `supplylines` starts it (the content folders, the pictures from files, the
// first truck of a scene holding trucks, a save file of its own), in its real window or drawing
// offscreen, for the start-up and frame-time benchmarks.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/ContentPath.h"
#include "app/Registration.h"
#include "app/WindowApp.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/Session.h"
#include "platform/services/ImageFiles.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"

namespace slbench {

/// The scenes the targets name: the test drive and the shipped game.
inline std::string contentScene(const char* file) { return std::string(SL_CONTENT_DIR) + "/" + file; }

/// How the game draws: in its window on SDL's default renderer (OpenGL where there is one), in
/// its window on SDL's software renderer, or offscreen (a headless screenshot's way).
/// Window: the renderer the game picks itself; WindowGl and WindowSoftware: asked for by name
/// (--renderer gl, --renderer software).
enum class Drawing { Window, WindowGl, WindowSoftware, Offscreen };

inline const char* drawingName(Drawing d) {
    switch (d) {
    case Drawing::Window: return "window_default";
    case Drawing::WindowGl: return "window_gl";
    case Drawing::WindowSoftware: return "window_software";
    case Drawing::Offscreen: break;
    }
    return "offscreen";
}

/// Whether a window can be opened here; the reason it cannot otherwise.
inline std::string noDisplay() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) return "no display (run under xvfb-run -a -s \"-screen 0 1280x720x24\")";
    return {};
}

/// One started game and what it needs kept alive.
struct StartedGame {
    sl::ComponentRegistry registry;
    std::unique_ptr<sl::FolderImages> images;
    std::ostringstream err;
    std::unique_ptr<sl::WindowApp> app;
    int code = 0;
};

/// A fresh folder for one run's save file and script.
inline std::filesystem::path benchFolder(const char* prefix) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

/// Starts scene as the game does (script may be ""); app is null and err says why on failure.
/// Without a display, and drawing offscreen, the frame is drawn in memory (screenshot due at
/// screenshotAt game seconds, far off unless asked).
inline std::unique_ptr<StartedGame> startGame(const std::string& scene, Drawing drawing, const std::filesystem::path& dir,
                                              const std::string& script = {}, bool vsync = true,
                                              double screenshotAt = 1e6) {
    auto g = std::make_unique<StartedGame>();
    sl::registerAllComponents(g->registry);
    const std::vector<std::string> dirs{SL_CONTENT_DIR, "content"};
    g->images = std::make_unique<sl::FolderImages>(dirs);
    sl::SessionSetup setup;
    setup.registry = &g->registry;
    setup.services.images = g->images.get();
    setup.contentFolders = dirs;
    setup.beforeActivate = [](sl::World& world) {
        if (world.findPath("Trucks")) sl::selectTruck(world, sl::TruckSelection{});
    };
    sl::RunOptions run;
    run.scene = scene;
    run.prefs = (dir / "prefs.txt").string();
    run.script = script;
    sl::WindowOptions w;
    w.contentDirs = dirs;
    w.vsync = vsync;
    w.frameCap = vsync;  // without vsync the frames are timed as they come
    if (drawing == Drawing::Offscreen) {
        w.offscreen = true;
        w.screenshotPath = (dir / "shot.png").string();
        w.screenshotAt = screenshotAt;
    }
    // Each drawing named as --renderer names it: left alone, a window without a graphics device
    // would pick the software renderer for OpenGL too.
    if (drawing == Drawing::WindowSoftware) w.renderer = sl::RendererChoice::Software;
    else if (drawing == Drawing::WindowGl) w.renderer = sl::RendererChoice::OpenGl;
    unsetenv("SDL_RENDER_DRIVER");
    g->app = sl::WindowApp::start(run, std::move(setup), w, g->err, g->code);
    return g;
}

}  // namespace slbench
