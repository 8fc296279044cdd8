// The trailer garage (M04): browsing and buying trailers, and hinging the shown trailer to the
// truck the truck garage shows. Class 0 stands for no trailer and is always owned.
#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "menus/Garage.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

namespace {

// The trailer bar's own step for stepClass, separate from the one the truck bar uses.
constexpr float kTrailerClassStep = 12.7f;

}  // namespace

// M04_TRLClassUpdate returns early when there are no trailer classes; the M04_TRLUpdate after it
// redraws the screen in that case too.
void GameCtl::M04_TRLClassUp() {
    TRLClassBarCnt = stepClass(TRLClassBarCnt, +1, TRLClassBarCntMax, TRLClassBar, kTrailerClassStep);
    M04_TRLClassUpdate();
    M04_TRLUpdate();
}

void GameCtl::M04_TRLClassDwn() {
    TRLClassBarCnt = stepClass(TRLClassBarCnt, -1, TRLClassBarCntMax, TRLClassBar, kTrailerClassStep);
    M04_TRLClassUpdate();
    M04_TRLUpdate();
}

// Shows one class group, hides the others and starts again at model 0. Unlike its truck
// counterpart it leaves the truck garage alone, since a change of trailer does not alter the
// truck's body or hitch.
void GameCtl::M04_TRLClassUpdate() {
    TRLCnt = 0;
    if (TRLClasses.empty()) return;
    const int c = clampIndex(TRLClassBarCnt, static_cast<int>(TRLClasses.size()));
    for (size_t i = 0; i < TRLClasses.size(); ++i) setObjectActive(TRLClasses[i].group, static_cast<int>(i) == c);
    for (VehicleClass& other : TRLOtherClasses) setObjectActive(other.group, false);
    const VehicleClass& vc = TRLClasses[static_cast<size_t>(c)];
    // The class without a trailer counts as one model, so that stepping forward goes from 0 to 1
    // and straight back to 0.
    TRLNrOfModels = vc.noTrailer ? 1 : static_cast<int32_t>(vc.models.size());
    M04_TRLUpdate();
}

void GameCtl::M04_TRLNext() {
    TRLCnt = TRLCnt + 1;
    if (TRLCnt >= TRLNrOfModels) TRLCnt = TRLNrOfModels - 1;
    M04_TRLUpdate();
}

// Stops at the first model, as M04_TRLNext stops at the last; neither wraps round.
void GameCtl::M04_TRLPrvs() {
    TRLCnt = TRLCnt - 1;
    if (TRLCnt < 0) TRLCnt = 0;
    M04_TRLUpdate();
}

// Shows the chosen trailer and couples it to the truck held in the shared state. showTruckModel
// must have set TRKActiveRb and looked up the hitch before this runs, otherwise the hinge gets the
// previous truck's values.
void GameCtl::showTrailerModel() {
    GameCtlState& g = state();
    if (TRLClasses.empty()) return;
    const int c = clampIndex(TRLClassBarCnt, static_cast<int>(TRLClasses.size()));
    VehicleClass& vc = TRLClasses[static_cast<size_t>(c)];
    // This index is used for a model only when the class has models; an empty class gives a null
    // model instead.
    const int m = clampIndex(TRLCnt, static_cast<int>(vc.models.size()));
    for (int i = 0; i < TRLNrOfModels && i < static_cast<int>(vc.models.size()); ++i)
        setObjectActive(vc.models[static_cast<size_t>(i)], false);
    GameObject* model = vc.models.empty() ? nullptr : vc.models[static_cast<size_t>(m)];
    setObjectActive(model, true);
    TRLActive = model;
    if (vc.noTrailer) {
        // No trailer: nothing to couple, the hitch is free for towed pieces, and a reset keeps
        // the last trailer position.
        TRLBought = true;
        g.TRLOnHitch = nullptr;
        return;
    }
    TRLHingejoint = model ? model->getComponent<HingeJoint>() : nullptr;
    // Cleared before the hinge is looked at, so a trailer without a hinge, or a garage without a
    // truck body, leaves the hitch marked as free.
    g.TRLOnHitch = nullptr;
    if (TRLHingejoint) {
        // The trailer pivots about the shown truck's coupling point, which it now takes: a gun
        // left on it would lie in the trailer's way.
        TRLHingejoint->setConnectedBody(g.TRKActiveRb);
        // The anchor is the hitch position of the truck on show, so it has to be set again
        // whenever the truck changes.
        TRLHingejoint->setConnectedAnchor(g.TRKTrailerHitchCoord);
        if (g.TRKActiveRb) {
            // Set before the call below, so that whoever handles TrailerCoupled already finds the
            // new trailer on the hitch.
            g.TRLOnHitch = model;
            if (const auto& call = world().global<CouplingCalls>().TrailerCoupled) call();
        }
    }
    // A class may list fewer start positions than models; a model without one keeps the position
    // set earlier.
    if (static_cast<size_t>(m) < vc.startPos.size()) g.TRLActiveStartPos = vc.startPos[static_cast<size_t>(m)];
    TRLBought = maskHas(trailerBought(c), TRLCnt);
}

