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
constexpr float kCreditsPerStop = 5.0f;
constexpr float kLbsPerCredit = 10.0f;

}  // namespace

void GameCtl::M08_TripFinished_Menu() { settle(1.0f); }

void GameCtl::M08_TripFinished_Menu_Reward() { settle(kRewardFactor); }

void GameCtl::settle(float factor) {
    GameCtlState& g = state();
    AdRewardFactor = factor;
    const int r = g.RouteSelected;
    if (routes().has(r)) {
        std::vector<float> T = g.tripLbs(r);
        T.resize(kCargoSlots, 0.0f);
        const float f = AdRewardFactor;
        const float P = T[7] / kLbsPerCredit;
        const float deduction = kCreditsPerStop * static_cast<float>(std::max<int32_t>(0, LVLStopOrder));
        std::string text = "\n\n\n";
        for (size_t k = 0; k < 7; ++k) text += formatWhole(T[k]) + (k < 6 ? " lbs\n" : " lbs\n\n");
        text += formatWhole(T[7]) + " lbs\n\n";
        text += formatOneDecimal(P) + "\n+";
        text += formatOneDecimal(P * (f - 1.0f)) + "\n\n-";
        text += formatOneDecimal(deduction) + "\n";
        text += formatOneDecimal(P * f - deduction);
        if (M08TripfinishedText1) M08TripfinishedText1->text = text;
        g.PLRCredits = g.PLRCredits + T[7] * f / kLbsPerCredit - deduction;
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
        refreshPaymentButtons();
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

void GameCtl::refreshPaymentButtons() {
    if (M08TripFinishedPayBtn) M08TripFinishedPayBtn->interactable = M08TripUnpaid;
    if (M08TripFinishedRewardBtn) M08TripFinishedRewardBtn->interactable = M08TripUnpaid && M08AdRewardEarned;
}

}  // namespace sl
