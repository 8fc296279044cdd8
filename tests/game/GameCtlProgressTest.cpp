// Route progress and unlocking, from stored progress pounds, against the route table's rows: the
// pounds each route carries and what finishing it unlocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "shared/PrefKeys.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

const RouteTable& routes() { return *gameRoutes(); }

/// The categories a route carries, in slot order.
std::vector<int> carried(int route) {
    std::vector<int> out;
    for (int c = 0; c < 7; ++c)
        if (routes().row(route).carries[static_cast<size_t>(c)]) out.push_back(c);
    return out;
}

/// Stores category c of a route delivered at a share of its available pounds.
void deliver(PrefStore& store, int route, int c, float share = 1.0f) {
    store.setFloat(crgPrgKey(route, c), routes().row(route).pounds[static_cast<size_t>(c)] * share);
}

/// Stores every category a route carries delivered in full.
void finish(PrefStore& store, int route) {
    for (int c : carried(route)) deliver(store, route, c);
}

}  // namespace

// Finishing a route shows the next route's button and applies its row's classes, a later row's
// over an earlier one's; the last route opens nothing more.
TEST(GameCtlProgress, FinishedRoutesOpenButtonsAndClasses) {
    const int n = routes().count();
    std::vector<std::set<int>> cases{{}, {1, 3}, {n}};  // routes 1 and 3 without 2: only through stored data
    for (int k = 1; k <= n; ++k) {
        std::set<int> first;
        for (int r = 1; r <= k; ++r) first.insert(r);
        cases.push_back(first);
    }
    for (const std::set<int>& finished : cases) {
        PrefStore store;
        for (int r : finished) finish(store, r);
        GameFixture f(store);
        f.start();
        SCOPED_TRACE(::testing::PrintToString(finished));
        std::vector<int> shown{1};
        int32_t truckClass = 0, trailerClass = 1;
        for (int r = 1; r <= n; ++r) {
            if (r > 1 && finished.count(r - 1)) shown.push_back(r);
            if (finished.count(r) && routes().row(r).unlocks) {
                truckClass = routes().row(r).unlocks->truckClass;
                trailerClass = routes().row(r).unlocks->trailerClass;
            }
        }
        EXPECT_EQ(f.shownRoutes(), shown);
        EXPECT_EQ(f.ctl->TRKClassUnlocked, truckClass);
        EXPECT_EQ(f.ctl->TRLClassUnlocked, trailerClass);
        EXPECT_EQ(f.g().TRKClassBarCntMax, static_cast<int32_t>(f.vehicles().trucks.size()) - 1);
        EXPECT_EQ(f.ctl->TRLClassBarCntMax, static_cast<int32_t>(f.vehicles().trailers.size()) - 1);
        for (int r : finished) {
            EXPECT_EQ(f.ctl->route(r).chk, 7) << r;
            EXPECT_EQ(f.ctl->progressPct(r)[7], 100.0f) << r;
        }
    }
}

TEST(GameCtlProgress, WholeRouteShareCountsCompleteCategoriesOnly) {
    const int last = routes().count();
    struct PctCase {
        int route;
        std::vector<std::pair<int, float>> delivered;  // (index among the carried categories, share)
        int complete;                                   // carried categories complete
    };
    const int lastCarried = static_cast<int>(carried(1).size()) - 1;
    const PctCase cases[] = {
        {1, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}}, 4},  // all but one
        {1, {{0, 0.999f}}, 0},                                 // 99.9 % is not complete
        {1, {{0, 14.0f}, {lastCarried, 1.0f}}, 2},             // above 100 % counts
        {4, {{1, 1.0f}, {2, 1.0f}}, 2},
        {last, {{0, 1.0f}}, 1},
        {last, {{1, 0.5f}}, 0},
    };
    for (const PctCase& c : cases) {
        PrefStore store;
        const std::vector<int> cats = carried(c.route);
        for (auto [i, share] : c.delivered) deliver(store, c.route, cats.at(static_cast<size_t>(i)), share);
        GameFixture f(store);
        f.start();
        SCOPED_TRACE(c.route);
        const auto n = static_cast<float>(cats.size());
        EXPECT_EQ(f.ctl->progressPct(c.route)[7], static_cast<float>(c.complete) / n * 100.0f);
        EXPECT_EQ(static_cast<int>(f.ctl->route(c.route).chk), 7 - static_cast<int>(cats.size()) + c.complete);
        EXPECT_EQ(f.shownRoutes(), std::vector<int>({1}));
    }
}

TEST(GameCtlProgress, PerCategoryPercentOfAvailablePounds) {
    const int last = routes().count();
    const std::vector<int> lastCats = carried(last);
    PrefStore store;
    deliver(store, 1, 0, 2.0f);
    deliver(store, 2, 1, 0.25f);
    deliver(store, last, lastCats.back(), 0.1f);
    store.setFloat(crgPrgKey(last, 0), 99999.0f);  // the last route does not carry it: fixed at 100
    ASSERT_FALSE(routes().row(last).carries[0]);
    GameFixture f(store);
    f.start();
    EXPECT_FLOAT_EQ(f.ctl->progressPct(1)[0], 200.0f);
    EXPECT_FLOAT_EQ(f.ctl->progressPct(2)[1], 25.0f);
    for (int c = 0; c < 7; ++c) {
        if (!routes().row(2).carries[static_cast<size_t>(c)]) {
            EXPECT_EQ(f.ctl->progressPct(2)[static_cast<size_t>(c)], 100.0f) << c;
        }
    }
    EXPECT_FLOAT_EQ(f.ctl->progressPct(last)[static_cast<size_t>(lastCats.back())], 10.0f);
    EXPECT_EQ(f.ctl->progressPct(last)[0], 100.0f);
    EXPECT_EQ(f.ctl->progressPct(last)[static_cast<size_t>(lastCats.front())], 0.0f);
    EXPECT_EQ(f.ctl->RouteProgCrgPctThreshold, 100);
}

TEST(GameCtlProgress, RecomputingDuringADriveEndsTheDrivingStateButNotTheMonitor) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("PlayGame");
    std::vector<float>& prog = f.g().progressLbs(1);
    for (int c : carried(1)) prog[static_cast<size_t>(c)] = routes().row(1).pounds[static_cast<size_t>(c)];
    f.press("UpdateProgress");
    EXPECT_FALSE(f.g().Game_Playing_Active);
    EXPECT_TRUE(f.world->isInvoking(*f.ctl, "CheckPlayerPos"));
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1, 2}));
}
