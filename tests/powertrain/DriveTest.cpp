// Every truck driven in a real physics world: moving off, top speed, the 12 % grade, the
// handbrake, the camera calls and what the set-up finds in the scene.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

#include "DriveSupport.h"
#include "PowertrainTestSupport.h"
#include "TestNames.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Settings.h"
#include "shared/Calls.h"
#include "shared/PowertrainShared.h"

using namespace sl;
using namespace sl::test;

namespace {

// Parameterised over the truck selections and empty itself: each test builds its own DriveFixture
// from the class and model, so no world, engine state or recorded minimum carries over from one
// truck to the next. The selection's letter only labels the output.
class DriveBySet : public ::testing::TestWithParam<Selection> {};

TEST_P(DriveBySet, SetUpFindsTheWheelsAndJointsByName) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, flatRoad());
    TRK_Powertrain& pt = *d.pt;
    GameObject* w1 = d.world.find("TRK_Whl1");
    GameObject* w2 = d.world.find("TRK_Whl2");
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(pt.RbWheel1, w1->getComponent<RigidBody>());
    EXPECT_EQ(pt.RbWheel2, w2->getComponent<RigidBody>());
    ASSERT_TRUE(pt.Whl1Joint && pt.Whl2Joint && pt.Whl3Joint);
    EXPECT_EQ(pt.Whl1Joint->connectedBody, pt.RbWheel1);
    EXPECT_EQ(pt.Whl2Joint->connectedBody, pt.RbWheel2);
    EXPECT_EQ(pt.Whl3Joint->connectedBody, pt.RbWheel3);
    // On two-axle trucks the third wheel and joint are the same objects as the second, so the
    // joint 3 check above holds for them too. With more axles they must be distinct.
    if (pt.NrAxles == 2) {
        EXPECT_EQ(pt.RbWheel3, pt.RbWheel2);
        EXPECT_EQ(pt.Whl3Joint, pt.Whl2Joint);
    } else {
        EXPECT_NE(pt.RbWheel3, pt.RbWheel2);
    }
    EXPECT_FLOAT_EQ(pt.Whl1Dia, 2.0f * w1->getComponent<CircleCollider>()->radius);
}

TEST_P(DriveBySet, MovesOffInFirstWithoutStallingAndReachesItsTopSpeedOnTheFlat) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, flatRoad());
    d.startEngine();
    // startEngine returns nothing and gives up cranking after 200 steps, so this check is what
    // shows that the engine really runs.
    ASSERT_GT(d.pt->EngSpd, 350.0f);
    ASSERT_TRUE(d.moveOff(0.5f, 2.0f));
    d.seconds(2.0f);
    EXPECT_EQ(d.pt->TrnGear, 1);
    // A slip of exactly 0 means the clutch has locked. steps() records minLockedRpm only when
    // locked and in gear, and the field starts at 1e9, so the 250 rpm check below means something
    // only once this holds.
    EXPECT_EQ(d.pt->CluSlip, 0.0f);
    EXPECT_GT(d.pt->TRKSpdMph, 2.0f) << sel.letter;
    EXPECT_GT(d.minLockedRpm, 250.0f) << sel.letter;
    std::printf("[ truck %c ] moved off in first: %.1f mph, engine never below %.0f rpm locked\n", sel.letter,
                d.pt->TRKSpdMph, d.minLockedRpm);
    // The ratio table is indexed by gear number with reverse at 0, so a table of six entries gives
    // a top gear of 5.
    const int top = static_cast<int>(d.pt->TrnGearRatio.size()) - 1;
    d.throttle(1.0f);
    for (int g = 2; g <= top; ++g) {
        // Ends at 65 % of the engine's top speed, or after 10 s without failing. With a top speed
        // of 3000 rpm the shift comes at 1950 rpm.
        d.revTo(0.65f, 10.0f);
        ASSERT_TRUE(d.shiftTo(g, 1.0f)) << sel.letter << " gear " << g;
    }
    // steps() has been raising this maximum since the fixture was built, so it is cleared to make
    // the limits below judge the top-gear run alone.
    d.maxMph = 0.0f;
    d.seconds(60.0f);
    const float at60 = d.pt->TRKSpdMph;
    // Makes 240 s in top gear altogether. Even at the 65 mph limit that is about 7 km, which
    // leaves room on the 12 km road for the run through the gears.
    d.seconds(180.0f);
    std::printf("[ truck %c ] top gear: %.1f mph after 60 s, %.1f mph after 240 s\n", sel.letter, at60, d.pt->TRKSpdMph);
    EXPECT_EQ(d.pt->TrnGear, top);
    std::printf("[ truck %c ] top gear on the flat: %.1f mph at %.0f rpm\n", sel.letter, d.maxMph, d.pt->EngSpd);
    EXPECT_GE(d.maxMph, 35.0f) << sel.letter;
    EXPECT_LE(d.maxMph, 65.0f) << sel.letter;
    EXPECT_NEAR(d.world.global<PowertrainShared>().TRKSpdMphStat, d.pt->TRKSpdMph, 1e-4f);
    // Published at the start of the step, before the physics moved the wheel on.
    EXPECT_NEAR(d.world.global<PowertrainShared>().RbWheel1PosX, d.pt->RbWheel1->position().x,
                d.pt->TRKSpdMps * 0.02f + 0.01f);
}

