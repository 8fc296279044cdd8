#pragma once
// The component that writes the default value of every key of the saved progress.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "shared/GameCtlState.h"

namespace sl {

class ComponentRegistry;

/// Writes the reset values of all saved-progress keys when its control is used.
class ResetPrefs : public Component {
public:
    /// Writes the reset values of all 169 keys; the running game keeps its in-memory state.
    void PreloadPrefs();

private:
    float PLRCr = 0.0f;
    std::array<std::array<int32_t, kCargoCategories>, kRouteCount> LVLCrgBit{};  // LVL01CrgBit..
    std::array<std::array<float, kCargoSlots>, kRouteCount> LVLCrgPrg{};         // LVL01CrgPrg..
    std::array<std::array<float, kCargoSlots>, kRouteCount> LVLCrgOld{};         // LVL01CrgOld..
    int32_t TRK0025Bought = 0, TRK0050Bought = 0, TRK0075Bought = 0, TRK0150Bought = 0, TRK0250Bought = 0;
    int32_t TRL0025Bought = 0, TRL0100Bought = 0;
};

/// Registers ResetPrefs with its operation.
void registerResetPrefs(ComponentRegistry& registry);

}  // namespace sl
