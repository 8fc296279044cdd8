// Drawing one frame of the drive at 1280x720 with SDL's software renderer: the backdrop layers,
// terrain, truck, and the whole cab panel with gauges and text. Target: median at most 4.2 ms
// (a quarter of a 60 Hz frame). Run: ./build/bench/render_frame (see the "median" row).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>

#include "GameRenderer.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckSelection.h"

namespace {

/// The test drive with its first truck started, in first gear and moving off.
struct Drive {
    sl::ComponentRegistry reg;
    std::unique_ptr<sl::World> world;
    sl::TRK_Powertrain* pt = nullptr;

    Drive() {
        sl::registerAllComponents(reg);
        world = std::make_unique<sl::World>(reg);
        sl::loadScene(*world, std::string(SL_CONTENT_DIR) + "/testdrive.json");
        sl::selectTruck(*world, sl::TruckSelection{0, 0});
        world->activate();
        pt = world->findAll<sl::TRK_Powertrain>().at(0);
        op("EngIgnSwitchClick");
        op("EngCrnkBtnPres");
        steps(65);
        op("EngCrnkBtnRels");
        pt->PedalClutchSlider->setValue(0.0f);
        op("TRN4BtnClick");
        steps(5);
        op("TRNXBtnRels");
        pt->PedalThrottleSlider->setValue(1.0f);
        op("PEDThrottlePres");
        for (float c = 0.3f; c <= 0.86f; c += 0.05f) {
            pt->PedalClutchSlider->setValue(c);
            steps(6);
        }
    }
    void op(const char* name) { world->invoke(*pt, name); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->fixedStep();
    }
    /// The game's frame at 60 Hz: a fixed step every 20 ms of it, then the frame routines.
    void advance() {
        acc += 1.0 / 60.0;
        while (acc >= world->time().fixedDeltaTime) {
            world->fixedStep();
            acc -= world->time().fixedDeltaTime;
        }
        world->frame(1.0f / 60.0f);
    }
    double acc = 0.0;
};

}  // namespace

static void BM_RenderDriveFrame(benchmark::State& state) {
    Drive d;
    auto r = gameRenderer(state);
    if (!r) return;
    // Pictures are resampled to their drawn size a few tiles a frame after a new size; the figure
    // is for the frames of the drive after that (BM_RenderFramesAfterZoom covers those).
    for (int i = 0; i < 120; ++i) {
        d.advance();
        r->drawWorld(*d.world);
    }
    // Only the drawing is timed: the simulation's steps have their own benchmark.
    for (auto _ : state) {
        d.advance();
        const auto t0 = std::chrono::steady_clock::now();
        r->drawWorld(*d.world);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderDriveFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7)->ReportAggregatesOnly(true);

// The frames right after a zoom click, when every world picture is wanted at a new size: each
// iteration steps the camera to a zoom not drawn just before and times the slowest of the next
// kFramesAfter frames (the "worst" counter) and the first of them (the "first" counter).
// Target: no frame above 16 ms.
static void BM_RenderFramesAfterZoom(benchmark::State& state) {
    constexpr int kFramesAfter = 12;
    Drive d;
    auto r = gameRenderer(state);
    if (!r) return;
    sl::Camera* cam = d.world->findAll<sl::Camera>().front();
    // The zoom button's steps, walked out and back so each size differs from the last few.
    const float zooms[] = {5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 7.0f, 6.5f, 6.0f, 5.5f, 5.0f, 4.5f, 4.0f,
                           3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};
    size_t zi = 0;
    auto frame = [&] {
        d.advance();
        const auto t0 = std::chrono::steady_clock::now();
        r->drawWorld(*d.world);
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
