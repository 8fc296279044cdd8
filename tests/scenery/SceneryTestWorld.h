#pragma once
// A registry with every game type, and a way to place the truck the scenery follows.
#include <memory>

#include "app/Registration.h"
#include "platform/world/World.h"
#include "shared/PowertrainShared.h"

namespace sl::test {

inline std::unique_ptr<ComponentRegistry> sceneryRegistry() {
    auto reg = std::make_unique<ComponentRegistry>();
    registerAllComponents(*reg);
    return reg;
}

/// Sets the published truck position (TRK_Powertrain.RbWheel1PosX) of the world that `any` belongs to.
inline void setTruckX(Component& any, float x) { any.world().global<PowertrainShared>().RbWheel1PosX = x; }

}  // namespace sl::test
