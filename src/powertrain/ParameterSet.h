#pragma once
// The cab's fixed layout every parameter set's shift pattern refers to. The parameter sets
// themselves are rows of the vehicle catalogue (shared/VehicleCatalogue.h, content/vehicles.json).
#include "platform/core/Math.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

/// Fixed slot coordinates of the seven gear buttons TRN0..TRN6 in the cab.
extern const Vec2 kTrnSlots[7];
/// Fixed slot coordinates of the transfer slots TRF0..TRF2.
extern const Vec2 kTrfSlots[3];
/// Fixed slot coordinates of the front-drive slots FWD0, FWD1.
extern const Vec2 kFwdSlots[2];

}  // namespace sl
