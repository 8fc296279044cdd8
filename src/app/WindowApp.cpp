#include "app/WindowApp.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/SoundBank.h"
#include "platform/FontFile.h"
#include "platform/FrameLoop.h"
#include "platform/InputScript.h"
#include "platform/Renderer.h"
#include "platform/Runner.h"
#include "platform/Window.h"
#include "platform/World.h"
#include "scenery/ArtBank.h"

namespace sl {

namespace {

void loadArt(Renderer& r) {
    for (auto& [name, img] : makeAllArt()) r.addImage(name, img);
    r.style().terrainTop = palette::grass;
    r.style().terrainFill = palette::dirt;
    r.style().control = palette::oliveDark;
    r.style().sliderFill = palette::brass;
    r.style().sliderHandle = palette::face;
}

void togglePause(World& world, float& pausedScale) {
    Time& t = world.time();
    if (t.timeScale > 0.0f) {
        pausedScale = t.timeScale;
        t.timeScale = 0.0f;
    } else {
        t.timeScale = pausedScale;
    }
    world.audio().setPaused(t.timeScale == 0.0f);
}

void drawPauseBanner(Renderer& r) {
    const Vec2 out = r.outputSize();
    const float k = std::min(out.x / 1280.0f, out.y / 720.0f);
    r.fillRect({0, out.y * 0.5f - 50 * k}, {out.x, 100 * k}, Color{0.10f, 0.10f, 0.09f, 1});
    r.drawText("PAUSED", {out.x * 0.5f, out.y * 0.5f - 14 * k}, 44 * k, palette::face, 0);
    r.drawText("Esc to drive on", {out.x * 0.5f, out.y * 0.5f + 28 * k}, 20 * k, palette::brass, 0);
}

}  // namespace

int runWindowed(World& world, const WindowOptions& opt) {
    const bool shooting = !opt.screenshotPath.empty();
    std::optional<InputScript> script;
    if (!opt.script.empty()) {
        try {
            script.emplace(InputScript::load(opt.script));
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return kRunBadInput;
        }
    }
    std::string err;
    std::unique_ptr<Window> window;
    if (!opt.offscreen) window = Window::open("Supply Lines", opt.width, opt.height, err);
    std::unique_ptr<Renderer> renderer;
    if (window) {
        renderer = Renderer::forWindow(*window, opt.vsync && !shooting, err);
    } else if (shooting) {
        // No display: the picture can still be drawn in memory.
        renderer = Renderer::offscreen(opt.width, opt.height, err);
    }
    if (!renderer) {
        std::fprintf(stderr, "supplylines: %s\n", err.c_str());
        return kRunFailed;
    }
    const FontSearch font = findFont(opt.contentDirs);
    if (!font.path.empty()) err = renderer->setFont(font.path);
    if (font.path.empty() || !err.empty()) {
        std::fprintf(stderr, "supplylines: %s\n", font.path.empty() ? font.error().c_str() : err.c_str());
        return kRunFailed;
    }
    loadArt(*renderer);
    if (!opt.offscreen) {
        if (auto dev = openOpenAlBackend(world.log())) world.audio().setBackend(std::move(dev));
        else std::fprintf(stderr, "supplylines: no sound device, running silent\n");
    }
    addSynthesizedSounds(world.audio());
    if (!world.activated()) world.activate();

    FrameLoop loop;
    if (script) {
        try {
            script->resolve(world, world.time().fixedDeltaTime);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return kRunBadInput;
        }
        // Each action runs just before the fixed step of its game time.
        loop.beforeStep = [&script](World& w) {
            if (!script->runDue(w, w.time().stepCount)) w.requestQuit();
        };
    }
    float pausedScale = 1.0f;
    double last = hostSeconds();
    try {
        for (;;) {
            if (window) {
                const WindowEvents ev = window->pollEvents(world);
                if (ev.quit) break;
                if (ev.pauseToggled) togglePause(world, pausedScale);
            }
            if (world.quitRequested()) break;
            float dt;
            if (shooting) {
                // A screenshot is taken at a game time, so frames advance by whole steps, not the clock.
                dt = world.time().fixedDeltaTime;
            } else {
                const double now = hostSeconds();
                dt = static_cast<float>(now - last);
                last = now;
            }
            loop.advance(world, dt);
            renderer->drawWorld(world);
            if (world.time().timeScale == 0.0f) drawPauseBanner(*renderer);
            if (shooting && world.time().time + 1e-6 >= opt.screenshotAt) {
                const std::string e = renderer->savePng(opt.screenshotPath);
                if (!e.empty()) {
                    std::fprintf(stderr, "supplylines: screenshot %s: %s\n", opt.screenshotPath.c_str(), e.c_str());
                    return kRunFailed;
                }
                return kRunOk;
            }
            renderer->present();
        }
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kRunBadInput;
    }
    return kRunOk;
}

}  // namespace sl
