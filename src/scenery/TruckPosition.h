#pragma once
// The truck's position along the route as the powertrain publishes it.

namespace sl {

class Component;

/// TRK_Powertrain.RbWheel1PosX of the asking component's world; 0 when the world has no
/// powertrain type (a scene without a truck).
float truckPositionX(const Component& asking);

}  // namespace sl
