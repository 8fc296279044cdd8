// Trip settlement: the value column byte for byte, the payment and what is stored.
#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// One settlement. The trip holds seven categories' pounds and then their total; pending is the
// count of stops owed at 5 credits each.
struct SettleCase {
    const char* name;
    int route;
    std::vector<float> trip;
    int32_t pending;
    bool reward;
    float creditsBefore;
    // Null means that the expected column is built by lines() from the trip and the entry of tails
    // at the same index.
    const char* text;
    float creditsAfter;
};

// Builds the expected column for whole pounds only, as the cast drops fractions: 1234.5 would give
// 1234 where the game shows 1235. The rounding case therefore spells out its text.
std::string lines(const std::vector<float>& t, const char* tail) {
    std::string s = "\n\n\n";
    for (size_t k = 0; k < 7; ++k) s += std::to_string(static_cast<int>(t[k])) + (k < 6 ? " lbs\n" : " lbs\n\n");
    return s + std::to_string(static_cast<int>(t[7])) + " lbs\n\n" + tail;
}

}  // namespace

TEST(Settlement, ValueColumnAndPaymentPerCase) {
    // With the bonus and one pending stop: 800 / 10 = 80, plus a quarter is 100, less 5 is 95, and
    // 10 + 95 = 105.
    const std::vector<float> example{500, 200, 0, 0, 0, 0, 100, 800};
    const std::vector<float> nothing(8, 0.0f);
    // Shown figures are rounded but the balance is not: 1234.99 / 10 * 1.25 = 154.37375 is
    // credited while the text says 154.4.
    const std::vector<float> odd{1234.5f, 0.49f, 0, 0, 0, 0, 0, 1234.99f};
    // A negative count deducts nothing, while three stops with no cargo give 0 - 15 = -15, taking
    // a balance of 7 down to -8.
    const SettleCase cases[] = {
        {"worked example", 1, example, 1, true, 10.0f,
         "\n\n\n500 lbs\n200 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n100 lbs\n\n800 lbs\n\n80.0\n+20.0\n\n-5.0\n95.0", 105.0f},
        {"factor one", 3, example, 0, false, 0.0f, nullptr, 80.0f},
        {"negative pending stops", 2, example, -2, true, 0.0f, nullptr, 100.0f},
        {"nothing delivered", 5, nothing, 3, false, 7.0f, nullptr, -8.0f},
        {"rounding", 7, odd, 0, true, 0.0f,
         "\n\n\n1235 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n\n1235 lbs\n\n123.5\n+30.9\n\n-0.0\n154.4", 154.37375f},
    };
    // Matched to cases by index, so both lists must be reordered together; null stands where the
    // case has its own text.
    const char* tails[] = {nullptr, "80.0\n+0.0\n\n-0.0\n80.0", "80.0\n+20.0\n\n-0.0\n100.0",
                           "0.0\n+0.0\n\n-15.0\n-15.0", nullptr};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SettleCase& c = cases[i];
        SCOPED_TRACE(c.name);
        PrefStore store;
        GameFixture f(store);
        f.start();
        f.g().RouteSelected = c.route;
        f.g().tripLbs(c.route) = c.trip;
        // Set after start, so that the case's own balance is the one being settled.
        f.g().PLRCredits = c.creditsBefore;
        f.ctl->LVLStopOrder = c.pending;
        // Raised first, so that finding it false afterwards shows that settling cleared it.
        f.g().Game_Playing_Active = true;
        f.press(c.reward ? "M08_TripFinished_Menu_Reward" : "M08_TripFinished_Menu");
        const std::string expected = c.text ? c.text : lines(c.trip, tails[i]);
        EXPECT_EQ(f.ctl->M08TripfinishedText1->text, expected);
        EXPECT_FLOAT_EQ(f.g().PLRCredits, c.creditsAfter);
        EXPECT_EQ(store.getFloat("PLRCredits"), f.g().PLRCredits);
        EXPECT_EQ(f.ctl->AdRewardFactor, c.reward ? 1.25f : 1.0f);
        EXPECT_EQ(f.ctl->LVLStopOrder, c.pending);  // left for the next InitLevel
        EXPECT_FALSE(f.g().Game_Playing_Active);    // progress was recomputed
    }
}

TEST(Settlement, SettlingTwicePaysTheSameTripTwiceAndRecomputesProgress) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.g().tripLbs(1) = {0, 0, 0, 0, 0, 0, 0, 1000};
    // Route 1 is marked as finished only after start, so route 2 and the truck class can open only
    // through settling's own recount.
    f.g().progressLbs(1) = test::finishedLbs(1);
    f.press("M08_TripFinished_Menu");
    f.press("M08_TripFinished_Menu_Reward");
    // Settling keeps no record of a trip being paid: the plain call adds 100 and the bonus call
    // 125.
    EXPECT_FLOAT_EQ(f.g().PLRCredits, 100.0f + 125.0f);
    EXPECT_EQ(store.getFloat("PLRCredits"), 225.0f);
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1, 2}));
    EXPECT_EQ(f.ctl->TRKClassUnlocked, f.row(1).unlocks->truckClass);
}

TEST(Settlement, RouteOutsideTheMapStoresTheBalanceUnchanged) {
    PrefStore store;
    // Differs from the live balance of 30 set below, which shows that settling writes the live
    // value over the stored one.
    store.setFloat("PLRCredits", 42.5f);
    GameFixture f(store);
    f.start();
    f.ctl->M08TripfinishedText1->text = "before";
    f.g().PLRCredits = 30.0f;  // lowered by a purchase since the last settlement
    // The nearest values on either side of the valid routes, which run from 1 to routeCount().
    for (int r : {0, f.routeCount() + 1}) {
        f.g().RouteSelected = r;
        f.press("M08_TripFinished_Menu_Reward");
        EXPECT_EQ(f.ctl->M08TripfinishedText1->text, "before");
        EXPECT_EQ(f.g().PLRCredits, 30.0f);
        EXPECT_EQ(store.getFloat("PLRCredits"), 30.0f);
        // The bonus factor is set even when there is no route to pay for.
        EXPECT_EQ(f.ctl->AdRewardFactor, 1.25f);
    }
}
