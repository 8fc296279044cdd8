#pragma once
// The rewarded-video advertising service, a world service: three calls (initialise, load,
// show), each answered later through its listener. Every notification is delivered on the main
// thread from the world's fixed step, never inside the call that asked for it, so a listener can
// call the service again from a notification. The game ships the house-advert service
// (HouseAds.h); NullAds answers nothing.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

/// Why initialisation failed.
enum class AdsInitializationError { Unknown, InternalError, InvalidArgument };
/// Why an ad unit did not load.
enum class AdsLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
/// Why a showing failed.
enum class AdsShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, AlreadyShowing, InternalError };
/// How a showing ended.
enum class AdsShowCompletionState { Skipped, Completed, Unknown };

/// The name of an error kind or completion state, as written in the debug log ("NO_FILL").
std::string adsName(AdsInitializationError e);
std::string adsName(AdsLoadError e);
std::string adsName(AdsShowError e);
std::string adsName(AdsShowCompletionState s);

/// Told how initialisation went.
class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    /// The service is ready.
    virtual void OnInitializationComplete() = 0;
    /// The service could not start.
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

/// Told how a load went.
class AdsLoadListener {
public:
    virtual ~AdsLoadListener() = default;
    /// An advert of the ad unit is ready to show.
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    /// No advert could be loaded for the ad unit.
    virtual void OnAdLoadFailed(const std::string& adUnitId, AdsLoadError error, const std::string& message) = 0;
};

/// Told how a showing goes.
class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    /// The advert is on screen.
    virtual void OnAdShowStart(const std::string& adUnitId) = 0;
    /// The player tapped the advert.
    virtual void OnAdShowClick(const std::string& adUnitId) = 0;
    /// The advert has gone: watched to the end, skipped, or ended otherwise.
    virtual void OnAdShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;
    /// The advert could not be shown.
    virtual void OnAdShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) = 0;
};

/// What a full-screen advert puts on screen, for the renderer.
struct AdScreen {
    std::string adUnitId;
    double elapsed = 0.0;             ///< seconds of the showing so far
    double length = 0.0;              ///< seconds until it counts as watched
    /// Whole seconds left on the countdown (rounded up).
    int secondsLeft() const;
};

/// The skip control of a full-screen advert: its centre and size in UI units (a 1280 x 720
/// canvas, origin at the middle, y up; see UiSystem).
inline constexpr Vec2 kAdSkipCentre{530.0f, 300.0f};
inline constexpr Vec2 kAdSkipSize{180.0f, 64.0f};
/// The skip control's size where a finger needs each side at least leastSide UI units (on a
/// phone's screen): never smaller than kAdSkipSize.
Vec2 adSkipSize(float leastSide);
/// Whether a UI point lies on the skip control (drawn at adSkipSize(leastSide)).
bool onAdSkipControl(Vec2 uiPoint, float leastSide = 0.0f);

/// A rewarded-video advertising service.
class AdsService {
public:
    virtual ~AdsService() = default;
    /// Starts the service for a game identifier, in test mode or not.
    virtual void initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) = 0;
    /// Loads an advert of an ad unit.
    virtual void load(const std::string& adUnitId, AdsLoadListener* listener) = 0;
    /// Shows the loaded advert of an ad unit (there are no show options).
    virtual void show(const std::string& adUnitId, AdsShowListener* listener) = 0;

    /// Drops every notification still due to a listener (call it before the listener goes).
    void forget(const AdsInitializationListener* l) { forgetListener(l); }
    void forget(const AdsLoadListener* l) { forgetListener(l); }
    void forget(const AdsShowListener* l) { forgetListener(l); }

    /// Advances the service by seconds of game time and delivers the notifications due; the
    /// world calls it at the end of every fixed step.
    virtual void advance(double seconds) { (void)seconds; }
    /// The advert on screen, or nullptr.
    virtual const AdScreen* screen() const { return nullptr; }
    /// A pointer went down at a UI point while an advert is on screen (the skip control, or a
    /// tap on the advert); the skip control is drawn with each side at least leastSide UI units
    /// (adSkipSize).
    virtual void pointerDown(Vec2 uiPoint, float leastSide) {
        (void)uiPoint;
        (void)leastSide;
    }

protected:
    /// Drops the notifications due to the listener at that address.
    virtual void forgetListener(const void* listener) = 0;
};

/// A service that never answers: no initialisation completes, no advert loads. The world's
/// default, for tests and tools that do not care about adverts.
class NullAds : public AdsService {
public:
    void initialize(const std::string&, bool, AdsInitializationListener*) override {}
    void load(const std::string&, AdsLoadListener*) override {}
    void show(const std::string&, AdsShowListener*) override {}

protected:
    void forgetListener(const void*) override {}
};

}  // namespace sl
