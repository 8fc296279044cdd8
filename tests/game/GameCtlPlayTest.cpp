// Play state control: the monitor timer, pause, preparing a drive, resets and the map.
#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// Counts the controller's pending CheckPlayerPos timers by name, so a monitor started twice shows
// as 2 and a cancelled one as 0; a plain yes-or-no query could not show the doubling.
int monitorTimers(GameFixture& f) { return f.world->timers().count(*f.ctl, "CheckPlayerPos"); }

// Parks the truck inside route 2's light zone, and returns the steps of game time until the
// light turns green.
long long stepsUntilGreen(GameFixture& f) {
    // The light is checked before each step, so one that is already green gives 0. The bound of
    // 5000 steps ends the wait with -1 instead of hanging when the light stays red.
    for (long long steps = 0; steps < 5000; ++steps) {
        if (f.ctl->LVLTlightIsGreen) return steps;
        f.world->fixedStep();
    }
    return -1;
}

}  // namespace

TEST(GameCtlPlay, PlayGameStartsOneMonitorWhateverHowOftenItRuns) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("PlayGame");
    // The second press comes while the first monitor is still pending and must not add another
    // timer.
    f.press("PlayGame");
    EXPECT_EQ(monitorTimers(f), 1);
    // A garage update runs PlayGame first and InMenu last.
    for (int i = 0; i < 5; ++i) {
        // InMenu has to cancel whatever PlayGame just started. A timer left over from one round
        // would add up to a count above 0 after five rounds.
        f.press("PlayGame");
        f.press("InMenu");
    }
    EXPECT_EQ(monitorTimers(f), 0);
    EXPECT_FALSE(f.g().Game_Playing_Active);
    f.press("PlayGame");
    EXPECT_TRUE(f.g().Game_Playing_Active);
    EXPECT_EQ(monitorTimers(f), 1);
}

TEST(GameCtlPlay, MonitorRunsAfterOneSecondThenTwiceASecond) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.g().RouteSelected = 2;
    f.truckX = test::startLine(2) + 95.0f;  // inside the light's zone from the first run on
    // A marker value that differs from the 5.0 the monitor will compute, so a change proves that
    // the monitor has run.
    f.ctl->LVLDistToRoadSignNearestPrev = 50.0f;
    f.press("PlayGame");
    // The two runs end at 0.98 s and 1.02 s of game time, which pins the first monitor run to the
    // one-second mark between them.
    f.run(0.98);
    EXPECT_EQ(f.ctl->LVLDistToRoadSignNearestPrev, 50.0f);  // not run yet
    f.run(0.04);
    EXPECT_EQ(f.ctl->LVLDistToRoadSignNearestPrev, 5.0f);
    // Either colour is accepted here, but the stop order must agree with it: 0 at a green light, 1
    // while the stop is pending.
    EXPECT_EQ(f.ctl->LVLStopOrder, f.ctl->LVLTlightIsGreen ? 0 : 1);
}

TEST(GameCtlPlay, PauseStopsTheMonitorAndResumeKeepsItsPace) {
    // The same drawn light timer turns green after the same game time with or without a pause
    // and resume on the way.
    long long straight = 0, resumed = 0;
    for (bool pause : {false, true}) {
        PrefStore store;
        GameFixture f(store);
        f.start();
        // Both passes need the same seed before the truck enters the zone, or they would draw
        // different light timers and their step counts could not be compared.
        f.world->random().seed(7);
        f.g().RouteSelected = 2;
        // 80 past the start line is still short of the light's zone, so no timer is drawn until
        // the truck is moved to 95.
        f.truckX = test::startLine(2) + 80.0f;
        f.press("InitLevel");
        f.press("PlayGame");
        f.run(1.5);
        f.truckX = test::startLine(2) + 95.0f;  // enters the zone: pending stop, timer drawn
        f.run(0.5);
        ASSERT_EQ(f.ctl->LVLStopOrder, 1);
        if (pause) {
            f.press("PauseGame");
            EXPECT_EQ(f.world->time().timeScale, 0.0f);
            EXPECT_TRUE(f.world->audio().paused());
            const float timer = f.ctl->LVLTLightTimer;
            // Thirty seconds would hold some sixty half-second monitor runs, so an unchanged timer
            // shows that the zero time scale really holds the monitor back.
            f.run(30.0);
            EXPECT_EQ(f.ctl->LVLTLightTimer, timer);  // nothing ran while paused
            // Resuming uses the same operation as starting, so it must restore time scale and
            // sound and still leave a single monitor timer.
            f.press("PlayGame");
            EXPECT_EQ(f.world->time().timeScale, 1.0f);
            EXPECT_FALSE(f.world->audio().paused());
            EXPECT_EQ(monitorTimers(f), 1);
        }
        (pause ? resumed : straight) = stepsUntilGreen(f);
        EXPECT_TRUE(f.green(2, 0));
        EXPECT_EQ(f.ctl->LVLStopOrder, 0);
    }
    // Rules out 0 (already green) and -1 (never green); without this, two passes that both failed
    // would compare as equal.
    EXPECT_GT(straight, 0);
    EXPECT_EQ(resumed, straight);
}

