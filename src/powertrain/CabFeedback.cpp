#include "powertrain/CabFeedback.h"

namespace sl {

namespace {

// An engine that ran and has nearly stopped, with nothing cranking it, has stalled. Dragged
// down to a few hundred rpm by the wheels it still turns: it picks up again as the truck rolls.
constexpr float kStallShare = 0.15f;
// Rolling faster than this asks too much of reverse; the gearbox grinds.
constexpr float kRollingMph = 1.0f;
// The transfer and the front drive change only below this (the powertrain's rule).
constexpr float kShiftMph = 2.0f;

}  // namespace

CabCause CabFeedback::look(const PowertrainSim& s, const PowertrainKeys& k) {
    if (!s.EngIgnSwtBtn) {
        engineRan = false;
        stalled = false;
    } else if (s.EngCrnkBtn) {
        stalled = false;
    } else if (s.EngSpd >= s.EngSpdRun) {
        engineRan = true;
    } else if (engineRan && s.EngSpd < kStallShare * s.EngSpdRun) {
        engineRan = false;
        stalled = true;
    }

    if (s.EngCrnkBtn && !s.EngIgnSwtBtn) return {CabEvent::StarterIgnitionOff, CabReason::None};

    // The gearbox, after this step's engagement: a gear asked for that is not in.
    const int32_t want = s.TrnGearDes;
    const bool gearAsked = s.TrnGearBtnPressed && want >= 0 && want <= 5 &&
                           want < static_cast<int32_t>(s.TrnGearRatio.size());
    if (gearAsked && s.TrnGear == -1) {
        if (!s.TrnGearBtnRlsd) return {CabEvent::GearRefused, CabReason::LetGoAndPressAgain};
        if (s.PedalClutch <= s.PedalClutchRlsd) return {CabEvent::GearRefused, CabReason::ClutchNotPressed};
        if (want == 0 && s.TRKSpdMph >= kRollingMph) return {CabEvent::GearRefused, CabReason::StopFirstForReverse};
        return {CabEvent::GearRefused, CabReason::SpeedsNotMatched};
    }
    if (s.TrnGearBtnPressed && s.TrnGear >= 0 && want != s.TrnGear)
        return {CabEvent::GearRefused, CabReason::EaseOffThrottle};

    // The transfer and the front drive asked for the position they are not in, too fast.
    if (s.TRKSpdMph >= kShiftMph) {
        auto refused = [](bool held, const std::vector<int32_t>& positions, size_t slot, int32_t now) {
            return held && slot < positions.size() && positions[slot] != -10 && positions[slot] != now;
        };
        if (refused(k.a || s.TRFBtn == 0, s.TRFGearDesAry, 0, s.TrfGear) ||
            refused(k.z || s.TRFBtn == 1, s.TRFGearDesAry, 1, s.TrfGear))
            return {CabEvent::Grind, CabReason::RangeBelow2Mph};
        if (refused(k.s || s.FWDBtn == 0, s.FWDGearDesAry, 0, s.FwdGear) ||
            refused(k.x || s.FWDBtn == 1, s.FWDGearDesAry, 1, s.FwdGear))
            return {CabEvent::Grind, CabReason::FrontBelow2Mph};
    }

    // The handbrake on while rolling, or while pulling away against it.
    const bool pulling = s.TrnGear >= 0 && s.PedalThrottle > 0.1f && s.PedalClutch < s.PedalClutchRlsd;
    if (s.HandBrakeBtn && (s.TRKSpdMph > kRollingMph || pulling)) return {CabEvent::HandbrakeOn, CabReason::None};

    if (stalled) return {CabEvent::Stall, CabReason::None};
    return {};
}

void CabFeedback::step(const PowertrainSim& sim, const PowertrainKeys& keys, double now, CabMessages& out) {
    const CabCause c = look(sim, keys);
    if (c.event != CabEvent::None) {
        if (!(out.showing && out.event == c.event && out.reason == c.reason)) {
            out.event = c.event;
            out.reason = c.reason;
            out.text = cabMessageText(c.event, c.reason);
            out.since = now;
            ++out.serial;
        }
        out.lastSeen = now;
        out.showing = true;
    } else if (out.showing && now - out.lastSeen >= kCabMessageHoldSeconds) {
        out.showing = false;
    }
}

void CabFeedback::reset(CabMessages& out) {
    engineRan = false;
    stalled = false;
    out.showing = false;
}

}  // namespace sl
