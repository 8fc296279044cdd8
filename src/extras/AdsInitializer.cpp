/*
 * Starts the advertising service on creation with the game identifier for the device, and logs how
 * the initialisation ended.
 */
#include "extras/AdsInitializer.h"

#include "platform/world/World.h"

namespace sl {

void AdsInitializer::awake() { InitializeAds(); }

// The cast picks the listener base that initialize was given, so the service drops this object
// before it goes.
void AdsInitializer::onDestroy() { world().ads().forget(static_cast<AdsInitializationListener*>(this)); }

void AdsInitializer::InitializeAds() {
    // Any device not marked iOS takes the Android identifier.
    _gameId = world().global<AdsDevice>().iOS ? _iOSGameId : _androidGameId;
    world().ads().initialize(_gameId, _testMode, this);
    world().log().line("Initializing Ads");
}

void AdsInitializer::OnInitializationComplete() { world().log().line("Ads initialization complete"); }

void AdsInitializer::OnInitializationFailed(AdsInitializationError error, const std::string& message) {
    world().log().line("Ads initialization failed: " + adsName(error) + " - " + message);
}

}  // namespace sl
