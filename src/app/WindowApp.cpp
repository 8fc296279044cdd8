#include "app/WindowApp.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "app/GameAssets.h"
#include "app/Registration.h"
#include "app/TruckCurvesArt.h"
#include "platform/core/Log.h"
#include "platform/draw/FontFile.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Window.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/PageHooks.h"
#include "platform/runner/Recorder.h"
#include "platform/runner/SideSceneHost.h"
#include "platform/runner/Telemetry.h"
#include "platform/scene/DataFile.h"
#include "platform/storage/SettingsFile.h"
#include "platform/ui/UiFrameLog.h"
#include "platform/world/World.h"
#include "scenery/AdPainter.h"
#include "scenery/ArtBank.h"

namespace sl {

void loadGameArt(Renderer& r, const std::vector<std::string>& assetDirs, const RouteTableRef& routes,
                 const VehicleCatalogue* vehicles) {
    for (auto& [name, make] : gameArtSources(assetDirs, routes ? routes : gameRoutes(), vehicles ? *vehicles : gameVehicles()))
        r.addImageSource(name, std::move(make));
    // The garage's large plots have no files: each is drawn when it is first opened.
    for (auto& [name, make] : truckCurvesViewArtSources(vehicles ? *vehicles : gameVehicles()))
        r.addImageSource(name, std::move(make));
    r.style().terrainTop = palette::grass;
    r.style().terrainFill = palette::dirt;
    r.style().control = palette::oliveDark;
    r.style().sliderFill = palette::brass;
    r.style().sliderHandle = palette::face;
}

namespace {

void drawPauseBanner(Renderer& r) {
    const Vec2 out = r.outputSize();
    // On the canvas the UI fits (1280 x 720 units), but never smaller than readable: its line
    // at least 12 points high.
    const float k = std::max(std::min(out.x / 1280.0f, out.y / 720.0f), 12.0f / 20.0f * r.pixelsPerPoint());
    r.fillRect({0, out.y * 0.5f - 50 * k}, {out.x, 100 * k}, Color{0.10f, 0.10f, 0.09f, 1});
    r.drawText("PAUSED", {out.x * 0.5f, out.y * 0.5f - 14 * k}, 44 * k, palette::face, 0);
    r.drawText("Esc to drive on", {out.x * 0.5f, out.y * 0.5f + 28 * k}, 20 * k, palette::brass, 0);
}

// The prompt over a held game on a screen held upright: a phone turning to lie across, and
// what to do, sized in points (pt: drawable pixels per point).
void drawTurnPrompt(Renderer& r) {
    const Vec2 out = r.outputSize();
    const float pt = r.pixelsPerPoint();
    r.fillRect({0, 0}, out, Color{0.10f, 0.10f, 0.09f, 1});
    const Vec2 mid{out.x * 0.5f, out.y * 0.42f};
    // The phone upright (outline), an arrow, the phone lying across (filled).
    auto phone = [&](Vec2 c, Vec2 half, Color edge, Color face) {
        r.fillRect(c - half, half * 2.0f, edge);
        const Vec2 inner = half - Vec2{4 * pt, 4 * pt};
        r.fillRect(c - inner, inner * 2.0f, face);
    };
    phone(mid + Vec2{-52 * pt, 0}, {22 * pt, 40 * pt}, palette::face, Color{0.10f, 0.10f, 0.09f, 1});
    for (int i = 0; i < 5; ++i) r.fillRect(mid + Vec2{(-18.0f + 6.0f * i) * pt, -2 * pt}, {4 * pt, 4 * pt}, palette::brass);
    r.fillFan({mid + Vec2{12 * pt, -9 * pt}, mid + Vec2{24 * pt, 0}, mid + Vec2{12 * pt, 9 * pt}}, palette::brass);
    phone(mid + Vec2{68 * pt, 0}, {40 * pt, 22 * pt}, palette::face, palette::olive);
    const float y = mid.y + 70 * pt;
    r.drawText("Turn your phone", {out.x * 0.5f, y}, 26 * pt, palette::face, 0);
    r.drawText("Supply Lines is driven with the phone", {out.x * 0.5f, y + 40 * pt}, 16 * pt, palette::brass, 0);
    r.drawText("lying across, a thumb on each side.", {out.x * 0.5f, y + 62 * pt}, 16 * pt, palette::brass, 0);
    r.drawText("The game waits here until then.", {out.x * 0.5f, y + 96 * pt}, 16 * pt, palette::face, 0);
}

/// A strip along the top of the screen, over everything: the progress is not on the disk. (On
/// the canvas the UI fits, but its line at least 12 points high.)
void drawSaveNotice(Renderer& r, const std::string& text) {
    const Vec2 out = r.outputSize();
    const float k = std::max(std::min(out.x / 1280.0f, out.y / 720.0f), 12.0f / 20.0f * r.pixelsPerPoint());
    r.fillRect({out.x * 0.5f - 420 * k, 86 * k}, {840 * k, 44 * k}, Color{0.55f, 0.10f, 0.08f, 0.92f});
    r.drawText(text, {out.x * 0.5f, 98 * k}, 20 * k, palette::face, 0);
}

/// The recording's opening comment: what was driven and how to replay it.
std::string recordingComment(const RunOptions& o) {
    std::string replay = "supplylines --headless --scene " + o.scene + " --script " + o.record;
    if (o.seed != 1) replay += " --seed " + std::to_string(o.seed);
    return "Recorded by supplylines --record: scene " + o.scene + ", seed " + std::to_string(o.seed) +
           (o.prefs.empty() ? std::string(", the player's own save file") : ", save file " + o.prefs + " as it was then") +
           ".\nReplay it with the same scene and save file as they were:\n  " + replay + " --hash" +
           (o.prefs.empty() ? "" : " --prefs COPY_OF_THE_SAVE_FILE");
}

}  // namespace

WindowApp::WindowApp(const WindowOptions& window, std::ostream& errors) : opt(window), err(errors) {}

WindowApp::~WindowApp() {
    // A sound still waiting for the page's tap would start in a world that is gone.
    whenPageAllowsSound(nullptr);
    if (session) exposeWorldToPage(nullptr);
    if (sideScenes) sideScenes->closeAll();
}

World& WindowApp::shownWorld() { return sideScenes ? sideScenes->current() : world(); }

std::unique_ptr<WindowApp> WindowApp::start(const RunOptions& options, SessionSetup setup, const WindowOptions& wopt,
                                            std::ostream& err, int& exitCode) {
    std::unique_ptr<WindowApp> app(new WindowApp(wopt, err));
    // Without a display SDL would draw the game unseen in memory, as fast as it can, until
    // killed: say so instead, unless drawing in memory was asked for.
    if (std::string why; !wopt.offscreen && !Window::displayAvailable(why)) {
        err << "supplylines: " << why << "\n";
        exitCode = kRunBadInput;
        return nullptr;
    }
    // The sound device and the clips come before activation: sources that play on creation
    // take a voice then. Without a device (or offscreen) the game is silent, as a headless run
    // is, and no clip is read.
    // In a page the sound starts later, in the player's first tap (browsers allow it no sooner):
    // until then the game is silent, and what plays then plays on with the device.
    setup.beforeActivate = [hostSetUp = std::move(setup.beforeActivate), offscreen = wopt.offscreen,
                            dirs = wopt.assetDirs, &err](World& world) {
        if (hostSetUp) hostSetUp(world);
        notePageStep("settings");
        if (offscreen) return;
        whenPageAllowsSound([&world, dirs, &err] {
            if (auto dev = openOpenAlBackend(world.log())) {
                world.audio().setBackend(std::move(dev));
                addGameSounds(world.audio(), dirs);
                // A sound server that restarts takes the device with it: the game plays on
                // silently and opens the device again when there is one (a try a second, not logged).
                world.audio().keepDevice(
                    [] {
                        Log quiet;
                        quiet.setEchoToStderr(false);
                        return openOpenAlBackend(quiet);
                    },
                    world.log());
            } else {
                err << "supplylines: no sound device, running silent\n";
            }
            notePageStep("sound");
        });
    };
    app->run = options;
    // The school and the films are scenes of their own, played over the game in this window,
    // each with a sound device of its own (the game's is paused meanwhile) and the game's clips.
    app->sideScenes = std::make_unique<SideSceneHost>(
        *setup.registry, setup.contentFolders,
        [offscreen = wopt.offscreen, dirs = wopt.assetDirs, prepare = setup.beforeSideScene](World& world) {
            if (prepare) prepare(world);
            if (offscreen) return;
            if (auto dev = openOpenAlBackend(world.log())) {
                world.audio().setBackend(std::move(dev));
                addGameSounds(world.audio(), dirs);
            }
        });
    setup.services.sideScenes = app->sideScenes.get();
    app->session = Session::start(options, setup, err, exitCode);
    if (!app->session) return nullptr;
    app->sideScenes->setBase(app->session->world());

    exitCode = kRunFailed;
    const bool shooting = !wopt.screenshotPath.empty();
    std::string why;
    if (!wopt.offscreen) app->window = Window::open("Supply Lines", wopt.width, wopt.height, why);
    if (app->window) {
        app->window->setIcon(gameArt("app_icon", wopt.assetDirs));
        if (app->world().global<Settings>().fullscreen) app->window->toggleFullscreen();
        app->refreshRate = app->window->refreshRate();
        app->renderer = Renderer::forWindow(*app->window, wopt.vsync && !shooting, why, wopt.renderer);
        if (app->renderer) app->world().log().line("renderer: " + app->renderer->describe());
    } else if (shooting) {
        // No display: the picture can still be drawn in memory.
        app->renderer = Renderer::offscreen(wopt.width, wopt.height, why);
    }
    if (!app->renderer) {
        err << "supplylines: " << why << "\n";
        return nullptr;
    }
    notePageStep("window");
    app->renderer->setAdvertPainter(paintAdvert);
    // A screenshot shows every picture at its time, however long that frame takes.
    if (shooting) app->renderer->setPacedMaking(false);
    const FontSearch font = findFont(wopt.contentDirs);
    if (!font.path.empty()) why = app->renderer->setFont(font.path);
    if (font.path.empty() || !why.empty()) {
        err << "supplylines: " << (font.path.empty() ? font.error() : why) << "\n";
        return nullptr;
    }
    // The route map of the scene's routes, the vehicles of the scene's catalogue.
    try {
        loadGameArt(*app->renderer, wopt.assetDirs, wopt.routes, &vehicleCatalogue(app->session->world()));
    } catch (const DataError& e) {
        err << "supplylines: " << e.what() << "\n";
        exitCode = kRunBadInput;
        return nullptr;
    }

    notePageStep("font and art");
    World& world = app->session->world();
    // The screenshot's frame notes what its UI showed.
    if (!wopt.layoutPath.empty()) world.global<UiFrameLog>().on = true;
    // The settings screen names keys as the player's keyboard prints them.
    if (app->window) world.input().keyLabel = [](Key k) { return Window::keyLabel(k); };
    try {
        if (!options.watch.empty())
            app->telemetry = std::make_unique<TelemetryFile>(world, options.telemetry, options.watch, options.every);
        if (!options.record.empty())
            app->recorder = std::make_unique<Recorder>(world, options.record, recordingComment(options));
    } catch (const std::runtime_error& e) {
        err << e.what() << "\n";
        exitCode = kRunBadInput;
        return nullptr;
    }
    InputScript* script = app->session->script();
    Recorder* recorder = app->recorder.get();
    // Each action runs just before the tick of its time on the run clock; the recorder notes the
    // input as that tick's step will read it.
    app->loop.beforeStep = [script, recorder](World& w, long long tick) {
        if (script && !script->runDue(w, tick)) w.requestQuit();
        if (recorder) recorder->beforeTick(tick);
    };
    if (app->telemetry)
        app->loop.afterStep = [t = app->telemetry.get()](World& w, long long before) { t->afterTick(w, before); };
    // The window opens on the scene as it stands, drawn now: start-up makes the pictures and texts
    // it shows, whatever the frames' making budget, so that the frames after it draw what is ready.
    if (app->window) {
        app->renderer->setPacedMaking(false);
        app->renderer->drawWorld(world);
        app->renderer->present();
        app->renderer->setPacedMaking(!shooting);
    }
    notePageStep("first draw");
    app->measureScreen();
    app->last = hostSeconds();
    // In a browser page, the page's tests and shell see this world (nothing on the desktop).
    exposeWorldToPage(&world);
    exitCode = kRunOk;
    return app;
}

bool WindowApp::fullscreen() const { return window && window->fullscreen(); }

void WindowApp::measureScreen() {
    const float pixelsPerPoint = opt.pixelRatio > 0.0f ? opt.pixelRatio : (window ? window->pixelsPerPoint() : 1.0f);
    const bool touch = opt.touchScreen || (window && window->touchScreen());
    // The drawable size too, before this frame's touches are mapped through it (drawing sets it
    // again).
    const Vec2 out = renderer->outputSize();
    // The run's world and the side scene on screen over it (the school, a film) alike: a scene
    // played over the game lays out its UI for the same screen.
    for (World* w : {&world(), sideScenes ? &sideScenes->current() : nullptr}) {
        if (!w) continue;
        View& view = w->input().view;
        view.pixelsPerPoint = pixelsPerPoint;
        view.touchScreen = touch;
        view.screenWidth = out.x;
        view.screenHeight = out.y;
    }
}

bool WindowApp::holdWhileUpright() {
    World& w = world();
    const bool upright = w.ui().asksToTurn();
    if (upright && !heldUpright) {
        // The fingers on the screen let go: nothing is held down while the game waits.
        heldSound = !w.audio().paused();
        if (heldSound) w.audio().setPaused(true);
    } else if (!upright && heldUpright && heldSound) {
        w.audio().setPaused(false);
    }
    heldUpright = upright;
    return upright;
}

bool WindowApp::finish(int exit) {
    for (const std::string& why : {recorder ? recorder->finish() : std::string(), telemetry ? telemetry->finish() : std::string()})
        if (!why.empty()) {
            err << "supplylines: " << why << "\n";
            if (exit == kRunOk) exit = kRunFailed;
        }
    if (const std::string lost = session->saveAtEnd(); !lost.empty()) {
        err << "supplylines: " << lost << "\n";
        if (exit == kRunOk) exit = kRunFailed;
    }
    if (exit == kRunOk) session->writeHash(run);
    code = exit;
    over = true;
    return false;
}

void WindowApp::awayFromPlayer(World& world, bool away) {
    // The world on screen: the game's, or a scene over it (the school, a film). Muting leaves
    // every volume as it was, so coming back sounds as before.
    world.audio().setMuted(away);
    // The player's pause, as Escape gives it, unless the time stands still already (the game's
    // own pause menu) or nobody plays (a script, a screenshot: the run goes on unseen); it stays
    // when the player comes back, until Escape drives on.
    const bool automated = !opt.screenshotPath.empty() || session->script();
    if (away && !automated && world.time().timeScale > 0.0f) {
        world.togglePause();
        if (recorder && &world == &session->world()) recorder->pauseToggled();
    }
}

void WindowApp::paceFrame() {
#ifndef __EMSCRIPTEN__
    // Presenting waits for the display where vsync works; where it does not (no vsync asked,
    // a driver that ignores it) frames would come as fast as they are drawn. A schedule a
    // little faster than the display never holds back a vsynced frame.
    if (!window || !opt.frameCap || !opt.screenshotPath.empty()) return;
    const double period = 1.0 / (static_cast<double>(refreshRate) + 0.5);
    double now = hostSeconds();
    if (now < nextFrameAt) {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt - now));
        now = hostSeconds();
    }
    nextFrameAt = std::max(nextFrameAt, now - period) + period;
    // Nothing to see: a minimised window with the time stopped draws nothing and wakes ten
    // times a second for its events.
    if (window->hidden() && session->world().time().timeScale == 0.0f) nextFrameAt = now + 0.1;
