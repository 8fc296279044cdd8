#pragma once
// The truck named on the command line ("--truck CLASS:MODEL") and how it becomes the drive
// selection before the scene starts.
#include <cstdint>
#include <optional>
#include <string>

namespace sl {

class World;

/// A truck class index and model index.
struct TruckSelection {
    int32_t classIndex = 0;
    int32_t modelIndex = 0;
};

/// Parses "CLASS:MODEL"; on failure returns nothing and sets error to the reason.
std::optional<TruckSelection> parseTruckSelection(const std::string& text, std::string& error);

/// (Defined with the truck rig, next to the trucks' object names.) Makes sel the drive selection and activates its truck object (from truckObjectName), every
/// other truck of the scene with a powertrain inactive, and the active truck's body the
/// active body; call before the world's activation. Returns "" or the reason it cannot.
std::string selectTruck(World& world, const TruckSelection& sel);

}  // namespace sl
