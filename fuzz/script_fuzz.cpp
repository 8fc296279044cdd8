// Fuzzes the input-script parser and its checks against an activated world that has what the
// verbs name: a cab object, a button, a slider and a joystick on the UI layer, and the house
// advert. Every verb a recording writes (touch down/move/drag/up on controls, the world and the
// advert, keys, pad buttons and axes, clicks, the pause) is parsed, checked and run: any input
// runs or is refused with a ScriptError naming its line.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/InputScript.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"

namespace {

// The controls a recorded script touches (names short, so the fuzzer finds them).
const char* const kScene = R"({"version": 1, "layers": ["UI"], "objects": [
  {"name": "Cab"},
  {"name": "M", "layer": "UI", "children": [
    {"name": "B", "layer": "UI", "position": [-200, 0],
     "components": [{"type": "Button", "size": [100, 50]}, {"type": "TextLabel", "text": "B"}]},
    {"name": "S", "layer": "UI", "position": [0, 0], "components": [{"type": "Slider", "size": [200, 40]}]},
    {"name": "J", "layer": "UI", "position": [200, 0], "components": [{"type": "Joystick", "size": [120, 120]}]}]},
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sl::ComponentRegistry* registry = [] {
        auto* r = new sl::ComponentRegistry();
        sl::registerAllComponents(*r);
        return r;
    }();
    try {
        sl::InputScript script(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
        sl::World world(*registry);
        sl::loadSceneText(world, kScene, "controls.json");
        world.activate();
        script.resolve(world, world.time().fixedDeltaTime);
        for (long long tick = 0; tick < 50 && script.runDue(world, tick); ++tick) {
            world.fixedStep();
            world.frame(world.time().fixedDeltaTime);
        }
    } catch (const sl::ScriptError&) {
    }
    return 0;
}
