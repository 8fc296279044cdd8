#pragma once
// A registry with every game type, plus a stand-in for the powertrain's class-wide truck
// position when the powertrain is not part of the build.
#include <memory>

#include "app/Registration.h"
#include "platform/World.h"

namespace sl::test {

struct StandInTruckState {
    float RbWheel1PosX = 0.0f;
};

class StandInPowertrain : public Component {};

inline std::unique_ptr<ComponentRegistry> sceneryRegistry() {
    auto reg = std::make_unique<ComponentRegistry>();
    registerAllComponents(*reg);
    if (!reg->find("RigidBody")) reg->add<RigidBody>("RigidBody");  // until the physics layer lands
    if (!reg->find("TRK_Powertrain"))
        reg->add<StandInPowertrain>("TRK_Powertrain", [](TypeBuilder<StandInPowertrain>& b) {
            b.classWide("RbWheel1PosX", &StandInTruckState::RbWheel1PosX);
        });
    return reg;
}

/// Sets TRK_Powertrain.RbWheel1PosX of the world that `any` belongs to.
inline void setTruckX(Component& any, float x) {
    const FieldDesc* f = any.world().registry().find("TRK_Powertrain")->field("RbWheel1PosX");
    f->set(any, FieldValue{x});
}

}  // namespace sl::test
