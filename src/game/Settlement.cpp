// Trip settlement: the trip-finished menu's values and the payment.
//
// The two payment operations pay whatever the last count left, as often as they run; the menu
// is what keeps a trip from being paid twice: its two payment buttons are offered once per
// unloaded trip (SettlementCalls::TripUnloaded) until one of them has been used, and the bonus
// button only while a completed showing of the rewarded advert (SettlementCalls::AdRewardEarned)
// has not been spent. Either payment spends it: one showing, at most one bonus.
#include <algorithm>
#include <string>

#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PrefKeys.h"

namespace sl {

namespace {

constexpr float kRewardFactor = 1.25f;
constexpr float kCreditsPerStop = kCreditsPerMissedStop;
constexpr float kLbsPerCredit = 10.0f;

}  // namespace

void GameCtl::M08_TripFinished_Menu() { settle(1.0f); }

void GameCtl::M08_TripFinished_Menu_Reward() { settle(kRewardFactor); }

GameCtl::TripFigures GameCtl::tripFigures(float factor) const {
    const GameCtlState& g = state();
    TripFigures out;
    const int r = g.RouteSelected;
    if (!routes().has(r)) return out;
    std::vector<float> T = const_cast<GameCtlState&>(g).tripLbs(r);
    T.resize(kCargoSlots, 0.0f);
    const float f = factor;
    const float P = T[7] / kLbsPerCredit;
    const float deduction = kCreditsPerStop * static_cast<float>(std::max<int32_t>(0, LVLStopOrder));
    std::string text = "\n\n\n";
    for (size_t k = 0; k < 7; ++k) text += formatWhole(T[k]) + (k < 6 ? " lbs\n" : " lbs\n\n");
    text += formatWhole(T[7]) + " lbs\n\n";
    text += formatOneDecimal(P) + "\n+";
    text += formatOneDecimal(P * (f - 1.0f)) + "\n\n-";
    text += formatOneDecimal(deduction) + "\n";
    text += formatOneDecimal(P * f - deduction);
    out.known = true;
    out.text = std::move(text);
    out.credits = T[7] * f / kLbsPerCredit - deduction;
    return out;
}

void GameCtl::settle(float factor) {
    GameCtlState& g = state();
    AdRewardFactor = factor;
    const TripFigures paid = tripFigures(AdRewardFactor);
    if (paid.known) {
        if (M08TripfinishedText1) M08TripfinishedText1->text = paid.text;
        g.PLRCredits = g.PLRCredits + paid.credits;
    }
    world().prefs().setFloat(kCreditsKey, g.PLRCredits);
    M08TripUnpaid = false;
    M08AdRewardEarned = false;
    refreshPaymentButtons();
    UpdateProgress();
}

void GameCtl::openSettlement() {
    auto& calls = world().global<SettlementCalls>();
    calls.TripUnloaded = [this] {
        M08TripUnpaid = true;
        advertOffered = true;
        refreshPaymentButtons();
        previewPayments();
    };
    calls.AdRewardEarned = [this] {
        M08AdRewardEarned = true;
        refreshPaymentButtons();
    };
    refreshPaymentButtons();
}

void GameCtl::closeSettlement() {
    auto& calls = world().global<SettlementCalls>();
    calls.TripUnloaded = nullptr;
    calls.AdRewardEarned = nullptr;
}

namespace {

GameObject* m08Part(GameObject* screen, const char* name) { return screen ? screen->findDescendant(name) : nullptr; }

void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void setButtonText(Button* b, const std::string& text) {
    if (!b) return;
    if (TextLabel* t = b->gameObject().getComponent<TextLabel>()) t->text = text;
}

}  // namespace

void GameCtl::refreshPaymentButtons() {
    if (M08TripFinishedPayBtn) M08TripFinishedPayBtn->interactable = M08TripUnpaid;
    if (M08TripFinishedRewardBtn) M08TripFinishedRewardBtn->interactable = M08TripUnpaid && M08AdRewardEarned;
    // The advert is offered while it can still earn this trip's bonus: once paid, or with the
    // bonus earned, watching another would pay nothing.
    if (!advertOffered) return;
    show(m08Part(M08Screen, "AdBtn"), M08TripUnpaid && !M08AdRewardEarned);
}

void GameCtl::previewPayments() {
    // The trip as the plain payment would settle it, and what each payment button pays: the
    // same figures the payment will use.
    const TripFigures plain = tripFigures(1.0f), bonus = tripFigures(kRewardFactor);
    if (!plain.known) return;
    if (M08TripfinishedText1) M08TripfinishedText1->text = plain.text;
    setButtonText(M08TripFinishedPayBtn, "Collect " + formatOneDecimal(plain.credits));
    setButtonText(M08TripFinishedRewardBtn, "Collect " + formatOneDecimal(bonus.credits) + " (bonus)");
}

void GameCtl::M08_Continue() {
    if (!M08TripUnpaid) return leaveTrip();
    GameObject* ask = m08Part(M08Screen, "ConfirmLeave");
    if (!ask) return leaveTrip();
    if (GameObject* t = ask->findChild("Text"))
        if (TextLabel* label = t->getComponent<TextLabel>()) {
            const TripFigures plain = tripFigures(1.0f);
            label->text = "Leave without collecting " + formatOneDecimal(plain.credits) +
                          " credits?\nThis trip cannot be paid later.";
        }
    ask->setActive(true);
}

void GameCtl::M08_LeaveUnpaid() {
    // The trip is given up: nothing of it can be collected afterwards.
    M08TripUnpaid = false;
    M08AdRewardEarned = false;
    refreshPaymentButtons();
    leaveTrip();
}

void GameCtl::M08_StayOnTrip() { show(m08Part(M08Screen, "ConfirmLeave"), false); }

void GameCtl::leaveTrip() {
    show(m08Part(M08Screen, "ConfirmLeave"), false);
    if (const auto& reset = world().global<DriveCalls>().RstNotDelivCargo) reset();
    MenuBackToMap();
}

}  // namespace sl
