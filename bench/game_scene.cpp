// The shipped game (content/game.json). Targets: start-up to the first drawn frame of the route
// map at most 300 ms (BM_GameStartUpToFirstMapFrame: scene read and built, every component
// created, one frame drawn at 1280x720 in software; the pictures are generated once before, as
// they are by the window before the scene loads); a whole route-1 trip headless at least 1000x
// real time (BM_GameRoute1Trip: the e2e trip script of tests/fixtures/game, 266 s of game time,
// from start-up on the map through the garages, loading, the drive, unloading and payment; the
// counter x_real_time is game seconds per second). Run: ./build/bench/game_scene
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "GameRenderer.h"
#include "ScratchFile.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Renderer.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/world/World.h"

namespace {

using namespace sl;

const std::string kGame = std::string(SL_CONTENT_DIR) + "/game.json";

void BM_GameStartUpToFirstMapFrame(benchmark::State& state) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    auto r = gameRenderer(state);
    if (!r) return;
    for (auto _ : state) {
        PrefStore prefs;
        World world(reg, WorldServices{nullptr, &prefs});
        loadScene(world, kGame);
        world.activate();
        world.frame(0.02f);
        r->drawWorld(world);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameStartUpToFirstMapFrame)->Unit(benchmark::kMillisecond);

// The scene alone, read and built (its files, templates, values and components), which the page
// waits for before its first frame.
void BM_GameSceneLoad(benchmark::State& state) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    for (auto _ : state) {
        PrefStore prefs;
        World world(reg, WorldServices{nullptr, &prefs});
        loadScene(world, kGame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

void BM_GameRoute1Trip(benchmark::State& state) {
    constexpr double kTripSeconds = 266.0;  // the script's last action, its quit
    ComponentRegistry registry;
    registerAllComponents(registry);
    const std::string prefs = sl::bench::scratchFile("game_trip_prefs.txt");
    SessionSetup setup;
    setup.registry = &registry;
    setup.hashedTypes = hashedComponentTypes();
    std::ostringstream out, err;
    setup.out = &out;
    RunOptions o;
    o.headless = true;
    o.scene = kGame;
    o.script = std::string(SL_CONTENT_DIR) + "/../tests/fixtures/game/route1_trip.txt";
    o.prefs = prefs;
    for (auto _ : state) {
        std::remove(prefs.c_str());
        if (runHeadless(o, setup, err) != kRunOk) state.SkipWithError(err.str().c_str());
    }
    state.counters["x_real_time"] =
        benchmark::Counter(kTripSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::remove(prefs.c_str());
    std::remove((prefs + ".lock").c_str());
}
BENCHMARK(BM_GameRoute1Trip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