// Hinges the trailer again on each redraw, not only when the trailer changes. This is how the
// truck garage's calls to it carry a new truck over to the trailer.
void GameCtl::M04_TRLUpdate() {
    PlayGame();
    showTrailerModel();
    GameCtlState& g = state();
    const int32_t price = priceOf(TRLprice, TRLClassBarCnt, TRLCnt);
    // A locked class shows as locked even for a bought model.
    if (TRLClassUnlocked < TRLClassBarCnt) showGarageButtons(M04NextMenuBtn, M04BuyTRLBtn, M04TRLLockedPic, GarageDisplay::Locked);
    else if (TRLBought) showGarageButtons(M04NextMenuBtn, M04BuyTRLBtn, M04TRLLockedPic, GarageDisplay::Bought);
    else showGarageButtons(M04NextMenuBtn, M04BuyTRLBtn, M04TRLLockedPic, GarageDisplay::Buyable, g.PLRCredits > static_cast<float>(price));
    setLabelText(M04TRLDetailsTxt, ownDescription(TRLActive));
    setLabelText(M04TRLPriceTxt, formatWhole(price));
    setLabelText(world().find("CreditIndTxt"), formatWhole(g.PLRCredits));
    InMenu();
}

// As with trucks, the credits must be greater than the price, not equal to it.
void GameCtl::M04_TRLBuy() {
    GameCtlState& g = state();
    const int32_t price = priceOf(TRLprice, TRLClassBarCnt, TRLCnt);
    if (g.PLRCredits > static_cast<float>(price)) {
        g.PLRCredits = g.PLRCredits - static_cast<float>(price);
        // The class that stands for no trailer has no ownership mask to write, and an index
        // outside the list has no class name to build a key from.
        const bool hasMask = TRLClassBarCnt >= 0 && TRLClassBarCnt < static_cast<int32_t>(TRLClasses.size()) &&
                             !TRLClasses[static_cast<size_t>(TRLClassBarCnt)].noTrailer;
        if (hasMask && TRLCnt >= 0 && TRLCnt < 32) {
            // The shift is done unsigned because model 31 uses the top bit, which a signed 1 could
            // not be shifted into cleanly.
            trailerBought(TRLClassBarCnt) |= static_cast<int32_t>(1u << TRLCnt);
            storePurchase(world().prefs(), boughtMaskKey(TRLClasses[static_cast<size_t>(TRLClassBarCnt)].name),
                          trailerBought(TRLClassBarCnt), g.PLRCredits);
        } else {
            // No mask changes here, but the credits were already reduced above and still have to
            // be stored.
            world().prefs().setFloat(kCreditsKey, g.PLRCredits);
        }
    }
    // The truck garage comes first: it refreshes the body and hitch that the trailer is then
    // hinged to. It also has to redraw because both garages spend the same credits, so its buy
    // button may change.
    M03_TRKUpdate();
    M04_TRLUpdate();
}

}  // namespace sl