TEST_P(DriveBySet, ClimbsTheTwelvePercentGradeFromStandstillInFirst) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, gradeRoad());
    d.startEngine();
    // A first entry of -10 means there is no range to choose, and the truck climbs in plain first.
    // Otherwise low range goes in while the truck still stands.
    if (d.pt->TRFGearDesAry[0] != -10) {
        // Low range is the button whose entry is 1, and it may be either of the two: if entry 0
        // holds 1 it is button 0, otherwise button 1.
        const int lowBtn = d.pt->TRFGearDesAry[0] == 1 ? 0 : 1;
        d.op(lowBtn == 0 ? "TRF0BtnClick" : "TRF1BtnClick");
        d.steps(1);
        d.op("TRNXBtnRels");
        d.steps(1);
        ASSERT_EQ(d.pt->TrfGear, 1);
        ASSERT_EQ(d.pt->FwdGear, 1);
    }
    ASSERT_TRUE(d.moveOff(0.7f, 2.0f));
    float minRpm = 1e9f;
    // The grade runs from x = 15 to 75, so 72 m is just short of the crest. The step limit ends
    // the loop for a truck that stalls or rolls back, and the position check then fails.
    for (int i = 0; i < 4000 && d.pt->RbWheel1->position().x < 72.0f; ++i) {
        d.steps(1);
        // Sampling starts 5 m past the foot of the grade, so the flat start does not count. Unlike
        // minLockedRpm, this includes steps with the clutch slipping.
        if (d.pt->RbWheel1->position().x > 20.0f) minRpm = std::min(minRpm, d.pt->EngSpd);
    }
    std::printf("[ truck %c ] 12 %% grade in first%s: top at %.0f m, lowest %.0f rpm on the grade\n", sel.letter,
                d.pt->TrfGear == 1 ? " low" : "", d.pt->RbWheel1->position().x, minRpm);
    EXPECT_GT(d.pt->RbWheel1->position().x, 72.0f) << sel.letter;
    EXPECT_GT(minRpm, 300.0f) << sel.letter;
    EXPECT_EQ(d.pt->TrnGear, 1);
}

INSTANTIATE_TEST_SUITE_P(Sets, DriveBySet, ::testing::ValuesIn(kAllSets),
                         sltest::PrintedName());

