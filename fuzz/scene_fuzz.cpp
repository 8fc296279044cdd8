// Fuzzes the scene loader with every component type the game registers: any input is loaded or
// refused with a SceneError; anything else (a crash, another exception, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sl::ComponentRegistry* registry = [] {
        auto* r = new sl::ComponentRegistry();
        sl::registerAllComponents(*r);
        return r;
    }();
    sl::World world(*registry);
    try {
        // Included files are looked up beside "fuzz.json", in the current folder.
        sl::loadSceneText(world, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const sl::SceneError&) {
    }
    return 0;
}
