// The fixture scene of seven routes loaded from its file: start-up and a drive of route 1 with
// the monitor on its timer.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/SceneLoader.h"
#include "powertrain/PowertrainShared.h"

using namespace sl;

namespace {

const std::string kScene = std::string(SL_FIXTURES_DIR) + "/game/seven_routes.json";

}  // namespace

TEST(GameScene, StartsUpFromTheSceneFileAndMonitorsADrive) {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w(reg, WorldServices{nullptr, &store});
    // No truck drives here: the test publishes the front-wheel x the powertrain would.
    float& x = w.global<PowertrainShared>().RbWheel1PosX;
    loadScene(w, kScene);
    w.activate();
    auto* ctl = dynamic_cast<GameCtl*>(w.findOnly("GameCtl"));
    ASSERT_NE(ctl, nullptr);
    GameCtlState& g = w.global<GameCtlState>();
    EXPECT_EQ(store.getInt("TRK0025modelsBought"), 1);
    EXPECT_EQ(g.TRKClassBarCntMax, 4);
    EXPECT_EQ(g.LVLStartPos[6], 7000.0f);
    EXPECT_EQ(ctl->LVLRoadSigns1Pos.size(), 5u);
    EXPECT_EQ(g.TRKActiveRb, ctl->TRKClasses[0].models.at(0)->getComponent<RigidBody>());
    EXPECT_EQ(ctl->TRKClasses[4].startPos.size(), 8u);

    ASSERT_TRUE(w.invoke(*ctl, "InitLevel"));
    ASSERT_TRUE(w.invoke(*ctl, "PlayGame"));
    x = 1050.0f;
    for (int i = 0; i < 60; ++i) w.fixedStep();
    x = 1095.0f;  // stopped in the STOP sign's zone
    for (int i = 0; i < 25; ++i) w.fixedStep();
    EXPECT_EQ(ctl->LVLStopOrder, 0);
    EXPECT_TRUE(ctl->LVLStopOrderStopped);
    EXPECT_EQ(ctl->LVLRoadSignDist->text, "5");
}
