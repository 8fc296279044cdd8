#pragma once
// The truck's powertrain as numbers: engine, starter, clutch, gearbox, transfer case, front
// drive, wheel torques and motor commands, gauges and sound levels. No scene objects here: the
// TRK_Powertrain component feeds it the wheel and body readings and carries its results to the
// joints, needles, sliders and sound sources, so every stage can be checked on its own. The
// driveline's stages are in PowertrainSim.cpp; the gauges and the sound read what they leave
// (PowertrainGauges.cpp, PowertrainSound.cpp) and write nothing the driveline reads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "powertrain/PowertrainGauges.h"
#include "powertrain/PowertrainSound.h"

namespace sl {

struct ParameterSet;

/// A wheel joint's motor command: target speed (deg/s, negative rolls forward) and torque limit.
struct JointMotorSetting {
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
};

/// The keys the powertrain reads, held or not, this step.
struct PowertrainKeys {
    bool space = false;
    bool gear[7] = {};  ///< keypad keys acting as TRN0..TRN6 (5, 7, 1, 8, 2, 9, 3)
    bool a = false, z = false, s = false, x = false;
};

/// What the gearbox stage asks of the cab this step.
struct GearboxOutcome {
    bool leverMoved = false;  ///< the gear lever knob goes to the knob of TrnGear
    bool grind = false;       ///< the gear-grind sound plays
    bool grindChecked = true; ///< the grind test ran: without grind the sound stops
};

/// What the notification stage asks of the camera and the shift sound this step.
struct ShiftOutcome {
    bool cameraReverse = false;
    bool cameraCustom = false;
    bool shiftSound = false;
};

/// The numeric state and stages of the powertrain step.
class PowertrainSim {
public:
    // Engine curves and parameters.
    std::vector<float> EngTrqMax_x, EngTrqMax_y, EngTrqMin_y, EngTrqIdl_y;
    float EngSpdMax = 0.0f, EngSpdRtd = 0.0f, EngPwrMax = 0.0f, EngTrqMaxMax = 0.0f;
    float EngPwrCrk = 0.0f, EngTrqCrkMax = 0.0f, EngSpdRun = 0.0f, EngInertia = 1.0f;
    // Driveline parameters.
    std::vector<float> TrnGearRatio, TrfGearRatio;
    float DifGearRatio = 1.0f, TrnFric = 0.01f, TrnInertia = 0.1f;
    int32_t NrAxles = 2;
    float TrkDrvResFacA = 0.0f, TrkDrvResFacB = 0.0f;
    float Whl1TrqBrkFac = 0.0f, Whl2TrqBrkFac = 0.0f, Whl3TrqBrkFac = 0.0f;
    float CluOutTrqMax = 0.0f;
    // Shift pattern.
    std::vector<int32_t> TRNGearDesAry{-10, -10, -10, -10, -10, -10, -10};
    std::vector<int32_t> TRFGearDesAry{-10, -10};
    std::vector<int32_t> FWDGearDesAry{-10, -10};
    Vec2 TRNGearNBtnPos, TRNGear1BtnPos, TRNGear2BtnPos, TRNGear3BtnPos, TRNGear4BtnPos,
        TRNGear5BtnPos, TRNGearRBtnPos;
    Vec2 TRFGearNBtnPos, TRFGearLOBtnPos, TRFGearHIBtnPos;
    Vec2 FWDGearINBtnPos, FWDGearOUTBtnPos;
    Vec2 TRN0BtnPos, TRN1BtnPos, TRN2BtnPos, TRN3BtnPos, TRN4BtnPos, TRN5BtnPos, TRN6BtnPos;
    Vec2 TRF0BtnPos, TRF1BtnPos, TRF2BtnPos, FWD0BtnPos, FWD1BtnPos;
    // Sound tuning.
    Curve AudCrv0, AudCrv1, AudCrv2, AudCrv3, AudCrv4, AudCrvTrn0, AudCrvTrf0;
    float AudPitch0 = 1, AudPitch1 = 1, AudPitch2 = 1, AudPitch3 = 1, AudPitch4 = 1, AudPitchTrf = 1;
    std::vector<int32_t> AudPitchTrn;
    float AudVol0 = 0, AudVol1 = 0, AudVol2 = 0, AudVol3 = 0, AudVol4 = 0, AudVolTrf = 0;
    std::vector<float> AudVolTrn;
    float Whl1Dia = 1.0f;

