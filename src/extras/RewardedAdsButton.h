#pragma once
// The button that shows a rewarded advert: disabled while an advert loads, enabled once one is
// ready, disabled again while it shows; a showing watched to the end earns the trip's bonus
// payment (SettlementCalls::AdRewardEarned) and loads the next advert.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace sl {

class Button;

/// Loads, offers and shows the rewarded advert.
class RewardedAdsButton : public Component, public AdsLoadListener, public AdsShowListener {
public:
    Button* _showAdButton = nullptr;                ///< shows the advert
    std::string _androidAdUnitId = "Rewarded_Android";  ///< the ad unit used
    std::string _iOSAdUnitId = "Rewarded_iOS";      ///< carried as a setting, not used
    std::string _adUnitId;                          ///< the ad unit used, taken at creation

    /// Disables the button and loads the first advert.
    void awake() override;
    /// Takes every listener off the button and stops listening to the service.
    void onDestroy() override;
    /// Disables the button and shows the loaded advert.
    void ShowAd();

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdLoadFailed(const std::string& adUnitId, AdsLoadError error, const std::string& message) override;
    void OnAdShowStart(const std::string& adUnitId) override;
    void OnAdShowClick(const std::string& adUnitId) override;
    void OnAdShowComplete(const std::string& adUnitId, AdsShowCompletionState state) override;
    void OnAdShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) override;

private:
    void setInteractable(bool on);
};

}  // namespace sl
