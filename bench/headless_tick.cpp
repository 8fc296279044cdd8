// Headless ticks in steady driving (a fixed step and a frame, as the runner runs them) and what
// the platform adds to Box2D's own step. Targets:
// - BM_TestDriveTick (the light truck TRK0025/M0 on the test drive, full throttle in first gear,
//   the ticks from 10 s to 40 s of game time) and BM_GameDriveTick (the shipped game, route 1's
//   trip script, the drive from 13 s to 33 s): the tick at 90 % or more of Box2D's own limit in
//   that world (Box2D's step over the whole tick: what a tick doing nothing but Box2D's step would
//   reach), that is everything in a tick besides Box2D's step (the platform and the game's
//   components) at most about 11 % of Box2D's step (and never over 25 %); x_real_time (game
//   seconds per second) of the light truck at least 5000; allocs_per_tick, heap allocations per
//   tick (AllocCounter), zero.
// - BM_RestingCrates (platform fixed steps) against BM_BareRestingCrates (the same bodies in a
//   bare b2World), with no crates and with 400 crates asleep on the ground: the crates must cost
//   the platform nothing beyond Box2D's own cost (main prints the difference, per step).
// Box2D's step is timed in a second, untimed run of the same drive (PhysicsImpl::clockSteps; the
// program answers Box2D's own timers with zero, Physics.cpp), so that the clock readings do not
// weigh on the ticks timed; the cost of reading the clock is taken back out of each step's time.
// Run: ./build/bench/headless_tick
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GameRegistry.h"
#include "ScratchFile.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"

namespace {

using namespace sl;

/// A headless run started as the runner starts it, ticked here so that a window of it can be timed.
struct DriveRun {
    std::unique_ptr<Session> session;
    long long tick = 0;

    static std::string scriptFile() { return sl::bench::scratchFile("headless_tick_script.txt"); }
    static std::string prefsFile() { return sl::bench::scratchFile("headless_tick_prefs.txt"); }

    DriveRun(const std::string& scene, const std::string& scriptText, bool chooseTruck) {
        const std::string script = scriptFile();
        const std::string prefs = prefsFile();
        std::remove(prefs.c_str());
        if (!scriptText.empty()) {
            std::FILE* f = std::fopen(script.c_str(), "wb");
            std::fputs(scriptText.c_str(), f);
            std::fclose(f);
        }
        SessionSetup setup;
        setup.registry = &gameRegistry();
        if (chooseTruck) setup.beforeActivate = [](World& w) { selectTruck(w, TruckSelection{}); };
        RunOptions o;
        o.headless = true;
        o.scene = scene;
        o.script = scriptText.empty() ? "" : script;
        o.prefs = prefs;
        std::ostringstream err;
        int code = 0;
        session = Session::start(o, setup, err, code);
        if (!session) std::fprintf(stderr, "%s\n", err.str().c_str());
    }
    /// Removes the files the runs wrote (not in a destructor: the benchmark loop's locals go
    /// while it is timed).
    static void removeFiles() {
        for (const std::string& f : {scriptFile(), prefsFile(), prefsFile() + ".lock"}) std::remove(f.c_str());
    }
    World& world() { return session->world(); }
    /// One tick.
    void step() {
        World& w = world();
        if (InputScript* s = session->script()) s->runDue(w, tick);
        w.fixedStep();
        w.frame(static_cast<float>(w.time().fixedDeltaTime));
        ++tick;
    }
    /// One tick with Box2D's step timed; returns that in microseconds.
    double timedStep() {
        PhysicsImpl& phys = world().physics().impl();
        phys.clockSteps = true;
        phys.stepSeconds = 0.0;
        step();
        return 1e6 * phys.stepSeconds;
    }
};

const std::string kCab = "Trucks/TRK0025/M0/Cab/";

/// The light truck's start on the test drive: engine on, first gear, the clutch out, full throttle.
std::string testDriveScript() {
    return "0 call TRK_Powertrain EngIgnSwitchClick\n0.1 call TRK_Powertrain EngCrnkBtnPres\n"
           "1.5 call TRK_Powertrain EngCrnkBtnRels\n2.0 slider " + kCab + "PedalClutchSlider 0\n"
           "2.2 press " + kCab + "TRN4\n2.4 release " + kCab + "TRN4\n2.5 slider " + kCab +
           "PedalThrottleSlider 0.6\n2.6 slider " + kCab + "PedalClutchSlider 0.3\n3.2 slider " + kCab +
           "PedalClutchSlider 0.6\n3.8 slider " + kCab + "PedalClutchSlider 1.0\n4.5 slider " + kCab +
           "PedalThrottleSlider 1.0\n";
}

std::string fileText(const std::string& path) {
    std::ostringstream s;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.write(buf, static_cast<std::streamsize>(n));
        std::fclose(f);
    }
    return s.str();
}

