#pragma once
// The one list of every component type the game knows, built for a route table: each route of
// the table has its own fields, operations and saved keys; and of the data tables its scenes may
// include (the vehicle catalogue).
#include <string>
#include <vector>

#include "shared/RouteTable.h"

namespace sl {
class ComponentRegistry;
/// Registers the platform's and the game's component types for the routes of a table, and the
/// vehicle catalogue's table.
void registerAllComponents(ComponentRegistry& registry, const RouteTableRef& routes);
/// Registers them for the game's own routes (gameRoutes()).
void registerAllComponents(ComponentRegistry& registry);
/// The game's own route table: routes/routes.json of the game's content folder (found from the
/// running program, as contentDirs does, then in the fallback content folders the test and
/// benchmark programs name), read once; throws DataError when it cannot be read.
const RouteTableRef& gameRoutes();
/// The route table a scene is played with (routeTableFile in ContentPath.h: the one beside the
/// scene, else the first in the content folders), read; throws DataError.
RouteTableRef routesForScene(const std::string& scene, const std::vector<std::string>& contentDirs);
/// The component types whose fields the end-state hash covers (--hash): the controller, the
/// powertrain and the cargo handling with its crane.
std::vector<std::string> hashedComponentTypes();
}  // namespace sl
