// Drawing a frame of a steady drive allocates nothing on the heap: the renderer keeps its
// lists, its pictures and its texts between frames (the software renderer, as headless
// screenshots draw; bench/window_frames counts the whole windowed frame on both renderers).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AllocCounter.h"
#include "app/Registration.h"
#include "app/WindowApp.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckSelection.h"

namespace sl {
namespace {

TEST(FrameAllocation, ASteadyDriveIsDrawnWithoutHeapAllocations) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    World world(reg);
    loadScene(world, std::string(SL_CONTENT_DIR) + "/testdrive.json");
    selectTruck(world, TruckSelection{0, 0});
    world.activate();
    TRK_Powertrain* pt = world.findAll<TRK_Powertrain>().at(0);
    std::string err;
    auto r = Renderer::offscreen(1280, 720, err);
    ASSERT_TRUE(r) << err;
    loadGameArt(*r);
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) world.fixedStep();
    };
    // Engine on, first gear, away with the clutch coming up.
    world.invoke(*pt, "EngIgnSwitchClick");
    world.invoke(*pt, "EngCrnkBtnPres");
    steps(65);
    world.invoke(*pt, "EngCrnkBtnRels");
    pt->PedalClutchSlider->setValue(0.0f);
    world.invoke(*pt, "TRN4BtnClick");
    steps(5);
    world.invoke(*pt, "TRNXBtnRels");
    pt->PedalThrottleSlider->setValue(1.0f);
    world.invoke(*pt, "PEDThrottlePres");
    pt->PedalClutchSlider->setValue(0.85f);
    long long worst = 0, total = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 3 == 0) world.fixedStep();
        world.frame(1.0f / 60.0f);
        bench::AllocCounter::reset();
        r->drawWorld(world);
        const long long n = bench::AllocCounter::count();
        // The first frames make the pictures and the texts they show.
        if (frame < 120) continue;
        worst = std::max(worst, n);
        total += n;
    }
    EXPECT_EQ(total, 0) << "the worst frame made " << worst << ", all " << total;
}

}  // namespace
}  // namespace sl
