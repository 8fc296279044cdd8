// A whole drive of route 1 on the world's own clock: the monitor runs on the timer PlayGame
// starts, while a script moves the truck from the loading area past the end line.
#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// From time t on, the truck stands at start + x with this speed.
struct Waypoint {
    double t;
    float x;
    float mph;
};

struct Watch {
    double t;
    int32_t pending;
    bool stopped;
    bool unloadShown;
};

}  // namespace

TEST(ScriptedDrive, StopSignLightAndEndLineOnTheTimer) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.world->random().seed(11);
    f.press("InitLevel");
    f.press("SelectParallaxBackground");
    f.press("PlayGame");
    const float S = test::startLine(1);

    // Loading area; stop at the STOP sign at +100; wait at the light at +200 until green; the
    // unlabelled sign and the STOP sign 5 behind it; through the red light at +400; past the end.
    const std::vector<Waypoint> script = {
        {0.0, -40, 0},  {3.0, 60, 25},  {4.0, 93, 10},   {5.0, 95, 0},    {6.0, 120, 20},
        {8.0, 150, 20}, {9.0, 195, 0},  {40.0, 230, 20}, {42.0, 280, 30}, {42.7, 296, 30}, {43.2, 301, 30},
        {44.0, 350, 30}, {45.0, 395, 30}, {46.0, 420, 30}, {47.0, 510, 15},
    };
    const std::vector<Watch> watches = {
        {2.9, 0, false, false},  {4.9, 1, false, false},  {5.9, 0, true, false},  {8.9, 0, false, false},
        {9.6, 1, false, false},  {39.9, 0, false, false}, {44.9, 0, false, false}, {45.9, 1, false, false},
        {47.9, 1, false, true},
    };
    size_t next = 0, watched = 0;
    // A waypoint takes hold before the step that starts at its time, as a script's action does.
    while (f.world->time().time < 48.0) {
        const double t = f.world->time().time;
        while (next < script.size() && script[next].t <= t + 1e-9) {
            f.truckX = S + script[next].x;
            f.truckMph = script[next].mph;
            ++next;
        }
        f.world->fixedStep();
        const double now = f.world->time().time;
        if (watched < watches.size() && now >= watches[watched].t - 1e-9) {
            const Watch& w = watches[watched++];
            SCOPED_TRACE(w.t);
            EXPECT_EQ(f.ctl->LVLStopOrder, w.pending);
            EXPECT_EQ(f.ctl->LVLStopOrderStopped, w.stopped);
            EXPECT_EQ(f.ctl->UnloadMenu->activeSelf(), w.unloadShown);
            if (w.t > 39.0 && w.t < 40.0) {
                EXPECT_TRUE(f.green(1, 1));
            }
            if (w.t > 47.0) {
                EXPECT_FALSE(f.green(1, 4));
            }
        }
    }
    EXPECT_EQ(watched, watches.size());
    EXPECT_TRUE(f.ctl->LVLBackgrnds[0]->activeSelf());
    EXPECT_FALSE(f.ctl->LVLBackgrnds[1]->activeSelf());

    // Settle the trip: one pending stop costs 5 credits.
    f.g().tripLbs(1) = {300, 0, 0, 0, 0, 0, 0, 300};
    f.press("M08_TripFinished_Menu");
    EXPECT_FLOAT_EQ(f.g().PLRCredits, 25.0f);
    f.press("InMenu");
    EXPECT_FALSE(f.world->isInvoking(*f.ctl, "CheckPlayerPos"));
}

TEST(ScriptedDrive, DriveStartedInsideAStopZone) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.g().RouteSelected = 3;
    f.truckX = test::startLine(3) + 94.0f;
    f.truckMph = 0.0f;
    f.press("InitLevel");
    f.press("PlayGame");
    f.run(1.02);
    EXPECT_EQ(f.ctl->LVLStopOrder, -1);
    EXPECT_TRUE(f.ctl->LVLStopOrderStopped);
    f.run(3.0);
    EXPECT_EQ(f.ctl->LVLStopOrder, -1);
    f.g().tripLbs(3) = {0, 0, 0, 0, 0, 0, 0, 50};
    f.press("M08_TripFinished_Menu");
    EXPECT_FLOAT_EQ(f.g().PLRCredits, 5.0f);  // no deduction below zero
}
