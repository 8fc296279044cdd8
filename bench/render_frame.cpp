// Drawing one frame of the drive at 1280x720 with SDL's software renderer: the backdrop layers,
// terrain, truck, and the whole cab panel with gauges and text. Target: median at most 4.2 ms
// (a quarter of a 60 Hz frame). Run: ./build/bench/render_frame (see the "median" row).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/Registration.h"
#include "app/ShowcaseScene.h"
#include "platform/ComponentType.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "scenery/ArtBank.h"

static void BM_RenderDriveFrame(benchmark::State& state) {
    sl::ComponentRegistry reg;
    sl::registerAllComponents(reg);
    sl::addMissingDrawableTypes(reg);
    sl::World world(reg);
    sl::buildShowcaseScene(world);
    std::string err;
    auto r = sl::Renderer::offscreen(1280, 720, err);
    if (!r) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto& [name, img] : sl::makeAllArt()) r->addImage(name, img);
    float x = 0.0f;
    // Pictures are resampled to their drawn size once, in the first frames at a new size; the
    // figure is for the frames of the drive after that.
    for (int i = 0; i < 3; ++i) {
        sl::placeShowcaseTruck(world, x, 25.0f, 1500.0f);
        world.frame(1.0f / 60.0f);
        r->drawWorld(world);
    }
    for (auto _ : state) {
        x += 0.2f;
        sl::placeShowcaseTruck(world, x, 25.0f, 1500.0f);
        world.frame(1.0f / 60.0f);
        r->drawWorld(world);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderDriveFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("target: median at most 4.2 ms per frame at 1280x720 (software renderer)\n");
    return 0;
}