TEST(Drive, LightTruckMovesOffInFirstLowWithLittleThrottleAndAQuickClutch) {
    // First on the high range is tall for this engine (it wants half throttle and a slow clutch);
    // on the low range a player's ordinary start must not stall it.
    struct Start {
        float throttle, clutchSeconds;
    };
    // Less throttle is paired with a slower clutch, from 20 % over 2 s to 50 % over 0.6 s. A new
    // fixture for each start keeps it from inheriting speed or revs.
    for (const Start st : {Start{0.2f, 2.0f}, Start{0.3f, 1.0f}, Start{0.5f, 0.6f}}) {
        DriveFixture d(0, 0, flatRoad());
        d.startEngine();
        d.op("TRF0BtnClick");
        d.steps(1);
        d.op("TRNXBtnRels");
        d.steps(1);
        ASSERT_EQ(d.pt->TrfGear, 1);
        ASSERT_TRUE(d.moveOff(st.throttle, st.clutchSeconds));
        d.seconds(2.0f);
        EXPECT_EQ(d.pt->CluSlip, 0.0f) << st.throttle << " over " << st.clutchSeconds << " s";
        EXPECT_GT(d.pt->EngSpd, 900.0f) << st.throttle << " over " << st.clutchSeconds << " s";
        EXPECT_GT(d.pt->TRKSpdMph, 3.0f) << st.throttle << " over " << st.clutchSeconds << " s";
    }
}

// The needles rest against the ends of their scales (3500 rpm, 60 mph) rather than swinging
// round past them; the gauges' own readings go on as the powertrain works them out.
TEST(Drive, TheNeedlesStopAtTheEndsOfTheirScales) {
    DriveFixture d(0, 0, flatRoad());
    d.startEngine();
    d.throttle(1.0f);
    d.seconds(3.0f);
    // The engine must be well past the 3500 rpm end of the scale, or the needle would match its
    // reading and the stop would go untested.
    ASSERT_GT(d.pt->EngSpd, 3600.0f);
    EXPECT_LT(d.pt->gauges.tachoAngle, -140.0f);
    EXPECT_FLOAT_EQ(d.pt->TachoNeedle->localRotation(), -140.0f);
    d.throttle(0.0f);
    d.seconds(3.0f);
    ASSERT_LT(d.pt->EngSpd, 3400.0f);
    EXPECT_FLOAT_EQ(d.pt->TachoNeedle->localRotation(), d.pt->gauges.tachoAngle) << "back on the scale, where it reads";
    // Sets the speed directly instead of driving up to it: 32 m/s is about 71.6 mph, beyond the 60
    // mph end of the scale.
    d.rig.body->setVelocity({32.0f, 0.0f});
    d.steps(1);
    ASSERT_GT(d.pt->TRKSpdMph, 65.0f);
    EXPECT_LT(d.pt->gauges.speedoAngle, -120.0f);
    EXPECT_FLOAT_EQ(d.pt->SpeedoNeedle->localRotation(), -120.0f);
}

TEST(Drive, HandbrakeHoldsTheTruckAgainstFullThrottleInFirst) {
    DriveFixture d(1, 0, flatRoad());
    d.startEngine();
    d.op("HandBrakeClick");
    EXPECT_EQ(d.pt->HandBrakeLever->localPosition(), (Vec3{-117, -142, 0}));
    // Taken once the engine is running and the handbrake is on, so movement before that is not
    // counted. The check below allows 0.3 m either way.
    const float x0 = d.rig.body->position().x;
    d.moveOff(1.0f, 1.0f);
    d.seconds(1.0f);
    EXPECT_NEAR(d.rig.body->position().x, x0, 0.3f);
    d.op("HandBrakeClick");
    EXPECT_EQ(d.pt->HandBrakeLever->localPosition(), (Vec3{-117, -122, 0}));
}

TEST(Drive, CameraIsCalledWhenReverseAndThenFirstGoIn) {
    DriveFixture d(2, 0, flatRoad());
    std::vector<std::string> calls;
    // The recorders stand in for the camera's own calls and append to one list, so the test checks
    // the order of the calls as well as their number.
    d.world.global<CameraCalls>().CamReverseGearStat = [&] { calls.push_back("reverse"); };
    d.world.global<CameraCalls>().CamCustStat = [&] { calls.push_back("custom"); };
    d.startEngine();
    d.clutchDown();
    d.steps(2);
    ASSERT_TRUE(d.selectGear(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"reverse"}));
    // Neutral must add no call of its own. The clutch stays down throughout, so the gears change
    // without the truck being driven off.
    ASSERT_TRUE(d.selectGear(-1));
    EXPECT_EQ(calls.size(), 1u);
    ASSERT_TRUE(d.selectGear(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"reverse", "custom"}));
}

