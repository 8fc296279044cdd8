// The crane step that runs at every physics step while the crane panel is open, on the cargo
// route scene: with the pointer up, held on a control, and down on cargo items (selecting the
// same item again, or two items in turn, which copies their pictures and texts to the panel).
// Every operator new in the measured calls is counted: a run that allocates is reported as an
// error, so the figures also prove the step allocates nothing. With the pointer up the step only
// reads the joystick (and moves a held item); with it down, the UI's pointer-over-control test
// over the whole scene is most of the cost, the point query on the world little.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocCounter.h"

#include "app/Registration.h"
#include "cargo/LoadUnload.h"
#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace {

enum class Pointer { Up, OnControl, OnItem, TwoItems };

struct CraneScene {
    sl::ComponentRegistry registry;
    std::unique_ptr<sl::World> world;
    sl::LoadUnload* lu = nullptr;

    CraneScene() {
        sl::registerAllComponents(registry);
        world = std::make_unique<sl::World>(registry);
        world->log().setEchoToStderr(false);
        sl::loadScene(*world, std::string(SL_CONTENT_DIR) + "/../tests/fixtures/cargo/cargo_route.json");
        world->activate();
        lu = world->findPathAny("Cargo")->getComponent<sl::LoadUnload>();
        world->invoke(*lu, "InitLoadUnload");
        world->fixedStep();
    }
    sl::Vec2 screen(sl::Vec2 worldPoint) const { return world->input().view.worldToScreen(worldPoint); }
    void pointerAt(sl::Vec2 screenPoint) {
        sl::Input& in = world->input();
        in.pointers[in.primaryId] = sl::Pointer{true, screenPoint};
    }
};

void craneStep(benchmark::State& state, Pointer pointer, bool held) {
    CraneScene s;
    const sl::Vec2 a = s.screen({7.0f, 0.3f}), b = s.screen({5.5f, 0.3f});
    if (held) {
        s.pointerAt(a);
        s.world->fixedStep();
        s.world->invoke(*s.lu, "CraneGrab");
        s.world->findPathAny("Menus/CranePanel/Joystick")->getComponent<sl::Joystick>()->setKnob({0.5f, 0.5f});
    }
    sl::Input& in = s.world->input();
    switch (pointer) {
        case Pointer::Up: in.pointers.clear(); break;
        case Pointer::OnControl:
            s.pointerAt(s.world->ui().uiToScreen(s.world->ui().uiPosition(*s.world->findPathAny("Menus/CranePanel/ExitBtn"))));
            break;
        case Pointer::OnItem:
        case Pointer::TwoItems: s.pointerAt(a); break;
    }
    // One step outside the count: the first selection of each item may size the panel's texts.
    s.lu->fixedUpdate();
    if (pointer == Pointer::TwoItems) {
        s.pointerAt(b);
        s.lu->fixedUpdate();
    }
    long long steps = 0, allocations = 0;
    for (auto _ : state) {
        if (pointer == Pointer::TwoItems) in.pointers[in.primaryId].screen = (steps & 1) ? a : b;
        sl::bench::AllocCounter::reset();
        s.lu->fixedUpdate();
        allocations += sl::bench::AllocCounter::count();
        ++steps;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    if (allocations != 0) state.SkipWithError("the crane step allocated");
}

void BM_CraneStep_PointerUp(benchmark::State& s) { craneStep(s, Pointer::Up, false); }
void BM_CraneStep_PointerOnControl(benchmark::State& s) { craneStep(s, Pointer::OnControl, false); }
void BM_CraneStep_PointerOnItem(benchmark::State& s) { craneStep(s, Pointer::OnItem, false); }
void BM_CraneStep_PointerOnTwoItemsInTurn(benchmark::State& s) { craneStep(s, Pointer::TwoItems, false); }
void BM_CraneStep_HeldPointerUp(benchmark::State& s) { craneStep(s, Pointer::Up, true); }
void BM_CraneStep_HeldPointerOnItem(benchmark::State& s) { craneStep(s, Pointer::OnItem, true); }

}  // namespace

BENCHMARK(BM_CraneStep_PointerUp);
BENCHMARK(BM_CraneStep_PointerOnControl);
BENCHMARK(BM_CraneStep_PointerOnItem);
BENCHMARK(BM_CraneStep_PointerOnTwoItemsInTurn);
BENCHMARK(BM_CraneStep_HeldPointerUp);
BENCHMARK(BM_CraneStep_HeldPointerOnItem);
BENCHMARK_MAIN();
