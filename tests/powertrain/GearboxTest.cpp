// Gear selection: engagement window, grind, two presses per change, no pull-out under load,
// transfer and front-drive interlock, shift sounds and camera notifications.
#include <gtest/gtest.h>

#include "DriveSupport.h"
#include "PowertrainTestSupport.h"
#include "shared/VehicleCatalogue.h"
#include "TestNames.h"

using namespace sl;
using namespace sl::test;

namespace {

// Checks gear selection by giving a PowertrainSim button indexes, keys, pedals and shaft speeds,
// then reading back the engaged gear, the grind flag and the shift outcomes. The tests on this
// fixture run once for each entry of kAllSets, while the plain ones pick trucks by class and
// model. Some go through step(), which runs the stages in order. Others call stageInputs and then
// stageGearbox by hand, so that no later stage recalculates the speeds or torque they have set. A
// button field of -10 means nothing is pressed.
class GearboxBySet : public ::testing::TestWithParam<Selection> {};

TEST_P(GearboxBySet, FirstStepMarksTheGearboxReleasedAndAPressedClutchEngagesFirstAtIdle) {
    PowertrainSim s = makeSim(GetParam().cls, GetParam().model);
    startEngine(s);
    EXPECT_TRUE(s.TrnGearBtnRlsd);
    s.PedalClutch = 1.0f;
    // stageClutch runs after stageGearbox inside step(), so this step lets the clutch see the
    // pressed pedal before a gear is requested.
    step(s);
    // pressGear returns the outcome of the last step with the button held, not of the release step
    // after it, so the grind flag below belongs to the attempt itself.
    const StepResult r = pressGear(s, 1);
    EXPECT_EQ(s.TrnGear, 1);
    EXPECT_FALSE(r.gear.grind);
    EXPECT_EQ(s.gearKnob(1), s.TRNGear1BtnPos);
}

TEST_P(GearboxBySet, EngagedClutchAtStandstillGrindsAndStaysInNeutral) {
    PowertrainSim s = makeSim(GetParam().cls, GetParam().model);
    startEngine(s);
    for (const int g : {0, 1}) {
        // The pedal is up, so the clutch ties the gearbox input to the idling engine while the
        // truck stands still. pressGear ends with a release step, which makes gear 1 a new request
        // after reverse (gear 0).
        const StepResult r = pressGear(s, g, 5);
        EXPECT_EQ(s.TrnGear, -1);
        EXPECT_TRUE(r.gear.grind);
        EXPECT_EQ(s.TRNGearSynchRpmDelta, 5.0f);
    }
}

TEST_P(GearboxBySet, RevvedClutchGrindsUntilItsOutputSlowsThenEngagesByItself) {
    PowertrainSim s = makeSim(GetParam().cls, GetParam().model);
    startEngine(s);
    s.PedalThrottle = 0.4f;
    run(s, 100);
    s.PedalThrottle = 0.0f;
    s.PedalClutch = 1.0f;
    // Makes sure the wait starts well above the speed at which first can engage; otherwise the
    // grind count below would prove nothing.
    ASSERT_GT(s.CluOutSpd, 1200.0f);
    s.TRNBtn = buttonFor(s, 1);
    int grindSteps = 0;
    // The button stays down throughout, so one press keeps trying until the gear goes in. At 0.02
    // s a step the limit is 20 s, and the more than 10 grinding steps required below are over 0.2
    // s.
    for (int i = 0; i < 1000 && s.TrnGear != 1; ++i)
        if (step(s).gear.grind) ++grindSteps;
    EXPECT_EQ(s.TrnGear, 1);
    EXPECT_GT(grindSteps, 10);
    EXPECT_LT(s.CluOutSpd, 500.0f);
}

TEST_P(GearboxBySet, ChangingGearTakesTwoPressesAndAGearUnderLoadStaysIn) {
    PowertrainSim s = makeSim(GetParam().cls, GetParam().model);
    startEngine(s);
    s.PedalClutch = 1.0f;
    pressGear(s, 1);
    ASSERT_EQ(s.TrnGear, 1);
    // Under load the request is ignored, without grinding.
    s.EngTrq = std::max(0.05f * s.EngTrqMax, 10.0f) + 1.0f;
    // The torque just set is one above the larger of 5 % of EngTrqMax and 10: an EngTrqMax of 300
    // gives 16, one of 100 gives 11. The stages are called singly because step() would recalculate
    // EngTrq.
    s.TRNBtn = buttonFor(s, 2);
    s.stageInputs({});
    GearboxOutcome g = s.stageGearbox(false);
    EXPECT_EQ(s.TrnGear, 1);
    EXPECT_FALSE(g.grind);
    // Off load the first press only takes it out of gear, however long it is held.
    s.EngTrq = 0.0f;
    // stageInputs is not called again, so this is still the same press, now without load.
    g = s.stageGearbox(false);
    EXPECT_EQ(s.TrnGear, -1);
    EXPECT_TRUE(g.leverMoved);
    for (int i = 0; i < 20; ++i) s.stageGearbox(false);
    EXPECT_EQ(s.TrnGear, -1);
    // Let go, press again: the speeds match (all at rest) and the gear goes in.
    s.TRNBtn = -10;
    // The gearbox has to see a pass with no button before another press counts; without it the
    // next one would be taken as the first still being held.
    s.stageInputs({});
    s.stageGearbox(false);
    s.CluOutSpd = s.TrnOutSpd = 0.0f;
    s.TRNBtn = buttonFor(s, 2);
    s.stageInputs({});
    s.stageGearbox(false);
    EXPECT_EQ(s.TrnGear, 2);
}

INSTANTIATE_TEST_SUITE_P(Sets, GearboxBySet, ::testing::ValuesIn(kAllSets),
                         sltest::PrintedName());

TEST(Gearbox, LightTruckTakesSecondAndThirdAtAnySpeedWithThePedalDown) {
    struct Case {
        int gear;
        bool light;
        bool engages;
    };
    // The truck is the same in all five cases and only the flag given to stageGearbox differs, so
    // the last case shows that second gets its exemption from the flag.
    for (const Case c : {Case{2, true, true}, Case{3, true, true}, Case{1, true, false},
                         Case{0, true, false}, Case{2, false, false}}) {
        PowertrainSim s = makeSim(0, 0);
        s.PedalClutch = 1.0f;
        s.CluOutSpd = 3000.0f;
        s.TrnOutSpd = 0.0f;
        // No step has run on this new simulation to mark the button released, so the test does it;
        // 3000 against 0 rpm is then the only obstacle to the gear.
        s.TrnGearBtnRlsd = true;
        s.TRNBtn = buttonFor(s, c.gear);
        s.stageInputs({});
        s.stageGearbox(c.light);
        EXPECT_EQ(s.TrnGear == c.gear, c.engages) << c.gear << " light " << c.light;
    }
}

// The truck on the road asks the catalogue whether the selected model takes second and third at
// any speed: a flag of the model's row, wherever the model stands in its catalogue.
TEST(Gearbox, TheCataloguesFlagNotTheModelsPlaceGivesSecondAndThirdAtAnySpeed) {
    const std::string scene = std::string(SL_FIXTURES_DIR) + "/vehicles/two_class_drive.json";
    struct Case {
        int cls, model;
        bool flagged;
    };
    for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 0, false}}) {
        DriveFixture d(c.cls, c.model, scene);
        ASSERT_EQ(vehicleCatalogue(d.world).truck(c.cls, c.model)->synchroSecondThird, c.flagged);
        d.startEngine();
        // The clutch's output spinning with the revved engine, the truck at rest.
        d.throttle(0.4f);
        d.seconds(2.0f);
        d.throttle(0.0f);
        d.clutchDown();
        d.steps(1);
        ASSERT_GT(d.pt->CluOutSpd, 1200.0f) << c.cls << ":" << c.model;
        const std::string second = "TRN" + std::to_string(d.buttonFor(2)) + "BtnClick";
        d.op(second.c_str());
        d.steps(1);
        EXPECT_EQ(d.pt->TrnGear == 2, c.flagged) << c.cls << ":" << c.model;
    }
}

