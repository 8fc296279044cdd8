// Speed and resistance, gearbox output speed, torque split, brakes and the motor commands.
#include <gtest/gtest.h>

#include "PowertrainTestSupport.h"

using namespace sl;
using namespace sl::test;

namespace {

// Sets the fields of a PowertrainSim by hand, calls single stages and compares the results with
// arithmetic written out in the test, without a world or physics. Torque goes from the clutch
// through stageWheelTorques to the wheels, and updateMotorSettings turns it into a target speed
// and torque limit for the joint motors, so the stage has to run first. In the other direction
// stageWheelSpeeds must come before stageGearboxOutput, which works from the wheel speeds.
// jointCommand gives the form of a setting in which the limit is not negative.
TEST(TruckSpeed, MetresPerSecondToKphAndMphWithResistanceAgainstTheMotion) {
    PowertrainSim s = makeSim(4, 0);
    Vec2 f = s.stageSpeedAndResistance({0.0f, 0.0f});
    EXPECT_EQ(s.TRKSpdMph, 0.0f);
    EXPECT_EQ(f, (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(s.gauges.speedoAngle, 120.0f);
    // The speed is the vector's length, 10 m/s or 36 km/h, and 36 / 1.601 is about 22.49 mph.
    // Resistance is 0.8 * 10 squared = 80, pointed against the motion: -80 * 0.6 = -48 and -80 *
    // 0.8 = -64. The needle stands near 120 - 4 * 22.49 = 30 degrees.
    f = s.stageSpeedAndResistance({6.0f, 8.0f});
    EXPECT_FLOAT_EQ(s.TRKSpdKph, 36.0f);
    EXPECT_NEAR(s.TRKSpdMph, 36.0f / 1.601f, 1e-4f);
    EXPECT_NEAR(s.TRKDrvRes, 0.8f * 100.0f, 1e-3f);
    EXPECT_NEAR(f.x, -48.0f, 1e-3f);
    EXPECT_NEAR(f.y, -64.0f, 1e-3f);
    EXPECT_NEAR(s.gauges.speedoAngle, 120.0f - 4.0f * 36.0f / 1.601f, 1e-3f);
}

struct SplitCase {
    int cls, model;
    int fwd;
    float share1, share23;  // of T per wheel
    float meanOf;           // which wheels the output speed follows: 1 all, 0 rear only
};

TEST(TorqueSplit, ByAxlesAndFrontDrive) {
    // With front drive, three axles take a third each and two axles half each. Without it wheel 1
    // gets nothing, and the rear wheels get half each on three axles or the full torque on two.
    for (const SplitCase c : {SplitCase{3, 2, 1, 0.333f, 0.333f, 1}, SplitCase{3, 2, 0, 0.0f, 0.5f, 0},
                              SplitCase{1, 0, 1, 0.5f, 0.5f, 1}, SplitCase{1, 0, 0, 0.0f, 1.0f, 0}}) {
        PowertrainSim s = makeSim(c.cls, c.model);
        s.TrnGear = 2;
        s.FwdGear = c.fwd;
        s.CluOutTrq = 100.0f;
        s.stageWheelTorques();
        const float t = 100.0f * s.DifGearRatio * s.TrfGearRatio[0] * s.TrnGearRatio[2];
        EXPECT_NEAR(s.Whl1TrqPwt, c.share1 * t, 1e-2f) << c.cls << " fwd " << c.fwd;
        EXPECT_NEAR(s.Whl2TrqPwt, c.share23 * t, 1e-2f);
        EXPECT_NEAR(s.Whl3TrqPwt, c.share23 * t, 1e-2f);
        EXPECT_NEAR(s.Whl2TrqFin, s.Whl2TrqTot / 3.58f, 1e-3f);

        // Wheel 1 at 90 rpm, wheels 2 and 3 at 30 rpm (deg/s = -6 * rpm).
        s.stageWheelSpeeds(-540.0f, -180.0f, -180.0f);
        s.stageGearboxOutput();
        // With front drive the mean is (90 + 30 + 30) / 3 = 50 rpm on three axles and (90 + 30) /
        // 2 = 60 on two. Without it wheel 1's 90 rpm must not count, which leaves 30.
        const float w = c.meanOf == 1 ? (s.NrAxles == 3 ? 50.0f : 60.0f) : 30.0f;
        EXPECT_NEAR(s.TrnOutSpd, s.DifGearRatio * w * s.TrfGearRatio[0], 1e-2f);
    }
}

TEST(TorqueSplit, ReverseDrivesWithPositiveTorqueTowardsABackwardTarget) {
    PowertrainSim s = makeSim(2, 0);
    s.TrnGear = 0;
    s.CluOutTrq = 50.0f;
    s.EngSpd = 1000.0f;
    s.stageWheelTorques();
    s.updateMotorSettings(0.02f);
    EXPECT_GT(s.Whl2TrqPwt, 0.0f);
    // The reverse ratio is negative, about -45.47, so the target is -(19200 / -45.47), about +422
    // degrees per second. Forward rolling is negative, so a positive target means backward.
    const float r = -7.8f * 1.0f * 5.83f;
    EXPECT_NEAR(s.Whl2JointMotor.motorSpeed, -(3200.0f * 6.0f / r), 1e-2f);
    EXPECT_GT(s.Whl2JointMotor.motorSpeed, 0.0f);
}

TEST(MotorCommands, DrivingGoesTowardsPoint11ThroughTheLagAndAboveItMovesSmoothlyTowardsPoint13) {
    PowertrainSim s = makeSim(1, 0);
    s.TauPT1Trq = 0.18f;
    s.TrnGear = 4;
    s.CluOutTrq = 200.0f;
    s.EngSpd = 2000.0f;
    s.stageWheelTorques();
    s.updateMotorSettings(0.02f);
    const float r = 1.0f * 1.0f * 4.89f;
    EXPECT_NEAR(s.Whl2JointMotor.motorSpeed, -(3000.0f * 6.0f / r), 1e-2f);
    // The first step of the lag moves the limit by dt / (tau + dt) = 0.02 / 0.2, a tenth of the
    // way from zero. After 200 more steps the rest is negligible.
    EXPECT_NEAR(s.Whl2JointMotor.maxMotorTorque, s.Whl2TrqFin * 0.02f / 0.2f, 1e-3f);
    for (int i = 0; i < 200; ++i) s.updateMotorSettings(0.02f);
    EXPECT_NEAR(s.Whl2JointMotor.maxMotorTorque, s.Whl2TrqFin, 1e-2f);

    s.EngSpd = 3100.0f;  // above point 11
    // Forward speeds are negative, so "less than" means faster here: from about -3681 towards
    // about -4601. One step must land strictly between the two, which rules out a jump.
    const float at11 = s.Whl2JointMotor.motorSpeed, at13 = -(3750.0f * 6.0f / r);
    s.updateMotorSettings(0.02f);
    EXPECT_LT(s.Whl2JointMotor.motorSpeed, at11);
    EXPECT_GT(s.Whl2JointMotor.motorSpeed, at13);
    for (int i = 0; i < 2000; ++i) s.updateMotorSettings(0.02f);
    EXPECT_NEAR(s.Whl2JointMotor.motorSpeed, at13, 1.0f);
}

TEST(MotorCommands, NeutralLetsTheWheelsRollAndEngineBrakingHoldsThemWithItsMagnitude) {
    PowertrainSim s = makeSim(1, 0);
    s.TrnGear = -1;
    s.stageWheelTorques();
    s.updateMotorSettings(0.02f);
    EXPECT_EQ(s.Whl1JointMotor.maxMotorTorque, 0.0f);
    EXPECT_EQ(s.Whl2JointMotor.maxMotorTorque, 0.0f);

    s.TrnGear = 3;
    // Negative clutch torque is engine braking: the motor aims at standstill and its limit is the
    // torque's magnitude, reached in full on the first update.
    s.CluOutTrq = -20.0f;
    s.stageWheelTorques();
    ASSERT_LT(s.Whl2TrqTot, 0.0f);
    s.updateMotorSettings(0.02f);
    EXPECT_EQ(s.Whl2JointMotor.motorSpeed, 0.0f);
    EXPECT_FLOAT_EQ(s.Whl2JointMotor.maxMotorTorque, -s.Whl2TrqFin);
}

TEST(Brakes, HandbrakeGivesFullTorqueWhateverThePedalAndThePedalIsProportional) {
    struct Case {
        bool handbrake;
        float pedal;
        float share;
    };
    for (const Case c : {Case{true, 0.0f, 1.0f}, Case{true, 0.5f, 1.0f}, Case{false, 0.0f, 0.0f},
                         Case{false, 0.25f, 0.25f}, Case{false, 1.0f, 1.0f}}) {
        // The pedal scales the full torques, so 0.25 gives -2000 on wheel 1 and -1000 on wheels 2
        // and 3. The handbrake replaces the pedal's share and does not add to it.
        PowertrainSim s = makeSim(4, 0);
        s.HandBrakeBtn = c.handbrake;
        s.PedalBrake = c.pedal;
        s.stageWheelTorques();
        EXPECT_FLOAT_EQ(s.Whl1TrqBrk, c.share * -8000.0f);
        EXPECT_FLOAT_EQ(s.Whl2TrqBrk, c.share * -4000.0f);
        EXPECT_FLOAT_EQ(s.Whl3TrqBrk, c.share * -4000.0f);
    }
}

TEST(MotorCommands, AWheelBrakedHarderThanItIsDrivenBrakesTowardsStandstillNeverANegativeLimit) {
    // Front drive out, wheel 2 driving hard, the brake pedal lightly on: wheel 1 gets only
    // its brake torque while the driving case holds.
    PowertrainSim s = makeSim(1, 0);
    // A zero time constant makes the lag factor 1, so one update gives the full limits.
    s.TauPT1Trq = 0.0f;
    s.TrnGear = 1;
    s.CluOutTrq = 200.0f;
    s.EngSpd = 1500.0f;
    s.PedalBrake = 0.2f;
    s.stageWheelTorques();
    ASSERT_GE(s.Whl2TrqTot, 0.0f);
    s.updateMotorSettings(0.02f);
    ASSERT_LT(s.Whl1JointMotor.maxMotorTorque, 0.0f);
    // A negative limit becomes target speed zero with the limit's magnitude, here 0.2 * 7000 /
    // 3.58, about 391. Wheel 2's limit is not negative and passes through unchanged.
    const JointMotorSetting cmd = PowertrainSim::jointCommand(s.Whl1JointMotor);
    EXPECT_EQ(cmd.motorSpeed, 0.0f);
    EXPECT_FLOAT_EQ(cmd.maxMotorTorque, 0.2f * 7000.0f / 3.58f);
    const JointMotorSetting drive = PowertrainSim::jointCommand(s.Whl2JointMotor);
    EXPECT_EQ(drive.motorSpeed, s.Whl2JointMotor.motorSpeed);
    EXPECT_EQ(drive.maxMotorTorque, s.Whl2JointMotor.maxMotorTorque);
}

}  // namespace
