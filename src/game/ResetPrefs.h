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
    /// routes); the running game keeps its in-memory state.
    void PreloadPrefs();

private:
    float PLRCr = 0.0f;
    std::vector<std::array<int32_t, kCargoCategories>> LVLCrgBit;  // LVL01CrgBit.., one per route
    std::vector<std::array<float, kCargoSlots>> LVLCrgPrg;         // LVL01CrgPrg..
    std::vector<std::array<float, kCargoSlots>> LVLCrgOld;         // LVL01CrgOld..
    int32_t TRK0025Bought = 0, TRK0050Bought = 0, TRK0075Bought = 0, TRK0150Bought = 0, TRK0250Bought = 0;
    int32_t TRL0025Bought = 0, TRL0100Bought = 0;
};

/// Registers ResetPrefs with its operation, for the routes of a table.
void registerResetPrefs(ComponentRegistry& registry, const RouteTableRef& routes);

}  // namespace sl