    // Engine and clutch state.
    float EngSpd = 0, EngSpdOld = 0, CluOutSpd = 0, CluOutSpdOld = 0, TrnOutSpd = 0;
    float EngTrq = 0, EngTrqMax = 0, EngTrqMin = 0, EngTrqIdl = 0, EngTrqCrk = 0, CluOutTrq = 0;
    float CluSlip = 0;
    bool CluSlipLo = false, CluSlipHi = false;
    float TrnFricTrq = 0, EngSpdNom = 0;
    float dx = 0, dy = 0, dy2 = 0, dy3 = 0;
    int32_t j = 0, EngTrqAryLgth = 0;
    bool playingLocal = false;
    // Controls.
    float PedalClutch = 0, PedalThrottle = 0, PedalBrake = 0, PedalClutchRlsd = 0.85f;
    bool EngIgnSwtBtn = false, EngCrnkBtn = false, HandBrakeBtn = false;
    int32_t TRNBtn = -10, TRFBtn = -10, FWDBtn = -10;
    int32_t TrnGearDes = -1;
    bool TrnGearBtnPressed = false, TrnGearBtnRlsd = false;
    int32_t TrnGear = -1, TrfGear = 0, FwdGear = 0, TrnGearPrv = -1, TrfGearPrv = 0, FwdGearPrv = 0;
    float TRNGearSynchRpmDelta = 5;
    // Wheels and truck.
    float rbwheel1posxpublic = 0;  ///< copy of the class-wide RbWheel1PosX
    float TRKSpdMps = 0, TRKSpdKph = 0, TRKSpdMph = 0, TRKDrvRes = 0, TRKDrvForce = 0;
    float Whl1Spd = 0, Whl2Spd = 0, Whl3Spd = 0;
    float Whl1TrqPwt = 0, Whl2TrqPwt = 0, Whl3TrqPwt = 0;
    float Whl1TrqBrk = 0, Whl2TrqBrk = 0, Whl3TrqBrk = 0;
    float Whl1TrqTot = 0, Whl2TrqTot = 0, Whl3TrqTot = 0;
    float Whl1TrqFin = 0, Whl2TrqFin = 0, Whl3TrqFin = 0;
    float Whl1TrqFinFilt = 0, Whl2TrqFinFilt = 0, Whl3TrqFinFilt = 0;
    float Whl1TrqFinFiltOld = 0, Whl2TrqFinFiltOld = 0, Whl3TrqFinFiltOld = 0;
    float TauPT1Trq = 0.0f;  ///< the motor torque lag, s: set in the scene (each truck set has its own)
    JointMotorSetting Whl1JointMotor, Whl2JointMotor, Whl3JointMotor;
    float EngSpdSmoothRef = 0;
    // Gauges and sound.
    float EngSpdNoSlip = 0, EngSpdNomAud = 0.001f;
    float Audio0vol = 0, Audio1vol = 0, Audio2vol = 0, Audio3vol = 0, Audio4vol = 0;
    PowertrainGauges gauges;

