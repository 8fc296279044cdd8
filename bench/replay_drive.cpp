// Replaying a recorded ten-minute drive headless: the runner reading a recording-style script
// (touches on the pedals with their values, keys, taps in the world, pauses) against the test
// drive, steps back to back. The counter x_real_time is game seconds per second of replay.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchFile.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"

namespace {

using namespace sl;

constexpr int kDriveSeconds = 600;
const std::string kCab = "Trucks/TRK0025/M0/Cab/";

/// Ten minutes as the recorder writes them: every ten seconds the clutch down, first gear by
/// key, the throttle pressed, the clutch let out in small drags, a tap on the road, then the
/// throttle off and the brake on, and a pause now and then.
std::string tenMinuteDrive() {
    std::ostringstream s;
    s << "0 click " << kCab << "EngIgnSwitch\n0.02 touch 0 down " << kCab << "EngCrnkBtn\n1.3 touch 0 up 0 0\n";
    for (int c = 0; c * 10 + 12 < kDriveSeconds; ++c) {
        const int t = 2 + c * 10;
        s << t << " touch 6 down " << kCab << "PedalClutchSlider 0\n"
          << t << ".2 key KP1 down\n" << t << ".3 key KP1 up\n"
          << t << ".4 touch 0 down " << kCab << "PedalThrottleSlider 0.6\n";
        for (int i = 1; i <= 20; ++i) s << t << "." << 40 + i * 2 << " touch 6 drag " << i * 0.05f << "\n";
        s << t + 2 << " touch 6 up 0 0\n"
          << t + 3 << " touch 9 down world 12.5 1.2 -200 100\n" << t + 3 << ".1 touch 9 move 12.75 1.25 -190 98\n"
          << t + 3 << ".2 touch 9 up -190 98\n";
        if (c % 6 == 5) s << t + 4 << " pause\n" << t + 4 << " pause\n";
        s << t + 7 << " touch 0 up 0 0\n"
          << t + 7 << " touch 3 down " << kCab << "PedalBrakeSlider 0\n" << t + 9 << " touch 3 up 0 0\n";
    }
    s << kDriveSeconds << " quit\n";
    return s.str();
}

void BM_ReplayTenMinuteDrive(benchmark::State& state) {
    ComponentRegistry registry;
    registerAllComponents(registry);
    const std::string script = sl::bench::scratchFile("replay_drive.txt");
    const std::string prefs = sl::bench::scratchFile("replay_prefs.txt");
    std::ofstream(script, std::ios::binary) << tenMinuteDrive();
    SessionSetup setup;
    setup.registry = &registry;
    setup.hashedTypes = hashedComponentTypes();
    setup.beforeActivate = [](World& w) { selectTruck(w, TruckSelection{}); };
    std::ostringstream out, err;
    setup.out = &out;
    RunOptions o;
    o.headless = true;
    o.scene = std::string(SL_CONTENT_DIR) + "/testdrive.json";
    o.script = script;
    o.prefs = prefs;
    o.hash = true;
    for (auto _ : state) {
        std::remove(prefs.c_str());
        if (runHeadless(o, setup, err) != kRunOk) state.SkipWithError(err.str().c_str());
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(kDriveSeconds) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    std::remove(script.c_str());
    std::remove(prefs.c_str());
    std::remove((prefs + ".lock").c_str());
}
BENCHMARK(BM_ReplayTenMinuteDrive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
