// Drawing one frame of the drive at 1280x720 with SDL's software renderer: the backdrop layers,
// terrain, truck, and the whole cab panel with gauges and text. Target: median at most 4.2 ms
// (a quarter of a 60 Hz frame). Run: ./build/bench/render_frame (see the "median" row).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/Registration.h"
#include "app/ShowcaseScene.h"
#include "platform/Camera.h"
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
    // Pictures are resampled to their drawn size a few tiles a frame after a new size; the figure
    // is for the frames of the drive after that (BM_RenderFramesAfterZoom covers those).
    for (int i = 0; i < 120; ++i) {
        x += 0.2f;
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

// The frames right after a zoom click, when every world picture is wanted at a new size: each
// iteration steps the camera to a zoom not drawn just before and times the slowest of the next
// kFramesAfter frames (the "worst" counter) and the first of them (the "first" counter).
// Target: no frame above 16 ms.
static void BM_RenderFramesAfterZoom(benchmark::State& state) {
    constexpr int kFramesAfter = 12;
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
    sl::Camera* cam = world.findAll<sl::Camera>().front();
    // The zoom button's steps, walked out and back so each size differs from the last few.
    const float zooms[] = {5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 7.0f, 6.5f, 6.0f, 5.5f, 5.0f, 4.5f, 4.0f,
                           3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};
    size_t zi = 0;
    float x = 0.0f;
    auto frame = [&] {
        x += 0.2f;
        sl::placeShowcaseTruck(world, x, 25.0f, 1500.0f);
        world.frame(1.0f / 60.0f);
        const auto t0 = std::chrono::steady_clock::now();
        r->drawWorld(world);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int i = 0; i < kFramesAfter; ++i) frame();
    double worstAll = 0, firstSum = 0, worstSum = 0;
    for (auto _ : state) {
        zi = (zi + 1) % (sizeof zooms / sizeof zooms[0]);
        cam->orthographicSize = zooms[zi];
        double worst = 0, first = 0;
        for (int i = 0; i < kFramesAfter; ++i) {
            const double t = frame();
            if (i == 0) first = t;
            worst = std::max(worst, t);
        }
        worstAll = std::max(worstAll, worst);
        firstSum += first;
        worstSum += worst;
        state.SetIterationTime(worst);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = 1e3 * firstSum / n;
    state.counters["worst_ms"] = 1e3 * worstSum / n;
    state.counters["max_ms"] = 1e3 * worstAll;
}
BENCHMARK(BM_RenderFramesAfterZoom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(48)->Repetitions(3);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("target: median at most 4.2 ms per frame at 1280x720 (software renderer);\n"
                "after a zoom click no frame above 16 ms (BM_RenderFramesAfterZoom: time and worst_ms are\n"
                "the slowest frame of those after each click, first_ms the first of them)\n");
    return 0;
}
