// Drawing one frame of a menu screen at 1280x720 with SDL's software renderer: the route map
// (the map picture, route buttons, the side panel's wrapped briefing) and the truck garage (the
// truck in the world under the garage framing, the panel, the engine plot). Target: median at
// most 4.2 ms, as a drive frame. Run: ./build/bench/menu_frame (see the "median" rows).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "GameRenderer.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace {

void menuFrame(benchmark::State& state, const std::vector<std::string>& clicks) {
    sl::ComponentRegistry reg;
    sl::registerAllComponents(reg);
    sl::PrefStore prefs;
    sl::World world(reg, sl::WorldServices{nullptr, &prefs});
    sl::loadScene(world, std::string(SL_CONTENT_DIR) + "/../tests/fixtures/menus/menus_window.json");
    world.activate();
    auto r = gameRenderer(state);
    if (!r) return;
    for (const std::string& path : clicks)
        if (sl::GameObject* o = world.findPath(path))
            if (auto* b = o->getComponent<sl::Button>()) b->click();
    for (int i = 0; i < 120; ++i) {  // past the pictures' resampling to their drawn sizes
        world.fixedStep();
        world.frame(0.02f);
        r->drawWorld(world);
    }
    for (auto _ : state) {
        world.fixedStep();
        world.frame(0.02f);
        const auto t0 = std::chrono::steady_clock::now();
        r->drawWorld(world);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::ClobberMemory();
    }
}

}  // namespace

static void BM_RouteMapFrame(benchmark::State& state) { menuFrame(state, {}); }
BENCHMARK(BM_RouteMapFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_TruckGarageFrame(benchmark::State& state) {
    menuFrame(state, {"Menus/M01/Panel/RouteMenuBtn", "Menus/M02/TrucksBtn"});
}
BENCHMARK(BM_TruckGarageFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
