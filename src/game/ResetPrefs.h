#pragma once
// The component that writes the default value of every key of the saved progress.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "shared/GameCtlState.h"

namespace sl {

class ComponentRegistry;

/// Writes the reset values of all saved-progress keys when its control is used.
class ResetPrefs : public Component {
public:
    /// Writes the reset values of every key (169 with the game's catalogue); the running game
    /// keeps its in-memory state.
    void PreloadPrefs();

private:
    float PLRCr = 0.0f;
    std::array<std::array<int32_t, kCargoCategories>, kRouteCount> LVLCrgBit{};  // LVL01CrgBit..
    std::array<std::array<float, kCargoSlots>, kRouteCount> LVLCrgPrg{};         // LVL01CrgPrg..
    std::array<std::array<float, kCargoSlots>, kRouteCount> LVLCrgOld{};         // LVL01CrgOld..
    std::vector<int32_t> Bought;  // TRK0025Bought ..., by the catalogue's bought-mask keys
};

/// Registers ResetPrefs with its operation.
void registerResetPrefs(ComponentRegistry& registry);

}  // namespace sl
