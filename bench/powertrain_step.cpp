// The powertrain's share of a fixed step: all its stages (the TRK_Powertrain step) against the
// whole world step of the test drive (the heaviest truck in first gear over the first 550 m:
// the flat start and the gentle hills), Box2D's step apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "GameRegistry.h"
#include "app/Registration.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "shared/VehicleCatalogue.h"
#include "powertrain/TruckRig.h"
#include "powertrain/TruckSelection.h"
#include "shared/GameCtlState.h"

namespace {

using namespace sl;
using Clock = std::chrono::steady_clock;

// The test-drive scene with the heaviest truck running in first gear with the throttle open.
struct Drive {
    World world{gameRegistry()};
    TRK_Powertrain* pt = nullptr;

    Drive() {
        loadScene(world, std::string(SL_CONTENT_DIR) + "/testdrive.json");
        // The last class of the catalogue: its heaviest truck.
        selectTruck(world, TruckSelection{static_cast<int32_t>(gameVehicles().trucks.size()) - 1, 0});
        world.activate();
        pt = world.findAll<TRK_Powertrain>().at(0);
        pt->EngIgnSwtBtn = true;
        pt->EngSpd = pt->EngSpdOld = pt->CluOutSpd = 800.0f;
        pt->PedalClutch = 1.0f;
        for (int i = 0; i < 10; ++i) world.fixedStep();
        // Hold first gear's button until the gear is in: with the clutch down the clutch's
        // output runs down to a speed the gearbox takes.
        int first = 0;
        while (first < 6 && pt->TRNGearDesAry[static_cast<size_t>(first)] != 1) ++first;
        for (int i = 0; i < 250 && pt->TrnGear != 1; ++i) {
            pt->TRNBtn = first;
            world.fixedStep();
        }
        pt->TRNBtn = -10;
        if (pt->TrnGear != 1) throw std::runtime_error("the test drive's truck does not take first gear");
        pt->PedalThrottle = 0.6f;
        for (int i = 0; i <= 100; ++i) {
            pt->PedalClutch = 1.0f - static_cast<float>(i) / 100.0f;
            world.fixedStep();
        }
        // The world no longer runs the powertrain itself: each iteration times it apart.
        pt->setEnabled(false);
    }

    /// Whether the truck has left the gentle hills (the 12 % grade comes next) or first gear.
    bool drivenOut() const { return pt->TrnGear != 1 || pt->RbWheel1->position().x > 550.0f; }
};

// A fresh drive once the truck is past the hills, so that every timed step is one in first gear
// on the road's first 550 m; building it is not timed.
void restartIfDrivenOut(benchmark::State& state, std::unique_ptr<Drive>& d, bool powertrainInStep) {
    if (!d->drivenOut()) return;
    state.PauseTiming();
    d = std::make_unique<Drive>();
    if (powertrainInStep) d->pt->setEnabled(true);
    state.ResumeTiming();
}

void BM_TestDriveStep(benchmark::State& state) {
    auto d = std::make_unique<Drive>();
    double powertrainNs = 0.0, worldNs = 0.0;
    long long n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d->pt->fixedUpdate();
        const auto t1 = Clock::now();
        d->world.fixedStep();
        const auto t2 = Clock::now();
        powertrainNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        worldNs += std::chrono::duration<double, std::nano>(t2 - t0).count();
        ++n;
        if (d->pt->TRKSpdMph > 20.0f) {
            // Keep the truck in a steady state: hold it below the shift speed.
            d->pt->PedalThrottle = 0.0f;
        } else {
            d->pt->PedalThrottle = 0.6f;
        }
        restartIfDrivenOut(state, d, false);
    }
    // The cost of reading the clock, which each interval above includes once.
    double clockNs = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const auto a = Clock::now();
        const auto b = Clock::now();
        clockNs += std::chrono::duration<double, std::nano>(b - a).count();
    }
    clockNs /= 100000.0;
    const double ptUs = (powertrainNs / static_cast<double>(n) - clockNs) / 1000.0;
    const double worldUs = (worldNs / static_cast<double>(n) - clockNs) / 1000.0;
    state.counters["powertrain_us"] = ptUs;
    state.counters["world_step_us"] = worldUs;
    state.counters["share_pct"] = 100.0 * ptUs / worldUs;
}
BENCHMARK(BM_TestDriveStep);

// The same scene with the powertrain left out of the step (its joints keep their last motors):
// the difference to a whole step with it is the powertrain's cost as the step sees it.
void BM_TestDriveStepWithoutPowertrain(benchmark::State& state) {
    auto d = std::make_unique<Drive>();
    for (auto _ : state) {
        d->world.fixedStep();
        restartIfDrivenOut(state, d, false);
    }
}
BENCHMARK(BM_TestDriveStepWithoutPowertrain);

void BM_TestDriveStepWithPowertrain(benchmark::State& state) {
    auto d = std::make_unique<Drive>();
    d->pt->setEnabled(true);
    for (auto _ : state) {
        d->world.fixedStep();
        d->pt->PedalThrottle = d->pt->TRKSpdMph > 20.0f ? 0.0f : 0.6f;
        restartIfDrivenOut(state, d, true);
    }
}
BENCHMARK(BM_TestDriveStepWithPowertrain);

}  // namespace

BENCHMARK_MAIN();
