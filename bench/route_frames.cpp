// The busiest frame of every route of the shipped game (content/game.json) at 1280x720 with SDL's
// software renderer. Target: median at most 4.2 ms (a quarter of a 60 Hz frame).
//
// Each route is set up as the game sets up its drive (the route chosen, the garages passed, the
// drive started, the cargo set up) with its yard's cargo, its signs and its backdrop. Before timing,
// the benchmark looks along the whole route for its busiest view: the loading area with the crane
// panel open and the camera zoomed out over the cargo (as the player loads), then the road every
// 50 m from the start line to the unloading area with the cab's instruments (the camera and the
// backdrop's truck position moved there; the truck itself stays in the yard). The view that took
// longest to draw (the least of three draws, after the pictures were resampled for it) is the one
// timed: BM_RouteBusiestFrame/N for route N, its counter "at_x" telling where it is (-1 the yard).
// Run: ./build/bench/route_frames (see the "median" rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "GameRenderer.h"
#include "app/Registration.h"
#include "game/GameCtl.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Renderer.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Camera.h"
#include "platform/world/World.h"
#include "shared/GameCamState.h"
#include "shared/PowertrainShared.h"

namespace {

using namespace sl;

std::string rr(int r) { return (r < 10 ? "0" : "") + std::to_string(r); }

/// The game's world with route N's drive set up and its loading panel open.
struct RouteView {
    ComponentRegistry reg;
    PrefStore prefs;
    std::unique_ptr<World> world;
    GameCtl* ctl = nullptr;
    Camera* cam = nullptr;
    const GameObject* road = nullptr;
    float start = 0, end = 0;

    explicit RouteView(int route) {
        registerAllComponents(reg);
        world = std::make_unique<World>(reg, WorldServices{nullptr, &prefs});
        loadScene(*world, std::string(SL_CONTENT_DIR) + "/game.json");
        world->activate();
        ctl = dynamic_cast<GameCtl*>(world->findOnly("GameCtl"));
        world->invoke(*ctl, "M01_MainMenuRoute" + rr(route) + "Btn");
        for (const char* op : {"MenuShowRoute", "MenuShowTrucks", "MenuShowTrailers", "MenuStartDrive", "MenuShowLoading"})
            world->invoke(*ctl, op);
        world->invoke(*world->findOnly("LoadUnload"), "InitLoadUnload");
        road = world->findPathAny("Routes/Route" + rr(route) + "/Road");
        const GameCtlState& g = world->global<GameCtlState>();
        start = g.LVLStartPos.at(static_cast<size_t>(route - 1));
        end = g.LVLEndPos.at(static_cast<size_t>(route - 1));
        for (int i = 0; i < 50; ++i) world->fixedStep();
        cam = world->global<GameCamState>().Camera;  // the camera's start has run
    }
    float groundAt(float x) const {
        const std::vector<float>& p = road->getComponent<TerrainCollider>()->points;
        const float ox = road->position().x;
        for (size_t i = 0; i + 3 < p.size(); i += 2)
            if (x >= p[i] + ox && x <= p[i + 2] + ox) return p[i + 1] + (p[i + 3] - p[i + 1]) * (x - p[i] - ox) / (p[i + 2] - p[i]);
        return 0.0f;
    }
    /// One frame at view x (below the start line: the yard as the player loads), its draw timed.
    double frame(Renderer& r, float x) {
        const bool yard = x < start;
        ctl->LoadMenu->setActive(yard);
        world->fixedStep();
        world->frame(0.02f);
        if (yard) {
            cam->orthographicSize = 8.5f;
            cam->gameObject().setPosition({start - 16.0f, 4.0f, -1.0f});
        } else {
            cam->orthographicSize = 5.5f;
            world->global<PowertrainShared>().RbWheel1PosX = x - 4.5f;
            world->frame(0.0f);
            cam->gameObject().setPosition({x, groundAt(x) + 2.0f, -1.0f});
        }
        const auto t0 = std::chrono::steady_clock::now();
        r.drawWorld(*world);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    /// The least of three draws at x, after the pictures have been resampled for the view (a few
    /// tiles a frame: more frames after a change of zoom).
    double cost(Renderer& r, float x, int warm = 10) {
        for (int i = 0; i < warm; ++i) frame(r, x);
        double best = 1e9;
        for (int i = 0; i < 3; ++i) best = std::min(best, frame(r, x));
        return best;
    }
};

void BM_RouteBusiestFrame(benchmark::State& state) {
    const int route = static_cast<int>(state.range(0));
    RouteView v(route);
    auto r = gameRenderer(state);
    if (!r) return;
    // Looked for once per route, not at every repetition.
    static std::map<int, float> found;
    if (!found.count(route)) {
        float busiest = v.start;
        double worst = v.cost(*r, busiest, 120);
        for (float x = v.start + 50.0f; x < v.end + 150.0f; x += 50.0f) {
            const double c = v.cost(*r, x);
            if (c > worst) worst = c, busiest = x;
        }
        const float yard = v.start - 1.0f;
        if (v.cost(*r, yard, 120) > worst) busiest = yard;
        found[route] = busiest;
    }
    const float busiest = found[route];
    for (int i = 0; i < 120; ++i) v.frame(*r, busiest);
    for (auto _ : state) {
        state.SetIterationTime(v.frame(*r, busiest));
        benchmark::ClobberMemory();
    }
    state.counters["at_x"] = busiest < v.start ? -1.0 : static_cast<double>(busiest - v.start);
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Every route of the game's route table.
    benchmark::RegisterBenchmark("BM_RouteBusiestFrame", BM_RouteBusiestFrame)
        ->DenseRange(1, sl::gameRoutes()->count())
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("target: the busiest frame of every route, median at most 4.2 ms at 1280x720 (software renderer);\n"
                "at_x: where along the route it is, in metres from the start line (-1: the loading area)\n");
    return 0;
}
