#include "app/WindowApp.h"

#include <cstdio>
#include <memory>

#include "app/SoundBank.h"
#include "platform/FrameLoop.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "platform/World.h"
#include "scenery/ArtBank.h"

namespace sl {

namespace {

void loadArt(Renderer& r) {
    for (auto& [name, img] : makeAllArt()) r.addImage(name, img);
    r.style().terrainTop = palette::grass;
    r.style().terrainFill = palette::dirt;
}

}  // namespace

int runWindowed(World& world, const WindowOptions& opt) {
    const bool shooting = !opt.screenshotPath.empty();
    std::string err;
    std::unique_ptr<Window> window = Window::open("Supply Lines", opt.width, opt.height, err);
    std::unique_ptr<Renderer> renderer;
    if (window) {
        renderer = Renderer::forWindow(*window, opt.vsync && !shooting, err);
    } else if (shooting) {
        // No display: the picture can still be drawn in memory.
        renderer = Renderer::offscreen(opt.width, opt.height, err);
    }
    if (!renderer) {
        std::fprintf(stderr, "supplylines: %s\n", err.c_str());
        return 1;
    }
    loadArt(*renderer);
    if (auto dev = openOpenAlBackend(world.log())) world.audio().setBackend(std::move(dev));
    else std::fprintf(stderr, "supplylines: no sound device, running silent\n");
    addSynthesizedSounds(world.audio());
    if (!world.activated()) world.activate();

    FrameLoop loop;
    float pausedScale = 1.0f;
    double last = hostSeconds();
    for (;;) {
        if (window) {
            const WindowEvents ev = window->pollEvents(world);
            if (ev.quit || world.quitRequested()) break;
            if (ev.pauseToggled) {
                Time& t = world.time();
                if (t.timeScale > 0.0f) { pausedScale = t.timeScale; t.timeScale = 0.0f; }
                else t.timeScale = pausedScale;
                world.audio().setPaused(t.timeScale == 0.0f);
            }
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
        loop.advance(world, dt);
        renderer->drawWorld(world);
        if (shooting && world.time().time + 1e-6 >= opt.screenshotAt) {
            const std::string e = renderer->savePng(opt.screenshotPath);
            if (!e.empty()) {
                std::fprintf(stderr, "supplylines: screenshot %s: %s\n", opt.screenshotPath.c_str(), e.c_str());
                return 1;
            }
            return 0;
        }
        renderer->present();
    }
    return 0;
}

}  // namespace sl
