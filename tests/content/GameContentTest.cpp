// The game's own scene, content/game.json, loaded as the game loads it: it starts on the route
// map with route 1 selected and the first truck active, the garages' catalogues hold every
// drivable truck and trailer model, and each route has its markers and its backdrop.
#include <gtest/gtest.h>

#include <string>

#include "game/GameFixture.h"
#include "platform/Physics.h"
#include "platform/SceneLoader.h"
#include "powertrain/TRK_Powertrain.h"

using namespace sl;

namespace {

const std::string kGame = std::string(SL_CONTENT_DIR) + "/game.json";

struct GameWorld {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w{reg, WorldServices{nullptr, &store}};
    GameCtl* ctl = nullptr;
    GameWorld() {
        loadScene(w, kGame);
        w.activate();
        ctl = dynamic_cast<GameCtl*>(w.findOnly("GameCtl"));
    }
};

TEST(GameContent, StartsOnTheRouteMapWithRouteOneAndTheFirstTruck) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const GameCtlState& st = g.w.global<GameCtlState>();
    EXPECT_EQ(st.RouteSelected, 1);
    EXPECT_TRUE(g.ctl->M01Screen->activeInHierarchy());
    for (GameObject* s : {g.ctl->M02Screen, g.ctl->M03Screen, g.ctl->M04Screen, g.ctl->M08Screen, g.ctl->DriveScreen,
                          g.ctl->PauseScreen, g.ctl->DriveHud})
        EXPECT_FALSE(s->activeInHierarchy()) << s->path();
    // Only the first truck runs; the others wait in their garage, inactive.
    const std::vector<TRK_Powertrain*> trucks = g.w.findAll<TRK_Powertrain>();
    ASSERT_EQ(trucks.size(), 1u);
    EXPECT_EQ(trucks[0]->gameObject().path(), "Trucks/TRK0025/M0");
    EXPECT_EQ(st.TRKActiveRb, trucks[0]->gameObject().findChild("Chassis")->getComponent<RigidBody>());
    EXPECT_EQ(g.store.getInt("TRK0025modelsBought"), 1);
}

TEST(GameContent, TheGaragesHoldEveryDrivableTruckAndTrailerWithItsDescription) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const size_t trucks[5] = {1, 4, 2, 4, 8}, trailers[3] = {1, 1, 2};
    ASSERT_EQ(g.ctl->TRKClasses.size(), 5u);
    for (size_t c = 0; c < 5; ++c) {
        ASSERT_EQ(g.ctl->TRKClasses[c].models.size(), trucks[c]) << c;
        for (GameObject* m : g.ctl->TRKClasses[c].models) {
            ASSERT_NE(m, nullptr);
            const TextLabel* d = m->getComponent<TextLabel>();
            ASSERT_NE(d, nullptr) << m->path();
            EXPECT_EQ(d->text.rfind("<b>", 0), 0u) << m->path();
            EXPECT_NE(m->findChild("Chassis")->findChild("TrailerHitch"), nullptr) << m->path();
        }
    }
    ASSERT_EQ(g.ctl->TRLClasses.size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
        ASSERT_EQ(g.ctl->TRLClasses[c].models.size(), trailers[c]) << c;
        for (GameObject* m : g.ctl->TRLClasses[c].models) {
            ASSERT_NE(m->getComponent<TextLabel>(), nullptr) << m->path();
            // Every real trailer couples by its own hinge.
            if (c > 0) {
                EXPECT_NE(m->getComponent<HingeJoint>(), nullptr) << m->path();
            }
        }
    }
    for (const VehicleClass& other : g.ctl->TRKOtherClasses) EXPECT_FALSE(other.group->activeSelf()) << other.group->path();
    for (const VehicleClass& other : g.ctl->TRLOtherClasses) EXPECT_FALSE(other.group->activeSelf()) << other.group->path();
}

// Every route starts in the one yard where the vehicles stand; its group (road, yard, signs and
// backdrop) shows alone once its drive is set up.
TEST(GameContent, EveryRouteHasItsLinesInOrderAndEnglandAndFranceHaveTheirOwnBackdrop) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const GameCtlState& st = g.w.global<GameCtlState>();
    for (size_t r = 0; r < 7; ++r) {
        EXPECT_LT(st.LVLStartPos[r], st.LVLEndPos[r]) << "route " << r + 1;
        ASSERT_NE(g.ctl->LVLBackgrnds.at(r), nullptr) << "route " << r + 1;
    }
    // Route 1 shows at first; a French route shows its own one instead.
    EXPECT_TRUE(g.ctl->LVLBackgrnds[0]->activeSelf());
    for (size_t r = 1; r < 7; ++r) EXPECT_FALSE(g.ctl->LVLBackgrnds[r]->activeSelf()) << "route " << r + 1;
    g.w.global<GameCtlState>().RouteSelected = 3;
    ASSERT_TRUE(g.w.invoke(*g.ctl, "SelectParallaxBackground"));
    EXPECT_FALSE(g.ctl->LVLBackgrnds[0]->activeSelf());
    EXPECT_TRUE(g.ctl->LVLBackgrnds[2]->activeSelf());
    const auto hills = [](const GameObject* route) -> const Sprite* {
        const GameObject* row = route->findChild("Backdrop") ? route->findChild("Backdrop")->findChild("HillsNear") : nullptr;
        const GameObject* tiles = row ? row->findChild("Tiles") : nullptr;
        return tiles ? tiles->getComponent<Sprite>() : nullptr;
    };
    const Sprite* england = hills(g.ctl->LVLBackgrnds[0]);
    const Sprite* france = hills(g.ctl->LVLBackgrnds[2]);
    ASSERT_TRUE(england && france);
    EXPECT_NE(england->color.b, france->color.b);
}

}  // namespace
