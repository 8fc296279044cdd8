// The controller's start-up from an empty store, a reset store and a store holding progress.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/NumberFormat.h"
#include "game/ResetPrefs.h"
#include "shared/PrefKeys.h"
#include "support/SavedKeys.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// Writes the reset values the way the scene's reset control does.
void resetStore(PrefStore& store) {
    ComponentRegistry reg = test::gameRegistry();
    // The world gets no log, just the store. The store belongs to the caller, so the written keys
    // outlive this local world.
    World w(reg, WorldServices{nullptr, &store});
    auto& reset = w.createObject("Reset").addComponent<ResetPrefs>();
    w.activate();
    // A fatal assertion leaves this helper alone, not the calling test, which would carry on with
    // a store that was not reset. It also requires the helper to return void.
    ASSERT_TRUE(w.invoke(reset, "PreloadPrefs"));
}

}  // namespace

TEST(GameCtlStartup, EmptyStoreOwnsFirstTruckAndOpensOnlyRoute1) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    GameCtlState& g = f.g();
    EXPECT_EQ(g.PLRCredits, 0.0f);
    EXPECT_EQ(store.getInt("TRK0025modelsBought"), 1);
    // Start-up must write the first truck's ownership into the store, not just hold it in memory,
    // so the key's presence is checked as well as its value.
    EXPECT_TRUE(store.hasKey("TRK0025modelsBought"));
    EXPECT_EQ(f.ctl->vehicleClass("TRK0025").bought, 1);
    // Every class of the catalogue can be looked at.
    EXPECT_EQ(g.TRKClassBarCntMax, static_cast<int32_t>(f.vehicles().trucks.size()) - 1);
    EXPECT_EQ(f.ctl->TRLClassBarCntMax, static_cast<int32_t>(f.vehicles().trailers.size()) - 1);
    // With no route finished nothing raises the unlocked classes, so these are the starting
    // values: 0 for trucks, 1 for trailers.
    EXPECT_EQ(f.ctl->TRKClassUnlocked, 0);
    EXPECT_EQ(f.ctl->TRLClassUnlocked, 1);
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1}));
    EXPECT_EQ(g.RouteSelected, 1);
    EXPECT_EQ(g.TRKClassBarCnt, 0);
    EXPECT_EQ(g.TRKCnt, 0);
    EXPECT_FALSE(g.Game_Playing_Active);
    for (int r = 1; r <= f.routeCount(); ++r) {
        // Delivered bits have 7 slots, one per cargo category; pounds have 8, because slot 7 holds
        // the figure for the whole route.
        EXPECT_EQ(g.deliveredBits(r), std::vector<int32_t>(7, 0)) << r;
        EXPECT_EQ(g.progressLbs(r), std::vector<float>(8, 0.0f)) << r;
        EXPECT_EQ(f.ctl->progressPct(r)[7], 0.0f) << r;
    }
}