// The powertrain keeps the catalogue's answer between steps: a selection changed under a running
// truck (the same parameter set, the other row) is asked about again, either way.
TEST(Gearbox, ASelectionChangedUnderARunningTruckIsReadAgain) {
    const std::string scene = std::string(SL_FIXTURES_DIR) + "/vehicles/two_class_drive.json";
    struct Case {
        int startModel, laterModel;
        bool flagged;
    };
    for (const Case c : {Case{0, 1, true}, Case{1, 0, false}}) {
        DriveFixture d(1, c.startModel, scene);
        ASSERT_EQ(vehicleCatalogue(d.world).truck(1, c.laterModel)->synchroSecondThird, c.flagged);
        d.startEngine();
        d.throttle(0.4f);
        d.seconds(2.0f);
        // Asked (and kept) while the first row was selected; the other row from here on.
        d.world.global<GameCtlState>().TRKCnt = c.laterModel;
        d.throttle(0.0f);
        d.clutchDown();
        d.steps(1);
        ASSERT_GT(d.pt->CluOutSpd, 1200.0f) << c.startModel << " then " << c.laterModel;
        const std::string second = "TRN" + std::to_string(d.buttonFor(2)) + "BtnClick";
        d.op(second.c_str());
        d.steps(1);
        EXPECT_EQ(d.pt->TrnGear == 2, c.flagged) << c.startModel << " then " << c.laterModel;
    }
}

