// The controller's type table: the names scenes, bindings and telemetry use.
#include <gtest/gtest.h>

#include "GameFixture.h"

using namespace sl;
using sl::test::GameFixture;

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
        {"LVLRoadSigns7GO", FieldKind::ObjectArray, false},
        {"LVLRoadSigns3Pos", FieldKind::FloatArray, false},
        {"Route05TotalCrgLbs", FieldKind::FloatArray, false},
        {"Route07ProgCrgChk", FieldKind::Int, false},
        {"LVLRoadSignDist", FieldKind::ComponentRef, false},
        {"TRK3800models", FieldKind::ObjectArray, false},
        {"TRL4500", FieldKind::Object, false},
        {"TRL0100modelsBought", FieldKind::Int, false},
        {"LVL03CargoTransportedBitset", FieldKind::IntArray, true},
        {"LVL07CargoTransportedMassThisTrip", FieldKind::FloatArray, true},
        {"Route01ProgCrgLbs", FieldKind::FloatArray, true},
        {"Game_Playing_Active", FieldKind::Bool, true},
        {"PLRCredits", FieldKind::Float, true},
        {"TRLActiveStartPos", FieldKind::Vec3, true},
    };
    for (const auto& f : fields) {
        const FieldDesc* d = t->field(f.name);
        ASSERT_NE(d, nullptr) << f.name;
        EXPECT_EQ(d->kind, f.kind) << f.name;
        EXPECT_EQ(d->classWide, f.classWide) << f.name;
    }
    for (const char* op : {"UpdateProgress", "PlayGame", "InMenu", "PauseGame", "ExitGame", "InitLevel",
                           "SelectParallaxBackground", "ResetTRKandTRL", "MainMapDown", "MainMapUp", "MainMapLeft",
                           "MainMapRight", "CheckPlayerPos", "M08_TripFinished_Menu", "M08_TripFinished_Menu_Reward"})
        EXPECT_NE(t->operation(op), nullptr) << op;
    ASSERT_NE(reg.find("ResetPrefs"), nullptr);
    EXPECT_NE(reg.find("ResetPrefs")->operation("PreloadPrefs"), nullptr);
}

TEST(GameCtlType, CatalogueFieldsReachTheClassLists) {
    PrefStore store;
    GameFixture f(store);
    const ComponentType& t = f.ctl->type();
    GameObject& extra = f.world->createObject("Spare");
    ASSERT_TRUE(t.field("TRK0050models")->set(*f.ctl, std::vector<GameObject*>{&extra}).empty());
    EXPECT_EQ(f.ctl->vehicleClass("TRK0050").models, std::vector<GameObject*>{&extra});
    ASSERT_TRUE(t.field("TRK1200")->set(*f.ctl, &extra).empty());
    ASSERT_TRUE(t.field("TRK0150modelsBought")->set(*f.ctl, int32_t{6}).empty());
    ASSERT_TRUE(t.field("LVL02CargoTransportedBitset")->set(*f.ctl, std::vector<int32_t>{1, 2}).empty());
    EXPECT_EQ(f.g().LVL02CargoTransportedBitset, (std::vector<int32_t>{1, 2}));
    // Start-up sorts the classes by the catalogue: its second truck class is class 1, a class
    // it leaves out only hidden; the fields read them where they went.
    f.start();
    EXPECT_EQ(f.ctl->TRKClasses[1].models, std::vector<GameObject*>{&extra});
    EXPECT_EQ(f.ctl->TRKOtherClasses[6].group, &extra);
    EXPECT_EQ(std::get<GameObject*>(t.field("TRK1200")->get(*f.ctl)), &extra);
    EXPECT_EQ(std::get<std::vector<GameObject*>>(t.field("TRK0050models")->get(*f.ctl)), std::vector<GameObject*>{&extra});
    // The stored mask (none) replaced the scene's at start-up.
    EXPECT_EQ(std::get<int32_t>(t.field("TRK0150modelsBought")->get(*f.ctl)), 0);
}
