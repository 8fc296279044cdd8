#pragma once
// The truck named on the command line ("--truck CLASS:MODEL") and how it becomes the drive
// selection before the scene starts.
#include <cstdint>
#include <optional>
#include <string>

namespace sl {

struct VehicleCatalogue;
class World;

/// A truck class index and model index.
struct TruckSelection {
    int32_t classIndex = 0;
    int32_t modelIndex = 0;
};

/// Parses "CLASS:MODEL" (two whole numbers); on failure returns nothing and sets error to the
/// reason. Whether the catalogue has that truck is the scene's to say (selectTruck).
std::optional<TruckSelection> parseTruckSelection(const std::string& text, std::string& error);
/// Parses "CLASS:MODEL" and checks that the catalogue has a drivable truck there.
std::optional<TruckSelection> parseTruckSelection(const std::string& text, const VehicleCatalogue& catalogue,
                                                  std::string& error);
/// "" when the catalogue has a drivable truck at sel, else why not ("no drivable truck 5:0 in
/// the catalogue (classes 0..4; models 0, 0-3, 0-1, 0-3, 0-7 by class)").
std::string drivableTruckRefusal(const VehicleCatalogue& catalogue, const TruckSelection& sel);

/// (Defined with the truck rig, next to the trucks' object names.) Makes sel the drive selection
/// and activates its truck object (from truckObjectName), every other truck of the scene with a
/// powertrain inactive, and the active truck's body the active body; call before the world's
/// activation. Returns "" or the reason it cannot (the world's catalogue has no such truck, or
/// the scene does not hold it).
std::string selectTruck(World& world, const TruckSelection& sel);

}  // namespace sl
