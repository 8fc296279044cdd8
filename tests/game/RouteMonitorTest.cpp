// The route monitor, one run at a time at truck positions the test chooses.
#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// A world on route r with the drive started; each call of at() is one monitor run.
struct Drive {
    PrefStore store;
    GameFixture f{store};
    explicit Drive(int route) {
        f.start();
        f.g().RouteSelected = route;
        f.press("InitLevel");
        f.g().Game_Playing_Active = true;
    }
    GameCtl& at(float offsetFromStart, float mph = 30.0f) {
        f.truckX = test::startLine(f.g().RouteSelected) + offsetFromStart;
        f.truckMph = mph;
        f.ctl->CheckPlayerPos();
        return *f.ctl;
    }
};

}  // namespace

TEST(RouteMonitor, ZoneIsEnteredOnlyFromAboveTenToBelowTen) {
    struct Step {
        float offset;
        int32_t pending;
    };
    const std::vector<std::vector<Step>> cases = {
        {{80, 0}, {90, 0}},                       // exactly 10 before the sign enters nothing
        {{80, 0}, {89.99f, 0}, {95, 1}},          // from above 10 to below: one pending stop
        {{80, 0}, {95, 1}, {97, 1}, {99, 1}},     // counted once per approach
        {{95, 0}, {97, 0}},                       // started inside the zone
        {{80, 0}, {90, 0}, {91, 0}},              // previous distance exactly 10
        {{80, 0}, {90.01f, 1}},                   // 9.99 after 20
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Drive d(1);
        for (const Step& s : cases[i]) EXPECT_EQ(d.at(s.offset).LVLStopOrder, s.pending) << i << " at " << s.offset;
    }
}

TEST(RouteMonitor, StoppingInAStopZoneTakesOneStopOff) {
    Drive d(1);
    d.at(50);
    EXPECT_EQ(d.at(92).LVLStopOrder, 1);
    EXPECT_TRUE(d.f.ctl->LVLNextSignIsSTOP);
    EXPECT_EQ(d.at(96, 0.5f).LVLStopOrder, 0);
    EXPECT_TRUE(d.f.ctl->LVLStopOrderStopped);
    d.at(97, 5.0f);
    EXPECT_EQ(d.at(98, 0.0f).LVLStopOrder, 0);  // a second stop in the same zone counts nothing
    d.at(90, 0.0f);                              // backing off to exactly 10 leaves nothing
    EXPECT_TRUE(d.f.ctl->LVLStopOrderStopped);
    d.at(89.5f, 0.0f);                           // beyond 10: out of the zone
    EXPECT_FALSE(d.f.ctl->LVLStopOrderStopped);
    d.at(92, 0.0f);                              // came back from beyond 10: a new approach
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 0);
    EXPECT_TRUE(d.f.ctl->LVLStopOrderStopped);
    // Passing the sign: the light 100 further on is next, the stop flag clears.
    d.at(101);
    EXPECT_FALSE(d.f.ctl->LVLStopOrderStopped);
    EXPECT_TRUE(d.f.ctl->LVLNextSignIsTLIGHT);
}

TEST(RouteMonitor, DrivingThroughWithoutStoppingKeepsThePendingStop) {
    Drive d(1);
    d.at(50);
    d.at(95, 1.0f);  // 1 mph is not stopped
    d.at(101, 20.0f);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 1);
}

TEST(RouteMonitor, StartingInsideAStopZoneAndStoppingGoesBelowZero) {
    Drive d(1);
    EXPECT_EQ(d.at(95, 0.0f).LVLStopOrder, -1);
}

TEST(RouteMonitor, WaitingAtARedLightUntilGreenTakesTheStopOff) {
    Drive d(1);
    d.at(150);
    d.at(195, 0.0f);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, d.f.ctl->LVLTlightIsGreen ? 0 : 1);
    const float drawn = d.f.ctl->LVLTLightTimer + 0.5f;  // counted down in the run of entry
    EXPECT_GE(drawn, 0.0f);
    EXPECT_LE(drawn, 20.0f);
    int runs = 1;
    while (!d.f.ctl->LVLTlightIsGreen && runs < 100) {
        EXPECT_FALSE(d.f.sign(1, 1)->child(0)->activeSelf());
        d.at(195, 0.0f);
        ++runs;
    }
    EXPECT_EQ(runs, std::max(1, static_cast<int>(std::ceil(drawn / 0.5f - 1e-4f))));
    EXPECT_TRUE(d.f.green(1, 1));
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 0);
    d.at(196);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 0);  // green stays green, no second take-off
    d.at(201);                             // past the light: the next sign is far
    EXPECT_FALSE(d.f.ctl->LVLTlightIsGreen);
    EXPECT_TRUE(d.f.green(1, 1));          // until the next InitLevel
    d.f.press("InitLevel");
    EXPECT_FALSE(d.f.sign(1, 1)->child(0)->activeSelf());
}

TEST(RouteMonitor, RunningARedLightKeepsThePendingStop) {
    Drive d(1);
    d.f.world->random().seed(3);
    d.at(150);
    d.at(191);
    ASSERT_GT(d.f.ctl->LVLTLightTimer, 0.0f);  // still red after the run of entry
    d.at(205);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 1);
    EXPECT_FALSE(d.f.green(1, 1));
    EXPECT_FALSE(d.f.ctl->LVLTlightIsGreen);
}

