/*
 * Turns the advertising enums into fixed upper-case names and does the arithmetic of a full-screen
 * advert: its countdown and its skip control. The name switches have no default, so Unknown, like
 * a value outside the enum, reaches the last return. The hit test takes its size from
 * adSkipSize(), so drawing and tapping agree as long as both use the same leastSide.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <cmath>

namespace sl {

std::string adsName(AdsInitializationError e) {
    switch (e) {
        case AdsInitializationError::InternalError: return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsInitializationError::Unknown: break;
    }
    return "UNKNOWN";
}

std::string adsName(AdsLoadError e) {
    switch (e) {
        case AdsLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case AdsLoadError::InternalError: return "INTERNAL_ERROR";
        case AdsLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsLoadError::NoFill: return "NO_FILL";
        case AdsLoadError::Timeout: return "TIMEOUT";
        case AdsLoadError::Unknown: break;
    }
    return "UNKNOWN";
}

std::string adsName(AdsShowError e) {
    switch (e) {
        case AdsShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdsShowError::NotReady: return "NOT_READY";
        case AdsShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdsShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdsShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdsShowError::InternalError: return "INTERNAL_ERROR";
        case AdsShowError::Unknown: break;
    }
    return "UNKNOWN";
}

std::string adsName(AdsShowCompletionState s) {
    switch (s) {
        case AdsShowCompletionState::Skipped: return "SKIPPED";
        case AdsShowCompletionState::Completed: return "COMPLETED";
        case AdsShowCompletionState::Unknown: break;
    }
    return "UNKNOWN";
}

int AdScreen::secondsLeft() const {
    const double left = length - elapsed;
    // The small subtraction absorbs rounding in the summed step times: 3.0000000001 seconds left
    // still reads 3, not 4, while 2.5 reads 3.
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

Vec2 adSkipSize(float leastSide) {
    // An infinite side would make every point a skip; it counts as 0, leaving kAdSkipSize.
    const float side = std::isfinite(leastSide) ? leastSide : 0.0f;
    return {std::max(kAdSkipSize.x, side), std::max(kAdSkipSize.y, side)};
}

bool onAdSkipControl(Vec2 p, float leastSide) {
    const Vec2 size = adSkipSize(leastSide);
    // Edges count as inside: with leastSide 100 the control is 180 x 100, so y runs from 250 to
    // 350.
    return std::fabs(p.x - kAdSkipCentre.x) <= 0.5f * size.x && std::fabs(p.y - kAdSkipCentre.y) <= 0.5f * size.y;
}

}  // namespace sl
