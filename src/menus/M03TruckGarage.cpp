// The truck garage (M03): browsing the truck classes and models, buying them, and publishing the
// shown model as the active truck for the drive, the camera and the trailer coupling.
#include <string>

#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "menus/Garage.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/PrefKeys.h"
#include "shared/TruckBody.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

namespace {

// The distance given to stepClass along with the class bar, once for each press up or down.
constexpr float kTruckClassStep = 13.9f;

}  // namespace

// stepClass gets the current class, the direction, the limit and the bar, and its result becomes
// the new class. M03_TRKClassUpdate then shows that class and refreshes both garages.
void GameCtl::M03_TRKClassUp() {
    GameCtlState& g = state();
    g.TRKClassBarCnt = stepClass(g.TRKClassBarCnt, +1, g.TRKClassBarCntMax, TRKClassBar, kTruckClassStep);
    M03_TRKClassUpdate();
}

void GameCtl::M03_TRKClassDwn() {
    GameCtlState& g = state();
    g.TRKClassBarCnt = stepClass(g.TRKClassBarCnt, -1, g.TRKClassBarCntMax, TRKClassBar, kTruckClassStep);
    M03_TRKClassUpdate();
}

// Makes the chosen class the only visible group and starts it at its first model. The truck's body
// and hitch are settled before the trailer garage runs, because the trailer is hinged to them.
void GameCtl::M03_TRKClassUpdate() {
    GameCtlState& g = state();
    // The model number belongs to the class just left, and the new class may have fewer models.
    g.TRKCnt = 0;
    if (TRKClasses.empty()) return;
    // The index is a bounded local copy; the stored class number is not changed by it.
    const int c = clampIndex(g.TRKClassBarCnt, static_cast<int>(TRKClasses.size()));
    for (size_t i = 0; i < TRKClasses.size(); ++i) setObjectActive(TRKClasses[i].group, static_cast<int>(i) == c);
    for (VehicleClass& other : TRKOtherClasses) setObjectActive(other.group, false);
    VehicleClass& vc = TRKClasses[static_cast<size_t>(c)];
    TRKNrOfModels = static_cast<int32_t>(vc.models.size());
    GameObject* first = vc.models.empty() ? nullptr : vc.models[0];
    // The new body goes into the state first, since findTrailerHitch is given only the world and
    // this state to work from.
    g.TRKActiveRb = first ? truckBodyOf(*first) : nullptr;
    TRKActive = first;
    if (!vc.startPos.empty()) TRKActiveStartPos = vc.startPos[0];
    findTrailerHitch(world(), g);
    M03_TRKUpdate();
    M04_TRLUpdate();
}

// Stops at the last model instead of wrapping round: with three models, 2 becomes 3 and is set
// back to 2.
void GameCtl::M03_TRKNext() {
    GameCtlState& g = state();
    g.TRKCnt = g.TRKCnt + 1;
    if (g.TRKCnt >= TRKNrOfModels) g.TRKCnt = TRKNrOfModels - 1;
    M03_TRKUpdate();
    // The trailer garage has to follow every change of truck, or the shown trailer would stay
    // hinged to the body of the previous model.
    M04_TRLUpdate();
}

void GameCtl::M03_TRKPrvs() {
    GameCtlState& g = state();
    g.TRKCnt = g.TRKCnt - 1;
    if (g.TRKCnt < 0) g.TRKCnt = 0;
    M03_TRKUpdate();
    M04_TRLUpdate();
}

// Hides the models of the class, shows the chosen one and publishes its body, then looks up its
// hitch and whether it is owned. An empty class leaves both the active truck and its body null.
void GameCtl::showTruckModel() {
    GameCtlState& g = state();
    if (TRKClasses.empty()) return;
    const int c = clampIndex(g.TRKClassBarCnt, static_cast<int>(TRKClasses.size()));
    VehicleClass& vc = TRKClasses[static_cast<size_t>(c)];
    const int m = clampIndex(g.TRKCnt, static_cast<int>(vc.models.size()));
    for (int i = 0; i < TRKNrOfModels && i < static_cast<int>(vc.models.size()); ++i)
        setObjectActive(vc.models[static_cast<size_t>(i)], false);
    GameObject* model = vc.models.empty() ? nullptr : vc.models[static_cast<size_t>(m)];
    setObjectActive(model, true);
    g.TRKActiveRb = model ? truckBodyOf(*model) : nullptr;
    TRKActive = model;
    findTrailerHitch(world(), g);
    // Ownership is one bit per model in the class's mask: model 2 is owned when the bit worth 4 is
    // set.
    TRKBought = maskHas(truckBought(c), g.TRKCnt);
}

// Redraws the garage for the current class and model. It begins with PlayGame and ends with
// InMenu, so a caller that wants the game running must call PlayGame afterwards, as MenuStartDrive
// does.
void GameCtl::M03_TRKUpdate() {
    PlayGame();
    showTruckModel();
    GameCtlState& g = state();
    const int32_t price = priceOf(TRKprice, g.TRKClassBarCnt, g.TRKCnt);
    // Ownership is tested before the class lock, so a bought truck stays available even in a class
    // above TRKClassUnlocked. The trailer garage tests in the opposite order.
    if (TRKBought) showGarageButtons(M03NextMenuBtn, M03BuyTRKBtn, M03TRKLockedPic, GarageDisplay::Bought);
    else if (TRKClassUnlocked < g.TRKClassBarCnt) showGarageButtons(M03NextMenuBtn, M03BuyTRKBtn, M03TRKLockedPic, GarageDisplay::Locked);
    else showGarageButtons(M03NextMenuBtn, M03BuyTRKBtn, M03TRKLockedPic, GarageDisplay::Buyable, g.PLRCredits > static_cast<float>(price));
    setLabelText(M03TRKDetailsTxt, ownDescription(TRKActive));
    setLabelText(M03TRKPriceTxt, formatWhole(price));
    setLabelText(world().find("CreditIndTxt"), formatWhole(g.PLRCredits));
    TRKActiveRbPublic = g.TRKActiveRb;
    if (M03TRKCurvesPic) M03TRKCurvesPic->image = truckCurvesImage(g.TRKClassBarCnt, g.TRKCnt);
    InMenu();
}

// The credits must exceed the price: with 5000 credits a truck at 5000 is refused. The redraw at
// the end runs in either case.
void GameCtl::M03_TRKBuy() {
    GameCtlState& g = state();
    const int32_t price = priceOf(TRKprice, g.TRKClassBarCnt, g.TRKCnt);
    // The mask has 32 bits, so only models 0 to 31 can be recorded. The range is tested before any
    // credits are taken.
    if (g.PLRCredits > static_cast<float>(price) && g.TRKClassBarCnt >= 0 &&
        g.TRKClassBarCnt < static_cast<int32_t>(TRKClasses.size()) && g.TRKCnt >= 0 && g.TRKCnt < 32) {
        const auto c = static_cast<size_t>(g.TRKClassBarCnt);
        g.PLRCredits = g.PLRCredits - static_cast<float>(price);
        truckBought(static_cast<int>(c)) |= static_cast<int32_t>(1u << g.TRKCnt);
        // The new mask and the reduced credits are handed over together, after both have changed.
        storePurchase(world().prefs(), boughtMaskKey(TRKClasses[c].name), truckBought(static_cast<int>(c)), g.PLRCredits);
    }
    M03_TRKUpdate();
    M04_TRLUpdate();
}

}  // namespace sl
