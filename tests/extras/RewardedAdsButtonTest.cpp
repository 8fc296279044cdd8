// The rewarded advert's button through the real house-advert service: its enabled state through
// loading, showing and every way a showing ends, and the debug log's lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsTestWorld.h"
#include "TestNames.h"
#include "extras/AdsInitializer.h"
#include "shared/Calls.h"

using namespace sl;
using sl::test::AdsWorld;
using sl::test::kReadyLines;
using sl::test::plus;

namespace {

// Both lines are written while the AdsWorld constructor activates the scene, before any fixed step
// runs. They are also the first two of kReadyLines, so the failure tests append to this list and
// the successful ones to that.
const std::vector<std::string> kStartLines{"Initializing Ads", "Loading Ad: Rewarded_Android"};

}  // namespace

TEST(RewardedAdsButton, DisabledWhileLoadingEnabledWhenReadyAndAgainAfterACompletedShowing) {
    AdsWorld w;
    EXPECT_FALSE(w.adButton().interactable);
    EXPECT_EQ(w.lines(), kStartLines);  // nothing is answered inside the calls
    EXPECT_EQ(w.rewarded()._adUnitId, "Rewarded_Android");

    // The two spans bracket the moment of readiness: not yet at 0.4 s, ready by 0.6 s. The other
    // tests therefore run 0.6 s before their first click.
    w.run(0.4);
    EXPECT_FALSE(w.adButton().interactable) << "loading takes a moment";
    w.run(0.2);
    EXPECT_TRUE(w.adButton().interactable);
    EXPECT_EQ(w.lines(), kReadyLines);

    ASSERT_TRUE(w.adButton().click());
    EXPECT_FALSE(w.adButton().interactable);
    ASSERT_NE(w.ads.screen(), nullptr) << "the advert is on screen";
    // Same bracketing for the length of a showing: still up 4.9 s after the click, gone at 5.1 s.
    // Later tests rely on this when they run 6 s or more to let one finish.
    w.run(4.9);
    EXPECT_NE(w.ads.screen(), nullptr);
    EXPECT_FALSE(w.adButton().interactable);
    w.run(0.2);
    EXPECT_EQ(w.ads.screen(), nullptr);
    EXPECT_EQ(w.lines(), plus(kReadyLines, {"Rewarded ad completed"}));
    EXPECT_FALSE(w.adButton().interactable) << "the next advert is loading";
    w.run(0.6);
    EXPECT_TRUE(w.adButton().interactable);
    EXPECT_EQ(w.lines(), plus(kReadyLines, {"Rewarded ad completed", "Ad Loaded: Rewarded_Android"}));
}