#endif
}

bool WindowApp::frame() {
    if (over) return false;
    World& world = session->world();
    try {
        paceFrame();
        // A side scene (the school, a film) takes the window's events, steps and drawing while
        // it plays; the run's own world, its clock, script and recording stand still.
        World& shown = sideScenes->current();
        const bool own = &shown == &world;
        // What the events do comes before the next tick of the run clock.
        if (recorder && own) recorder->atTick(loop.ticks());
        measureScreen();
        if (window) {
            const WindowEvents ev = window->pollEvents(shown);
            if (ev.quit) return finish(kRunOk);
            if (ev.resized) refreshRate = window->refreshRate();
            if (ev.pauseToggled) {
                shown.togglePause();
                if (recorder && own) recorder->pauseToggled();
            }
            // After the player's own Escape of the same frame: away, the game stays paused.
            if (ev.awayChanged) awayFromPlayer(shown, window->away());
            Settings& s = shown.global<Settings>();
            if (ev.fullscreenToggled) {
                s.fullscreen = window->fullscreen();
                if (opt.settings) opt.settings->save(s);
            }
            // The settings screen switches fullscreen by the setting; the window follows it.
            if (s.fullscreen != window->fullscreen()) window->toggleFullscreen();
        }
        if (world.quitRequested()) return finish(kRunOk);
        const bool shooting = !opt.screenshotPath.empty();
        // The prompt hides the frame (and what the frame log says it showed).
        auto turnPrompt = [this] {
            if (UiFrameLog* log = renderer->frameLog()) {
                log->texts.clear();
                log->controls.clear();
            }
            drawTurnPrompt(*renderer);
        };
        // In a page the game waits under the cover, its first frame drawn, for the tap that
        // lifts it: no step runs, the clock does not count the time, nothing more is drawn.
        if (shownOnce && pageCovered()) {
            last = hostSeconds();
            return true;
        }
        const bool upright = holdWhileUpright();
        if (upright && !shooting) {
            // Held: no step runs and the clock does not count the time.
            last = hostSeconds();
            renderer->drawWorld(world);
            turnPrompt();
            if (const std::string& problem = world.prefs().saveProblem(); !problem.empty())
                drawSaveNotice(*renderer, "progress could not be saved: " + problem);
            renderer->present();
            return true;
        }
        float dt;
        if (shooting) {
            // A screenshot is taken at a game time, so frames advance by whole steps, not the clock.
            dt = world.time().fixedDeltaTime;
        } else {
            const double now = hostSeconds();
            dt = static_cast<float>(now - last);
            last = now;
        }
        if (own) loop.advance(world, dt);
        else sideScenes->advance(dt);
        // A minimised window shows nothing: the frame is not drawn (the game goes on).
        if (window && window->hidden() && !shooting) return true;
        // A scene that ended in this frame gives the window back to the one below it.
        World& drawn = sideScenes->current();
        // In a browser page, the page's tests and shell see the world on screen (a film too).
        exposeWorldToPage(&drawn);
        renderer->drawWorld(drawn);
        // The banner is the player's pause; the game's pause menu (time stopped too) shows itself.
        // (A screenshot of a screen held upright runs on to its time, under the prompt.)
        if (upright) turnPrompt();
        else if (drawn.playerPaused() && drawn.time().timeScale == 0.0f) drawPauseBanner(*renderer);
        // Progress not saved is said on screen for as long as it is so (the side scenes write the
        // same save file).
        if (const std::string& problem = world.prefs().saveProblem(); !problem.empty())
            drawSaveNotice(*renderer, "progress could not be saved: " + problem);
        // The picture is taken at its time on the run clock, which goes on while paused (and
        // counts the ticks played in side scenes).
        const long long ticks = loop.ticks() + sideScenes->ticksPlayed();
        if (shooting && static_cast<double>(ticks) * world.time().fixedDeltaTime + 1e-6 >= opt.screenshotAt) {
            const std::string e = renderer->savePng(opt.screenshotPath);
            if (!e.empty()) {
                err << "supplylines: screenshot " << opt.screenshotPath << ": " << e << "\n";
                return finish(kRunFailed);
            }
            if (!opt.layoutPath.empty()) {
                std::ofstream out(opt.layoutPath, std::ios::binary);
                out << frameLogJson(world.global<UiFrameLog>()) << "\n";
                if (!out) {
                    err << "supplylines: --layout " << opt.layoutPath << ": cannot write it\n";
                    return finish(kRunFailed);
                }
            }
            return finish(kRunOk);
        }
        renderer->present();
        shownOnce = true;
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return finish(kRunBadInput);
    } catch (const std::exception& e) {
        err << "supplylines: the run failed at " << world.time().time << " s: " << e.what() << "\n";
        return finish(kRunFailed);
    }
    return true;
}

}  // namespace sl
