// Soak: hours of game time on the test drive, headless, with random operations from the
// component type tables, random cab input and random script actions. Fails on any exception or
// a NaN or infinite body or powertrain field; reports the resident-memory growth after the
// warm-up. SL_SOAK_HOURS sets the game time (default 10).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Soak.h"

namespace {

void BM_Soak(benchmark::State& state) {
    const char* hours = std::getenv("SL_SOAK_HOURS");
    const double seconds = 3600.0 * (hours ? std::atof(hours) : 10.0);
    for (auto _ : state) {
        sltest::Soak soak(static_cast<uint64_t>(state.range(0)));
        const sltest::SoakResult r = soak.run(seconds);
        if (!r.fault.empty()) {
            state.SkipWithError(r.fault.c_str());
            return;
        }
        state.counters["game_hours"] = static_cast<double>(r.ticks) * 0.02 / 3600.0;
        state.counters["operations"] = static_cast<double>(r.operations);
        state.counters["script_actions"] = static_cast<double>(r.scriptActions);
        state.counters["inputs"] = static_cast<double>(r.inputs);
        state.counters["truck_km"] = r.truckTravel / 1000.0;
        state.counters["rss_growth_MiB"] = static_cast<double>(r.rssGrowthKb) / 1024.0;
        state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(r.ticks), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_Soak)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