// One way for a showing to end without a reward. An empty tail means the ending must log nothing
// at all.
struct EndCase {
    const char* name;
    HouseAdsMode mode;       // how the service answers
    bool playerSkips;        // the player presses the skip control a second in
    std::vector<std::string> tail;  // log lines after the advert was ready
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EndCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ShowingThatEarnsNothing : public testing::TestWithParam<EndCase> {};

TEST_P(ShowingThatEarnsNothing, LeavesTheButtonDisabledForTheRestOfTheRun) {
    const EndCase& c = GetParam();
    // In each of these modes initialisation and loading still succeed, which is why the expected
    // log starts with kReadyLines; the mode matters only once the advert is shown.
    AdsWorld w(c.mode);
    w.run(0.6);
    ASSERT_TRUE(w.adButton().click());
    w.run(1.0);
    if (c.playerSkips) {
        ASSERT_TRUE(w.ads.skip());
    }
    // Far longer than a five-second showing plus a 0.6 s load, so a late completion or a reload
    // would have had time to reach the log.
    w.run(30.0);
    EXPECT_EQ(w.ads.screen(), nullptr);
    EXPECT_FALSE(w.adButton().interactable);
    EXPECT_EQ(w.lines(), plus(kReadyLines, c.tail));
    EXPECT_FALSE(w.ads.isLoaded("Rewarded_Android")) << "no new advert was asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ShowingThatEarnsNothing,
    testing::Values(EndCase{"SkippedByThePlayer", HouseAdsMode::Watch, true, {}},
                    EndCase{"SkippedByTheStandInPlayer", HouseAdsMode::Skip, false, {}},
                    EndCase{"Undetermined", HouseAdsMode::Undetermined, false, {}},
                    EndCase{"ShowFailure", HouseAdsMode::FailShow, false,
                            {"Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - the house advert could not be played"}}),
    sltest::PrintedName());

TEST(RewardedAdsButton, FailedLoadOrInitialisationIsLoggedAndLeavesTheButtonDisabled) {
    {
        AdsWorld w(HouseAdsMode::FailLoad);
        w.run(10.0);
        EXPECT_FALSE(w.adButton().interactable);
        EXPECT_EQ(w.lines(), plus(kStartLines, {"Ads initialization complete",
                                                "Error loading Ad Unit Rewarded_Android: NO_FILL - no house advert for this ad unit"}));
    }
    {
        // The load was requested before initialisation was answered, so it gets an error of its
        // own, logged after the initialisation failure.
        AdsWorld w(HouseAdsMode::FailInit);
        w.run(10.0);
        EXPECT_FALSE(w.adButton().interactable);
        EXPECT_EQ(w.lines(),
                  plus(kStartLines, {"Ads initialization failed: INTERNAL_ERROR - house adverts are switched off for this run",
                                     "Error loading Ad Unit Rewarded_Android: INITIALIZE_FAILED - the advertising service did not start"}));
    }
}

TEST(RewardedAdsButton, LoadedNotificationForAnotherAdUnitIsLoggedButLeavesTheButtonDisabled) {
    AdsWorld w(HouseAdsMode::FailLoad);
    w.run(1.0);  // its own advert did not load
    // The button's own load has already failed, so switching the mode now lets only the two loads
    // below succeed.
    w.ads.setMode(HouseAdsMode::Watch);
    // Passing the button as listener makes it hear about units that are not its own. It logs them,
    // but neither enables itself nor adds a click handler.
    w.ads.load("Interstitial_Android", &w.rewarded());
    w.ads.load("rewarded_android", &w.rewarded());  // the comparison is exact
    w.run(1.0);
    EXPECT_EQ(w.lines().end()[-2], "Ad Loaded: Interstitial_Android");
    EXPECT_EQ(w.lines().back(), "Ad Loaded: rewarded_android");
    EXPECT_FALSE(w.adButton().interactable);
    EXPECT_TRUE(w.adButton().onClick.empty());
}

TEST(RewardedAdsButton, TwoLoadedAdvertsThenOneClickIssueOneShow) {
    AdsWorld w;
    w.run(0.6);
    // A second load of the same unit notifies the button twice. If each notification added a
    // handler, onClick would hold two and a single click would ask for two shows.
    w.ads.load("Rewarded_Android", &w.rewarded());
    w.run(0.6);
    EXPECT_EQ(std::count(w.lines().begin(), w.lines().end(), "Ad Loaded: Rewarded_Android"), 2);
    EXPECT_EQ(w.adButton().onClick.size(), 1u);
    ASSERT_TRUE(w.adButton().click());
    EXPECT_FALSE(w.adButton().click()) << "disabled while showing";
    w.run(0.1);
    // One show: the second advert is still loaded, and no second show was refused.
    EXPECT_TRUE(w.ads.isLoaded("Rewarded_Android"));
    EXPECT_NE(w.ads.screen(), nullptr);
    EXPECT_TRUE(std::none_of(w.lines().begin(), w.lines().end(),
                             [](const std::string& l) { return l.rfind("Error", 0) == 0; }));
}

TEST(AdsInitializer, IOSDeviceUsesTheIOSGameIdentifierButTheAndroidAdUnit) {
    for (bool iOS : {false, true}) {
        // The world is left inactive so that the device flag is set before activation, when the
        // game identifier is chosen.
        AdsWorld w(HouseAdsMode::Watch, false);
        w.world->global<AdsDevice>().iOS = iOS;
        w.world->activate();
        EXPECT_EQ(w.ads.gameId(), iOS ? "5123457" : "5123456");
        EXPECT_TRUE(w.ads.testMode());
        EXPECT_EQ(w.world->findPath("Ads")->getComponent<AdsInitializer>()->_gameId, w.ads.gameId());
        EXPECT_EQ(w.rewarded()._adUnitId, "Rewarded_Android");
    }
}

TEST(RewardedAdsButton, ServiceOutlivingTheWorldDeliversNothingToItsGoneListeners) {
    AdsWorld w;
    w.run(0.6);
    ASSERT_TRUE(w.adButton().click());
    w.ads.load("Rewarded_Android", &w.rewarded());
    // The service is a separate member of AdsWorld and survives this reset, while the button it
    // was given as listener is destroyed. With no world left to step, the service is advanced by
    // hand, well past the end of the showing; a delivered completion would add a line to the log.
    w.world.reset();  // mid-showing, a load pending
    w.ads.advance(10.0);
    w.ads.advance(10.0);
    EXPECT_EQ(w.lines(), kReadyLines);
}

TEST(HouseAds, TapsAndSkipOnTheFullScreenAdvert) {
    AdsWorld w;
    w.run(0.6);
    ASSERT_TRUE(w.adButton().click());
    w.run(1.0);
    // Every touch goes to the advert while it is on screen: a tap on the poster, then its skip control.
    const Vec2 middle = w.world->ui().uiToScreen({0, 0});
    EXPECT_TRUE(w.world->ui().pointerOverControl(middle));
    w.world->ui().pointerDown(1, middle);
    w.world->ui().pointerUp(1, middle);
    EXPECT_NE(w.ads.screen(), nullptr);
    // The press alone ends the showing: no release and no fixed step comes before the check.
    w.world->ui().pointerDown(1, w.world->ui().uiToScreen(kAdSkipCentre));
    EXPECT_EQ(w.ads.screen(), nullptr);
    w.run(10.0);
    EXPECT_EQ(w.lines(), kReadyLines) << "skipped: no reward, no new load";
    EXPECT_FALSE(w.adButton().interactable);
}

TEST(RewardedAdsButton, CompletedShowingOfAnotherAdUnitEarnsNothingAndLoadsNothing) {
    AdsWorld w;
    int earned = 0;
    w.run(0.6);
    w.world->global<SettlementCalls>().AdRewardEarned = [&earned] { ++earned; };
    // With no listener this load is not logged, so the log still equals kReadyLines below.
    w.ads.load("Interstitial_Android", nullptr);
    w.run(0.6);
    // The button is the listener for another unit's showing, so it must compare the unit before
    // granting the reward or loading again.
    w.ads.show("Interstitial_Android", &w.rewarded());
    w.run(6.0);
    EXPECT_EQ(w.ads.screen(), nullptr);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(w.lines(), kReadyLines);
    EXPECT_TRUE(w.adButton().interactable) << "its own advert is still ready";

    ASSERT_TRUE(w.adButton().click());
    w.run(6.0);
    EXPECT_EQ(earned, 1) << "its own completed showing earns the bonus";
}

TEST(RewardedAdsButton, WorldWithoutAnAdvertServiceKeepsTheButtonDisabled) {
    // Built by hand because AdsWorld always supplies a service. The button still logs its two
    // requests, but no answer ever comes to enable it.
    ComponentRegistry reg;
    registerAllComponents(reg);
    Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    World world(reg, WorldServices{.log = &log});
    loadScene(world, sl::test::menuScene());
    world.activate();
    for (int i = 0; i < 500; ++i) world.fixedStep();
    EXPECT_FALSE(world.findPath("Menus/M08/AdBtn")->getComponent<Button>()->interactable);
    EXPECT_EQ(log.capturedLines(), (std::vector<std::string>{"Initializing Ads", "Loading Ad: Rewarded_Android"}));
}
