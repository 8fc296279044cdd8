// The fixture scene of seven routes loaded from its file: start-up and a drive of route 1 with
// the monitor on its timer; the same world with the first truck a real powertrain truck.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "platform/scene/SceneLoader.h"
#include "powertrain/TRK_Powertrain.h"
#include "shared/PowertrainShared.h"

using namespace sl;

namespace {

const std::string kScene = std::string(SL_FIXTURES_DIR) + "/game/seven_routes.json";

/// Loads the route-drive world with the truck group `truck` (a scene object in JSON) into w.
void loadRouteTruck(World& w, const std::string& truck) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sl_route_truck_" + std::to_string(::getpid()) + ".json");
    const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/game/";
    std::ofstream(file) << "{\"version\": 1, \"include\": [\"" << fixtures << "route_drive.json\"], "
                        << "\"objects\": [" << truck << "]}";
    loadScene(w, file.string());
    std::filesystem::remove(file);
}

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
    EXPECT_EQ(ctl->roadSignPos(1).size(), 5u);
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

// The first truck of the runner's drives: a real powertrain truck that the controller's start-up
// makes the active truck, and whose published front-wheel x the monitor measures from.
TEST(GameScene, TheRouteTruckIsTheActiveTruckTheMonitorFollows) {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w(reg, WorldServices{nullptr, &store});
    loadRouteTruck(w, R"({"name": "TRK0025", "position": [1075, 0], "children": [{"name": "M0", "template": "TruckA"}]})");
    w.activate();
    auto* ctl = dynamic_cast<GameCtl*>(w.findOnly("GameCtl"));
    const std::vector<TRK_Powertrain*> trucks = w.findAll<TRK_Powertrain>();
    ASSERT_NE(ctl, nullptr);
    ASSERT_EQ(trucks.size(), 1u);
    const GameCtlState& g = w.global<GameCtlState>();
    EXPECT_EQ(g.TRKClassBarCnt, 0);
    EXPECT_EQ(g.TRKCnt, 0);
    // The content truck keeps its body on its Chassis (its root, with the cab, stays put).
    const GameObject* chassis = trucks[0]->gameObject().findChild("Chassis");
    ASSERT_NE(chassis, nullptr);
    ASSERT_NE(chassis->getComponent<RigidBody>(), nullptr);
    EXPECT_EQ(g.TRKActiveRb, chassis->getComponent<RigidBody>());
    // The truck garage finds the same body when it shows the class and the model.
    w.global<GameCtlState>().TRKActiveRb = nullptr;
    ASSERT_TRUE(w.invoke(*ctl, "M03_TRKClassUpdate"));
    EXPECT_EQ(g.TRKActiveRb, chassis->getComponent<RigidBody>());
    w.global<GameCtlState>().TRKActiveRb = nullptr;
    ASSERT_TRUE(w.invoke(*ctl, "M03_TRKUpdate"));
    EXPECT_EQ(g.TRKActiveRb, chassis->getComponent<RigidBody>());
    ASSERT_NE(trucks[0]->RbWheel1, nullptr);

    ASSERT_TRUE(w.invoke(*ctl, "InitLevel"));
    ASSERT_TRUE(w.invoke(*ctl, "PlayGame"));
    for (int i = 0; i < 60; ++i) w.fixedStep();  // past the monitor's first run at 1 s
    EXPECT_NEAR(w.global<PowertrainShared>().RbWheel1PosX, 1075.0f, 0.05f);
    EXPECT_NEAR(ctl->LVLDistToRoadSignNearest, 25.0f, 0.05f);
    EXPECT_TRUE(ctl->LVLNextSignIsSTOP);
    EXPECT_EQ(ctl->LVLStopOrder, 0);
}

// A content truck keeps its body on its chassis: a reset after a drive brings the chassis and its
// wheels back to where they stood under the model, upright and at rest, not only the model's root.
TEST(GameScene, ResetBringsAContentTrucksChassisAndWheelsBack) {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w(reg, WorldServices{nullptr, &store});
    // The model stands where its start position puts it back: the group at the origin.
    loadRouteTruck(w, R"({"name": "TRK0025", "children": [{"name": "M0", "template": "TruckA", "position": [1075, 0]}]})");
    w.activate();
    auto* ctl = dynamic_cast<GameCtl*>(w.findOnly("GameCtl"));
    ASSERT_NE(ctl, nullptr);
    const std::vector<TRK_Powertrain*> trucks = w.findAll<TRK_Powertrain>();
    ASSERT_EQ(trucks.size(), 1u);
    GameObject& model = trucks[0]->gameObject();
    GameObject* chassis = model.findChild("Chassis");
    ASSERT_NE(chassis, nullptr);
    RigidBody* body = chassis->getComponent<RigidBody>();
    ASSERT_TRUE(w.invoke(*ctl, "M03_TRKClassUpdate"));  // publishes the start position
    for (int i = 0; i < 25; ++i) w.fixedStep();    // settle on the road
    const Vec3 restChassis = chassis->position();
    const Vec2 restWheel = trucks[0]->RbWheel1->position();

    // Driven (here: thrown) 40 m down the road, tipped and moving.
    ASSERT_TRUE(w.invoke(*ctl, "PlayGame"));
    chassis->setPosition(restChassis + Vec3{40.0f, 1.0f, 0.0f});
    chassis->setRotation(20.0f);
    body->setVelocity({8.0f, 1.0f});
    w.fixedStep();
    ASSERT_GT(chassis->position().x, restChassis.x + 30.0f);

    ASSERT_TRUE(w.invoke(*ctl, "ResetTRKandTRL"));
    EXPECT_NEAR(chassis->position().x, restChassis.x, 0.05f);
    EXPECT_NEAR(chassis->rotation(), 0.0f, 1e-4f);
    EXPECT_EQ(body->velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_NEAR(trucks[0]->RbWheel1->position().x, restWheel.x, 0.1f);
    EXPECT_FALSE(w.global<GameCtlState>().Game_Playing_Active);
    for (int i = 0; i < 25; ++i) w.fixedStep();  // and it stands there, not dragged back by a joint
    EXPECT_NEAR(chassis->position().x, restChassis.x, 0.1f);
}
