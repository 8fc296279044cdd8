/*
 * Copies the component's driving field into the global game state on awake, and registers that
 * field for scenes by name.
 */
#include "powertrain/TestDrive.h"

#include "platform/world/World.h"
#include "shared/GameCtlState.h"

namespace sl {

void TestDrive::awake() { world().global<GameCtlState>().Game_Playing_Active = driving; }

void registerTestDrive(ComponentRegistry& registry) {
    registry.add<TestDrive>("TestDrive", [](TypeBuilder<TestDrive>& b) { b.field("driving", &TestDrive::driving); });
}

}  // namespace sl
