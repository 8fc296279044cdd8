#pragma once
// The game's own advertising service: house adverts shipped with the game, no network. Loading
// takes a moment of game time; showing puts a short full-screen advert on screen (drawn by the
// renderer from AdsService::screen()) that the player watches to the end or skips with its skip
// control. A mode provokes the other outcomes and failures, so that tests and headless runs can
// take every path (command line --ads, script verb `ad`; see docs/runner.md).
#include <optional>
#include <string>
#include <vector>
#include <functional>

#include "platform/services/Ads.h"

namespace sl {

/// How the house service answers: as a player would (watch), or provoking another outcome.
enum class HouseAdsMode {
    Watch,         ///< showings play to the end (completed) unless the player skips
    Skip,          ///< the stand-in player skips every showing soon after it starts
    Undetermined,  ///< showings end without telling whether they were watched
    FailInit,      ///< initialisation fails
    FailLoad,      ///< every load fails (no fill)
    FailShow,      ///< every show fails (the player cannot play it)
};

/// The mode of a name: "watch", "skip", "undetermined", "fail-init", "fail-load", "fail-show".
std::optional<HouseAdsMode> houseAdsModeFromName(const std::string& name);
/// The names houseAdsModeFromName() takes, for messages ("watch, skip, ...").
std::string houseAdsModeNames();

/// Tuning of the house service.
struct HouseAdsSettings {
    HouseAdsMode mode = HouseAdsMode::Watch;
    double loadSeconds = 0.5;      ///< game time from a load request to the loaded notification
    double length = 5.0;           ///< game time a showing plays before it counts as watched
    double autoSkipAfter = 1.0;    ///< in Skip mode: how far into a showing the skip comes
};

/// The house-advert service.
class HouseAds : public AdsService {
public:
    explicit HouseAds(HouseAdsSettings settings = {});

    void initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    void load(const std::string& adUnitId, AdsLoadListener* listener) override;
    void show(const std::string& adUnitId, AdsShowListener* listener) override;
    void advance(double seconds) override;
    const AdScreen* screen() const override { return showing ? &showing->screen : nullptr; }
    /// The skip control skips the showing; anywhere else is a tap on the advert.
    void pointerDown(Vec2 uiPoint, float leastSide) override;

    /// The player's skip control: ends the showing as skipped; false when nothing is showing.
    bool skip();
    /// The player taps the advert; false when nothing is showing.
    bool tap();
    /// Changes how later calls and showings are answered.
    void setMode(HouseAdsMode mode) { set.mode = mode; }
    /// The current mode.
    HouseAdsMode mode() const { return set.mode; }
    /// The game identifier and test mode initialisation was asked with.
    const std::string& gameId() const { return initGameId; }
    bool testMode() const { return initTestMode; }
    /// Whether an advert of the ad unit is loaded and not yet shown.
    bool isLoaded(const std::string& adUnitId) const;

protected:
    void forgetListener(const void* listener) override;

private:
    enum class InitState { NotAsked, Starting, Ready, Failed };
    struct Pending {
        double due = 0.0;
        const void* listener = nullptr;
        std::function<void()> deliver;
    };
    struct Showing {
        AdScreen screen;
        AdsShowListener* listener = nullptr;
    };
    struct LoadRequest {
        std::string adUnitId;
        AdsLoadListener* listener = nullptr;
    };

    void post(double delay, const void* listener, std::function<void()> deliver);
    void startLoad(const std::string& adUnitId, AdsLoadListener* listener);
    void failShow(const std::string& adUnitId, AdsShowListener* listener, AdsShowError error, const std::string& message);
    void endShowing(AdsShowCompletionState state);

    HouseAdsSettings set;
    double now = 0.0;
    InitState init = InitState::NotAsked;
    std::string initGameId;
    bool initTestMode = false;
    std::vector<Pending> queue;       // in the order posted
    std::vector<Pending> delivering;  // taken off the queue by the advance() under way
    std::vector<LoadRequest> waitingForInit;
    std::vector<std::string> loaded;  // one entry per loaded, unshown advert
    std::optional<Showing> showing;
};

}  // namespace sl