TEST(GameCtlPlay, InitLevelTurnsTheSelectedRoutesLightsRed) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    // Leftovers of an earlier drive: InitLevel must clear the stop order, while the green flag is
    // expected to stay as it was.
    f.ctl->LVLStopOrder = 4;
    f.ctl->LVLTlightIsGreen = true;
    f.press("InitLevel");  // route 1
    EXPECT_FALSE(f.sign(1, 1)->child(0)->activeSelf());
    EXPECT_FALSE(f.sign(1, 1)->child(1)->activeSelf());
    // Child 2 is the red lamp, and it must be the one lit of the three.
    EXPECT_TRUE(f.sign(1, 1)->child(2)->activeSelf());
    EXPECT_TRUE(f.green(2, 0));  // another route's light is left alone
    EXPECT_EQ(f.ctl->LVLStopOrder, 0);
    EXPECT_TRUE(f.ctl->LVLTlightIsGreen);

    // Route numbers run from 1 to the count, so these are just below, just above and negative.
    // None may reach a light, yet the stop order is still cleared.
    for (int outside : {0, f.routeCount() + 1, -3}) {
        f.g().RouteSelected = outside;
        f.ctl->LVLStopOrder = 2;
        f.press("InitLevel");
        EXPECT_EQ(f.ctl->LVLStopOrder, 0);
        EXPECT_TRUE(f.green(2, 0));
    }
}

TEST(GameCtlPlay, SelectParallaxBackgroundShowsOnlyTheSelectedRoute) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    // The jumps up and back down make each selection hide a background that the one before it had
    // shown.
    for (int r : {3, 7, 1}) {
        f.g().RouteSelected = r;
        f.press("SelectParallaxBackground");
        for (int k = 1; k <= f.routeCount(); ++k)
            EXPECT_EQ(f.ctl->LVLBackgrnds[static_cast<size_t>(k - 1)]->activeSelf(), k == r) << r << " " << k;
    }
    f.g().RouteSelected = f.routeCount() + 2;
    f.press("SelectParallaxBackground");  // nothing to show, nothing breaks
    for (GameObject* bg : f.ctl->LVLBackgrnds) EXPECT_FALSE(bg->activeSelf());
}

TEST(GameCtlPlay, ResetPutsTruckAndTrailerBackAndEndsTheDrive) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("PlayGame");
    // The truck's start position lives on the controller and the trailer's in the shared state;
    // the reset has to read both.
    f.ctl->TRKActiveStartPos = {12.0f, 3.0f, 0.0f};
    f.g().TRLActiveStartPos = {4.0f, 2.5f, 0.0f};
    f.ctl->TRKActive->setPosition({500.0f, 40.0f, 0.0f});
    f.ctl->TRKActive->setRotation(30.0f);
    f.ctl->TRLActive->setRotation(-12.0f);
    f.press("ResetTRKandTRL");
    EXPECT_EQ(f.ctl->TRKActive->position(), (Vec3{12.0f, 3.0f, 0.0f}));
    EXPECT_EQ(f.ctl->TRKActive->rotation(), 0.0f);
    EXPECT_EQ(f.ctl->TRLActive->position(), (Vec3{4.0f, 2.5f, 0.0f}));
    EXPECT_EQ(f.ctl->TRLActive->rotation(), 0.0f);
    EXPECT_FALSE(f.g().Game_Playing_Active);
    EXPECT_EQ(monitorTimers(f), 1);  // the monitor runs on until InMenu
}

TEST(GameCtlPlay, MapButtonsPanOppositeToTheirDirection) {
    // The map moves, not the view: MainMapDown shifts it up by 0.4 so that its lower part comes
    // into sight. Depth stays at 5 in each case.
    const struct {
        const char* op;
        Vec3 delta;
    } cases[] = {{"MainMapDown", {0, 0.4f, 0}}, {"MainMapUp", {0, -0.4f, 0}},
                 {"MainMapLeft", {0.4f, 0, 0}}, {"MainMapRight", {-0.4f, 0, 0}}};
    PrefStore store;
    GameFixture f(store);
    f.start();
    for (const auto& c : cases) {
        f.ctl->RouteMap->setPosition({0.0f, 0.0f, 5.0f});
        f.press(c.op);
        EXPECT_EQ(f.ctl->RouteMap->position(), (Vec3{c.delta.x, c.delta.y, 5.0f})) << c.op;
    }
    f.ctl->RouteMap->setPosition({0.0f, 0.0f, 5.0f});
    for (int i = 0; i < 100; ++i) f.press("MainMapRight");
    // 100 presses of 0.4 make 40. The tolerance is there because 0.4 has no exact float value and
    // the rounding adds up over the presses.
    EXPECT_NEAR(f.ctl->RouteMap->position().x, -40.0f, 1e-3);  // no limit
    f.ctl->RouteMap->setPosition({0.0f, 0.0f, 5.0f});
    f.press("MainMapDown");
    f.press("MainMapUp");
    EXPECT_EQ(f.ctl->RouteMap->position(), (Vec3{0.0f, 0.0f, 5.0f}));
}

TEST(GameCtlPlay, ExitGameAsksThePlatformToQuit) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    EXPECT_FALSE(f.world->quitRequested());
    f.press("ExitGame");
    EXPECT_TRUE(f.world->quitRequested());
}
