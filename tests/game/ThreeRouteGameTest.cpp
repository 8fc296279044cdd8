// A game of three routes (tests/fixtures/three_routes: a small scene and the route table beside
// it): the type table, the controller, the cargo handling and the saved keys follow the table,
// not the game's seven routes. Through the real executable, route 3 (the last, carrying only
// personnel and a towed gun) is chosen, driven past its STOP sign and its end line, unloaded and
// paid, and the next start-up shows every route finished; in a world built in code, progress and
// unlocking follow the table's rows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/GameFixture.h"
#include "platform/scene/SceneLoader.h"
#include "support/ExeRun.h"
#include "support/SavedKeys.h"

namespace sl {
namespace {

const std::string kDir = std::string(SL_FIXTURES_DIR) + "/three_routes/";
const std::string kYard = "Routes/Route03/Yard/";

const RouteTableRef& threeRoutes() {
    static const RouteTableRef t = std::make_shared<const RouteTable>(readRouteTable(kDir + "routes/routes.json"));
    return t;
}

class ThreeRouteGame : public test::ExeRun {
protected:
    ThreeRouteGame() : ExeRun("sl_three_routes") {}
    int run(const std::string& script, const std::string& watch) {
        return ExeRun::run(kDir + "game.json", script, watch, 25);
    }
    /// A script of its own in the test's folder.
    std::string script(const std::string& text) const {
        const std::string path = (dir / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ThreeRouteGame, TheLastRouteIsDrivenUnloadedAndPaidAndTheNextStartUpShowsEveryRouteFinished) {
    const RouteTable& routes = *threeRoutes();
    ASSERT_EQ(routes.count(), 3);
    {
        // Routes 1 and 2 delivered in full, their one item of each category they carry with it:
        // route 3 is open.
        std::ofstream prefs(prefsPath());
        prefs << "supplylines-prefs 1\n";
        int n = test::writeFinishedRoutes(prefs, 1, 2, routes);
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 7; ++c)
                if (routes.row(r).carries[static_cast<size_t>(c)]) prefs << "i \"" << crgBitKey(r, c) << "\" 1\n", ++n;
        prefs << "end " << n << "\n";
    }
    const std::string watch = "GameCtl.RouteSelected,Routes/Route01.active,Routes/Route03.active,Map/Route03Btn.active,"
                              "GameCtl.TRKClassUnlocked," + kYard + "Art00.HingeJoint.connected," + kYard +
                              "Prs00.RigidBody.positionX," + kYard + "Prs00.RigidBody.simulated," + kYard +
                              "Art00.RigidBody.simulated,GameCtl.LVLStopOrder,Drive/UnloadMenu.active,GameCtl.PLRCredits";
    ASSERT_EQ(run(kDir + "trip.txt", watch), 0) << stderrText();

    // Route 3 chosen, its group shown instead of route 1's; its button open since route 2 is done.
    EXPECT_EQ(num(0.5, "GameCtl.RouteSelected"), 3);
    EXPECT_EQ(num(0.5, "Routes/Route03.active"), 1);
    EXPECT_EQ(num(0.5, "Routes/Route01.active"), 0);
    EXPECT_EQ(num(0.5, "Map/Route03Btn.active"), 1);
    EXPECT_EQ(num(0.5, "GameCtl.TRKClassUnlocked"), routes.row(2).unlocks->truckClass);
    EXPECT_EQ(num(2.0, kYard + "Art00.HingeJoint.connected"), 1);
    // The STOP sign at 40 was run; past the end line at 60 the unloading panel shows, the kit on the bed.
    EXPECT_EQ(num(22.5, "GameCtl.LVLStopOrder"), 1);
    EXPECT_EQ(num(22.5, "Drive/UnloadMenu.active"), 1);
    EXPECT_GT(num(22.5, kYard + "Prs00.RigidBody.positionX"), 60.0f);
    // Unloaded (both delivered and hidden) and paid at one credit per ten pounds, less 5 for the stop.
    EXPECT_EQ(num(23.5, kYard + "Prs00.RigidBody.simulated"), 0);
    EXPECT_EQ(num(23.5, kYard + "Art00.RigidBody.simulated"), 0);
    const float route3 = test::finishedLbs(3, routes)[7];
    EXPECT_FLOAT_EQ(num(24.0, "GameCtl.PLRCredits"), route3 / 10.0f - 5.0f);

    {
        // The three routes' keys and no more: no route 4 in a game of three.
        const PrefStore store = saved();
        EXPECT_EQ(store.size(), test::unloadKeyCount(3) + 2) << "the routes', the credits and the first truck's";
        for (const SavedKey& k : savedProgressKeys(3)) {
            if (k.name.rfind("LVL", 0) == 0) {
                EXPECT_TRUE(store.hasKey(k.name)) << k.name;
            }
        }
        EXPECT_FALSE(store.hasKey("LVL04CrgBit0"));
        EXPECT_EQ(store.getInt(crgBitKey(3, 5)), 1);
        EXPECT_EQ(store.getInt(crgBitKey(3, 6)), 1);
        EXPECT_EQ(store.getFloat(crgPrgKey(3, 5)), routes.row(3).pounds[5]);
        EXPECT_EQ(store.getFloat(crgPrgKey(3, 6)), routes.row(3).pounds[6]);
        EXPECT_EQ(store.getFloat(crgPrgKey(3, 7)), route3);
        EXPECT_FLOAT_EQ(store.getFloat("PLRCredits"), route3 / 10.0f - 5.0f);
    }

    // The next start-up: every route finished, route 3 as a whole too.
    ASSERT_EQ(run(script("1 quit\n"), "GameCtl.Route01ProgCrgChk,GameCtl.Route02ProgCrgChk,GameCtl.Route03ProgCrgChk,"
                                      "GameCtl.PLRCredits,GameCtl.TRKClassUnlocked,GameCtl.TRLClassUnlocked"),
              0)
        << stderrText();
    for (const char* f : {"GameCtl.Route01ProgCrgChk", "GameCtl.Route02ProgCrgChk", "GameCtl.Route03ProgCrgChk"})
        EXPECT_EQ(num(0.5, f), 7) << f;
    EXPECT_FLOAT_EQ(num(0.5, "GameCtl.PLRCredits"), route3 / 10.0f - 5.0f);
    // Route 3 unlocks nothing more: the classes stay route 2's.
    EXPECT_EQ(num(0.5, "GameCtl.TRKClassUnlocked"), routes.row(2).unlocks->truckClass);
    EXPECT_EQ(num(0.5, "GameCtl.TRLClassUnlocked"), routes.row(2).unlocks->trailerClass);
}

// A scene of the game's seven routes cannot be played with the three-route table: a field of route
// 4 is refused with its place, and the run ends as bad input.
TEST_F(ThreeRouteGame, AFieldOfARouteTheTableDoesNotHaveIsRefused) {
    const std::string scene = (dir / "game.json").string();
    std::filesystem::create_directories(dir / "routes");
    std::filesystem::copy_file(kDir + "routes/routes.json", dir / "routes" / "routes.json");
    std::ofstream(scene) << R"({"version": 1, "objects": [{"name": "Controller",
        "components": [{"type": "GameCtl", "LVLRoadSigns4GO": []}]}]})";
    EXPECT_EQ(ExeRun::run(scene, script("1 quit\n"), "GameCtl.RouteSelected", 25), 2);
    EXPECT_NE(stderrText().find("LVLRoadSigns4GO"), std::string::npos) << stderrText();
}

