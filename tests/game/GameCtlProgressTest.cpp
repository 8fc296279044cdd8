// Route progress and unlocking, from stored progress pounds.
#include <gtest/gtest.h>

#include <map>

#include "GameFixture.h"
#include "shared/PrefKeys.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// Available pounds of the carried categories (0..3 and 6 on routes 1..6; 5 and 6 on route 7).
const std::map<int, std::vector<std::pair<int, float>>> kCarried = {
    {1, {{0, 7075}, {1, 5000}, {2, 1250}, {3, 1250}, {6, 1000}}},
    {2, {{0, 7000}, {1, 8000}, {2, 1000}, {3, 1000}, {6, 5000}}},
    {3, {{0, 7200}, {1, 8000}, {2, 2500}, {3, 2500}, {6, 3000}}},
    {4, {{0, 7200}, {1, 500}, {2, 250}, {3, 250}, {6, 3000}}},
    {5, {{0, 2700}, {1, 10000}, {2, 2750}, {3, 3750}, {6, 3000}}},
    {6, {{0, 20000}, {1, 40000}, {2, 10000}, {3, 20000}, {6, 5000}}},
    {7, {{5, 5700}, {6, 7900}}},
};

void finish(PrefStore& store, int route) {
    for (auto [slot, lbs] : kCarried.at(route)) store.setFloat(crgPrgKey(route, slot), lbs);
}

struct UnlockCase {
    std::vector<int> finished;
    std::vector<int> shown;
    int truckClass;
    int trailerClass;
};

}  // namespace

TEST(GameCtlProgress, FinishedRoutesOpenButtonsAndClasses) {
    const UnlockCase cases[] = {
        {{}, {1}, 0, 1},
        {{1}, {1, 2}, 1, 1},
        {{1, 2}, {1, 2, 3}, 2, 1},
        {{1, 2, 3}, {1, 2, 3, 4}, 2, 2},
        {{1, 2, 3, 4}, {1, 2, 3, 4, 5}, 3, 2},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, 4, 2},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7}, 4, 2},
        {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, 4, 2},
        {{1, 3}, {1, 2, 4}, 2, 2},  // only through stored data
        {{7}, {1}, 0, 1},
    };
    for (const UnlockCase& c : cases) {
        PrefStore store;
        for (int r : c.finished) finish(store, r);
        GameFixture f(store);
        f.start();
        SCOPED_TRACE(::testing::PrintToString(c.finished));
        EXPECT_EQ(f.shownRoutes(), c.shown);
        EXPECT_EQ(f.ctl->TRKClassUnlocked, c.truckClass);
        EXPECT_EQ(f.ctl->TRLClassUnlocked, c.trailerClass);
        EXPECT_EQ(f.g().TRKClassBarCntMax, static_cast<int32_t>(f.vehicles().trucks.size()) - 1);
        EXPECT_EQ(f.ctl->TRLClassBarCntMax, static_cast<int32_t>(f.vehicles().trailers.size()) - 1);
        for (int r : c.finished) {
            EXPECT_EQ(f.ctl->RouteProgCrgChk[static_cast<size_t>(r - 1)], 7) << r;
            EXPECT_EQ(f.ctl->progressPct(r)[7], 100.0f) << r;
        }
    }
}

TEST(GameCtlProgress, WholeRouteShareCountsCompleteCategoriesOnly) {
    struct PctCase {
        int route;
        std::vector<std::pair<int, float>> lbs;
        float whole;
        uint8_t count;
    };
    const PctCase cases[] = {
        {1, {{0, 7075}, {1, 5000}, {2, 1250}, {3, 1250}}, 80.0f, 6},  // four of five
        {1, {{0, 7067.925f}}, 0.0f, 2},                             // 99.9 % is not complete
        {1, {{0, 100000}, {6, 5000}}, 40.0f, 4},                      // above 100 % counts
        {4, {{1, 250}, {2, 250}}, 20.0f, 3},
        {7, {{5, 5700}}, 50.0f, 6},
        {7, {{6, 3950}}, 0.0f, 5},
    };
    for (const PctCase& c : cases) {
        PrefStore store;
        for (auto [slot, lbs] : c.lbs) store.setFloat(crgPrgKey(c.route, slot), lbs);
        GameFixture f(store);
        f.start();
        SCOPED_TRACE(c.route);
        EXPECT_EQ(f.ctl->progressPct(c.route)[7], c.whole);
        EXPECT_EQ(f.ctl->RouteProgCrgChk[static_cast<size_t>(c.route - 1)], c.count);
        EXPECT_EQ(f.shownRoutes(), std::vector<int>({1}));
    }
}

TEST(GameCtlProgress, PerCategoryPercentOfAvailablePounds) {
    PrefStore store;
    store.setFloat(crgPrgKey(1, 0), 7075.0f * 2.0f);
    store.setFloat(crgPrgKey(2, 1), 2000.0f);
    store.setFloat(crgPrgKey(7, 6), 790.0f);
    store.setFloat(crgPrgKey(7, 0), 99999.0f);  // route 7 does not carry it: fixed at 100
    GameFixture f(store);
    f.start();
    EXPECT_FLOAT_EQ(f.ctl->Route01ProgCrgPct[0], 200.0f);
    EXPECT_FLOAT_EQ(f.ctl->Route02ProgCrgPct[1], 25.0f);
    EXPECT_EQ(f.ctl->Route02ProgCrgPct[4], 100.0f);
    EXPECT_EQ(f.ctl->Route02ProgCrgPct[5], 100.0f);
    EXPECT_FLOAT_EQ(f.ctl->Route07ProgCrgPct[6], 10.0f);
    EXPECT_EQ(f.ctl->Route07ProgCrgPct[0], 100.0f);
    EXPECT_EQ(f.ctl->Route07ProgCrgPct[5], 0.0f);
    EXPECT_EQ(f.ctl->RouteProgCrgPctThreshold, 100);
}

TEST(GameCtlProgress, RecomputingDuringADriveEndsTheDrivingStateButNotTheMonitor) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("PlayGame");
    f.g().Route01ProgCrgLbs = {7075, 5000, 1250, 1250, 0, 0, 1000, 0};
    f.press("UpdateProgress");
    EXPECT_FALSE(f.g().Game_Playing_Active);
    EXPECT_TRUE(f.world->isInvoking(*f.ctl, "CheckPlayerPos"));
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1, 2}));
}
