// The truck garage (M03) and the trailer garage (M04) on the game controller's code-built world:
// what each button shows, publishes, couples and stores.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "../game/GameFixture.h"
#include "menus/Garage.h"
#include "platform/core/Log.h"
#include "game/ResetPrefs.h"
#include "support/SavedKeys.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleCatalogue.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{kBuyGrey, kBuyGrey, kBuyGrey, 1};

enum class Shows { Next, Buy, Locked };

// Which of next button, buy button and locked picture a garage shows (exactly one of them).
Shows shown(Button* next, Button* buy, GameObject* locked) {
    EXPECT_EQ(int(next->gameObject().activeSelf()) + int(buy->gameObject().activeSelf()) + int(locked->activeSelf()), 1);
    return next->gameObject().activeSelf() ? Shows::Next : buy->gameObject().activeSelf() ? Shows::Buy : Shows::Locked;
}
Shows truckShows(GameFixture& f) { return shown(f.ctl->M03NextMenuBtn, f.ctl->M03BuyTRKBtn, f.ctl->M03TRKLockedPic); }
Shows trailerShows(GameFixture& f) { return shown(f.ctl->M04NextMenuBtn, f.ctl->M04BuyTRLBtn, f.ctl->M04TRLLockedPic); }

struct Garage : ::testing::Test {
    PrefStore store;
    GameFixture f{store};
    void SetUp() override { f.start(); }
    GameObject* truck(size_t c, size_t m) { return f.ctl->TRKClasses[c].models.at(m); }
    GameObject* trailer(size_t c, size_t m) { return f.ctl->TRLClasses[c].models.at(m); }
    float markerY() { return f.ctl->TRKClassBar->localPosition().y; }
    // The catalogue's prices.
    int32_t truckPrice(int c, int m) { return f.vehicles().truck(c, m)->price; }
    int32_t trailerPrice(int c, int m) { return f.vehicles().trailer(c, m)->price; }
};

TEST_F(Garage, ClassUpShowsTheClassWithItsFirstModelAndPublishesIt) {
    f.press("M03_TRKClassUp");
    GameCtlState& g = f.g();
    EXPECT_EQ(g.TRKClassBarCnt, 1);
    EXPECT_EQ(g.TRKCnt, 0);
    EXPECT_FLOAT_EQ(markerY(), 100.0f - 13.9f);
    EXPECT_EQ(f.ctl->TRKNrOfModels, 2);
    for (size_t c = 0; c < f.ctl->TRKClasses.size(); ++c) EXPECT_EQ(f.ctl->TRKClasses[c].group->activeSelf(), c == 1) << c;
    EXPECT_EQ(f.ctl->TRKActive, truck(1, 0));
    EXPECT_TRUE(truck(1, 0)->activeSelf());
    EXPECT_FALSE(truck(1, 1)->activeSelf());
    EXPECT_EQ(g.TRKActiveRb, truck(1, 0)->getComponent<RigidBody>());
    EXPECT_EQ(f.ctl->TRKActiveRbPublic, g.TRKActiveRb);
    EXPECT_EQ(g.TRKTrailerHitch, truck(1, 0)->findChild("TrailerHitch"));
    EXPECT_EQ(g.TRKTrailerHitchCoord, (Vec2{-3.0f, 0.5f}));
    EXPECT_EQ(f.ctl->TRKActiveStartPos, f.ctl->TRKClasses[1].startPos[0]);
    EXPECT_EQ(GameFixture::text(f.ctl->M03TRKDetailsTxt), "truck TRK0050_0");
    EXPECT_EQ(GameFixture::text(f.ctl->M03TRKPriceTxt), std::to_string(truckPrice(1, 0)));
    EXPECT_EQ(f.ctl->M03TRKCurvesPic->image, "truck_curves_1_0");
    EXPECT_EQ(truckShows(f), Shows::Locked);  // nothing finished yet: only class 0 is open
    EXPECT_FALSE(g.Game_Playing_Active);      // the garage leaves the game in the menu state
    EXPECT_FALSE(f.world->isInvoking(*f.ctl, "CheckPlayerPos"));
}

