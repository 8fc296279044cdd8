// The truck garage's plot opened large: the view shows the large plot of the truck whose plot
// the garage shows (the game's own vehicle catalogue), its numbers written into the view's labels
// where the plot puts them, and follows a change of truck while open.
#include <gtest/gtest.h>

#include <string>

#include "app/Registration.h"
#include "app/TruckCurvesArt.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/ParameterSet.h"
#include "shared/VehicleCatalogue.h"

namespace sl {
namespace {

// A world built by hand with a garage plot sprite and the view that reads it. The raw pointers
// point to components on the world's objects, so they hold only while `world` lives. `reg` is
// declared before `world` so that it is destroyed after it.
struct ViewWorld {
    ComponentRegistry reg;
    std::unique_ptr<World> world;
    Sprite* source = nullptr;
    TruckCurvesView* view = nullptr;

    ViewWorld() {
        registerAllComponents(reg);
        world = std::make_unique<World>(reg);
        const int ui = world->layer("UI");
        auto uiObject = [&](const std::string& name, GameObject* parent) -> GameObject& {
            GameObject& o = world->createObject(name, parent);
            o.setLayer(ui);
            return o;
        };
        source = &uiObject("GaragePlot", nullptr).addComponent<Sprite>();
        GameObject& holder = uiObject("CurvesView", nullptr);
        view = &holder.addComponent<TruckCurvesView>();
        GameObject& shown = uiObject("View", &holder);
        // The panel starts hidden, so finding it active later shows that Open did it. The view
        // component sits on the holder, which stays active.
        shown.setActive(false);
        GameObject& plot = uiObject("Plot", &shown);
        // This offset and the 1100 x 495 size below are repeated as plain numbers in inView;
        // change them together.
        plot.setLocalPosition({0, -25, 0});
        view->Plot = &plot.addComponent<Sprite>();
        view->Plot->size = {1100, 495};
        view->View = &shown;
        view->Source = source;
        auto label = [&](const std::string& name) { return &uiObject(name, &shown).addComponent<TextLabel>(); };
        // There are more gear labels than the tested truck has gears, so the test can also look at
        // one that is left over.
        for (int i = 0; i < 10; ++i) view->Ticks.push_back(label("Tick" + std::to_string(i)));
        for (int g = 0; g < 7; ++g) view->Ratios.push_back(label("Ratio" + std::to_string(g)));
        for (int g = 0; g < 7; ++g) view->Gears.push_back(label("Gear" + std::to_string(g)));
        view->TorquePeak = label("TorquePeak");
        view->PowerPeak = label("PowerPeak");
        // Activation comes last, when every reference of the view has been set.
        world->activate();
    }
};

// Where a label of the large plot stands in the view, from its place on the picture.
Vec2 inView(Vec2 onPicture) {
    // The picture is measured from its top left corner with y down, the view from its centre with
    // y up, so y is flipped. The picture's centre lands at (0, -25) and its corner (0, 0) at
    // (-550, 222.5).
    const Vec2 size = truckCurvesViewSize();
    return {(onPicture.x - size.x * 0.5f) * 1100.0f / size.x, -25.0f + (size.y * 0.5f - onPicture.y) * 495.0f / size.y};
}

TEST(TruckCurvesView, OpensTheShownTrucksPlotWithItsNumbersAsText) {
    ViewWorld w;
    w.source->image = "truck_curves_1_0";
    w.view->Open();
    EXPECT_TRUE(w.view->View->activeSelf());
    EXPECT_EQ(w.view->Plot->image, "truck_curves_view_1_0");
    const ParameterSet* set = gameVehicles().parameterSet(1, 0);
    ASSERT_NE(set, nullptr);
    // The expected texts and places come from the same function for the same truck, so this checks
    // that they reach the right labels, not the curve figures themselves.
    const CurvesViewLabels want = truckCurvesViewLabels(*set);
    ASSERT_GE(want.ticks.size(), 3u);
    // The loop runs over the labels, not the wanted ticks, so a label without a tick must be
    // empty.
    for (size_t i = 0; i < w.view->Ticks.size(); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i));
        EXPECT_EQ(w.view->Ticks[i]->text, i < want.ticks.size() ? want.ticks[i].text : "");
    }
    EXPECT_EQ(w.view->Ticks[0]->text, "0");
    const Vec3 at = w.view->Ticks[1]->gameObject().localPosition();
    EXPECT_NEAR(at.x, inView(want.ticks[1].at).x, 1e-3f);
    EXPECT_NEAR(at.y, inView(want.ticks[1].at).y, 1e-3f);
    // One ratio and one name per gear, reverse first; the labels left over are empty.
    const size_t gears = set->TrnGearRatio.size();
    // Strictly less, because `Ratios[gears]` is read below as the first unused label.
    ASSERT_LT(gears, w.view->Ratios.size());
    EXPECT_EQ(w.view->Gears[0]->text, "R");
    EXPECT_EQ(w.view->Gears[1]->text, "1");
    EXPECT_FALSE(w.view->Ratios[gears - 1]->text.empty());
    EXPECT_TRUE(w.view->Ratios[gears]->text.empty());
    EXPECT_EQ(w.view->TorquePeak->text, want.torquePeak.text);
    EXPECT_EQ(w.view->PowerPeak->text, want.powerPeak.text);
    EXPECT_GT(std::stoi(w.view->TorquePeak->text), 0);
    w.view->Close();
    EXPECT_FALSE(w.view->View->activeSelf());
}

TEST(TruckCurvesView, FollowsAChangeOfTruckWhileOpen) {
    ViewWorld w;
    w.source->image = "truck_curves_0_0";
    w.view->Open();
    // A copy, because the label's text is replaced when the truck changes.
    const std::string light = w.view->TorquePeak->text;
    w.source->image = "truck_curves_4_0";
    // One frame, with no second Open, must be enough for the view to notice the new image name.
    w.world->frame(0.02f);
    EXPECT_EQ(w.view->Plot->image, "truck_curves_view_4_0");
    EXPECT_EQ(w.view->TorquePeak->text, truckCurvesViewLabels(*gameVehicles().parameterSet(4, 0)).torquePeak.text);
    // The two trucks must differ in peak torque, or the check above would also pass on stale text.
    EXPECT_NE(w.view->TorquePeak->text, light);
}

TEST(TruckCurvesView, APlotNamingNoTruckLeavesTheViewEmpty) {
    ViewWorld w;
    // No name, a well-formed name with no such truck, a valid name with a stray character after
    // it, and another picture altogether.
    for (const char* image : {"", "truck_curves_9_9", "truck_curves_1_0x", "route_map"}) {
        SCOPED_TRACE(image);
        w.source->image = image;
        w.view->Open();
        EXPECT_EQ(w.view->Plot->image, "");
        EXPECT_EQ(w.view->Ticks[0]->text, "");
        EXPECT_EQ(w.view->TorquePeak->text, "");
    }
}

TEST(TruckCurvesView, TheLargePlotIsDrawnForEveryTruck) {
    const auto sources = truckCurvesViewArtSources(gameVehicles());
    EXPECT_EQ(sources.size(), truckCurvesArtSources(gameVehicles()).size());
    // Each entry's second member is a function that draws the picture when called.
    const Image img = sources.front().second();
    EXPECT_EQ(img.width, static_cast<int>(truckCurvesViewSize().x));
    EXPECT_EQ(img.height, static_cast<int>(truckCurvesViewSize().y));
}

}  // namespace
}  // namespace sl