TEST(Gearbox, KeypadKeysActLikeTheButtonsInPatternOrder) {
    PowertrainSim s = makeSim(4, 0);  // all seven buttons present
    for (int i = 0; i < 7; ++i) {
        PowertrainKeys k;
        k.gear[i] = true;
        // Clears the cab button so that the request can come only from the key.
        s.TRNBtn = -10;
        s.stageInputs(k);
        EXPECT_TRUE(s.TrnGearBtnPressed);
        EXPECT_EQ(s.TrnGearDes, s.TRNGearDesAry[i]);
    }
    s.stageInputs({});
    EXPECT_FALSE(s.TrnGearBtnPressed);
    EXPECT_EQ(s.TrnGearDes, s.TRNGearDesAry[6]);  // a request outlives the key
}

TEST(Gearbox, SpaceHoldsTheClutchDownUntilSomethingElseMovesIt) {
    PowertrainSim s = makeSim(1, 0);
    PowertrainKeys k;
    k.space = true;
    s.stageInputs(k);
    // The second pass has no key held: stageInputs pushes the pedal down for space but must not
    // raise it when space is gone.
    s.stageInputs({});
    EXPECT_EQ(s.PedalClutch, 1.0f);
}

TEST(TransferAndFrontDrive, LowRangeBringsTheFrontAxleInAndFrontOutForcesHighRange) {
    // TRK0150 model 0: TRF0 low, TRF1 high; FWD0 in, FWD1 out.
    PowertrainSim s = makeSim(3, 0);
    s.TRFBtn = 0;
    // TrfGear 1 is low range and FwdGear 1 is front drive in. Both must change within this one
    // step, although only the range button is pressed.
    step(s);
    EXPECT_EQ(s.TrfGear, 1);
    EXPECT_EQ(s.FwdGear, 1);
    s.TRFBtn = -10;
    s.FWDBtn = 1;
    step(s);
    EXPECT_EQ(s.FwdGear, 0);
    EXPECT_EQ(s.TrfGear, 0);
}

TEST(TransferAndFrontDrive, KeyboardCannotTakeTheFrontAxleOutInLowRange) {
    PowertrainSim s = makeSim(3, 0);
    PowertrainKeys low;
    low.a = true;
    step(s, low);
    ASSERT_EQ(s.TrfGear, 1);
    ASSERT_EQ(s.FwdGear, 1);
    PowertrainKeys out;
    out.x = true;  // FWD1: out on this truck
    // Unlike the cab's front-drive button in the test above, which forces high range, the key is
    // refused and low range stays. Nothing moves, so no shift sound is due.
    const StepResult r = step(s, out);
    EXPECT_EQ(s.FwdGear, 1);
    EXPECT_EQ(s.TrfGear, 1);
    EXPECT_FALSE(r.shift.shiftSound);
}

