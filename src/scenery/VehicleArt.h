#pragma once
// The vehicles' pictures: every truck model and every trailer model of the vehicle catalogue in
// its side view, facing +x. Each truck class has its own shape (cab, bonnet, bed) and paint; the
// models of a class share the class's outline (so that the picture fits the chassis the class's
// parameter sets give it) unless a model names its own, and differ in body, paint shade and
// markings, as their rows say (content/vehicles.json).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"

namespace sl {

struct TruckClass;
struct TruckModel;
struct VehicleCatalogue;

/// Every vehicle picture of the catalogue by name, "truck_<class>_M<model>" and
/// "trailer_<class>_M<model>", each drawn from the look its row gives. The looks are read at
/// once: a look the picture cannot be drawn from is refused here (DataError, naming the
/// catalogue's file and the place).
std::vector<std::pair<std::string, std::function<Image()>>> vehicleArt(const VehicleCatalogue& catalogue);
/// One vehicle picture of the catalogue by name; an empty image when it has none of that name.
Image makeVehicleArt(const VehicleCatalogue& catalogue, const std::string& name);
/// The name of the outline a truck model's picture is drawn on: its own look's, else its class's.
std::string truckOutlineName(const TruckClass& truckClass, const TruckModel& model);

}  // namespace sl
