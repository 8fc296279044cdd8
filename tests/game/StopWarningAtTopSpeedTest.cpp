// Every truck driven through its cab's controls up through its gears to its top speed on a flat
// road, at full throttle into a STOP sign far ahead: the road's warning names the sign at least
// 4 s before the truck reaches the sign's zone (its last 10 m), and counts down as it comes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestNames.h"
#include "game/GameCtl.h"
#include "game/RoadAhead.h"
#include "platform/ui/Ui.h"
#include "powertrain/DriveSupport.h"
#include "powertrain/PowertrainTestSupport.h"
#include "shared/PowertrainShared.h"
#include "shared/RoadNotices.h"

using namespace sl;
using namespace sl::test;

namespace {

constexpr float kSignX = 9000.0f;  // far enough for every truck to be at its top speed there
constexpr float kZone = 10.0f;

class StopWarningAtTopSpeed : public ::testing::TestWithParam<Selection> {};

TEST_P(StopWarningAtTopSpeed, ShowsAtLeastFourSecondsBeforeTheZone) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, flatRoad());
    World& w = d.world;
    // The route monitor's controller with route 1's one STOP sign, and the drive's readouts.
    GameCtl* ctl = &w.createObject("Controller").addComponent<GameCtl>();
    GameObject& sign = w.createObject("Stop");
    sign.setPosition({kSignX, 0.0f, 0.0f});
    sign.createChild("Label").addComponent<TextLabel>().text = "STOP";
    ctl->roadSigns(1) = {&sign};
    ctl->roadSignPos(1) = {kSignX};
    RoadAhead* ahead = &w.createObject("Hud").addComponent<RoadAhead>();
    ahead->Controller = ctl;
    GameCtlState& g = w.global<GameCtlState>();
    g.RouteSelected = 1;
    g.LVLStartPos.assign(static_cast<size_t>(ctl->routes().count()), 0.0f);
    g.LVLEndPos.assign(static_cast<size_t>(ctl->routes().count()), 11000.0f);
    g.TRKActiveRb = d.rig.body;
    ctl->PlayGame();

    const float dt = w.time().fixedDeltaTime;
    const RoadWarning& warning = w.global<RoadNotices>().warning;
    double warnedAt = -1.0, zoneAt = -1.0;
    float warnedMph = 0.0f, warnedDistance = 0.0f;
    std::string firstText;
    auto step = [&] {
        w.fixedStep();
        w.frame(dt);
        const double t = w.time().time;
        const float x = w.global<PowertrainShared>().RbWheel1PosX;
        if (warnedAt < 0.0 && warning.showing) {
            warnedAt = t;
            warnedMph = d.pt->TRKSpdMph;
            warnedDistance = warning.distance;
            firstText = warning.text;
        }
        if (zoneAt < 0.0 && x > kSignX - kZone) zoneAt = t;
    };
    // The driver: engine started, first gear, then each gear up at two thirds of the engine's
    // speed, full throttle on.
    d.op("EngIgnSwitchClick");
    d.op("EngCrnkBtnPres");
    for (int i = 0; i < 200 && d.pt->EngSpd < 300.0f; ++i) step();
    d.op("EngCrnkBtnRels");
    ASSERT_TRUE(d.moveOff(0.5f, 2.0f));
    d.throttle(1.0f);
    const int top = static_cast<int>(d.pt->TrnGearRatio.size()) - 1;
    for (int gear = 2; gear <= top; ++gear) {
        d.revTo(0.65f, 10.0f);
        ASSERT_TRUE(d.shiftTo(gear, 1.0f)) << sel.letter << " gear " << gear;
    }
    ASSERT_EQ(d.pt->TrnGear, top);
    float topMph = 0.0f;
    for (int i = 0; i < 40000 && zoneAt < 0.0; ++i) {
        step();
        topMph = std::max(topMph, d.pt->TRKSpdMph);
    }
    ASSERT_GE(zoneAt, 0.0) << "the truck never reached the sign";
    ASSERT_GE(warnedAt, 0.0) << "no warning before the STOP sign";
    std::printf("[ truck %c ] warned %.1f s before the zone at %.1f mph (top %.1f), %.0f m before the sign\n",
                sel.letter, zoneAt - warnedAt, warnedMph, topMph, warnedDistance);
    EXPECT_GE(warnedMph, 0.97f * topMph) << sel.letter << ": the warning came before the truck was at its top speed";
    EXPECT_GE(zoneAt - warnedAt, 4.0) << sel.letter;
    EXPECT_EQ(firstText.rfind("STOP sign in ", 0), 0u) << firstText;
    EXPECT_NE(firstText.find(" m"), std::string::npos) << firstText;
    // Counted down on the way: nearer by the time the zone starts.
    EXPECT_TRUE(warning.showing);
    EXPECT_LT(warning.distance, kZone + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Sets, StopWarningAtTopSpeed, ::testing::ValuesIn(kAllSets), sltest::PrintedName());

}  // namespace
