#pragma once
// What the cab tells the driver, step by step: a stall, a gear that would not go in (or out)
// and why, the transfer or front drive asked to change too fast, the starter held with the
// ignition off, the handbrake on while driving. It only reads the powertrain's state after the
// step's stages; nothing of the drive depends on it.
#include "powertrain/PowertrainSim.h"
#include "shared/CabMessages.h"

namespace sl {

/// One cause the cab could name this step.
struct CabCause {
    CabEvent event = CabEvent::None;
    CabReason reason = CabReason::None;
    bool operator==(const CabCause&) const = default;
};

/// Watches the controls and keeps the cab's message.
class CabFeedback {
public:
    /// The cause this step's state shows, if any (the most pressing one); keys: the keys and
    /// buttons the step read. Remembers whether the engine ran, to tell a stall.
    CabCause look(const PowertrainSim& sim, const PowertrainKeys& keys);
    /// Looks at the step and updates the message: a cause holding now (re)starts or keeps it,
    /// one gone for kCabMessageHoldSeconds hides it. now: the game time, s.
    void step(const PowertrainSim& sim, const PowertrainKeys& keys, double now, CabMessages& out);
    /// A drive ended: the message goes and the engine counts as never started.
    void reset(CabMessages& out);

private:
    bool engineRan = false;  ///< the engine has run on its own since the ignition went on
    bool stalled = false;    ///< it stalled and has not been cranked since
};

}  // namespace sl
