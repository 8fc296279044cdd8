/*
 * Runs the rewarded advert's cycle around one button. Creation disables the button and asks for an
 * advert, and the service's loaded callback attaches the click and enables it. The click shows the
 * advert, and a completed showing pays the reward and loads the next. Callbacks for another ad
 * unit change nothing but the log.
 */
#include "extras/RewardedAdsButton.h"

#include <algorithm>

#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"

namespace sl {

void RewardedAdsButton::setInteractable(bool on) {
    if (_showAdButton) _showAdButton->interactable = on;
}

void RewardedAdsButton::awake() {
    _adUnitId = _androidAdUnitId;
    // Disabled before the load is requested, so that a callback arriving during load would not
    // have its enabling undone.
    setInteractable(false);
    world().log().line("Loading Ad: " + _adUnitId);
    world().ads().load(_adUnitId, this);
}

void RewardedAdsButton::onDestroy() {
    // The click listeners hold a plain pointer to this component, so they must not outlive it.
    if (_showAdButton) _showAdButton->onClick.clear();
    // Loading and showing are separate listener bases, so each is withdrawn by its own cast.
    world().ads().forget(static_cast<AdsLoadListener*>(this));
    world().ads().forget(static_cast<AdsShowListener*>(this));
}

void RewardedAdsButton::OnAdLoaded(const std::string& adUnitId) {
    world().log().line("Ad Loaded: " + adUnitId);
    if (adUnitId != _adUnitId || !_showAdButton) return;
    // One listener however many adverts have loaded: one click, one show.
    auto& listeners = _showAdButton->onClick;
    const bool added = std::any_of(listeners.begin(), listeners.end(),
                                   [this](const Listener& l) { return l.target == this && l.op == "ShowAd"; });
    if (!added) listeners.push_back(Listener{this, "ShowAd", {}});
    setInteractable(true);
}

void RewardedAdsButton::ShowAd() {
    // Disabled first so that a second click cannot ask for another showing.
    setInteractable(false);
    world().ads().show(_adUnitId, this);
}

void RewardedAdsButton::OnAdShowComplete(const std::string& adUnitId, AdsShowCompletionState state) {
    if (adUnitId != _adUnitId || state != AdsShowCompletionState::Completed) return;
    world().log().line("Rewarded ad completed");
    // The reward callback may be unset; the next advert is then loaded without a payment.
    if (auto& earned = world().global<SettlementCalls>().AdRewardEarned) earned();
    world().ads().load(_adUnitId, this);
}

void RewardedAdsButton::OnAdLoadFailed(const std::string& adUnitId, AdsLoadError error, const std::string& message) {
    world().log().line("Error loading Ad Unit " + adUnitId + ": " + adsName(error) + " - " + message);
}

void RewardedAdsButton::OnAdShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) {
    world().log().line("Error showing Ad Unit " + adUnitId + ": " + adsName(error) + " - " + message);
}

void RewardedAdsButton::OnAdShowStart(const std::string&) {}

void RewardedAdsButton::OnAdShowClick(const std::string&) {}

}  // namespace sl