TEST_F(Garage, ClassAndModelIndicesStopAtTheirEnds) {
    GameCtlState& g = f.g();
    f.press("M03_TRKClassDwn");  // at class 0
    EXPECT_EQ(g.TRKClassBarCnt, 0);
    EXPECT_FLOAT_EQ(markerY(), 100.0f);
    // The catalogue's last class: in this world it has one model more than its index.
    const int top = static_cast<int>(f.vehicles().trucks.size()) - 1;
    for (int i = 0; i < top; ++i) f.press("M03_TRKClassUp");
    EXPECT_EQ(g.TRKClassBarCnt, top);
    f.press("M03_TRKNext");
    f.press("M03_TRKNext");
    EXPECT_EQ(g.TRKCnt, 2);
    const Vec3 startPos = f.ctl->TRKActiveStartPos;
    const float y = markerY();
    f.press("M03_TRKClassUp");  // at the top class: stays, the marker stays, the model is reset
    EXPECT_EQ(g.TRKClassBarCnt, top);
    EXPECT_EQ(g.TRKCnt, 0);
    EXPECT_FLOAT_EQ(markerY(), y);
    EXPECT_FLOAT_EQ(y, 100.0f - static_cast<float>(top) * 13.9f);
    for (int i = 0; i < top + 2; ++i) f.press("M03_TRKNext");
    EXPECT_EQ(g.TRKCnt, top);  // the last model
    EXPECT_EQ(f.ctl->TRKActive, truck(static_cast<size_t>(top), static_cast<size_t>(top)));
    EXPECT_EQ(f.ctl->TRKActiveStartPos, startPos);  // only a class change sets it
    for (int i = 0; i < 6; ++i) f.press("M03_TRKPrvs");
    EXPECT_EQ(g.TRKCnt, 0);
}

TEST_F(Garage, TruckBuyNeedsMoreCreditsThanThePrice) {
    f.ctl->TRKClassUnlocked = 1;
    f.press("M03_TRKClassUp");
    GameCtlState& g = f.g();
    const auto price = static_cast<float>(truckPrice(1, 0));
    g.PLRCredits = price;  // exactly the price
    f.press("M03_TRKUpdate");
    EXPECT_EQ(truckShows(f), Shows::Buy);
    EXPECT_EQ(f.ctl->M03BuyTRKBtn->color, kGrey);
    f.press("M03_TRKBuy");
    EXPECT_EQ(g.PLRCredits, price);
    EXPECT_EQ(f.ctl->vehicleClass("TRK0050").bought, 0);
    EXPECT_FALSE(store.hasKey("TRK0050modelsBought"));
    EXPECT_EQ(f.credits(), std::to_string(truckPrice(1, 0)));

    g.PLRCredits = price + 0.5f;
    f.press("M03_TRKUpdate");
    EXPECT_EQ(f.ctl->M03BuyTRKBtn->color, kWhite);
    g.PLRCredits = 10.0f;  // the colour follows the credits of the last update only
    EXPECT_EQ(f.ctl->M03BuyTRKBtn->color, kWhite);
}

TEST_F(Garage, TruckPurchaseAddsTheModelsBitAndStoresMaskAndCreditsTogether) {
    f.ctl->TRKClassUnlocked = 1;
    f.ctl->vehicleClass("TRK0050").bought = 1;
    f.g().PLRCredits = static_cast<float>(truckPrice(1, 2)) + 600.4f;
    f.press("M03_TRKClassUp");
    f.press("M03_TRKNext");
    f.press("M03_TRKNext");  // class 1 has two models in this world: the last is model 1
    f.ctl->TRKClasses[1].models.push_back(truck(1, 1));  // a third model, so model 2 exists
    f.ctl->TRKNrOfModels = 3;
    f.press("M03_TRKNext");
    ASSERT_EQ(f.g().TRKCnt, 2);
    f.press("M03_TRKBuy");
    EXPECT_EQ(store.getInt("TRK0050modelsBought"), 5);  // mask 1 + model 2
    EXPECT_FLOAT_EQ(store.getFloat(kCreditsKey), 600.4f);
    EXPECT_FLOAT_EQ(f.g().PLRCredits, 600.4f);
    EXPECT_EQ(truckShows(f), Shows::Next);
    EXPECT_EQ(f.credits(), "600");
}

TEST_F(Garage, ABoughtModelOfALockedClassCanBeDriven) {
    f.ctl->vehicleClass("TRK0150").bought = 2;
    for (int i = 0; i < 3; ++i) f.press("M03_TRKClassUp");
    EXPECT_EQ(truckShows(f), Shows::Locked);  // model 0 is not bought
    f.press("M03_TRKNext");
    EXPECT_EQ(truckShows(f), Shows::Next);
}

