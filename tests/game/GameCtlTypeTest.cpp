// The controller's type table: the names scenes, bindings and telemetry use.
#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace sl;
using sl::test::GameFixture;

// Fields and operations are looked up by string, so renaming one breaks whatever refers to it
// without a compile error. The classWide flag separates values kept in the shared game state, such
// as PLRCredits, from those each controller holds itself, such as LVLStopOrder.
TEST(GameCtlType, FieldsAndOperationsCarryTheGamesNames) {
    ComponentRegistry reg = test::gameRegistry();
    const ComponentType* t = reg.find("GameCtl");
    ASSERT_NE(t, nullptr);
    const struct {
        const char* name;
        FieldKind kind;
        bool classWide;
    } fields[] = {
        {"LVLStopOrder", FieldKind::Int, false},
        {"LVLRoadSignDist", FieldKind::ComponentRef, false},
        {"TRK3800models", FieldKind::ObjectArray, false},
        {"TRL4500", FieldKind::Object, false},
        {"TRL0100modelsBought", FieldKind::Int, false},
        {"Game_Playing_Active", FieldKind::Bool, true},
        {"PLRCredits", FieldKind::Float, true},
        {"TRLActiveStartPos", FieldKind::Vec3, true},
    };
    for (const auto& f : fields) {
        const FieldDesc* d = t->field(f.name);
        // Fatal on purpose: the next checks dereference the descriptor, and the streamed name
        // tells which row failed.
        ASSERT_NE(d, nullptr) << f.name;
        EXPECT_EQ(d->kind, f.kind) << f.name;
        EXPECT_EQ(d->classWide, f.classWide) << f.name;
    }
    // Each route of the table has its own fields and map operation, under its number; the route
    // after the last has none.
    const int n = gameRoutes()->count();
    // Runs one past the last route, so that the same name patterns are also checked for being
    // absent.
    for (int r = 1; r <= n + 1; ++r) {
        // Two spellings of the number are in use: road sign fields take it plain, as in
        // LVLRoadSigns3GO, the others take routeDigits, as in Route04Btn. Mixing them up makes the
        // lookup fail.
        const std::string d = std::to_string(r), rr = routeDigits(r);
        const struct {
            std::string name;
            FieldKind kind;
            bool classWide;
        } perRoute[] = {
            {"LVLRoadSigns" + d + "GO", FieldKind::ObjectArray, false},
            {"LVLRoadSigns" + d + "Pos", FieldKind::FloatArray, false},
            {"Route" + rr + "TotalCrgLbs", FieldKind::FloatArray, false},
            {"Route" + rr + "ProgCrgPct", FieldKind::FloatArray, false},
            {"Route" + rr + "ProgCrgChk", FieldKind::Int, false},
            {"Route" + rr + "Btn", FieldKind::Object, false},
            {"Route" + rr, FieldKind::Object, false},
            {"LVL" + rr + "CargoTransportedBitset", FieldKind::IntArray, true},
            {"LVL" + rr + "CargoTransportedMass", FieldKind::FloatArray, true},
            {"LVL" + rr + "CargoTransportedMassOld", FieldKind::FloatArray, true},
            {"LVL" + rr + "CargoTransportedMassThisTrip", FieldKind::FloatArray, true},
            {"Route" + rr + "ProgCrgLbs", FieldKind::FloatArray, true},
        };
        for (const auto& f : perRoute) {
            const FieldDesc* desc = t->field(f.name);
            // For the number after the last route a null descriptor is the right answer, and the
            // loop must go on before the lines below would dereference it.
            if (r > n) {
                EXPECT_EQ(desc, nullptr) << f.name;
                continue;
            }
            ASSERT_NE(desc, nullptr) << f.name;
            EXPECT_EQ(desc->kind, f.kind) << f.name;
            EXPECT_EQ(desc->classWide, f.classWide) << f.name;
        }
        // One expectation covers both directions: the operation must exist up to route n and be
        // missing for n + 1.
        EXPECT_EQ(t->operation("M01_MainMenuRoute" + rr + "Btn") != nullptr, r <= n) << r;
    }
    for (const char* op : {"UpdateProgress", "PlayGame", "InMenu", "PauseGame", "ExitGame", "InitLevel",
                           "SelectParallaxBackground", "ResetTRKandTRL", "MainMapDown", "MainMapUp", "MainMapLeft",
                           "MainMapRight", "CheckPlayerPos", "M08_TripFinished_Menu", "M08_TripFinished_Menu_Reward"})
        EXPECT_NE(t->operation(op), nullptr) << op;
    // Must be fatal, since the next line calls through the pointer.
    ASSERT_NE(reg.find("ResetPrefs"), nullptr);
    EXPECT_NE(reg.find("ResetPrefs")->operation("PreloadPrefs"), nullptr);
}

TEST(GameCtlType, CatalogueFieldsReachTheClassLists) {
    PrefStore store;
    GameFixture f(store);
    const ComponentType& t = f.ctl->type();
    // One spare object serves all the object fields below; comparing pointers is enough to see
    // where each field stored it.
    GameObject& extra = f.world->createObject("Spare");
    // An empty result from set means that the value was accepted. These writes come before
    // start-up, as a scene's own values would.
    ASSERT_TRUE(t.field("TRK0050models")->set(*f.ctl, std::vector<GameObject*>{&extra}).empty());
    EXPECT_EQ(f.ctl->vehicleClass("TRK0050").models, std::vector<GameObject*>{&extra});
    ASSERT_TRUE(t.field("TRK1200")->set(*f.ctl, &extra).empty());
    ASSERT_TRUE(t.field("TRK0150modelsBought")->set(*f.ctl, int32_t{6}).empty());
    // Written through the controller but class-wide, so the value must turn up in the shared state
    // read by f.g().
    ASSERT_TRUE(t.field("LVL02CargoTransportedBitset")->set(*f.ctl, std::vector<int32_t>{1, 2}).empty());
    EXPECT_EQ(f.g().deliveredBits(2), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(std::get<std::vector<int32_t>>(t.field("LVL02CargoTransportedBitset")->get(*f.ctl)), (std::vector<int32_t>{1, 2}));
    ASSERT_TRUE(t.field("LVLRoadSigns3GO")->set(*f.ctl, std::vector<GameObject*>{&extra}).empty());
    EXPECT_EQ(f.ctl->roadSigns(3), std::vector<GameObject*>{&extra});
    ASSERT_TRUE(t.field("Route04Btn")->set(*f.ctl, &extra).empty());
    EXPECT_EQ(f.ctl->routeButton(4), &extra);
    // Start-up sorts the classes by the catalogue: its second truck class is class 1, a class
    // it leaves out only hidden; the fields read them where they went.
    f.start();
    EXPECT_EQ(f.ctl->TRKClasses[1].models, std::vector<GameObject*>{&extra});
    // TRK1200 is not in the catalogue, so its object ends up in the list of other classes instead
    // of TRKClasses.
    EXPECT_EQ(f.ctl->TRKOtherClasses[6].group, &extra);
    // Start-up moved the entries to other lists, so a field that kept its old place would now read
    // the wrong class.
    EXPECT_EQ(std::get<GameObject*>(t.field("TRK1200")->get(*f.ctl)), &extra);
    EXPECT_EQ(std::get<std::vector<GameObject*>>(t.field("TRK0050models")->get(*f.ctl)), std::vector<GameObject*>{&extra});
    // The stored mask (none) replaced the scene's at start-up.
    EXPECT_EQ(std::get<int32_t>(t.field("TRK0150modelsBought")->get(*f.ctl)), 0);
}