TEST(RouteMonitor, SecondSignCloserThanTenAddsNoStop) {
    Drive d(1);
    d.at(280);
    EXPECT_EQ(d.f.ctl->LVLDistToRoadSignNearestIndex, 2);  // the unlabelled sign at 300
    EXPECT_FALSE(d.f.ctl->LVLNextSignIsSTOP);
    d.at(296);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 0);  // an unlabelled sign has no rule
    d.at(301);                            // STOP at 305 is next, already within 10
    EXPECT_TRUE(d.f.ctl->LVLNextSignIsSTOP);
    EXPECT_EQ(d.f.ctl->LVLDistToRoadSignNearestIndex, 3);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, 0);
}

TEST(RouteMonitor, NextSignShowsPictureAndDistanceAndKeepsThemWhenNoneIsAhead) {
    Drive d(1);
    GameObject* pic = d.f.ctl->LVLRoadSignPic;
    d.at(-20.4f);
    EXPECT_EQ(d.f.ctl->LVLRoadSignDist->text, "120");
    EXPECT_EQ(pic->getComponent<Sprite>()->image, "STOP1");
    EXPECT_FLOAT_EQ(d.f.ctl->LVLDistToRoadSignNearest, 120.4f);
    d.at(150.5f);
    EXPECT_EQ(d.f.ctl->LVLRoadSignDist->text, "50");
    EXPECT_EQ(pic->getComponent<Sprite>()->image, "TLIGHT1");
    d.at(450);
    EXPECT_EQ(d.f.ctl->LVLDistToRoadSignNearest, 1000.0f);
    EXPECT_FALSE(d.f.ctl->LVLNextSignIsSTOP);
    EXPECT_EQ(d.f.ctl->LVLRoadSignDist->text, "50");  // the last sign seen ahead
    EXPECT_EQ(pic->getComponent<Sprite>()->image, "TLIGHT1");
    EXPECT_FLOAT_EQ(d.f.ctl->LVLDistToRoadSign, 1400.0f - 1450.0f);
}

TEST(RouteMonitor, SignIndexLeftByALongerRouteIsUsedOnlyWithinTheList) {
    Drive d(1);
    d.at(302);  // index 3 on route 1
    ASSERT_EQ(d.f.ctl->LVLDistToRoadSignNearestIndex, 3);
    d.f.g().RouteSelected = 2;  // one sign only
    d.f.press("InitLevel");
    d.at(150);  // nothing ahead on route 2
    EXPECT_EQ(d.f.ctl->LVLDistToRoadSignNearestIndex, 3);
    EXPECT_EQ(d.f.ctl->LVLRoadSignPic->getComponent<Sprite>()->image, "STOP1");
    d.at(50);
    EXPECT_EQ(d.f.ctl->LVLDistToRoadSignNearestIndex, 0);
    EXPECT_EQ(d.f.ctl->LVLRoadSignPic->getComponent<Sprite>()->image, "TLIGHT2");
}

TEST(RouteMonitor, PanelsAndPositionIndicator) {
    Drive d(4);
    GameCtl& c = *d.f.ctl;
    d.f.ctl->Player->setPosition({test::startLine(4) - 30.0f, 0, 0});
    d.at(-50);
    EXPECT_TRUE(c.LoadMenuBtn->activeSelf());
    EXPECT_FLOAT_EQ(c.LVLProgFac, -0.1f);
    EXPECT_FLOAT_EQ(c.LVLPosInd->localPosition().x, 300.0f * (-0.1f - 0.5f));
    c.LoadMenu->setActive(true);  // the panel is open: the button stays as it is
    d.f.ctl->Player->setPosition({test::startLine(4) + 1.0f, 0, 0});
    d.at(-50);
    EXPECT_FALSE(c.LoadMenuBtn->activeSelf());
    EXPECT_FALSE(c.LoadMenu->activeSelf());
    d.at(250);
    EXPECT_FLOAT_EQ(c.LVLProgFac, 0.5f);
    EXPECT_FLOAT_EQ(c.LVLPosInd->localPosition().x, 0.0f);
    EXPECT_FALSE(c.UnloadMenu->activeSelf());
    d.at(501);
    EXPECT_TRUE(c.UnloadMenu->activeSelf());
    EXPECT_GT(c.LVLPosInd->localPosition().x, 150.0f);
    d.f.press("ResetTRKandTRL");  // not driving any more
    d.at(501);
    EXPECT_FALSE(c.UnloadMenu->activeSelf());
}

TEST(RouteMonitor, RouteOutsideTheMapLeavesTheSignFields) {
    Drive d(1);
    d.at(95, 0.0f);
    d.f.g().RouteSelected = 0;
    const int32_t pending = d.f.ctl->LVLStopOrder;
    const std::string text = d.f.ctl->LVLRoadSignDist->text;
    d.at(20);
    EXPECT_EQ(d.f.ctl->LVLRoadSignDist->text, text);
    EXPECT_EQ(d.f.ctl->LVLStopOrder, pending);
    EXPECT_FLOAT_EQ(d.f.ctl->LVLDistToRoadSignNearest, 5.0f);
}
