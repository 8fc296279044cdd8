/*
 * Runs the advertising service on a clock that only advance() moves. Requests post their answers
 * as closures on one queue, each with a due time, and advance() ages the current showing and then
 * delivers what is due. The initialisation state gates the rest: loads asked for while the service
 * is starting are parked until the initialisation answer releases them, and shows need it ready. A
 * finished load adds an entry to the loaded list, show() uses one up, and at most one showing
 * exists at a time.
 */
#include "platform/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {

namespace {

struct ModeName {
    HouseAdsMode mode;
    const char* name;
};

// Both the parser and the list of names read this table, so a new mode needs an entry here to be
// selectable by name. Matching is exact, case included.
constexpr ModeName kModes[] = {
    {HouseAdsMode::Watch, "watch"},         {HouseAdsMode::Skip, "skip"},
    {HouseAdsMode::Undetermined, "undetermined"}, {HouseAdsMode::FailInit, "fail-init"},
    {HouseAdsMode::FailLoad, "fail-load"},  {HouseAdsMode::FailShow, "fail-show"},
};

}  // namespace

// ---- modes ----

std::optional<HouseAdsMode> houseAdsModeFromName(const std::string& name) {
    for (const ModeName& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

std::string houseAdsModeNames() {
    std::string out;
    for (const ModeName& m : kModes) out += (out.empty() ? "" : ", ") + std::string(m.name);
    return out;
}

// ---- the house service ----

HouseAds::HouseAds(HouseAdsSettings settings) : set(std::move(settings)) {}

// A negative delay counts as 0, which means the next delivery, not at once. The listener pointer
// is only a tag by which forgetListener() finds the entry.
void HouseAds::post(double delay, const void* listener, std::function<void()> deliver) {
    queue.push_back(Pending{now + std::max(0.0, delay), listener, std::move(deliver)});
}

void HouseAds::initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
    // Once per run: a later call is answered like the first.
    if (init == InitState::NotAsked) {
        initGameId = gameId;
        initTestMode = testMode;
        init = InitState::Starting;
    }
    // The mode is read at the call, so a setMode() before the next step does not change how this
    // start ends.
    const bool fail = set.mode == HouseAdsMode::FailInit || initGameId.empty();
    // Posted even without a listener, because this closure is what moves the state on from
    // Starting. If two calls came before the step, the second finds the state settled and only
    // reports it.
    post(0.0, listener, [this, listener, fail] {
        if (init == InitState::Starting) {
            init = fail ? InitState::Failed : InitState::Ready;
            std::vector<LoadRequest> loads;
            loads.swap(waitingForInit);
            // The state is already set, so load() starts or refuses these requests instead of
            // parking them again. Their loading time counts from here, not from when they were
            // asked for.
            for (const LoadRequest& r : loads) load(r.adUnitId, r.listener);
        }
        if (!listener) return;
        if (init == InitState::Ready) listener->OnInitializationComplete();
        else if (initGameId.empty()) listener->OnInitializationFailed(AdsInitializationError::InvalidArgument, "no game identifier");
        else listener->OnInitializationFailed(AdsInitializationError::InternalError, "house adverts are switched off for this run");
    });
}

void HouseAds::load(const std::string& adUnitId, AdsLoadListener* listener) {
    switch (init) {
        case InitState::Ready: startLoad(adUnitId, listener); break;
        // Asked before the service has started: it loads once it has.
        case InitState::Starting: waitingForInit.push_back({adUnitId, listener}); break;
        case InitState::NotAsked:
            if (listener)
                post(0.0, listener, [listener, adUnitId] {
                    listener->OnAdLoadFailed(adUnitId, AdsLoadError::InitializeFailed, "the advertising service is not initialised");
                });
            break;
        case InitState::Failed:
            if (listener)
                post(0.0, listener, [listener, adUnitId] {
                    listener->OnAdLoadFailed(adUnitId, AdsLoadError::InitializeFailed, "the advertising service did not start");
                });
            break;
    }
}

void HouseAds::startLoad(const std::string& adUnitId, AdsLoadListener* listener) {
    if (adUnitId.empty()) {
        if (listener)
            post(0.0, listener, [listener] { listener->OnAdLoadFailed("", AdsLoadError::InvalidArgument, "no ad unit named"); });
        return;
    }
    const bool fill = set.mode != HouseAdsMode::FailLoad;
    // Posted without a listener too, since the delivery itself records the advert as loaded.
    // Whether it fills was fixed at the request.
    post(set.loadSeconds, listener, [this, listener, adUnitId, fill] {
        if (!fill) {
            if (listener) listener->OnAdLoadFailed(adUnitId, AdsLoadError::NoFill, "no house advert for this ad unit");
            return;
        }
        // Duplicates are kept on purpose of the count: two loads of one ad unit allow two
        // showings.
        loaded.push_back(adUnitId);
        if (listener) listener->OnAdLoaded(adUnitId);
    });
}

bool HouseAds::isLoaded(const std::string& adUnitId) const {
    return std::find(loaded.begin(), loaded.end(), adUnitId) != loaded.end();
}

void HouseAds::failShow(const std::string& adUnitId, AdsShowListener* listener, AdsShowError error, const std::string& message) {
    // The closure copies the strings, as the references would be gone by the time it runs.
    if (listener) post(0.0, listener, [=] { listener->OnAdShowFailure(adUnitId, error, message); });
}

void HouseAds::show(const std::string& adUnitId, AdsShowListener* listener) {
    if (init != InitState::Ready) return failShow(adUnitId, listener, AdsShowError::NotInitialized, "the advertising service is not initialised");
    if (showing) return failShow(adUnitId, listener, AdsShowError::AlreadyShowing, "another advert is on screen");
    const auto it = std::find(loaded.begin(), loaded.end(), adUnitId);
    if (it == loaded.end()) return failShow(adUnitId, listener, AdsShowError::NotReady, "no advert of this ad unit is loaded");
    // The advert is spent before the mode is looked at, so a showing that fails to play also needs
    // a new load.
    loaded.erase(it);
    if (set.mode == HouseAdsMode::FailShow)
        return failShow(adUnitId, listener, AdsShowError::VideoPlayerError, "the house advert could not be played");
    // screen() reports the advert from now on, while OnAdShowStart waits for the next delivery.
    showing = Showing{AdScreen{adUnitId, 0.0, set.length}, listener};
    if (listener) post(0.0, listener, [listener, adUnitId] { listener->OnAdShowStart(adUnitId); });
}

void HouseAds::endShowing(AdsShowCompletionState state) {
    // The listener and identifier are copied out before reset() destroys them. With the showing
    // gone before the notification arrives, a listener can show the next advert from it.
    AdsShowListener* l = showing->listener;
    const std::string id = showing->screen.adUnitId;
    showing.reset();
    if (l) post(0.0, l, [l, id, state] { l->OnAdShowComplete(id, state); });
}

bool HouseAds::skip() {
    if (!showing) return false;
    endShowing(AdsShowCompletionState::Skipped);
    return true;
}

bool HouseAds::tap() {
    if (!showing) return false;
    if (AdsShowListener* l = showing->listener)
        post(0.0, l, [l, id = showing->screen.adUnitId] { l->OnAdShowClick(id); });
    return true;
}

void HouseAds::pointerDown(Vec2 uiPoint, float leastSide) {
    if (onAdSkipControl(uiPoint, leastSide)) skip();
    else tap();
}

void HouseAds::advance(double seconds) {
    now += seconds;
    if (showing) {
        showing->screen.elapsed += seconds;
        // The allowance covers rounding in the sum: at 4.9999999999 a 5 second showing ends on
        // this step rather than one later.
        const double t = showing->screen.elapsed + 1e-9;
        // Tested before the length, so with the default settings the skip comes at 1 second of 5.
        // An ending posted here is due at once and goes out in this same call.
        if (set.mode == HouseAdsMode::Skip && t >= set.autoSkipAfter) {
            endShowing(AdsShowCompletionState::Skipped);
        } else if (t >= showing->screen.length) {
            endShowing(set.mode == HouseAdsMode::Undetermined ? AdsShowCompletionState::Unknown : AdsShowCompletionState::Completed);
        }
    }
    // Most steps nothing is posted.
    if (queue.empty()) return;
    // What is due now, in the order posted; anything a listener asks for meanwhile waits for
    // the next step.
    auto due = std::stable_partition(queue.begin(), queue.end(), [this](const Pending& p) { return p.due <= now + 1e-9; });
    // The due entries leave the queue before any of them runs, because a listener may post and so
    // reallocate the queue during the loop.
    delivering.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(due));
    queue.erase(queue.begin(), due);
    for (size_t i = 0; i < delivering.size(); ++i) {
        // Moved out first, so that a listener forgetting itself from its own notification clears
        // the entry and not the function being run.
        std::function<void()> fn = std::move(delivering[i].deliver);
        if (fn) fn();
    }
    delivering.clear();
}

void HouseAds::forgetListener(const void* listener) {
    // Entries with a null tag still have state to change, so a null listener must not match them.
    if (!listener) return;
    std::erase_if(queue, [listener](const Pending& p) { return p.listener == listener; });
    // Blanked rather than erased, because advance() may be walking this list by index; it skips
    // empty functions.
    for (Pending& p : delivering)
        if (p.listener == listener) p.deliver = nullptr;
    std::erase_if(waitingForInit, [listener](const LoadRequest& r) { return r.listener == listener; });
    // The showing itself plays on, with nobody told of its end.
    if (showing && showing->listener == listener) showing->listener = nullptr;
}

}  // namespace sl
