#pragma once
// The trip-finished menu's advert and film buttons (tests/fixtures/extras/trip_finished_menu.json)
// in a world served by the real house-advert service, with the debug log captured.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "extras/RewardedAdsButton.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Browser.h"
#include "platform/services/HouseAds.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl::test {

/// The menu scene's file.
inline std::string menuScene() { return std::string(SL_FIXTURES_DIR) + "/extras/trip_finished_menu.json"; }

/// The log once the menu's advert is ready to show.
inline const std::vector<std::string> kReadyLines{"Initializing Ads", "Loading Ad: Rewarded_Android",
                                                  "Ads initialization complete", "Ad Loaded: Rewarded_Android"};

/// Lines a followed by lines b.
inline std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A world holding the menu scene, its advert service and its log.
struct AdsWorld {
    ComponentRegistry registry;
    Log log;
    HouseAds ads;
    std::unique_ptr<World> world;

    explicit AdsWorld(HouseAdsMode mode = HouseAdsMode::Watch, bool activate = true, Browser* browser = nullptr,
                      SideScenes* scenes = nullptr)
        : ads(HouseAdsSettings{mode}) {
        registerAllComponents(registry);
        log.setEchoToStderr(false);
        log.startCapture();
        world = std::make_unique<World>(registry,
                                        WorldServices{.log = &log, .browser = browser, .ads = &ads, .sideScenes = scenes});
        loadScene(*world, menuScene());
        if (activate) world->activate();
    }
    /// Runs fixed steps for a span of game time.
    void run(double seconds) {
        const long long steps = std::llround(seconds / world->time().fixedDeltaTime);
        for (long long i = 0; i < steps; ++i) world->fixedStep();
    }
    /// The advert button's control.
    Button& adButton() { return *world->findPath("Menus/M08/AdBtn")->getComponent<Button>(); }
    /// Its advert component.
    RewardedAdsButton& rewarded() { return *world->findPath("Menus/M08/AdBtn")->getComponent<RewardedAdsButton>(); }
    /// The log lines written so far.
    const std::vector<std::string>& lines() const { return log.capturedLines(); }
};

}  // namespace sl::test
