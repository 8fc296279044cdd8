// Gauges and the engine-sound layers, starter, gear and transfer whine.
#include <gtest/gtest.h>

#include <cmath>

#include "PowertrainTestSupport.h"

using namespace sl;
using namespace sl::test;

namespace {

// Sets speeds, pedals and switches on a PowertrainSim, runs single stages and checks the needle
// angles, the bar and the mute, volume and pitch of the sound layers. Volumes depend on the load,
// EngTrq over EngTrqMax, so stageEngineTorque has to run before the sound stages wherever load
// matters. With the ignition off and the engine at rest that share is 0/0, a NaN which must not
// reach the voices. The last test follows stageLoudness with soundMovedAudibly, which remembers
// the levels it last reported as changed.
TEST(Gauges, AtRestTheNeedlesShowZero) {
    for (const Selection sel : kAllSets) {
        PowertrainSim s = makeSim(sel.cls, sel.model);
        step(s);
        EXPECT_FLOAT_EQ(s.gauges.speedoAngle, 120.0f) << sel.letter;
        EXPECT_FLOAT_EQ(s.gauges.tachoAngle, 140.0f);
        EXPECT_FLOAT_EQ(s.gauges.tachoNoSlipAngle, 140.0f);
    }
}

TEST(Gauges, NoSlipSpeedAndTheBarThatShowsTheRequestedGearsInputSpeed) {
    PowertrainSim s = makeSim(1, 0);
    // A fixed wheel diameter lets the expected speed be worked out by hand.
    s.Whl1Dia = 0.8f;
    s.stageSpeedAndResistance({10.0f, 0.0f});
    s.TrnGear = 2;
    s.EngSpd = 1800.0f;
    s.TrnOutSpd = 300.0f;
    s.stageGauges();
    // At 10 m/s a 0.8 m wheel turns 3.98 times a second. Second gear's 3.09 and the other factors
    // bring that to about 1010.5, which puts the no-slip needle near 59.2.
    const float expected = 10.0f / (0.8f * 3.1415927f) * 3.09f * 1.0f * 4.89f * 60.0f / 3.5697f;
    EXPECT_NEAR(s.EngSpdNoSlip, expected, 1e-2f);
    EXPECT_NEAR(s.gauges.tachoNoSlipAngle, 140.0f - 0.08f * expected, 1e-3f);
    // The needle falls 0.08 per rpm from its rest at 140, so 1800 rpm gives 140 - 144 = -4.
    EXPECT_FLOAT_EQ(s.gauges.tachoAngle, 140.0f - 0.08f * 1800.0f);
    // In gear the bar uses the engaged gear's ratio: 300 * 3.09 / 3750 = 0.2472.
    EXPECT_FLOAT_EQ(s.gauges.trnOutBar, 300.0f * 3.09f / 3750.0f);
    // In neutral the no-slip speed is zero, and the bar turns to the requested gear instead:
    // third's 1.69 gives 0.1352.
    s.TrnGear = -1;
    s.TrnGearDes = 3;
    s.stageGauges();
    EXPECT_EQ(s.EngSpdNoSlip, 0.0f);
    EXPECT_FLOAT_EQ(s.gauges.trnOutBar, 300.0f * 1.69f / 3750.0f);
    // Neither value names a gear, so there is no ratio to look up and the bar must be empty.
    for (const int none : {-1, -10}) {
        s.TrnGearDes = none;
        s.stageGauges();
        EXPECT_EQ(s.gauges.trnOutBar, 0.0f);
    }
}

TEST(EngineSound, LayersCrossFadeWithSpeedAndOnlyLayerZeroSoundsAtRestWhereItsCurveStartsAtOne) {
    struct Case {
        Selection sel;
        bool layer0AtRest;
    };
    for (const Case c : {Case{kAllSets[0], true}, Case{kAllSets[1], true}, Case{kAllSets[2], true},
                         Case{kAllSets[3], false}, Case{kAllSets[4], true}, Case{kAllSets[5], false}}) {
        PowertrainSim s = makeSim(c.sel.cls, c.sel.model);
        const PowertrainSound rest = s.stageSounds();
        // The normalised speed has a floor of 0.001, so it does not reach zero even with the
        // engine stopped.
        EXPECT_FLOAT_EQ(s.EngSpdNomAud, 0.001f);
        EXPECT_EQ(!rest.eng[0].mute, c.layer0AtRest) << c.sel.letter;
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(rest.eng[i].mute) << c.sel.letter << i;
        // Near the top of the range only the top layer is heard, played faster.
        s.EngIgnSwtBtn = true;
        s.PedalThrottle = 1.0f;
        // Speed is normalised by EngSpdMax + 100, so this sets 0.95 on each truck, whatever its
        // top speed.
        s.EngSpd = 0.95f * (s.EngSpdMax + 100.0f);
        // Has to come before stageSounds, so that the volumes use the torque for the speed and
        // throttle just set.
        s.stageEngineTorque();
        const PowertrainSound top = s.stageSounds();
        EXPECT_TRUE(top.eng[0].mute) << c.sel.letter;
        EXPECT_FALSE(top.eng[3].mute);
        EXPECT_NEAR(top.eng[3].pitch, 0.95f / s.AudPitch3, 1e-4f);
        EXPECT_GT(top.eng[3].volume, 0.5f * s.AudVol3);
    }
}

TEST(EngineSound, LightTruckNormalisesSpeedToOneAt5100AndNeverSoundsLayerOne) {
    PowertrainSim s = makeSim(0, 0);
    s.EngIgnSwtBtn = true;
    // The sweep runs past 5100, so layer one must also stay mute where the normalised speed
    // exceeds one.
    for (float rpm = 0.0f; rpm <= 6000.0f; rpm += 50.0f) {
        s.EngSpd = rpm;
        s.stageEngineTorque();
        EXPECT_TRUE(s.stageSounds().eng[1].mute) << rpm;
    }
    s.EngSpd = 5100.0f;
    s.stageSounds();
    EXPECT_FLOAT_EQ(s.EngSpdNomAud, 1.0f);
}

TEST(EngineSound, StarterPitchNeverDropsBelowPointSeven) {
    PowertrainSim s = makeSim(1, 0);
    s.EngCrnkBtn = true;
    // Runs from standstill to far beyond cranking speed, so both ends of the pitch range, 0.7 and
    // 2.0, are put to the test.
    for (const float rpm : {0.0f, 10.0f, 200.0f, 1000.0f, 9000.0f}) {
        s.EngSpd = rpm;
        const PowertrainSound snd = s.stageSounds();
        EXPECT_FALSE(snd.crk.mute);
        EXPECT_GE(snd.crk.pitch, 0.7f);
        EXPECT_LE(snd.crk.pitch, 2.0f);
    }
    s.EngCrnkBtn = false;
    EXPECT_TRUE(s.stageSounds().crk.mute);
}

TEST(GearWhine, VolumePerGearAndSilentInNeutral) {
    struct Case {
        int cls, model, gear;
        float vol;  // AudVolTrn of that gear
    };
    for (const Case c : {Case{0, 0, 0, 0.4f}, Case{0, 0, 1, 0.3f}, Case{0, 0, 3, 0.0f}, Case{3, 0, 1, 0.0f},
                         Case{4, 0, 3, 0.2f}, Case{4, 0, 4, 0.0f}, Case{4, 0, 5, 0.0f}, Case{1, 0, 4, 0.1f}}) {
        PowertrainSim s = makeSim(c.cls, c.model);
        s.EngIgnSwtBtn = true;
        // Engine and clutch output turn alike, as with the clutch closed and no slip.
        s.EngSpd = s.CluOutSpd = 1000.0f;
        s.TrnGear = c.gear;
        s.stageEngineTorque();
        const float q = s.EngTrq / s.EngTrqMax;
        const PowertrainSound snd = s.stageSounds();
        // A gear with zero volume still counts as sounding; only neutral mutes the voice.
        EXPECT_FALSE(snd.trn.mute);
        // Half the gear's volume is there without load and the rest grows with it: 0.4 gives 0.2
        // at no load and 0.4 at full load. The tiny floor keeps a negative load from pulling the
        // volume below half.
        EXPECT_NEAR(snd.trn.volume, c.vol * (0.5f + 0.5f * std::max(0.0000001f, q)), 1e-5f)
            << c.cls << ":" << c.model << " gear " << c.gear;
        EXPECT_NEAR(snd.trn.pitch, 1000.0f / static_cast<float>(s.AudPitchTrn[c.gear]), 1e-4f);
        s.TrnGear = -1;
        const PowertrainSound n = s.stageSounds();
        EXPECT_TRUE(n.trn.mute);
        EXPECT_EQ(n.trn.volume, 0.0f);
    }
}

TEST(TransferWhine, OnlyTheHeaviestTruckIsHeardAndARestingEngineGivesNoNumberProblems) {
    PowertrainSim f = makeSim(4, 0);
    f.EngIgnSwtBtn = true;
    f.EngSpd = 1000.0f;
    f.TrnOutSpd = 400.0f;
    f.stageEngineTorque();
    PowertrainSound snd = f.stageSounds();
    EXPECT_GT(snd.trfVolume, 0.0f);
    // The pitch follows the gearbox output speed: 400 / 2100 is about 0.19.
    EXPECT_NEAR(snd.trfPitch, 400.0f / 2100.0f, 1e-5f);

    // Engine at rest with the ignition off: 0 / 0 torque share.
    PowertrainSim rest = makeSim(4, 0);
    rest.stageEngineTorque();
    // Confirms that the share really is NaN, since the checks below mean something only then.
    ASSERT_TRUE(std::isnan(rest.EngTrq / rest.EngTrqMax));
    snd = rest.stageSounds();
    // The NaN has to end as plain silence at normal pitch, not be passed on as a volume.
    EXPECT_EQ(snd.trfVolume, 0.0f);
    EXPECT_EQ(snd.trfPitch, 1.0f);
    EXPECT_EQ(rest.Audio1vol, 0.0f);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(snd.eng[i].mute);

    // The same speeds and ignition on another truck, so the silence comes from its parameters and
    // not from the inputs.
    PowertrainSim b = makeSim(1, 0);
    b.EngIgnSwtBtn = true;
    b.EngSpd = 1000.0f;
    b.TrnOutSpd = 400.0f;
    b.stageEngineTorque();
    EXPECT_EQ(b.stageSounds().trfVolume, 0.0f);
}

TEST(EngineSound, TheVoicesAreGivenNewLevelsOnlyWhenTheyWouldSoundDifferent) {
    PowertrainSim s = makeSim(4, 0);
    s.EngIgnSwtBtn = true;
    s.EngSpd = 1500.0f;
    s.CluOutSpd = 1500.0f;
    s.TrnOutSpd = 400.0f;
    s.TrnGear = 1;
    s.stageEngineTorque();
    s.stageLoudness();
    ASSERT_TRUE(s.soundMovedAudibly(1.0f)) << "the first reading always reaches the voices";
    // Asking is not free of effect: the call above stored the levels it reported, so the same
    // levels now count as old.
    EXPECT_FALSE(s.soundMovedAudibly(1.0f));
    struct Case {
        const char* what;
        void (*change)(PowertrainSim&);
        bool heard;
    };
    // At 1500 rpm, 0.1 % of engine speed is 1.5 rpm and 0.5 % is 7.5. At 400 rpm of gearbox
    // output, 0.5 rpm is 0.125 % and stays unheard, while 2 rpm is 0.5 % and is heard.
    const Case cases[] = {
        {"engine 0.1 % faster", [](PowertrainSim& p) { p.EngSpd *= 1.001f; }, false},
        {"engine 0.5 % faster", [](PowertrainSim& p) { p.EngSpd *= 1.005f; }, true},
        {"gearbox output 0.1 % faster", [](PowertrainSim& p) { p.TrnOutSpd *= 1.001f; }, false},
        {"gearbox output 0.5 % slower", [](PowertrainSim& p) { p.TrnOutSpd *= 0.995f; }, true},
        {"clutch output 0.5 % faster", [](PowertrainSim& p) { p.CluOutSpd *= 1.005f; }, true},
        {"gearbox output creeping 0.5 rpm", [](PowertrainSim& p) { p.TrnOutSpd += 0.5f; }, false},
        {"gearbox output 2 rpm faster", [](PowertrainSim& p) { p.TrnOutSpd += 2.0f; }, true},
        {"throttle opened", [](PowertrainSim& p) { p.PedalThrottle = 0.5f; }, true},
        {"neutral", [](PowertrainSim& p) { p.TrnGear = -1; }, true},
        {"starter pressed", [](PowertrainSim& p) { p.EngCrnkBtn = true; }, true},
        {"ignition off: the load turns 0/0", [](PowertrainSim& p) { p.EngIgnSwtBtn = false; p.EngSpd = 0.0f; }, true},
    };
    for (const Case& c : cases) {
        // Each case works on a copy, so it is compared with the same stored levels and no change
        // carries over to the next.
        PowertrainSim t = s;
        c.change(t);
        t.stageEngineTorque();
        t.stageLoudness();
        EXPECT_EQ(t.soundMovedAudibly(1.0f), c.heard) << c.what;
    }
    // A load that stays 0/0 gives the voices the same levels again: nothing new to give.
    PowertrainSim off = makeSim(4, 0);
    off.stageEngineTorque();
    off.stageLoudness();
    ASSERT_TRUE(std::isnan(off.EngTrq / off.EngTrqMax));
    EXPECT_TRUE(off.soundMovedAudibly(1.0f));
    off.stageLoudness();
    // NaN is unequal even to itself, so a plain comparison of loads would report a change on every
    // call.
    EXPECT_FALSE(off.soundMovedAudibly(1.0f));
    // The argument counts as well as the simulation's state: no stage has run since the last call,
    // yet the lower volume must be passed on.
    EXPECT_TRUE(off.soundMovedAudibly(0.5f)) << "a new engine volume";
    // A fresh set-up gives the voices their levels again.
    s.resetForSetup();
    s.stageLoudness();
    EXPECT_TRUE(s.soundMovedAudibly(1.0f));
}

}  // namespace
