// Script times to steps at the usual 0.02 s step, across the whole range: an action stamped t
// runs just before the first step that starts at or after t.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "TestNames.h"
#include "platform/runner/InputScript.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"

using namespace sl;

namespace {

struct ScriptTime {
    const char* time;  ///< as written in the script
    long long step;    ///< the step it runs before (step k starts at k * 0.02 s)
};

void PrintTo(const ScriptTime& c, std::ostream* os) { *os << "at " << c.time << " s"; }

class ScriptTimes : public ::testing::TestWithParam<ScriptTime> {};

TEST_P(ScriptTimes, RunBeforeTheFirstStepThatStartsAtOrAfterThem) {
    const ScriptTime& c = GetParam();
    ComponentRegistry reg = sltest::makeTestRegistry();
    World world(reg);
    loadScene(world, std::string(SL_FIXTURES_DIR) + "/scenes/runner_gadgets.json");
    world.time().fixedDeltaTime = 0.02f;
    world.activate();
    auto* gadget = world.findPathAny("Engine")->getComponent<sltest::Gadget>();
    InputScript script(std::string(c.time) + " call Engine.Gadget Accelerate\n", "s.txt");
    script.resolve(world, world.time().fixedDeltaTime);
    EXPECT_EQ(script.lastTick(), c.step);
    if (c.step > 0) {
        script.runDue(world, c.step - 1);
        EXPECT_EQ(gadget->count, 0) << "ran before step " << c.step - 1;
    }
    script.runDue(world, c.step);
    EXPECT_EQ(gadget->count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Step0_02, ScriptTimes,
    ::testing::Values(
        ScriptTime{"0", 0}, ScriptTime{"0.02", 1}, ScriptTime{"0.9", 45}, ScriptTime{"1.2", 60},
        ScriptTime{"1.20", 60}, ScriptTime{"59.98", 2999}, ScriptTime{"60", 3000}, ScriptTime{"3600.02", 180001},
        ScriptTime{".5", 25}, ScriptTime{"7.", 350}, ScriptTime{"1000000000", 50'000'000'000},
        // Between steps: before the next step after them.
        ScriptTime{"0.001", 1}, ScriptTime{"0.01", 1}, ScriptTime{"1.19", 60}, ScriptTime{"1.21", 61},
        ScriptTime{"3599.999999", 180000}, ScriptTime{"3600.000001", 180001},
        // Past the nanosecond still counts as after the step.
        ScriptTime{"1.2000000001", 61}, ScriptTime{"1.2000000000", 60}),
    sltest::PrintedName());

}  // namespace