TEST(Drive, WithoutADriveTheEngineStaysAtRestAndTheWheelsAreFrozen) {
    DriveFixture d(4, 0, flatRoad());
    // The fixture switches the drive on, so it is switched off here before the first step. The
    // ignition and starter presses that follow must then have no effect.
    d.world.global<GameCtlState>().Game_Playing_Active = false;
    d.op("EngIgnSwitchClick");
    d.op("EngCrnkBtnPres");
    d.seconds(1.0f);
    EXPECT_EQ(d.pt->EngSpd, 0.0f);
    EXPECT_FALSE(d.pt->EngIgnSwtBtn);
    EXPECT_FLOAT_EQ(d.pt->EngIgnSwitch->localRotation(), 45.0f);
    EXPECT_TRUE(d.pt->RbWheel1->rotationFrozen());
    d.world.global<GameCtlState>().Game_Playing_Active = true;
    // One step with the drive on again is enough to free the wheels.
    d.steps(1);
    EXPECT_FALSE(d.pt->RbWheel1->rotationFrozen());
}

}  // namespace

namespace {

// Separate from DriveBySet because its tests stop partway up the grade and start again there,
// which brings in the brake, the handbrake and a second use of the clutch.
class HillStartBySet : public ::testing::TestWithParam<Selection> {};

TEST_P(HillStartBySet, StopsOnTheGradeWithTheHandbrakeAndPullsAwayAgainInFirst) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, gradeRoad());
    d.startEngine();
    if (d.pt->TRFGearDesAry[0] != -10) {
        d.op(d.pt->TRFGearDesAry[0] == 1 ? "TRF0BtnClick" : "TRF1BtnClick");
        d.steps(1);
        // No step is needed after this release, since moveOff runs two before it asks for a gear.
        d.op("TRNXBtnRels");
    }
    ASSERT_TRUE(d.moveOff(0.7f, 2.0f));
    // 40 m is 25 m along the grade, about 3 m up, leaving 35 m of slope for the restart.
    for (int i = 0; i < 4000 && d.pt->RbWheel1->position().x < 40.0f; ++i) d.steps(1);
    // Stop halfway up: throttle off, clutch down, brake, handbrake on, brake off.
    d.throttle(0.0f);
    d.clutchDown();
    d.pt->PedalBrakeSlider->setValue(0.0f);
    d.seconds(3.0f);
    d.op("HandBrakeClick");
    d.op("PEDBrakeRels");
    // The foot brake is already off, so for these 2 s the handbrake alone holds the truck. The
    // stopping place and the speed check are both read after that.
    d.seconds(2.0f);
    const float stoppedAt = d.pt->RbWheel1->position().x;
    EXPECT_LT(d.pt->TRKSpdMph, 0.5f) << sel.letter;
    // Pull away: throttle, clutch to its biting point, handbrake off, clutch fully in.
    d.throttle(0.8f);
    // Raises the clutch slider from 0.01 to 0.5 in 50 steps with the handbrake still on, so the
    // truck cannot roll back while drive builds up.
    for (int i = 1; i <= 50; ++i) {
        d.pt->PedalClutchSlider->setValue(0.5f * static_cast<float>(i) / 50.0f);
        d.steps(1);
    }
    d.op("HandBrakeClick");
    d.clutchIn(1.5f);
    // Drops the minimum left by the first move-off and the stop, so the 250 rpm check covers only
    // the 10 s after the clutch is in.
    d.minLockedRpm = 1e9f;
    d.seconds(10.0f);
    std::printf("[ truck %c ] hill start at %.1f m: %.1f m up after 10 s, engine never below %.0f rpm\n",
                sel.letter, stoppedAt, d.pt->RbWheel1->position().x - stoppedAt, d.minLockedRpm);
    EXPECT_GT(d.pt->RbWheel1->position().x, stoppedAt + 5.0f) << sel.letter;
    EXPECT_EQ(d.pt->TrnGear, 1);
    EXPECT_GT(d.minLockedRpm, 250.0f) << sel.letter;
}

