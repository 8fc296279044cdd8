#pragma once
// The one list of every component type the game knows, and of the data tables its scenes may
// include (the vehicle catalogue).
#include <string>
#include <vector>

namespace sl {
class ComponentRegistry;
/// Registers the platform's and the game's component types and the vehicle catalogue's table.
void registerAllComponents(ComponentRegistry& registry);
/// The component types whose fields the end-state hash covers (--hash): the controller, the
/// powertrain and the cargo handling with its crane.
std::vector<std::string> hashedComponentTypes();
}  // namespace sl
