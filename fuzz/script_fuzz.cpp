// Fuzzes the input-script parser and its checks against an activated (empty) world: any input
// is parsed or refused with a ScriptError naming its line.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/InputScript.h"
#include "platform/world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sl::ComponentRegistry* registry = [] {
        auto* r = new sl::ComponentRegistry();
        sl::registerAllComponents(*r);
        return r;
    }();
    try {
        sl::InputScript script(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
        sl::World world(*registry);
        world.createObject("Cab");
        world.activate();
        script.resolve(world, world.time().fixedDeltaTime);
        for (long long tick = 0; tick < 50 && script.runDue(world, tick); ++tick) world.fixedStep();
    } catch (const sl::ScriptError&) {
    }
    return 0;
}