TEST(TransferAndFrontDrive, MovingTruckRefusesAndGrindsButTrucksWithoutTransferIgnoreIt) {
    PowertrainSim d = makeSim(3, 0);
    d.TRFBtn = 0;
    // The wheel speed stays zero and only the body moves, so the refusal rests on the truck's own
    // velocity.
    const StepResult r = step(d, {}, Plant{0.0f, {2.0f, 0.0f}});  // 4.5 mph
    EXPECT_EQ(d.TrfGear, 0);
    EXPECT_TRUE(r.gear.grind);

    // Without a transfer case the keys change nothing (its buttons are hidden).
    PowertrainSim b = makeSim(1, 0);
    for (const bool lowKey : {true, false}) {
        PowertrainKeys k;
        k.a = lowKey;
        k.z = !lowKey;
        const StepResult rb = step(b, k);
        EXPECT_EQ(b.TrfGear, 0);
        EXPECT_FALSE(rb.gear.grind);
        EXPECT_FALSE(rb.shift.shiftSound);
    }
}

TEST(TransferAndFrontDrive, KnobPositionsFollowEachTrucksPattern) {
    struct Case {
        int cls, model;
        Vec2 hi, lo, in, out;
    };
    const Vec2 trf0{-40, -89}, trf2{-40, -139}, fwd0{-72, -114}, fwd1{-72, -139};
    // Which slot means high or in depends on the truck: on 3:0 the upper transfer slot, trf0, is
    // low, while on 3:2 it is high.
    for (const Case c : {Case{0, 0, trf2, trf0, fwd1, fwd0}, Case{3, 0, trf2, trf0, fwd0, fwd1},
                         Case{3, 2, trf0, trf2, fwd1, fwd0}, Case{4, 0, trf2, trf0, fwd0, fwd1}}) {
        const PowertrainSim s = makeSim(c.cls, c.model);
        EXPECT_EQ(s.TRFGearHIBtnPos, c.hi) << c.cls << ":" << c.model;
        EXPECT_EQ(s.TRFGearLOBtnPos, c.lo);
        EXPECT_EQ(s.FWDGearINBtnPos, c.in);
        EXPECT_EQ(s.FWDGearOUTBtnPos, c.out);
        EXPECT_EQ(s.TRNGearNBtnPos, (Vec2{50, -106.5f}));
    }
}

TEST(ShiftNotifications, OneShiftSoundPerChangeAndCameraCallsOnEngagement) {
    PowertrainSim s = makeSim(4, 0);
    startEngine(s);
    s.PedalClutch = 1.0f;
    int sounds = 0, reverse = 0, custom = 0;
    auto count = [&](const StepResult& r) {
        sounds += r.shift.shiftSound;
        reverse += r.shift.cameraReverse;
        custom += r.shift.cameraCustom;
    };
    // Counts every held step and the release step too, so a sound or camera call repeated while
    // the button is down would show up in the totals.
    auto hold = [&](int btnGear, int n) {
        s.TRNBtn = buttonFor(s, btnGear);
        for (int i = 0; i < n; ++i) count(step(s));
        s.TRNBtn = -10;
        count(step(s));
    };
    hold(0, 3);  // reverse in
    EXPECT_EQ(s.TrnGear, 0);
    EXPECT_EQ(reverse, 1);
    EXPECT_EQ(custom, 0);
    hold(1, 3);  // out to neutral
    EXPECT_EQ(s.TrnGear, -1);
    // The sum is still the one call from reverse: dropping into neutral moves no camera.
    EXPECT_EQ(reverse + custom, 1);
    hold(1, 3);  // first in
    EXPECT_EQ(s.TrnGear, 1);
    EXPECT_EQ(custom, 1);
    s.TRFBtn = 0;  // low range, and with it the front axle
    count(step(s));
    s.TRFBtn = -10;
    count(step(s));
    EXPECT_EQ(s.TrfGear, 1);
    EXPECT_EQ(s.FwdGear, 1);
    run(s, 20);
    // Reverse, neutral, first, and range with front drive together in one step.
    EXPECT_EQ(sounds, 4);
    EXPECT_EQ(reverse, 1);
    EXPECT_EQ(custom, 1);
}

}  // namespace