TEST_F(Garage, ChangingTheTruckRecouplesTheShownTrailer) {
    f.press("M03_TRKUpdate");   // the truck garage publishes the first truck's coupling point
    f.press("M04_TRLClassUp");  // class 1: one model with a hinge
    HingeJoint* hinge = trailer(1, 0)->getComponent<HingeJoint>();
    EXPECT_EQ(f.ctl->TRLHingejoint, hinge);
    EXPECT_EQ(hinge->connectedBody, truck(0, 0)->getComponent<RigidBody>());
    EXPECT_EQ(hinge->connectedAnchor, (Vec2{-2.0f, 0.5f}));
    EXPECT_EQ(f.g().TRLActiveStartPos, f.ctl->TRLClasses[1].startPos[0]);
    f.press("M03_TRKClassUp");
    EXPECT_EQ(f.ctl->TRLClassBarCnt, 1);  // the trailer selection stays
    EXPECT_EQ(hinge->connectedBody, truck(1, 0)->getComponent<RigidBody>());
    EXPECT_EQ(hinge->connectedAnchor, (Vec2{-3.0f, 0.5f}));
    f.run(0.02);
    EXPECT_TRUE(hinge->connected());
}

TEST_F(Garage, TrailerClass0IsNoTrailerAndAlwaysOwned) {
    f.g().PLRCredits = 5000.0f;
    f.press("M04_TRLUpdate");
    EXPECT_EQ(trailerShows(f), Shows::Next);
    EXPECT_EQ(GameFixture::text(f.ctl->M04TRLPriceTxt), "0");
    EXPECT_EQ(f.ctl->TRLActive, trailer(0, 0));
    EXPECT_EQ(GameFixture::text(f.ctl->M04TRLDetailsTxt), "trailer TRL0000_0");
    f.press("M04_TRLNext");
    f.press("M04_TRLPrvs");
    f.press("M04_TRLPrvs");
    EXPECT_EQ(f.ctl->TRLCnt, 0);
    EXPECT_EQ(trailerShows(f), Shows::Next);
    EXPECT_EQ(f.ctl->TRLHingejoint, nullptr);  // nothing coupled
}

TEST_F(Garage, LockedTrailerClassHidesNextAndBuyEvenForABoughtModel) {
    f.ctl->vehicleClass("TRL0100").bought = 1;
    f.ctl->vehicleClass("TRL0025").bought = 0;
    const auto price = static_cast<float>(trailerPrice(1, 0));
    f.g().PLRCredits = price;  // class 1's price exactly
    f.press("M04_TRLClassUp");
    f.press("M04_TRLClassUp");
    EXPECT_EQ(f.ctl->TRLClassBarCnt, 2);
    EXPECT_FLOAT_EQ(f.ctl->TRLClassBar->localPosition().y, -2 * 12.7f);
    EXPECT_TRUE(f.ctl->TRLBought);
    EXPECT_EQ(trailerShows(f), Shows::Locked);
    f.press("M04_TRLClassUp");  // at the top: stays
    EXPECT_EQ(f.ctl->TRLClassBarCnt, 2);
    EXPECT_FLOAT_EQ(f.ctl->TRLClassBar->localPosition().y, -2 * 12.7f);
    f.press("M04_TRLClassDwn");
    EXPECT_EQ(trailerShows(f), Shows::Buy);
    EXPECT_EQ(f.ctl->M04BuyTRLBtn->color, kGrey);
    f.press("M04_TRLBuy");  // credits equal to the price: refused
    EXPECT_EQ(f.ctl->vehicleClass("TRL0025").bought, 0);
    EXPECT_EQ(f.g().PLRCredits, price);
    f.g().PLRCredits = price + 1.0f;
    f.press("M04_TRLBuy");
    EXPECT_EQ(store.getInt("TRL0025modelsBought"), 1);
    EXPECT_FLOAT_EQ(store.getFloat(kCreditsKey), 1.0f);
    EXPECT_EQ(trailerShows(f), Shows::Next);
    EXPECT_EQ(f.credits(), "1");
}

// A purchase reaches the save file in one durable write holding both the bought mask and the
// lowered balance: quitting right after buying keeps the truck and pays for it.
TEST(GaragePurchase, OneWriteHoldsTheMaskAndTheCredits) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sl_purchase_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "prefs.txt").string();
    Log log;
    // Enough for the first truck of class 1 and the first trailer of class 1, and 800 left.
    const VehicleCatalogue& cat = gameVehicles();
    const float prices = static_cast<float>(cat.truck(1, 0)->price + cat.trailer(1, 0)->price);
    {
        PrefStore seed;
        seed.open(path, log);
        seed.setFloat(kCreditsKey, prices + 800.0f);
        seed.setInt("TRL0025modelsBought", 0);
        ASSERT_TRUE(seed.flush());
    }
    PrefStore store;
    store.open(path, log);
    {
        GameFixture f(store);
        f.start();
        f.ctl->TRKClassUnlocked = 4;
        f.press("M03_TRKClassUp");
        const int writes = store.writeCount();
        f.press("M03_TRKBuy");
        EXPECT_EQ(store.writeCount(), writes + 1);
        f.press("M04_TRLClassUp");
        f.press("M04_TRLBuy");
    }
    PrefStore reopened;
    reopened.open(path, log);
    EXPECT_EQ(reopened.getInt("TRK0050modelsBought"), 1);
    EXPECT_EQ(reopened.getInt("TRL0025modelsBought"), 1);
    EXPECT_FLOAT_EQ(reopened.getFloat(kCreditsKey), 800.0f);
    std::filesystem::remove_all(dir);
}

