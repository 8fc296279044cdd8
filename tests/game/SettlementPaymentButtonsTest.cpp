// The trip-finished menu's payment buttons: both offered once per unloaded trip until one has
// been used, the bonus button only after a completed showing of the rewarded advert (the real
// advert button and house-advert service), once per showing.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "TestNames.h"
#include "extras/AdsInitializer.h"
#include "extras/RewardedAdsButton.h"
#include "platform/services/HouseAds.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

/// The controller's world with the menu's two payment buttons and the advert button.
struct MenuFixture {
    PrefStore store;
    HouseAds ads;
    // Members are built in the order they are declared, so store and ads must stay above f, which
    // is handed both of them.
    GameFixture f{store, &ads};
    Button* pay = nullptr;
    Button* reward = nullptr;
    Button* advert = nullptr;

    explicit MenuFixture(HouseAdsMode mode) : ads(HouseAdsSettings{mode}) {
        World& w = *f.world;
        w.createObject("Ads").addComponent<AdsInitializer>()._androidGameId = "5123456";
        pay = &w.createObject("PayBtn").addComponent<Button>();
        reward = &w.createObject("RewardBtn").addComponent<Button>();
        GameObject& adObj = w.createObject("AdBtn");
        advert = &adObj.addComponent<Button>();
        adObj.addComponent<RewardedAdsButton>()._showAdButton = advert;
        // The buttons call the controller's settlement methods by name, so a click in these tests
        // runs the whole payment.
        pay->onClick.push_back(Listener{f.ctl, "M08_TripFinished_Menu", {}});
        reward->onClick.push_back(Listener{f.ctl, "M08_TripFinished_Menu_Reward", {}});
        f.ctl->M08TripFinishedPayBtn = pay;
        f.ctl->M08TripFinishedRewardBtn = reward;
        // The buttons are wired and given to the controller before start, since the first test
        // expects both to be disabled straight after it.
        f.start();
        // Only the eighth entry, the trip's total, is filled: 1000 lbs pay 1000 / 10 = 100
        // credits, or 125 with the bonus.
        f.g().tripLbs(1) = {0, 0, 0, 0, 0, 0, 0, 1000};
        f.world->log().setEchoToStderr(false);
    }
    /// What unloading does after its count.
    void unload() { f.world->global<SettlementCalls>().TripUnloaded(); }
    /// Waits for an advert, clicks the advert button (refused when none loaded) and lets the
    /// showing end.
    void watchAdvert() {
        f.run(0.6);
        // The click's result is left unchecked because the same steps also serve the modes in
        // which no advert can be shown.
        advert->click();
        f.run(6.0);
    }
    float credits() { return f.g().PLRCredits; }
};

}  // namespace

TEST(SettlementPaymentButtons, OfferedAfterAnUnloadUntilOneIsUsedAndAgainAfterTheNextUnload) {
    MenuFixture m(HouseAdsMode::FailLoad);
    EXPECT_FALSE(m.pay->interactable) << "nothing unloaded yet";
    EXPECT_FALSE(m.reward->interactable);
    m.unload();
    EXPECT_TRUE(m.pay->interactable);
    EXPECT_FALSE(m.reward->interactable) << "no advert watched";
    ASSERT_TRUE(m.pay->click());
    EXPECT_FLOAT_EQ(m.credits(), 100.0f);
    EXPECT_FALSE(m.pay->interactable);
    // A disabled button's click returns false and pays nothing, so the balance stays at 100.
    EXPECT_FALSE(m.pay->click()) << "the same trip is not paid twice from the menu";
    EXPECT_FLOAT_EQ(m.credits(), 100.0f);
    // Neither the payment nor unload() clears the trip's pounds here, so the second payment adds
    // the same 100 again.
    m.unload();
    ASSERT_TRUE(m.pay->click());
    EXPECT_FLOAT_EQ(m.credits(), 200.0f);
}

// One way an advert can end, and whether that ending earns the bonus payment.
struct ShowingCase {
    const char* name;
    HouseAdsMode mode;
    bool earns;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShowingCase.
void PrintTo(const ShowingCase& c, std::ostream* os) { *os << c.name; }

class RewardAfterShowing : public testing::TestWithParam<ShowingCase> {};

TEST_P(RewardAfterShowing, BonusReachableOnlyAfterACompletedShowingAndOncePerShowing) {
    const ShowingCase& c = GetParam();
    MenuFixture m(c.mode);
    m.unload();
    m.watchAdvert();
    EXPECT_EQ(m.reward->interactable, c.earns);
    // The flag and the button have to agree: the flag records the earned showing, the button
    // offers it.
    EXPECT_EQ(m.f.ctl->M08AdRewardEarned, c.earns);
    EXPECT_TRUE(m.pay->interactable);
    // Without a completed showing the trip is still payable, but only at the plain 100 credits.
    if (!c.earns) {
        EXPECT_FALSE(m.reward->click());
        ASSERT_TRUE(m.pay->click());
        EXPECT_FLOAT_EQ(m.credits(), 100.0f) << "only the normal payment";
        return;
    }
    ASSERT_TRUE(m.reward->click());
    EXPECT_FLOAT_EQ(m.credits(), 125.0f);
    EXPECT_FALSE(m.reward->interactable);
    // Using one button disables both, otherwise the trip could be settled again through the other.
    EXPECT_FALSE(m.pay->interactable);
    // The next trip: the showing has been spent.
    m.unload();
    EXPECT_TRUE(m.pay->interactable);
    EXPECT_FALSE(m.reward->interactable);
}

// Only Watch earns the bonus; an advert that is skipped, ends undetermined, or fails to load or
// show leaves the bonus button disabled.
INSTANTIATE_TEST_SUITE_P(Showings, RewardAfterShowing,
                         testing::Values(ShowingCase{"Completed", HouseAdsMode::Watch, true},
                                         ShowingCase{"Skipped", HouseAdsMode::Skip, false},
                                         ShowingCase{"Undetermined", HouseAdsMode::Undetermined, false},
                                         ShowingCase{"ShowFailed", HouseAdsMode::FailShow, false},
                                         ShowingCase{"LoadFailed", HouseAdsMode::FailLoad, false}),
                         sltest::PrintedName());

TEST(SettlementPaymentButtons, NormalPaymentSpendsAWatchedAdvert) {
    MenuFixture m(HouseAdsMode::Watch);
    m.unload();
    m.watchAdvert();
    ASSERT_TRUE(m.reward->interactable);
    // The plain payment uses up the earned showing too. If it did not, the next unload would offer
    // the bonus button without a new advert.
    ASSERT_TRUE(m.pay->click());
    m.unload();
    EXPECT_FALSE(m.reward->interactable) << "one showing, one payment";
    EXPECT_TRUE(m.pay->interactable);
}
