// The game's own menus (content/menus, in the seven-route fixture world): the trip-finished
// menu's advert and payment buttons and the pause menu's film buttons, wired as the game ships
// (the films play over the game, as scenes of their own).
#include <gtest/gtest.h>

#include "app/Registration.h"
#include "game/GameCtl.h"
#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Browser.h"
#include "platform/services/HouseAds.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "support/RecordingScenes.h"

using namespace sl;

TEST(TripFinishedMenuScene, AdvertThenBonusPaymentThenAFilm) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    Log log;
    log.setEchoToStderr(false);
    HouseAds ads;
    NullBrowser browser;
    sl::test::RecordingScenes scenes;
    World w(reg, WorldServices{.log = &log, .browser = &browser, .ads = &ads, .sideScenes = &scenes});
    loadScene(w, std::string(SL_FIXTURES_DIR) + "/game/seven_routes.json");
    w.activate();
    auto button = [&w](const std::string& path) { return w.findPathAny(path)->getComponent<Button>(); };
    Button* advert = button("Menus/M08/AdBtn");
    Button* pay = button("Menus/M08/PayBtn");
    Button* reward = button("Menus/M08/RewardBtn");
    auto* ctl = dynamic_cast<GameCtl*>(w.findOnly("GameCtl"));
    ASSERT_TRUE(ctl);
    EXPECT_EQ(ctl->M08TripFinishedPayBtn, pay);
    EXPECT_EQ(ctl->M08TripFinishedRewardBtn, reward);

    GameCtlState& g = w.global<GameCtlState>();
    const float before = g.PLRCredits;
    g.RouteSelected = 1;
    g.tripLbs(1) = {0, 0, 0, 0, 0, 0, 0, 800};
    w.global<SettlementCalls>().TripUnloaded();
    ASSERT_TRUE(w.invoke(*ctl, "MenuShowTripFinished"));
    for (int i = 0; i < 30; ++i) w.fixedStep();  // the advert loaded while the menu was hidden
    EXPECT_TRUE(pay->interactable);
    EXPECT_FALSE(reward->interactable);
    ASSERT_TRUE(advert->click());
    for (int i = 0; i < 300; ++i) w.fixedStep();
    ASSERT_TRUE(reward->click());
    EXPECT_FLOAT_EQ(g.PLRCredits, before + 100.0f);
    EXPECT_FALSE(pay->interactable);
    EXPECT_NE(w.findPathAny("Menus/M08/Values")->getComponent<TextLabel>()->text.find("80.0\n+20.0"), std::string::npos);

    ASSERT_TRUE(w.invoke(*ctl, "MenuPause"));
    // The pause menu's film plays over the paused drive; the game's content gives it no web address.
    ASSERT_TRUE(button("Menus/Pause/FilmShiftNonSyncTransBtn")->click());
    ASSERT_EQ(scenes.requests.size(), 1u);
    EXPECT_EQ(scenes.requests[0].scene, "school/films/InstrFilmShiftNonSyncTrans.json");
    EXPECT_EQ(scenes.requests[0].script, "school/films/InstrFilmShiftNonSyncTrans.txt");
    EXPECT_TRUE(scenes.requests[0].texts.empty());
    EXPECT_TRUE(browser.opened().empty());
}
