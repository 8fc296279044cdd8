#pragma once
// The loading yards' scenery: the buildings, cranes, obstacles and ground each route's yard is
// dressed with (content/routes/yard_props.json). Pictures only; none of them is a body. Each has
// its sprite's proportions at 40 pixels a metre (they stand behind the cargo, seen zoomed out).
#include <functional>
#include <map>
#include <string>

#include "platform/core/Image.h"

namespace sl {

/// Every yard picture by name ("yard_barn", "yard_crane", ...), with its generator.
const std::map<std::string, std::function<Image()>>& yardArt();

}  // namespace sl
