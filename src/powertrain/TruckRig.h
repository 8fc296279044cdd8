#pragma once
// The trucks of the catalogue as content: each parameter set's truck (chassis, wheels, joints,
// cab and sounds, at the physical scale it is tuned for) is a template of content/trucks/, which
// the game's scenes, the tests and the benchmarks all load; the names of the truck objects; and
// the choice of the truck a drive uses.
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class GameObject;
class RigidBody;
class TRK_Powertrain;
class World;

/// The parts of a truck loaded by loadTruck.
struct TruckRig {
    GameObject* root = nullptr;      ///< the model object, carrying the powertrain, cab and sounds
    RigidBody* body = nullptr;       ///< the body of its Chassis
    TRK_Powertrain* powertrain = nullptr;
};

/// The truck catalogue's class name of a class index ("TRK0025" ... "TRK0250"), "" past them.
std::string truckClassName(int32_t classIndex);
/// The path ending of a truck model's object: "<class name>/M<model>" (e.g. "TRK0150/M2").
std::string truckObjectName(int32_t classIndex, int32_t modelIndex);

/// The parameter set letter of a selection ("A" ... "F"), "" when it has none. The set's truck is
/// template Truck<letter> of content file trucks/set_<letter>.json.
std::string truckSetName(int32_t classIndex, int32_t modelIndex);

/// Loads the truck of a selection from the content folder as object <class name>/M<model>,
/// with its front wheel's contact point at (x, groundY), active (before the world's
/// activation); throws SceneError when the content is refused. The chassis's wheels are
/// "TRK_Whl1".."TRK_Whl3". An empty rig for a selection without a parameter set.
TruckRig loadTruck(World& world, const std::string& contentDir, int32_t classIndex, int32_t modelIndex, float x,
                   float groundY);

/// Builds a static road along a polyline (x, y pairs, left to right).
GameObject& buildRoad(World& world, const std::vector<float>& points);

}  // namespace sl