TEST(GameCtlStartup, BuildsGeometryCataloguesAndTheActiveVehicles) {
    PrefStore store;
    GameFixture f(store);
    // Switched on beforehand, so that finding it hidden later shows start-up did it.
    f.ctl->LoadMenuBtn->setActive(true);
    f.start();
    GameCtlState& g = f.g();
    ASSERT_EQ(g.LVLStartPos.size(), static_cast<size_t>(f.routeCount()));
    for (int r = 1; r <= f.routeCount(); ++r) {
        // Routes count from 1 and the vectors from 0, hence r - 1.
        EXPECT_EQ(g.LVLStartPos[static_cast<size_t>(r - 1)], test::startLine(r));
        EXPECT_EQ(g.LVLEndPos[static_cast<size_t>(r - 1)], test::startLine(r) + 500.0f);
    }
    EXPECT_EQ(f.ctl->roadSignPos(1), std::vector<float>({1100.0f, 1200.0f, 1300.0f, 1305.0f, 1400.0f}));
    EXPECT_EQ(f.ctl->roadSignPos(2), std::vector<float>({2100.0f}));
    EXPECT_EQ(g.ZeroPoint, f.world->find("ZeroPoint"));
    EXPECT_FLOAT_EQ(f.ctl->LVLPosBarWidth, 300.0f);
    EXPECT_FALSE(f.ctl->LoadMenuBtn->activeSelf());
    EXPECT_FALSE(f.ctl->LoadMenu->activeSelf());
    EXPECT_FALSE(f.ctl->UnloadMenu->activeSelf());
    EXPECT_EQ(f.ctl->routeButton(1)->getComponent<Sprite>()->color, kRouteSelectedColor);
    // The map opens with route 1 selected: its briefing and facts in the side panel.
    EXPECT_EQ(f.ctl->RoutePanelText1->text, f.row(1).mapBriefing);
    EXPECT_EQ(f.ctl->RoutePanelText2->text, f.row(1).mapFacts);
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "0%");

    GameObject* truck0 = f.ctl->TRKClasses[0].models[0];
    EXPECT_EQ(f.ctl->TRKActive, truck0);
    EXPECT_EQ(g.TRKActiveRb, truck0->getComponent<RigidBody>());
    EXPECT_EQ(f.ctl->TRKNrOfModels, 1);
    // Trailer class 0 has no start positions, and there is one per model, so the first active
    // trailer comes from class 1 even though the class bar counter stands at 0.
    EXPECT_EQ(f.ctl->TRLActive, f.ctl->TRLClasses[1].models[0]);
    EXPECT_EQ(f.ctl->TRLClassBarCnt, 0);
    EXPECT_EQ(f.ctl->TRLNrOfModels, 1);
    // Positions relative to the parent, one per model.
    EXPECT_EQ(f.ctl->TRKClasses[4].startPos.size(), 5u);
    EXPECT_EQ(f.ctl->TRKClasses[4].startPos[3], (Vec3{6.0f, 1.0f, 0.0f}));
    EXPECT_EQ(f.ctl->TRLClasses[2].startPos.size(), 3u);
    EXPECT_TRUE(f.ctl->TRLClasses[0].startPos.empty());

    // The prices are the catalogue's, a row per class; the truck table has room for 13 classes.
    const VehicleCatalogue& cat = f.vehicles();
    // A catalogue of fewer than 13 truck classes is padded to 13 rows; a longer one gets a row for
    // each class.
    ASSERT_EQ(f.ctl->TRKprice.size(), std::max<size_t>(13u, cat.trucks.size()));
    for (size_t c = 0; c < f.ctl->TRKprice.size(); ++c) {
        // Stays empty for rows past the end of the catalogue, so the padding rows must hold no
        // prices.
        std::vector<int32_t> want;
        if (c < cat.trucks.size())
            for (const TruckModel& m : cat.trucks[c].models) want.push_back(m.price);
        EXPECT_EQ(f.ctl->TRKprice[c], want) << c;
    }
    // The trailer table has no minimum size, unlike the truck table, so its rows match the
    // catalogue one to one.
    ASSERT_EQ(f.ctl->TRLprice.size(), cat.trailers.size());
    for (size_t c = 0; c < cat.trailers.size(); ++c)
        for (size_t m = 0; m < cat.trailers[c].models.size(); ++m)
            EXPECT_EQ(f.ctl->TRLprice[c].at(m), cat.trailers[c].models[m].price) << c << "/" << m;
    // The available pounds of the route table; a category a route does not carry holds 0.0001.
    for (int r = 1; r <= f.routeCount(); ++r) {
        const std::vector<float>& total = f.ctl->totalLbs(r);
        ASSERT_EQ(total.size(), 8u) << r;
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(total[k], f.row(r).carries[k] ? f.row(r).pounds[k] : 0.0001f) << r << "/" << k;
        // Slot 7 is not the sum of the categories here; it stays 0 after start-up.
        EXPECT_EQ(total[7], 0.0f) << r;
    }
}

TEST(GameCtlStartup, ResetWritesEveryKeyWithItsDefault) {
    PrefStore store;
    // Values of each stored sort (credits, delivered bits, bought mask) are set away from their
    // defaults, so that a key the reset skips would show.
    store.setFloat("PLRCredits", 999.0f);
    store.setInt("LVL03CrgBit2", 12);
    store.setInt("TRK0250modelsBought", 255);
    resetStore(store);
    const int routes = gameRoutes()->count();
    EXPECT_EQ(store.size(), test::savedKeyCount(routes));
    // The shared key list names exactly the keys a reset writes.
    const std::vector<SavedKey> keys = savedProgressKeys(routes);
    // Equal sizes together with each listed name being found mean that the list and the store hold
    // the same keys, as long as the list repeats no name.
    EXPECT_EQ(keys.size(), store.size());
    for (const SavedKey& k : keys) EXPECT_TRUE(store.hasKey(k.name)) << k.name;
    EXPECT_EQ(store.getFloat("PLRCredits"), 0.0f);
    EXPECT_EQ(store.getInt("LVL03CrgBit2"), 0);
    EXPECT_EQ(store.getInt("TRK0250modelsBought"), 0);
    // The exception among the masks: bit 0 is set, so the first truck is owned after a reset too.
    EXPECT_EQ(store.getInt("TRK0025modelsBought"), 1);
    EXPECT_EQ(store.getInt("TRL0100modelsBought"), 0);
    for (int r = 1; r <= routes; ++r)
        for (int s = 0; s < kCargoSlots; ++s) {
            EXPECT_EQ(store.getFloat(crgPrgKey(r, s)), 0.0001f);
            // A missing key could also read as 0, so its presence is checked separately from its
            // value.
            EXPECT_TRUE(store.hasKey(trnsMassOldKey(r, s)));
            EXPECT_EQ(store.getFloat(trnsMassOldKey(r, s)), 0.0f);
        }
}

