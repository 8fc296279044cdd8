#pragma once
// The one list of every component type the game knows.

namespace sl {
class ComponentRegistry;
/// Registers the platform's and the game's component types.
void registerAllComponents(ComponentRegistry& registry);
}  // namespace sl
