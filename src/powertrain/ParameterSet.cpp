/*
 * Defines the slot coordinates from which applyParameterSet picks each lever's knob positions by
 * slot index.
 */
#include "powertrain/ParameterSet.h"

namespace sl {

const Vec2 kTrnSlots[7] = {{50, -106.5f}, {10, -74}, {10, -139}, {50, -74},
                           {50, -139},    {90, -74}, {90, -139}};
const Vec2 kTrfSlots[3] = {{-40, -89}, {-40, -105}, {-40, -139}};
const Vec2 kFwdSlots[2] = {{-72, -114}, {-72, -139}};

}  // namespace sl
