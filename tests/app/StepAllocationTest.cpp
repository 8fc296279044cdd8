// Steady driving runs its ticks (a fixed step and a frame, as the headless runner runs them)
// without a heap allocation: on the test drive with the light truck, and in the shipped game on
// route 1's trip (bench/headless_tick times the same windows).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AllocCounter.h"
#include "TestNames.h"
#include "app/Registration.h"
#include "platform/TestFolder.h"
#include "platform/runner/Session.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"
#include "shared/PowertrainShared.h"

namespace sl {
namespace {

struct DriveCase {
    const char* name;
    const char* scene;   // in the content folder
    std::string script;  // the drive
    bool chooseTruck;    // the test drive's light truck (the game chooses its own)
    long long from, to;  // the ticks counted
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

const std::string kCab = "Trucks/TRK0025/M0/Cab/";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<DriveCase> driveCases() {
    const std::string testDrive =
        "0 call TRK_Powertrain EngIgnSwitchClick\n0.1 call TRK_Powertrain EngCrnkBtnPres\n"
        "1.5 call TRK_Powertrain EngCrnkBtnRels\n2.0 slider " + kCab + "PedalClutchSlider 0\n2.2 press " + kCab +
        "TRN4\n2.4 release " + kCab + "TRN4\n2.5 slider " + kCab + "PedalThrottleSlider 1.0\n2.6 slider " + kCab +
        "PedalClutchSlider 0.5\n3.2 slider " + kCab + "PedalClutchSlider 1.0\n";
    return {
        {"TestDrive", "testdrive.json", testDrive, true, 300, 800},
        {"GameRoute1", "game.json", fileText(std::string(SL_FIXTURES_DIR) + "/game/route1_trip.txt"), false, 650, 1650},
    };
}

class StepAllocation : public ::testing::TestWithParam<DriveCase> {};

TEST_P(StepAllocation, SteadyDrivingTicksWithoutHeapAllocations) {
    const DriveCase& c = GetParam();
    const auto dir = sltest::freshTestFolder("sl_step_alloc");
    std::ofstream((dir / "drive.txt").string(), std::ios::binary) << c.script;
    ComponentRegistry reg;
    registerAllComponents(reg);
    SessionSetup setup;
    setup.registry = &reg;
    if (c.chooseTruck) setup.beforeActivate = [](World& w) { selectTruck(w, TruckSelection{}); };
    RunOptions o;
    o.headless = true;
    o.scene = std::string(SL_CONTENT_DIR) + "/" + c.scene;
    o.script = (dir / "drive.txt").string();
    o.prefs = (dir / "prefs.txt").string();
    std::ostringstream err;
    int code = 0;
    const std::unique_ptr<Session> session = Session::start(o, setup, err, code);
    ASSERT_TRUE(session) << err.str();
    World& w = session->world();
    long long total = 0, worst = 0, worstTick = -1;
    float xFrom = 0.0f;
    for (long long tick = 0; tick < c.to; ++tick) {
        bench::AllocCounter::reset();
        session->script()->runDue(w, tick);
        w.fixedStep();
        w.frame(static_cast<float>(w.time().fixedDeltaTime));
        const long long n = bench::AllocCounter::count();
        if (tick == c.from) xFrom = w.global<PowertrainShared>().RbWheel1PosX;
        if (tick < c.from) continue;
        total += n;
        if (n > worst) {
            worst = n;
            worstTick = tick;
        }
    }
    EXPECT_EQ(total, 0) << "the worst tick (" << worstTick << ") made " << worst;
    // The drive was under way: the truck went on.
    EXPECT_GT(w.global<PowertrainShared>().RbWheel1PosX, xFrom + 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Drives, StepAllocation, ::testing::ValuesIn(driveCases()), sltest::PrintedName());

}  // namespace
}  // namespace sl
