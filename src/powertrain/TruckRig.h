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
struct VehicleCatalogue;

/// The parts of a truck loaded by loadTruck.
struct TruckRig {
    GameObject* root = nullptr;      ///< the model object, carrying the powertrain, cab and sounds
    RigidBody* body = nullptr;       ///< the body of its Chassis
    TRK_Powertrain* powertrain = nullptr;
};

/// The class name of a class index of the catalogue ("TRK0025" ...), "" past its classes.
std::string truckClassName(const VehicleCatalogue& catalogue, int32_t classIndex);
/// The path ending of a truck model's object: "<class name>/M<model>" (e.g. "TRK0150/M2").
std::string truckObjectName(const VehicleCatalogue& catalogue, int32_t classIndex, int32_t modelIndex);

/// Loads the truck of a selection of the world's catalogue (the game's own unless the world was
/// given one) from the content folder as object <class name>/M<model>: its set's template from
/// its set's file, with its front wheel's contact point at (x, groundY), active (before the
/// world's activation); throws SceneError when the content is refused. The chassis's wheels are
/// "TRK_Whl1".."TRK_Whl3". An empty rig for a selection without a parameter set.
TruckRig loadTruck(World& world, const std::string& contentDir, int32_t classIndex, int32_t modelIndex, float x,
                   float groundY);

/// Builds a static road along a polyline (x, y pairs, left to right).
GameObject& buildRoad(World& world, const std::vector<float>& points);

}  // namespace sl
