// Trip settlement: the trip-finished menu's values and the payment.
#include <algorithm>
#include <string>

#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "shared/PrefKeys.h"
#include "platform/Ui.h"
#include "platform/World.h"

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
    if (r >= 1 && r <= kRouteCount) {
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
    UpdateProgress();
}

}  // namespace sl
