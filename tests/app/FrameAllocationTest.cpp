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

// The light truck on the test drive, away in first gear, drawn offscreen.
struct Drive {
    ComponentRegistry reg;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> r;
    std::string err;

    Drive() {
        registerAllComponents(reg);
        world = std::make_unique<World>(reg);
        loadScene(*world, std::string(SL_CONTENT_DIR) + "/testdrive.json");
        selectTruck(*world, TruckSelection{0, 0});
        world->activate();
        r = Renderer::offscreen(1280, 720, err);
        if (!r) return;
        loadGameArt(*r);
        TRK_Powertrain* pt = world->findAll<TRK_Powertrain>().at(0);
        // Engine on, first gear, away with the clutch coming up.
        world->invoke(*pt, "EngIgnSwitchClick");
        world->invoke(*pt, "EngCrnkBtnPres");
        steps(65);
        world->invoke(*pt, "EngCrnkBtnRels");
        pt->PedalClutchSlider->setValue(0.0f);
        world->invoke(*pt, "TRN4BtnClick");
        steps(5);
        world->invoke(*pt, "TRNXBtnRels");
        pt->PedalThrottleSlider->setValue(1.0f);
        world->invoke(*pt, "PEDThrottlePres");
        pt->PedalClutchSlider->setValue(0.85f);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->fixedStep();
    }
    /// A frame (a fixed step every third); returns the heap allocations of drawing it.
    long long frame(int i) {
        if (i % 3 == 0) world->fixedStep();
        world->frame(1.0f / 60.0f);
        bench::AllocCounter::reset();
        r->drawWorld(*world);
        return bench::AllocCounter::count();
    }
};

TEST(FrameAllocation, ASteadyDriveIsDrawnWithoutHeapAllocations) {
    Drive d;
    ASSERT_TRUE(d.r) << d.err;
    long long worst = 0, total = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const long long n = d.frame(frame);
        // The first frames make the pictures and the texts they show.
        if (frame < 120) continue;
        worst = std::max(worst, n);
        total += n;
    }
    EXPECT_EQ(total, 0) << "the worst frame made " << worst << ", all " << total;
}

// Zooming replaces the pictures' resampled sizes: their tiles are made again (from rooms kept
// when the tiles of the sizes before went), so going back through zoom levels drawn once
// allocates nothing, however many tiles are made.
TEST(FrameAllocation, ZoomingThroughLevelsDrawnBeforeAllocatesNothing) {
    Drive d;
    ASSERT_TRUE(d.r) << d.err;
    Component* cam = d.world->findOnly("GameCam");
    ASSERT_NE(cam, nullptr);
    const char* zooms[] = {"CamZoomIn", "CamZoomIn", "CamZoomOut", "CamZoomOut", "CamZoomOut", "CamZoomIn"};
    int frame = 0;
    for (int i = 0; i < 60; ++i) d.frame(frame++);
    for (int round = 0; round < 2; ++round) {
        long long total = 0;
        for (const char* zoom : zooms) {
            d.world->invoke(*cam, zoom);
            for (int i = 0; i < 20; ++i) total += d.frame(frame++);
        }
        if (round == 1) {
            EXPECT_EQ(total, 0) << "the second round through the zoom levels allocated " << total;
        }
    }
}

}  // namespace
}  // namespace sl