TEST(GameCtlStartup, ResetStoreStartsLikeAnEmptyOne) {
    PrefStore empty, reset;
    resetStore(reset);
    GameFixture a(empty), b(reset);
    a.start();
    b.start();
    for (int r = 1; r <= a.routeCount(); ++r) {
        // 0.0001 pounds are a few millionths of a per cent: the shown values agree.
        for (size_t k = 0; k < 8; ++k)
            EXPECT_EQ(formatWhole(a.ctl->progressPct(r)[k]), formatWhole(b.ctl->progressPct(r)[k])) << r << "/" << k;
        // Compared exactly, without formatting: the whole-route share counts complete categories,
        // and 0.0001 pounds completes none, so both sides come from the same count.
        EXPECT_EQ(a.ctl->progressPct(r)[7], b.ctl->progressPct(r)[7]);
        EXPECT_EQ(a.ctl->route(r).chk, b.ctl->route(r).chk);
    }
    EXPECT_EQ(a.shownRoutes(), b.shownRoutes());
    EXPECT_EQ(b.ctl->TRKClassUnlocked, 0);
    EXPECT_EQ(b.ctl->TRLClassUnlocked, 1);
    // Shows that the two starts really differ underneath: the tiny stored amount is loaded as it
    // is, not rounded to 0.
    EXPECT_EQ(b.g().progressLbs(4)[0], 0.0001f);
}

TEST(GameCtlStartup, StoredProgressCreditsAndMasksAreUsedUnchanged) {
    PrefStore store;
    // A negative balance must come through start-up without being raised to 0.
    store.setFloat("PLRCredits", -37.5f);
    // 6 is binary 110. Start-up adds bit 0 for the first truck and keeps the others, giving 111,
    // which is 7, in memory and in the store.
    store.setInt("TRK0025modelsBought", 6);  // bit 0 missing
    store.setInt("TRK0150modelsBought", 0x7FFF0000);
    store.setInt("TRL0025modelsBought", 1);
    store.setInt("LVL02CrgBit6", -1);  // bits beyond any item
    // The total in slot 7 and the category in slot 2 do not add up on purpose: 321 must be loaded
    // as stored, not recomputed from 44.
    store.setFloat("LVL05TrnsMassOld7", 321.0f);
    store.setFloat("LVL05TrnsMassOld2", 44.0f);
    // Route 1 finished in full.
    test::storeRouteFinished(store, 1);
    const RouteRow& route1 = gameRoutes()->row(1);
    GameFixture f(store);
    f.start();
    GameCtlState& g = f.g();
    EXPECT_EQ(g.PLRCredits, -37.5f);
    EXPECT_EQ(f.ctl->vehicleClass("TRK0025").bought, 7);
    EXPECT_EQ(store.getInt("TRK0025modelsBought"), 7);
    EXPECT_EQ(f.ctl->vehicleClass("TRK0150").bought, 0x7FFF0000);
    EXPECT_EQ(f.ctl->vehicleClass("TRL0025").bought, 1);
    EXPECT_EQ(g.deliveredBits(2)[6], -1);
    EXPECT_EQ(g.previousLbs(5)[7], 321.0f);
    EXPECT_EQ(g.previousLbs(5)[2], 44.0f);
    EXPECT_EQ(g.progressLbs(1)[6], route1.pounds[6]);
    // Delivered and trip pounds start empty whatever was loaded.
    EXPECT_EQ(g.deliveredLbs(1), std::vector<float>(8, 0.0f));
    EXPECT_EQ(g.tripLbs(1), std::vector<float>(8, 0.0f));
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1, 2}));
    // Finishing route 1 raises the truck class from 0 to 1. This is worked out from the stored
    // pounds at start-up; no unlocked class was put into the store.
    EXPECT_EQ(f.ctl->TRKClassUnlocked, 1);
    EXPECT_EQ(f.ctl->progressPct(1)[7], 100.0f);
    EXPECT_EQ(g.TRKClassBarCntMax, static_cast<int32_t>(f.vehicles().trucks.size()) - 1);
}