// A route table beside the scene that the game cannot play stops the run before anything starts,
// naming the table, the place and the reason; no save file is written.
TEST_F(ThreeRouteGame, ABadRouteTableBesideTheSceneStopsTheRunWithItsPlace) {
    std::filesystem::create_directories(dir / "routes");
    std::filesystem::copy_file(kDir + "game.json", dir / "game.json");
    std::string table = test::slurp(kDir + "routes/routes.json");
    table.replace(table.find("\"Water\": 250"), 12, "\"Water\": 0.5");
    std::ofstream(dir / "routes" / "routes.json") << table;
    EXPECT_EQ(ExeRun::run((dir / "game.json").string(), script("1 quit\n"), "GameCtl.RouteSelected", 25), 2);
    EXPECT_NE(stderrText().find((dir / "routes" / "routes.json").string() + ": $.routes[1].pounds.Water: "),
              std::string::npos)
        << stderrText();
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));
}

// The controller and the cargo handling of a three-route table, in a world built in code.
TEST(ThreeRouteTable, ProgressAndUnlockingFollowTheTablesRows) {
    PrefStore store;
    // Route 3 (personnel and artillery only) with its personnel delivered: half of what it carries.
    store.setFloat(crgPrgKey(3, 5), threeRoutes()->row(3).pounds[5]);
    test::storeRouteFinished(store, 1, *threeRoutes());
    test::GameFixture f(store, nullptr, threeRoutes());
    f.start();
    EXPECT_EQ(f.routeCount(), 3);
    EXPECT_EQ(f.g().LVLStartPos.size(), 3u);
    EXPECT_EQ(f.ctl->progressPct(3)[5], 100.0f);
    EXPECT_EQ(f.ctl->progressPct(3)[6], 0.0f);
    for (size_t c : {0u, 1u, 2u, 3u, 4u}) EXPECT_EQ(f.ctl->progressPct(3)[c], 100.0f) << c;  // not carried
    EXPECT_EQ(f.ctl->progressPct(3)[7], 50.0f);
    EXPECT_EQ(f.ctl->route(3).chk, 6);
    // Route 2 carries water only: nothing of it delivered is nothing of the whole.
    EXPECT_EQ(f.ctl->progressPct(2)[7], 0.0f);
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1, 2}));
    EXPECT_EQ(f.ctl->TRKClassUnlocked, threeRoutes()->row(1).unlocks->truckClass);
    EXPECT_EQ(f.ctl->TRLClassUnlocked, threeRoutes()->row(1).unlocks->trailerClass);
    // The map and the route menu show the table's texts.
    f.press("M01_MainMenuRoute02Btn");
    EXPECT_EQ(f.ctl->RoutePanelText2->text, threeRoutes()->row(2).mapFacts);
    f.press("M02_RouteMenuBtn");
    EXPECT_EQ(f.ctl->M02RoutePanelText5->text, threeRoutes()->row(2).menuFacts);
    EXPECT_FALSE(f.world->invoke(*f.ctl, "M01_MainMenuRoute04Btn"));
}

// A scene's route lists longer than the table has routes are refused at the list, naming the table.
TEST(ThreeRouteTable, ASceneWiringMoreRoutesThanTheTableHasIsRefused) {
    ComponentRegistry reg = test::gameRegistry(threeRoutes());
    PrefStore store;
    World w(reg, WorldServices{nullptr, &store});
    try {
        loadSceneText(w, R"({"version": 1, "objects": [{"name": "S"}, {"name": "Controller", "components": [
            {"type": "GameCtl", "LVLStartPosGOArray": ["S", "S", "S", "S"]}]}]})", "four.json");
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("four.json: $.objects[1].components[0].LVLStartPosGOArray: "), std::string::npos) << what;
        EXPECT_NE(what.find("4 entries for the 3 routes of " + threeRoutes()->file), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace sl
