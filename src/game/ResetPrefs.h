#pragma once
// The component that writes the default value of every key of the saved progress.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "shared/RouteTable.h"

namespace sl {

class ComponentRegistry;

/// Writes the reset values of all saved-progress keys when its control is used.
class ResetPrefs : public Component {
public:
    /// Resets the saved progress of the routes of a table (the one its type table was built with).
    explicit ResetPrefs(const RouteTable& routes);

    /// Writes the reset values of every key of the saved progress (169 for the game's seven
    /// routes and the game's vehicle catalogue); the running game keeps its in-memory state.
    void PreloadPrefs();

private:
    float PLRCr = 0.0f;
    std::vector<std::array<int32_t, kCargoCategories>> LVLCrgBit;  // LVL01CrgBit.., one per route
    std::vector<std::array<float, kCargoSlots>> LVLCrgPrg;         // LVL01CrgPrg..
    std::vector<std::array<float, kCargoSlots>> LVLCrgOld;         // LVL01CrgOld..
    std::vector<int32_t> Bought;  // TRK0025Bought ..., by the catalogue's bought-mask keys
};

/// Registers ResetPrefs with its operation, for the routes of a table.
void registerResetPrefs(ComponentRegistry& registry, const RouteTableRef& routes);

}  // namespace sl