    /// Copies a parameter set (curves, ratios, pattern, knob positions, sound tuning).
    void applyParameterSet(const ParameterSet& set);
    /// The stopped, safe state of a fresh set-up: engine at rest, ignition off, neutral, high
    /// range, front axle out, handbrake off, pedals released, no button held.
    void resetForSetup();
    /// Stage 1: while no route is driven the engine is held at rest with the ignition off.
    void holdAtRest();
    /// Stage 2: truck speed from the body's velocity, resistance force (returned), speedometer.
    Vec2 stageSpeedAndResistance(Vec2 bodyVelocity);
    /// Stage 3: keys and held buttons into the gear request, transfer and front-drive positions.
    void stageInputs(const PowertrainKeys& keys);
    /// Stage 4: wheel speeds (rpm, forward positive) from angular velocities (deg/s, CCW+).
    void stageWheelSpeeds(float w1DegPerSec, float w2DegPerSec, float w3DegPerSec);
    /// Stage 5: transfer and front-drive interlock.
    void stageInterlock();
    /// Stage 6: synchronisation window, engagement and disengagement, grind test; synchroSecondThird:
    /// the model takes second and third at any speed with the clutch pressed (its catalogue row says).
    GearboxOutcome stageGearbox(bool synchroSecondThird);
    /// Stage 7: camera notifications and shift sound; remembers this step's positions.
    ShiftOutcome stageNotifications();
    /// Stage 8: gearbox output speed from the driven wheels.
    void stageGearboxOutput();
    /// Stage 9: gearbox friction, engine and clutch output speeds; dt is the step duration.
    void stageSpeeds(float dt);
    /// Stage 10: no-slip engine speed, tachometer needles, speed bars.
    void stageGauges();
    /// Stage 11: engine torque from the curves, throttle, idle governor, ignition and starter.
    void stageEngineTorque();
    /// Stage 12: clutch torque and clutch state.
    void stageClutch();
    /// Stage 13, first part: brake, drive and total torques per wheel.
    void stageWheelTorques();
    /// Stage 13, last part: the motor settings the joints get next step.
    void updateMotorSettings(float dt);
    /// Stage 14: engine-layer, starter, gear and transfer sound levels.
    PowertrainSound stageSounds() {
        stageLoudness();
        return soundLevels();
    }
    /// Stage 14, first part, due every step: the normalised engine speed (EngSpdNomAud) and
    /// the layers' loudness (Audio0vol..Audio3vol).
    void stageLoudness();
    /// Stage 14, last part: the voices' levels from what the first part read.
    PowertrainSound soundLevels();
    /// Whether what the voices' levels follow (engine speed and load, the driveline's speeds,
    /// the gear, the starter, the engine volume) has moved by an audible step since the last
    /// time this said so; stageLoudness first. Pitches follow the speeds in proportion, so a
    /// speed that moved less than kSoundPitchStep of itself moves every pitch less than that:
    /// 0.2 % is 3.5 cents, below the smallest pitch difference a listener hears (about 5
    /// cents, between steady tones), and the volumes then move well under 1 dB.
    bool soundMovedAudibly(float engineVolume);
    static constexpr float kSoundPitchStep = 0.002f;
    /// The same for the engine's load (torque over its maximum), which scales the volumes
    /// by 0.5 + 0.5 load.
    static constexpr float kSoundLoadStep = 0.002f;
    /// Driveline speeds (rpm) within this of the last ones given count as unmoved however
    /// small they are: the whines play at that speed over 2000 or more, a pitch of 0.0005,
    /// where nothing is heard (a truck at rest creeps by hundredths of a turn a minute).
    static constexpr float kSoundSpeedFloor = 1.0f;
    /// The gear-grind pitch for the sound stage's last normalised engine speed.
    float grindPitch() const;

    /// The knob position of a gear (-1 neutral, 0 reverse, 1..5).
    Vec2 gearKnob(int32_t gear) const;
    /// The transfer ratio of the current range (the only one where there is no low range).
    /// (Inline, as gearRatio: several stages read them every step.)
    float trfRatio() const {
        if (TrfGearRatio.empty()) return 1.0f;
        const size_t i = TrfGear >= 0 && static_cast<size_t>(TrfGear) < TrfGearRatio.size()
                             ? static_cast<size_t>(TrfGear)
                             : 0;
        return TrfGearRatio[i];
    }
    /// The command a joint gets for a stored setting: never a negative torque limit. A
    /// negative limit (a wheel braked harder than it is driven) brakes that wheel towards
    /// standstill with the limit's magnitude.
    static JointMotorSetting jointCommand(const JointMotorSetting& stored) {
        if (stored.maxMotorTorque < 0.0f) return {0.0f, -stored.maxMotorTorque};
        return stored;
    }

private:
    float gearRatio(int32_t gear) const {
        if (gear < 0 || gear >= static_cast<int32_t>(TrnGearRatio.size())) return 0.0f;
        return TrnGearRatio[static_cast<size_t>(gear)];
    }
    /// The speedometer's needle for this step's truck speed (part of stage 2).
    void showSpeed();
    /// Where the sound stage's last reading of each curve lay (AudCrv0..4, Trf0, Trn0).
    size_t audSegment[7] = {};
    /// The sound stage's engine load and layer curve values of this step.
    float soundQ = 0.0f;
    float soundLayer[4] = {};
    /// What the voices' levels were last worked out from.
    struct SoundReadings {
        float n = 0.0f, q = 0.0f, trnOut = 0.0f, clu = 0.0f, engineVolume = 0.0f;
        int32_t gear = -1;
        bool crank = false;
        bool valid = false;
    };
    SoundReadings soundGiven;
};

}  // namespace sl
