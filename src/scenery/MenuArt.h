#pragma once
// The menus' pictures: the route map of southern England, the Channel and Normandy to Paris,
// the route buttons, the class marker and the padlock of a locked class.
#include "platform/core/Image.h"

namespace sl {

struct RouteTable;

/// The route map with the table's towns, sea crossings and each route's road. It spans
/// longitude -5.8 .. 3.2 and latitude 48.0 .. 52.4, equirectangular (content/menus/make_menus.py
/// places the route buttons and town names by the same numbers).
Image routeMapArt(const RouteTable& routes);
/// A round route button, white so that its tint shows (yellow selected, red the others).
Image routeButtonArt();
/// The marker beside a garage's class list.
Image classMarkerArt();
/// The padlock of a locked class.
Image padlockArt();

}  // namespace sl
