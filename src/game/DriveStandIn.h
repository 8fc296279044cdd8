#pragma once
// A kinematic body that stands in for the truck where a scene has no powertrain: it drives on at
// a set speed or halts when told, and publishes its position and speed through the controller's
// truck readout the way the powertrain does, so that the route monitor can be driven by a
// script.
#include <string>

#include "platform/Component.h"

namespace sl {

class ComponentRegistry;
class RigidBody;

/// Stand-in truck: a kinematic body moved along x by script operations.
class DriveStandIn : public Component {
public:
    RigidBody* Body = nullptr;  ///< the kinematic body that stands for the truck
    float CruiseSpeed = 10.0f;  ///< speed along +x while going, m/s
    float SpeedMph = 0.0f;      ///< speed as the readout reports it, mph

    /// Drives on along +x at CruiseSpeed.
    void Go();
    /// Stops at once.
    void Halt();

    void awake() override;
    void fixedUpdate() override;
    std::string validate() const override;

private:
    bool going = false;
};

/// Registers DriveStandIn with its fields and operations.
void registerDriveStandIn(ComponentRegistry& registry);

}  // namespace sl
