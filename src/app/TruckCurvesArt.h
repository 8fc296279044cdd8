#pragma once
// The truck garage's plot of each truck model: full-load torque and power over engine speed and
// the gear ratios, drawn from the model's parameter set.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"

namespace sl {

struct ParameterSet;
struct VehicleCatalogue;

/// The plot of one parameter set.
Image truckCurvesArt(const ParameterSet& set);
/// One plot per truck model of the catalogue, named as the garage asks for it
/// ("truck_curves_<class>_<model>"), each drawn when its function is called.
std::vector<std::pair<std::string, std::function<Image()>>> truckCurvesArtSources(const VehicleCatalogue& catalogue);

}  // namespace sl