/// Times the ticks [from, to) of fresh runs; the ticks before are run untimed. Then the same
/// ticks of another run, untimed, give Box2D's step.
void timeDrive(benchmark::State& state, const std::string& scene, const std::string& script, bool chooseTruck,
               long long from, long long to) {
    double box2dUs = 0.0;
    long long ticks = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DriveRun run(scene, script, chooseTruck);
        if (!run.session) {
            state.SkipWithError("the scene did not start");
            return;
        }
        while (run.tick < from) run.step();
        sl::bench::AllocCounter::reset();
        state.ResumeTiming();
        while (run.tick < to) run.step();
        state.PauseTiming();
        allocs += sl::bench::AllocCounter::count();
        ticks += to - from;
        run.session.reset();
        DriveRun again(scene, script, chooseTruck);
        while (again.tick < from) again.step();
        while (again.tick < to) box2dUs += again.timedStep();
        again.session.reset();
        state.ResumeTiming();
    }
    DriveRun::removeFiles();
    // Each step's clocking takes in about one reading of the clock: take it back out.
    double clockUs = 0.0;
    constexpr int kReadings = 100000;
    for (int i = 0; i < kReadings; ++i) {
        const auto a = std::chrono::steady_clock::now();
        const auto b = std::chrono::steady_clock::now();
        clockUs += std::chrono::duration<double, std::micro>(b - a).count();
    }
    clockUs /= kReadings;
    state.counters["ticks"] = static_cast<double>(to - from);
    state.counters["box2d_us"] = box2dUs / static_cast<double>(ticks) - clockUs;
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / static_cast<double>(ticks);
    // Game seconds per second: a tick is 20 ms of game time.
    state.counters["x_real_time"] = benchmark::Counter(0.02 * static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

void BM_TestDriveTick(benchmark::State& state) {
    timeDrive(state, std::string(SL_CONTENT_DIR) + "/testdrive.json", testDriveScript(), true, 500, 2000);
}
BENCHMARK(BM_TestDriveTick)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5);

void BM_GameDriveTick(benchmark::State& state) {
    const std::string trip = fileText(std::string(SL_CONTENT_DIR) + "/../tests/fixtures/game/route1_trip.txt");
    timeDrive(state, std::string(SL_CONTENT_DIR) + "/game.json", trip, false, 650, 1650);
}
BENCHMARK(BM_GameDriveTick)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// Resting crates: a ground box and a row of crates on it, settled and asleep before timing.
constexpr int kRestSteps = 500;
constexpr float kCrateStep = 0.8f;

float crateX(int i) { return -160.0f + kCrateStep * static_cast<float>(i); }

