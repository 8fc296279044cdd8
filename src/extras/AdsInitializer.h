#pragma once
// Starts the rewarded-video advertising service once, when the game starts.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace sl {

/// The device the game runs on, as the advert components see it (one value per world, so that
/// a test can stand in for a phone).
struct AdsDevice {
#if defined(TARGET_OS_IOS) && TARGET_OS_IOS
    bool iOS = true;  ///< running on an iOS device
#else
    bool iOS = false;  ///< running on an iOS device
#endif
};

/// Initialises the advertising service at creation, before any component's start.
class AdsInitializer : public Component, public AdsInitializationListener {
public:
    std::string _androidGameId;  ///< game identifier for Android devices (and every other system)
    std::string _iOSGameId;      ///< game identifier for iOS devices
    bool _testMode = true;       ///< ask for test adverts
    std::string _gameId;         ///< the identifier used, chosen at start

    /// Runs InitializeAds.
    void awake() override;
    /// Stops listening to the service.
    void onDestroy() override;
    /// Chooses the game identifier for this device and initialises the service with it.
    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdsInitializationError error, const std::string& message) override;
};

}  // namespace sl
