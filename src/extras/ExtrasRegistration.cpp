/*
 * Enters the extras' components in the type table, giving the names by which their fields and
 * operations can be reached. The creation order set here matters for the two advert components,
 * because each calls the advertising service from its awake. The film component sets no order.
 */
#include "extras/ExtrasRegistration.h"

#include "extras/AdsInitializer.h"
#include "extras/LinkWebBrowser.h"
#include "extras/RewardedAdsButton.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

void registerExtrasComponents(ComponentRegistry& registry) {
    // The advert components act first: created before any other component, the service's
    // initialisation ahead of the button's first load.
    registry.add<AdsInitializer>("AdsInitializer", [](TypeBuilder<AdsInitializer>& b) {
        // Lower numbers come first: -200 puts the initialisation ahead of the button's load at
        // -190, and both ahead of the game controller at -50. Swapping the two would ask for an
        // advert before the service had been initialised.
        b.order(-200)
            .field("_androidGameId", &AdsInitializer::_androidGameId)
            .field("_iOSGameId", &AdsInitializer::_iOSGameId)
            .field("_testMode", &AdsInitializer::_testMode)
            .field("_gameId", &AdsInitializer::_gameId)
            .op("InitializeAds", &AdsInitializer::InitializeAds);
    });
    registry.add<RewardedAdsButton>("RewardedAdsButton", [](TypeBuilder<RewardedAdsButton>& b) {
        // The operation name must stay "ShowAd", since the button's click listener is added with
        // that same string.
        b.order(-190)
            .field("_showAdButton", &RewardedAdsButton::_showAdButton)
            .field("_androidAdUnitId", &RewardedAdsButton::_androidAdUnitId)
            .field("_iOSAdUnitId", &RewardedAdsButton::_iOSAdUnitId)
            .field("_adUnitId", &RewardedAdsButton::_adUnitId)
            .op("ShowAd", &RewardedAdsButton::ShowAd);
    });
    registry.add<LinkWebBrowser>("LinkWebBrowser", [](TypeBuilder<LinkWebBrowser>& b) {
        // The addresses set here are the ones validate checks, and lastRefusal lets the outcome of
        // the last film be read by name.
        b.field("InstrFilmStartEngUrl", &LinkWebBrowser::InstrFilmStartEngUrl)
            .field("InstrFilmShiftSyncTransUrl", &LinkWebBrowser::InstrFilmShiftSyncTransUrl)
            .field("InstrFilmShiftNonSyncTransUrl", &LinkWebBrowser::InstrFilmShiftNonSyncTransUrl)
            .field("InstrFilmEngageFWD_TRFUrl", &LinkWebBrowser::InstrFilmEngageFWD_TRFUrl)
            .field("FilmFolder", &LinkWebBrowser::FilmFolder)
            .field("lastRefusal", &LinkWebBrowser::lastRefusal)
            .op("InstrFilmStartEng", &LinkWebBrowser::InstrFilmStartEng)
            .op("InstrFilmShiftSyncTrans", &LinkWebBrowser::InstrFilmShiftSyncTrans)
            .op("InstrFilmShiftNonSyncTrans", &LinkWebBrowser::InstrFilmShiftNonSyncTrans)
            .op("InstrFilmEngageFWD_TRF", &LinkWebBrowser::InstrFilmEngageFWD_TRF);
    });
}

}  // namespace sl