struct PlatformCrates {
    ComponentRegistry reg;
    std::unique_ptr<World> world;
    explicit PlatformCrates(int crates) {
        registerPhysicsComponents(reg);
        world = std::make_unique<World>(reg);
        GameObject& ground = world->createObject("Ground");
        ground.setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<BoxCollider>().size = {400.0f, 1.0f};
        GameObject& row = world->createObject("Crates");
        for (int i = 0; i < crates; ++i) {
            GameObject& crate = row.createChild("Crate" + std::to_string(i));
            crate.setLocalPosition({crateX(i), 0.25f, 0.0f});
            crate.addComponent<RigidBody>();
            crate.addComponent<BoxCollider>().size = {0.5f, 0.5f};
        }
        world->activate();
    }
    void step() { world->fixedStep(); }
    b2World& box2d() { return world->physics().impl().world; }
};

struct BareCrates {
    b2World world{b2Vec2(0.0f, -9.81f)};
    explicit BareCrates(int crates) {
        b2BodyDef groundDef;
        groundDef.position.Set(0.0f, -0.5f);
        b2Body* ground = world.CreateBody(&groundDef);
        b2PolygonShape groundBox;
        groundBox.SetAsBox(200.0f, 0.5f);
        b2FixtureDef gd;
        gd.shape = &groundBox;
        gd.friction = 0.6f;
        ground->CreateFixture(&gd);
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        for (int i = 0; i < crates; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(crateX(i), 0.25f);
            b2Body* b = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1.0f;
            fd.friction = 0.6f;
            b->CreateFixture(&fd);
        }
    }
    void step() { world.Step(0.02f, 8, 3); }
    b2World& box2d() { return world; }
};

template <class Scene>
void restingCrates(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < kRestSteps; ++i) scene.step();
    int awake = 0;
    for (b2Body* b = scene.box2d().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
    if (awake != 0) state.SkipWithError("crates still awake after settling");
    for (auto _ : state) scene.step();
}

void BM_RestingCrates(benchmark::State& state) { restingCrates<PlatformCrates>(state); }
void BM_BareRestingCrates(benchmark::State& state) { restingCrates<BareCrates>(state); }
BENCHMARK(BM_BareRestingCrates)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RestingCrates)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond)->Repetitions(5);

/// Keeps the medians to print the shares at the end.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::Counter> counters;
    std::map<std::string, double> medianUs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            medianUs[name] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
            for (const auto& [k, c] : r.counters) counters[name + "." + k] = c;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* name : {"BM_TestDriveTick", "BM_GameDriveTick"}) {
        const auto t = reporter.medianUs.find(name);
        const auto b = reporter.counters.find(std::string(name) + ".box2d_us");
        const auto ticks = reporter.counters.find(std::string(name) + ".ticks");
        if (t == reporter.medianUs.end() || b == reporter.counters.end() || ticks == reporter.counters.end()) continue;
        const double tickUs = t->second / ticks->second.value;
        const double box2dUs = b->second.value;
        // Box2D's limit: ticks that did nothing but Box2D's step. The tick runs at this share of it.
        const double ofLimit = 100.0 * box2dUs / tickUs;
        std::printf("%-18s tick %7.2f us, Box2D's step %6.2f us, the rest %6.2f us = %5.1f %% of Box2D's (limit 25 %%), "
                    "%6.0fx real time = %5.1f %% of Box2D's limit (%6.0fx; target 90 %%), %.2f allocations a tick\n",
                    name, tickUs, box2dUs, tickUs - box2dUs, 100.0 * (tickUs - box2dUs) / box2dUs, 0.02e6 / tickUs,
                    ofLimit, 0.02e6 / box2dUs, reporter.counters[std::string(name) + ".allocs_per_tick"].value);
    }
    const auto us = [&](const char* n) { return reporter.medianUs.count(n) ? reporter.medianUs[n] : 0.0; };
    if (reporter.medianUs.count("BM_RestingCrates/400")) {
        const double platform = us("BM_RestingCrates/400") - us("BM_RestingCrates/0");
        const double bare = us("BM_BareRestingCrates/400") - us("BM_BareRestingCrates/0");
        std::printf("400 resting crates: %.2f us a step in the platform, %.2f us in bare Box2D: %+.2f us the platform's own\n",
                    platform, bare, platform - bare);
    }
    return 0;
}