INSTANTIATE_TEST_SUITE_P(Sets, HillStartBySet, ::testing::ValuesIn(kAllSets),
                         sltest::PrintedName());

}  // namespace

namespace {

TEST(Drive, TheEngineVolumeSettingScalesTheEngineAndDrivelineVoicesOnly) {
    // Two worlds with the same truck and road get the same inputs and differ only in the setting,
    // so any difference in the voices comes from it.
    DriveFixture full(0, 0, flatRoad()), half(0, 0, flatRoad());
    half.world.global<Settings>().engineVolume = 0.5f;
    for (DriveFixture* d : {&full, &half}) {
        d->startEngine();
        d->throttle(0.6f);
        d->seconds(0.5f);
    }
    int heard = 0;
    for (auto src : {&TRK_Powertrain::AudSrcEng0, &TRK_Powertrain::AudSrcEng1, &TRK_Powertrain::AudSrcEng2,
                     &TRK_Powertrain::AudSrcEng3, &TRK_Powertrain::AudSrcTrn0}) {
        const AudioSource* a = full.pt->*src;
        const AudioSource* b = half.pt->*src;
        ASSERT_TRUE(a && b);
        EXPECT_FLOAT_EQ(b->volume, 0.5f * a->volume);
        // Counts voices that are not silent. If all were at 0 the halving check would pass without
        // testing anything, so at least one must be heard.
        heard += a->volume > 0.0f ? 1 : 0;
    }
    EXPECT_GT(heard, 0);
    EXPECT_FLOAT_EQ(half.pt->EngSpd, full.pt->EngSpd) << "the sound setting changes no driving";
}

TEST(Drive, TheVoicesFollowTheSoundStageWithinAnAudibleStepThroughAMoveOff) {
    DriveFixture d(4, 0, flatRoad());
    d.startEngine();
    ASSERT_TRUE(d.moveOff(0.6f, 1.5f));
    int compared = 0;
    for (int i = 0; i < 300; ++i) {
        d.steps(1);
        // What the sound stage would give the voices at this step.
        const PowertrainSound exact = d.pt->soundLevels();
        const AudioSource* voices[] = {d.pt->AudSrcEng0, d.pt->AudSrcEng1, d.pt->AudSrcEng2, d.pt->AudSrcEng3,
                                       d.pt->AudSrcTrn0};
        // Kept in the same order as the voices above, because the loop pairs the two arrays by
        // index.
        const VoiceLevel levels[] = {exact.eng[0], exact.eng[1], exact.eng[2], exact.eng[3], exact.trn};
        for (size_t v = 0; v < 5; ++v) {
            const AudioSource* a = voices[v];
            ASSERT_TRUE(a);
            // The stage's level is limited to 0 to 1 before comparing, so a level of 1.2 is
            // expected on the source as 1.0.
            const float volume = std::clamp(levels[v].volume, 0.0f, 1.0f);
            EXPECT_NEAR(a->volume, volume, 0.03f) << "voice " << v << ", step " << i;
            if (a->mute || levels[v].mute) {
                // A layer fading in or out is all but silent where the two disagree.
                if (a->mute != levels[v].mute) {
                    EXPECT_LT(volume, 0.03f) << "voice " << v << ", step " << i;
                }
                continue;
            }
            // The tolerance is relative, 0.21 % of the wanted pitch: at a pitch of 1.5 it allows
            // about 0.003.
            EXPECT_NEAR(a->pitch, levels[v].pitch, 0.0021f * levels[v].pitch) << "voice " << v << ", step " << i;
            ++compared;
        }
    }
    EXPECT_GT(d.pt->TRKSpdMph, 3.0f) << "the truck drove off";
    // 300 steps of five voices give at most 1500 pitch comparisons. Muted voices are skipped, so
    // this makes sure that more than one per step on average was really compared.
    EXPECT_GT(compared, 300);
}

}  // namespace