// The garages of a catalogue of two truck classes and two trailer classes: the class steps stop
// at its last class, the prices and the saved keys are its own, the classes it leaves out stay
// hidden.
TEST(GarageOfTwoClasses, StepsThroughItsOwnClassesAtItsOwnPrices) {
    const auto cat = readVehicleCatalogue(std::string(SL_FIXTURES_DIR) + "/vehicles/two_classes.json");
    PrefStore store;
    GameFixture f(store, nullptr, gameRoutes(), cat);
    f.start();
    ASSERT_EQ(f.ctl->TRKClasses.size(), cat->trucks.size());
    EXPECT_EQ(f.g().TRKClassBarCntMax, static_cast<int32_t>(cat->trucks.size()) - 1);
    EXPECT_EQ(f.ctl->TRLClassBarCntMax, static_cast<int32_t>(cat->trailers.size()) - 1);
    EXPECT_EQ(store.getInt(boughtMaskKey(cat->trucks[0].name)), 1);  // the first truck, every player's
    for (int i = 0; i < 3; ++i) f.press("M03_TRKClassUp");
    EXPECT_EQ(f.g().TRKClassBarCnt, 1);
    EXPECT_EQ(f.ctl->TRKClasses[1].name, cat->trucks[1].name);
    EXPECT_TRUE(f.ctl->TRKClasses[1].group->activeSelf());
    EXPECT_FALSE(f.ctl->TRKClasses[0].group->activeSelf());
    EXPECT_EQ(GameFixture::text(f.ctl->M03TRKPriceTxt), std::to_string(cat->truck(1, 0)->price));
    f.press("M03_TRKNext");
    EXPECT_EQ(GameFixture::text(f.ctl->M03TRKPriceTxt), std::to_string(cat->truck(1, 1)->price));
    // Buying stores the mask under the class's own key.
    f.ctl->TRKClassUnlocked = 1;
    f.g().PLRCredits = static_cast<float>(cat->truck(1, 1)->price) + 1.0f;
    f.press("M03_TRKBuy");
    EXPECT_EQ(store.getInt(boughtMaskKey(cat->trucks[1].name)), 2);
    EXPECT_FLOAT_EQ(f.g().PLRCredits, 1.0f);
    // The trailer garage: "no trailer", then the catalogue's one trailer class, at its price.
    f.press("M04_TRLClassUp");
    f.press("M04_TRLClassUp");
    EXPECT_EQ(f.ctl->TRLClassBarCnt, 1);
    EXPECT_EQ(GameFixture::text(f.ctl->M04TRLPriceTxt), std::to_string(cat->trailer(1, 0)->price));
    EXPECT_NE(f.ctl->TRLHingejoint, nullptr);
    // Every other class a scene can name is hidden, whatever the scene built for it.
    EXPECT_FALSE(f.ctl->TRKOtherClasses.empty());
    for (const VehicleClass& other : f.ctl->TRKOtherClasses) EXPECT_EQ(other.name.rfind("TRK", 0), 0u) << other.name;
}

// A reset writes the keys of the catalogue in use: its own bought masks, no others.
TEST(GarageOfTwoClasses, AResetWritesTheBoughtMasksOfItsCatalogue) {
    const auto cat = readVehicleCatalogue(std::string(SL_FIXTURES_DIR) + "/vehicles/two_classes.json");
    PrefStore store;
    {
        ComponentRegistry reg = test::gameRegistry();
        World w(reg, WorldServices{nullptr, &store});
        useVehicleCatalogue(w, cat);
        auto& reset = w.createObject("Reset").addComponent<ResetPrefs>();
        w.activate();
        ASSERT_TRUE(w.invoke(reset, "PreloadPrefs"));
    }
    EXPECT_EQ(store.size(), savedProgressKeys(gameRoutes()->count(), *cat).size());
    EXPECT_EQ(store.size(), test::savedKeyCount(gameRoutes()->count(), *cat));
    for (const std::string& k : boughtMaskKeys(*cat)) EXPECT_TRUE(store.hasKey(k)) << k;
    EXPECT_EQ(store.getInt(boughtMaskKey(cat->trucks[0].name)), 1);
    EXPECT_EQ(store.getInt(boughtMaskKey(cat->trucks[1].name)), 0);
    EXPECT_FALSE(store.hasKey("TRK0050modelsBought"));  // a class of the game's own catalogue only
}

}  // namespace
