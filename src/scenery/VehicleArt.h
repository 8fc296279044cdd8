#pragma once
// The vehicles' pictures: every truck model and every trailer model in its side view, facing +x.
// Each truck class has its own shape (cab, bonnet, bed) and paint; the models of a class share
// the class's outline (so that the picture fits the chassis the class's parameter sets give it)
// and differ in body, paint shade and markings.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"

namespace sl {

/// Every vehicle picture by name: "truck_TRKcccc_Mm" for model m of truck class cccc (and
/// "truck_TRKcccc", the look of a parameter set's own truck), "trailer_TRLcccc..." for trailers.
std::vector<std::pair<std::string, std::function<Image()>>> vehicleArt();

}  // namespace sl
