// The powertrain's share of a fixed step: all its stages (the TRK_Powertrain step) against the
// whole world step of the test drive (a truck in top gear on a flat road), Box2D's step apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/Registration.h"
#include "app/ShowcaseScene.h"
#include "game/GameCtlState.h"
#include "platform/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckRig.h"

namespace {

using namespace sl;
using Clock = std::chrono::steady_clock;

const ComponentRegistry& registry() {
    static const ComponentRegistry reg = [] {
        ComponentRegistry r;
        registerAllComponents(r);
        addMissingDrawableTypes(r);
        return r;
    }();
    return reg;
}

// A truck of the heaviest class running in gear on the flat with the throttle open.
struct Drive {
    World world{registry()};
    TRK_Powertrain* pt = nullptr;

    Drive() {
        buildRoad(world, {-50.0f, 0.0f, 100000.0f, 0.0f});
        TruckRig rig = buildTruck(world, 4, 0, 0.0f, 0.0f);
        GameCtlState& ctl = world.global<GameCtlState>();
        ctl.TRKClassBarCnt = 4;
        ctl.TRKCnt = 0;
        ctl.TRKActiveRb = rig.body;
        ctl.Game_Playing_Active = true;
        world.activate();
        pt = rig.powertrain;
        pt->EngIgnSwtBtn = true;
        pt->EngSpd = pt->EngSpdOld = pt->CluOutSpd = 800.0f;
        pt->PedalClutch = 1.0f;
        for (int i = 0; i < 10; ++i) world.fixedStep();
        pt->TRNBtn = 6;  // first gear on this pattern
        for (int i = 0; i < 5; ++i) world.fixedStep();
        pt->TRNBtn = -10;
        pt->PedalThrottle = 0.6f;
        for (int i = 0; i <= 100; ++i) {
            pt->PedalClutch = 1.0f - static_cast<float>(i) / 100.0f;
            world.fixedStep();
        }
        // The world no longer runs the powertrain itself: each iteration times it apart.
        pt->setEnabled(false);
    }
};

void BM_TestDriveStep(benchmark::State& state) {
    Drive d;
    double powertrainNs = 0.0, worldNs = 0.0;
    long long n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d.pt->fixedUpdate();
        const auto t1 = Clock::now();
        d.world.fixedStep();
        const auto t2 = Clock::now();
        powertrainNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        worldNs += std::chrono::duration<double, std::nano>(t2 - t0).count();
        ++n;
        if (d.pt->TRKSpdMph > 20.0f) {
            // Keep the truck in a steady state: hold it below the shift speed.
            d.pt->PedalThrottle = 0.0f;
        } else {
            d.pt->PedalThrottle = 0.6f;
        }
    }
    const double ptUs = powertrainNs / static_cast<double>(n) / 1000.0;
    const double worldUs = worldNs / static_cast<double>(n) / 1000.0;
    state.counters["powertrain_us"] = ptUs;
    state.counters["world_step_us"] = worldUs;
    state.counters["share_pct"] = 100.0 * ptUs / worldUs;
    std::printf("powertrain stages %.3f us, world step %.3f us, share %.2f %%\n", ptUs, worldUs,
                100.0 * ptUs / worldUs);
}
BENCHMARK(BM_TestDriveStep);

}  // namespace

BENCHMARK_MAIN();
