#pragma once
// What the drive says about the road (one value per world, world().global<RoadNotices>()): the
// warning before the next STOP sign or traffic light, and the notice of a stop missed the
// moment the route monitor counts it against the trip. The route monitor and the drive's
// readouts write it; a lesson's hints may read it.
#include <cstdint>
#include <string>

namespace sl {

/// A rule of the road broken.
enum class RoadNoticeKind : int32_t {
    None = 0,
    MissedStop = 1,   ///< drove past a STOP sign without stopping in its last 10 m
    RanRedLight = 2,  ///< drove past a traffic light before it turned green
};

/// The warning shown before a STOP sign or a light.
struct RoadWarning {
    bool showing = false;
    bool light = false;          ///< a traffic light (else a STOP sign)
    int32_t sign = -1;           ///< its index in the route's sign list
    float distance = 0.0f;       ///< from the truck's front wheel to the sign, m
    std::string text;            ///< as shown
};

/// The road's warning and the last notice.
struct RoadNotices {
    RoadWarning warning;
    RoadNoticeKind kind = RoadNoticeKind::None;  ///< the last notice (None before any)
    std::string text;         ///< as shown
    float credits = 0.0f;     ///< what it costs at the payment
    double since = 0.0;       ///< game time it was given, s
    uint32_t serial = 0;      ///< counts the notices given
};

/// Seconds a notice stays on the screen.
inline constexpr double kRoadNoticeSeconds = 5.0;

}  // namespace sl
