#pragma once
// A drivable truck built in code for a selection: chassis, wheels, wheel joints, cab controls
// and sound sources laid out as the powertrain's set-up expects them, at the physical scale
// the trucks are tuned for. Tests, benchmarks and the test-drive scene share these numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sl {

class GameObject;
class RigidBody;
class TRK_Powertrain;
class World;

/// The physical scale of one truck (per parameter set).
struct TruckScale {
    float chassisMass;     ///< kg
    Vec2 chassisSize;      ///< m
    float wheelRadius;     ///< m
    float wheelMass;       ///< kg per wheel
    float wheelbase;       ///< front axle to (first) rear axle, m
    float tandemSpacing;   ///< rear axle to third axle, m (three axles)
    float rollingDamping;  ///< chassis linear damping, 1/s: rolling and driveline losses
    float suspensionHz;    ///< wheel joint spring frequency
    float suspensionDamping;
    float TauPT1Trq;       ///< s, the motor torque lag
};

/// The scale of the truck of a selection (its parameter set's), or nullptr when it has none.
const TruckScale* truckScaleFor(int32_t classIndex, int32_t modelIndex);

/// The parts of a truck built by buildTruck.
struct TruckRig {
    GameObject* root = nullptr;      ///< the chassis object, carrying the powertrain
    RigidBody* body = nullptr;       ///< the chassis body
    TRK_Powertrain* powertrain = nullptr;
};

/// The truck catalogue's class name of a class index ("TRK0025" ... "TRK0250"), "" past them.
std::string truckClassName(int32_t classIndex);
/// The path ending of a truck model's object: "<class name>/M<model>" (e.g. "TRK0150/M2").
std::string truckObjectName(int32_t classIndex, int32_t modelIndex);

/// Builds the truck of a selection as object <class name>/M<model> with its front wheel's
/// contact point at (x, groundY), active (before the world's activation). The chassis's wheels
/// are "TRK_Whl1".."TRK_Whl3".
TruckRig buildTruck(World& world, int32_t classIndex, int32_t modelIndex, float x, float groundY);

/// Builds a static road along a polyline (x, y pairs, left to right).
GameObject& buildRoad(World& world, const std::vector<float>& points);

}  // namespace sl
