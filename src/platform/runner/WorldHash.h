#pragma once
// A 64-bit hash of the world state that a drive leaves behind, for determinism checks: every
// rigid body's pose and velocities, and the registered fields of chosen component types (their
// class-wide fields included). The same build, scene, save, seed and script give the same hash.
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class World;

/// The hash of one part of the world state.
struct HashPart {
    std::string name;   ///< "bodies" or a component type's name
    uint64_t hash = 0;
};

/// Hashes the world: the part "bodies" (every rigid body in creation order: its object's path,
/// whether it is simulated, position, rotation, velocity and angular velocity), then one part
/// per name in types (every live component of exactly that type in creation order: its object's
/// path and every registered field; class-wide fields once). Float bits are hashed as they are.
std::vector<HashPart> hashWorld(const World& world, const std::vector<std::string>& types);

/// The hash of all parts together.
uint64_t combinedHash(const std::vector<HashPart>& parts);

/// A hash as sixteen lower-case hex digits.
std::string hashHex(uint64_t hash);

}  // namespace sl
