// Engine idle, starter, stall and the clutch, on every truck's parameters.
#include <gtest/gtest.h>

#include <vector>

#include "PowertrainTestSupport.h"
#include "TestNames.h"

using namespace sl;
using namespace sl::test;

namespace {

// One truck with its expected speeds in rpm. {kAllSets[5], 398, 200, 160} idles at 398, runs on
// when the starter is let go at 200 and dies when it is let go at 160.
struct IdleCase {
    Selection sel;
    float idleRpm;       // where closed-throttle plus idle torque balances gearbox friction
    float keepsRunning;  // starter let go above this: the engine runs on
    float stalls;        // starter let go below this: the engine runs down
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of IdleCase. It prints the case as its truck.
void PrintTo(const IdleCase& c, std::ostream* os) { PrintTo(c.sel, os); }

class EngineBySet : public ::testing::TestWithParam<IdleCase> {};

TEST_P(EngineBySet, SettlesAtItsIdleSpeedInNeutral) {
    const IdleCase c = GetParam();
    PowertrainSim s = makeSim(c.sel.cls, c.sel.model);
    startEngine(s);
    run(s, 500);
    EXPECT_NEAR(s.EngSpd, c.idleRpm, 2.0f) << c.sel.letter;
    // In neutral with the pedal up the clutch is locked, so its output has to turn at engine
    // speed.
    EXPECT_EQ(s.CluSlip, 0.0f);
    EXPECT_FLOAT_EQ(s.CluOutSpd, s.EngSpd);
}

TEST_P(EngineBySet, RunsOnWhenTheStarterIsLetGoAboveTheStallSpeedOnly) {
    const IdleCase c = GetParam();
    for (const float letGo : {c.keepsRunning, c.stalls}) {
        PowertrainSim s = makeSim(c.sel.cls, c.sel.model);
        s.EngIgnSwtBtn = true;
        s.EngCrnkBtn = true;
        // Cranks until the wanted speed is reached, passing it by at most one step's gain. The
        // bound ends the loop if the starter cannot get there, and the assertion below then fails.
        for (int i = 0; i < 500 && s.EngSpd < letGo; ++i) step(s);
        ASSERT_GE(s.EngSpd, letGo);
        s.EngCrnkBtn = false;
        run(s, 1500);
        // letGo is an unchanged copy of one of the two fields, so the exact float comparison is
        // sound here.
        if (letGo == c.keepsRunning) EXPECT_NEAR(s.EngSpd, c.idleRpm, 2.0f) << c.sel.letter;
        else EXPECT_LT(s.EngSpd, 20.0f) << c.sel.letter;
    }
}

TEST_P(EngineBySet, CrankingWithTheIgnitionOffStaysBelowRunSpeedAndRunsDown) {
    const IdleCase c = GetParam();
    PowertrainSim s = makeSim(c.sel.cls, c.sel.model);
    s.EngCrnkBtn = true;
    run(s, 500);
    EXPECT_GT(s.EngSpd, 150.0f);
    EXPECT_LT(s.EngSpd, s.EngSpdRun);
    s.EngCrnkBtn = false;
    run(s, 1500);
    EXPECT_LT(s.EngSpd, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, EngineBySet,
    ::testing::Values(IdleCase{kAllSets[0], 472, 240, 200}, IdleCase{kAllSets[1], 464, 240, 200},
                      IdleCase{kAllSets[2], 466, 240, 200}, IdleCase{kAllSets[3], 463, 240, 200},
                      IdleCase{kAllSets[4], 466, 240, 200}, IdleCase{kAllSets[5], 398, 200, 160}),
    sltest::PrintedName());

TEST(Engine, CrankingWithIgnitionOffReachesAbout331RpmOnTheLightTruck) {
    PowertrainSim s = makeSim(0, 0);
    s.EngCrnkBtn = true;
    run(s, 800);
    EXPECT_NEAR(s.EngSpd, 331.0f, 5.0f);
}

TEST(Engine, FullLoadCurveCapsTheThrottleAndNothingDrivesItPastTheLastPoint) {
    PowertrainSim s = makeSim(0, 0);
    s.EngIgnSwtBtn = true;
    s.PedalThrottle = 1.0f;
    s.EngSpd = 3000.0f;  // between points 10 (2000) and 11 (4000): 142 -> 105
    s.stageEngineTorque();
    // 3000 lies halfway between the two points, so the cap is 142 - 37 * 0.5 = 123.5. The stage is
    // called by itself and no step runs, so EngSpd stays where the test puts it.
    EXPECT_NEAR(s.EngTrq, 142.0f + (105.0f - 142.0f) * 0.5f, 1e-3f);
    s.EngSpd = 5200.0f;
    s.stageEngineTorque();
    // Beyond the last point the full-load torque is zero, so even full throttle leaves EngTrq at
    // zero or below, and it can only slow the engine.
    EXPECT_FLOAT_EQ(s.EngTrqMax, 0.0f);
    EXPECT_LE(s.EngTrq, 0.0f);
}

TEST(Engine, TorqueCurvesReadTheSameWhicheverWayTheSpeedMoves) {
    // The lookup starts from last step's interval: sweeping up, down and jumping about must read
    // what a fresh lookup reads, on every set.
    for (const Selection& sel : kAllSets) {
        PowertrainSim s = makeSim(sel.cls, sel.model);
        s.EngIgnSwtBtn = true;
        const auto& x = s.EngTrqMax_x;
        // The speeds of the curve must rise strictly, because a repeated one would leave an
        // interval of zero width to interpolate over.
        for (size_t i = 1; i < x.size(); ++i) ASSERT_LT(x[i - 1], x[i]) << sel.letter << " point " << i;
        std::vector<float> speeds;
        // The sweeps start and end 50 rpm outside the curve. Steps of 37 up and 53 down make them
        // read at different speeds, and the list after them jumps across many intervals at once.
        for (float v = x.front() - 50.0f; v <= x.back() + 50.0f; v += 37.0f) speeds.push_back(v);
        for (float v = x.back() + 50.0f; v >= x.front() - 50.0f; v -= 53.0f) speeds.push_back(v);
        for (float v : {3000.0f, 10.0f, 2999.0f, 0.5f, 1.0f, 200.0f, 199.0f, 6000.0f, -1.0f}) speeds.push_back(v);
        speeds.insert(speeds.end(), x.begin(), x.end());
        for (float v : speeds) {
            // At exactly the first or last point the lookup leaves the previous result in place,
            // so s and a fresh simulation can differ by their history alone.
            if (v == x.front() || v == x.back()) continue;  // there the last reading stands
            s.EngSpd = v;
            s.stageEngineTorque();
            PowertrainSim fresh = makeSim(sel.cls, sel.model);
            fresh.EngIgnSwtBtn = true;
            fresh.EngSpd = v;
            fresh.stageEngineTorque();
            // Compared exactly: the same interval gives the same arithmetic, so any difference
            // means the remembered interval led to another one.
            ASSERT_EQ(s.EngTrqMax, fresh.EngTrqMax) << sel.letter << " at " << v;
            ASSERT_EQ(s.EngTrqMin, fresh.EngTrqMin) << sel.letter << " at " << v;
            ASSERT_EQ(s.EngTrqIdl, fresh.EngTrqIdl) << sel.letter << " at " << v;
        }
    }
}

TEST(Clutch, PedalBeyondReleasePointSlipsWithNoTorqueAndTheOutputRunsDown) {
    PowertrainSim s = makeSim(1, 0);
    startEngine(s);
    const float idle = s.EngSpd;
    // The clutch lets go completely at 0.85, so a pedal at 1.0 is past the release point and
    // transmits nothing. The engine holds its idle while the output, no longer driven, slows down.
    s.PedalClutch = 1.0f;
    run(s, 50);
    EXPECT_EQ(s.CluSlip, 1.0f);
    EXPECT_FLOAT_EQ(s.CluOutTrq, 0.0f);
    EXPECT_NEAR(s.EngSpd, idle, 3.0f);
    EXPECT_LT(s.CluOutSpd, idle - 100.0f);
    run(s, 500);
    EXPECT_LT(s.CluOutSpd, 10.0f);
}

TEST(Clutch, ReLocksWhenThePedalComesBackAndTheSpeedsMeet) {
    PowertrainSim s = makeSim(1, 0);
    startEngine(s);
    s.PedalClutch = 1.0f;
    // Five steps are enough to break the lock.
    run(s, 5);
    ASSERT_EQ(s.CluSlip, 1.0f);
    s.PedalClutch = 0.0f;
    run(s, 100);
    EXPECT_EQ(s.CluSlip, 0.0f);
    // Once locked, the clutch passes on the engine's torque unchanged instead of a torque set by
    // the pedal.
    EXPECT_FLOAT_EQ(s.CluOutTrq, s.EngTrq);
    EXPECT_NEAR(s.CluOutSpd, s.EngSpd, 1e-3f);
}

TEST(Clutch, CapacityFollowsThePedal) {
    PowertrainSim s = makeSim(4, 0);  // 300 N*m peak: capacity 600
    s.EngSpd = 1000.0f;
    s.CluOutSpd = 0.0f;
    // Capacity falls in a straight line to the release point: 600 at pedal 0, 300 at 0.425 and 0
    // at 0.85. At 1.0 the max() holds the expected value at 0 rather than letting it go negative.
    for (const float pedal : {0.0f, 0.425f, 0.85f, 1.0f}) {
        s.PedalClutch = pedal;
        s.stageClutch();
        EXPECT_EQ(s.CluSlip, 1.0f);
        EXPECT_NEAR(s.CluOutTrq, 600.0f * std::max(0.0f, 0.85f - pedal) / 0.85f, 1e-3f) << pedal;
    }
    // With the output turning faster than the engine the torque changes sign, so the full 600 now
    // acts to slow the output.
    s.EngSpd = 0.0f;
    s.CluOutSpd = 1000.0f;
    s.PedalClutch = 0.0f;
    s.stageClutch();
    EXPECT_FLOAT_EQ(s.CluOutTrq, -600.0f);
}

TEST(Clutch, LockedClutchSlipsWhenTheEngineOutpullsItsHoldingTorque) {
    PowertrainSim s = makeSim(0, 0);  // locked capacity 284 * (0.85 - pedal)
    s.EngSpd = s.CluOutSpd = 1500.0f;
    s.CluSlip = 0.0f;
    s.EngTrq = 100.0f;
    s.PedalClutch = 0.5f;  // holds 99.4
    s.stageClutch();
    EXPECT_EQ(s.CluSlip, 1.0f);
    // The call above left the clutch slipping, so it is locked again by hand before the second
    // pedal position is tried.
    s.CluSlip = 0.0f;
    s.PedalClutch = 0.49f;  // holds 102.2
    s.stageClutch();
    EXPECT_EQ(s.CluSlip, 0.0f);
    EXPECT_FLOAT_EQ(s.CluOutTrq, 100.0f);
}

TEST(Clutch, LettingItInAtStandstillInGearStallsTheEngine) {
    PowertrainSim s = makeSim(2, 0);
    startEngine(s);
    s.PedalClutch = 1.0f;
    s.TRNBtn = 1;  // first gear on this pattern
    run(s, 2);
    // -10 means no button is pressed. First stays in after the release.
    s.TRNBtn = -10;
    ASSERT_EQ(s.TrnGear, 1);
    for (float p = 1.0f; p > 0.0f; p -= 0.05f) {
        s.PedalClutch = p;
        step(s);  // the wheels stay at rest
    }
    // Repeatedly subtracting 0.05 in floating point need not land on 0, and the loop ends before
    // using 0, so the pedal is set fully up explicitly.
    s.PedalClutch = 0.0f;
    run(s, 50);
    EXPECT_EQ(s.CluSlip, 0.0f);
    // Nothing here moves the wheels, so the locked clutch ties the engine to a driveline at rest
    // and pulls it down to a full stop.
    EXPECT_FLOAT_EQ(s.EngSpd, 0.0f);
}

}  // namespace
