/*
 * Carries engine, clutch, gearbox and wheels through one step as stages that pass their results on
 * through the object's members. applyParameterSet and resetForSetup prepare the numbers; after
 * that the stages run in the order numbered in the header. Wheel speeds give the gearbox output
 * speed, which leads to the engine and clutch speeds, then the torques and at last the motor
 * settings. The torques of one step drive the speeds of the next, so swapping stages mixes values
 * of different steps.
 */
#include "powertrain/PowertrainSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "powertrain/ParameterSet.h"

// The driveline: set-up from a parameter set, the inputs, the gearbox, the speeds, the engine's
// and clutch's torques and the wheels' motor commands.

namespace sl {

namespace {

float absf(float v) { return std::fabs(v); }

// PowertrainKeys holds only bools, so stageInputs can compare it with memcmp. A wider member could
// add padding bytes, whose content is unspecified, and upset that test.
const PowertrainKeys kNoKeys{};

}  // namespace

// A value outside 0..5 gives the neutral knob, which covers both -1 and a request of -10.
Vec2 PowertrainSim::gearKnob(int32_t gear) const {
    switch (gear) {
    case 0: return TRNGearRBtnPos;
    case 1: return TRNGear1BtnPos;
    case 2: return TRNGear2BtnPos;
    case 3: return TRNGear3BtnPos;
    case 4: return TRNGear4BtnPos;
    case 5: return TRNGear5BtnPos;
    default: return TRNGearNBtnPos;
    }
}

// The four engine tables need equal lengths and at least 14 rows: updateMotorSettings reads row
// 13, and nothing here checks the size.
void PowertrainSim::applyParameterSet(const ParameterSet& s) {
    EngTrqMax_x = s.EngTrqMax_x;
    EngTrqMax_y = s.EngTrqMax_y;
    EngTrqMin_y = s.EngTrqMin_y;
    EngTrqIdl_y = s.EngTrqIdl_y;
    const size_t n = EngTrqMax_x.size();
    EngSpdMax = EngTrqMax_x[n - 1];
    EngSpdRtd = EngTrqMax_x[n - 2];
    EngPwrMax = s.EngPwrMax;
    EngTrqMaxMax = EngTrqMax_y[10];
    EngPwrCrk = s.EngPwrCrk;
    EngTrqCrkMax = s.EngTrqCrkMax;
    EngSpdRun = s.EngSpdRun;
    // With 1200 in row 10 the inertia is 12. An unopposed torque of that size then raises EngSpd
    // by 100 rpm per stageSpeeds call, whatever the engine.
    EngInertia = EngTrqMax_y[10] / 100.0f;
    TrnGearRatio = s.TrnGearRatio;
    TrfGearRatio = s.TrfGearRatio;
    DifGearRatio = s.DifGearRatio;
    TrnFric = 0.01f;
    TrnInertia = 0.1f;
    NrAxles = s.NrAxles;
    TrkDrvResFacA = s.TrkDrvResFacA;
    TrkDrvResFacB = 0.0f;
    Whl1TrqBrkFac = s.Whl1TrqBrkFac;
    Whl2TrqBrkFac = s.Whl23TrqBrkFac;
    Whl3TrqBrkFac = s.Whl23TrqBrkFac;

    // The list runs neutral, first to fifth, reverse, while gear numbers use -1 for neutral and 0
    // for reverse. Each entry must be 0..6: a 4 for first gear puts its knob at (50, -139).
    const std::vector<int32_t>& t = s.TrnLeverSlot;
    TRNGearNBtnPos = kTrnSlots[t[0]];
    TRNGear1BtnPos = kTrnSlots[t[1]];
    TRNGear2BtnPos = kTrnSlots[t[2]];
    TRNGear3BtnPos = kTrnSlots[t[3]];
    TRNGear4BtnPos = kTrnSlots[t[4]];
    TRNGear5BtnPos = kTrnSlots[t[5]];
    TRNGearRBtnPos = kTrnSlots[t[6]];
    TRFGearNBtnPos = kTrfSlots[s.TrfLeverSlot[0]];
    TRFGearLOBtnPos = kTrfSlots[s.TrfLeverSlot[1]];
    TRFGearHIBtnPos = kTrfSlots[s.TrfLeverSlot[2]];
    FWDGearINBtnPos = kFwdSlots[s.FwdLeverSlot[0]];
    FWDGearOUTBtnPos = kFwdSlots[s.FwdLeverSlot[1]];
    TRNGearDesAry = s.TRNGearDesAry;
    TRFGearDesAry = s.TRFGearDesAry;
    FWDGearDesAry = s.FWDGearDesAry;

    AudCrv0 = Curve(s.AudCrv[0]);
    AudCrv1 = Curve(s.AudCrv[1]);
    AudCrv2 = Curve(s.AudCrv[2]);
    AudCrv3 = Curve(s.AudCrv[3]);
    AudCrv4 = Curve(s.AudCrv[4]);
    AudCrvTrn0 = Curve(s.AudCrvTrn0);
    AudCrvTrf0 = Curve(s.AudCrvTrf0);
    AudPitch0 = s.AudPitch[0];
    AudPitch1 = s.AudPitch[1];
    AudPitch2 = s.AudPitch[2];
    AudPitch3 = s.AudPitch[3];
    AudPitch4 = s.AudPitch[4];
    AudVol0 = s.AudVol[0];
    AudVol1 = s.AudVol[1];
    AudVol2 = s.AudVol[2];
    AudVol3 = s.AudVol[3];
    AudVol4 = s.AudVol[4];
    AudPitchTrf = s.AudPitchTrf;
    AudVolTrf = s.AudVolTrf;
    AudPitchTrn = s.AudPitchTrn;
    AudVolTrn = s.AudVolTrn;
    CluOutTrqMax = 2.0f * EngTrqMax_y[10];
}

void PowertrainSim::resetForSetup() {
    soundGiven = {};
    EngSpdSmoothRef = EngTrq = EngSpd = EngSpdOld = 0.0f;
    EngIgnSwtBtn = false;
    HandBrakeBtn = false;
    TrnGear = -1;
    TrfGear = 0;
    FwdGear = 0;
    TrnGearDes = -1;
    TrnGearPrv = -1;
    TrfGearPrv = 0;
    FwdGearPrv = 0;
    PedalClutchRlsd = 0.85f;
    // -10 means no button held. stageInterlock compares with exactly this value, so another
    // negative number would count as a held front-drive button.
    TRNBtn = TRFBtn = FWDBtn = -10;
    CluSlip = 0.0f;
    PedalBrake = 0.0f;
    PedalThrottle = 0.0f;
    TRN0BtnPos = kTrnSlots[0];
    TRN1BtnPos = kTrnSlots[1];
    TRN2BtnPos = kTrnSlots[2];
    TRN3BtnPos = kTrnSlots[3];
    TRN4BtnPos = kTrnSlots[4];
    TRN5BtnPos = kTrnSlots[5];
    TRN6BtnPos = kTrnSlots[6];
    TRF0BtnPos = kTrfSlots[0];
    TRF1BtnPos = kTrfSlots[1];
    TRF2BtnPos = kTrfSlots[2];
    FWD0BtnPos = kFwdSlots[0];
    FWD1BtnPos = kFwdSlots[1];
}

void PowertrainSim::holdAtRest() {
    EngSpdOld = EngTrq = EngSpd = 0.0f;
    EngIgnSwtBtn = false;
}

Vec2 PowertrainSim::stageSpeedAndResistance(Vec2 v) {
    TRKSpdMps = std::sqrt(v.x * v.x + v.y * v.y);
    TRKSpdKph = TRKSpdMps * 3.6f;
    TRKSpdMph = TRKSpdKph / 1.601f;
    showSpeed();
    TRKDrvRes = TrkDrvResFacA * TRKSpdMps * TRKSpdMps;
    Vec2 force;
    // The force points against the motion: v = (3, 4) with a factor of 2 gives resistance 50 and
    // force (-30, -40). The test avoids dividing by zero at standstill.
    if (TRKSpdMps > 0.0f) force = v * (-TRKDrvRes / TRKSpdMps);
    TRKDrvForce = (Whl1TrqFin + Whl2TrqFin + Whl3TrqFin) / 0.132f;
    return force;
}

void PowertrainSim::stageInputs(const PowertrainKeys& k) {
    if (k.space) PedalClutch = 1.0f;
    // Must precede the early return, or a released button would still count as pressed in
    // stageGearbox.
    TrnGearBtnPressed = false;
    // Most steps no key and no cab button is held: nothing below would change.
    const bool buttonHeld = (TRNBtn >= 0 && TRNBtn < 7) || TRFBtn == 0 || TRFBtn == 1 || FWDBtn == 0 || FWDBtn == 1;
    if (!buttonHeld && std::memcmp(&k, &kNoKeys, sizeof k) == 0) return;
    for (int32_t i = 0; i < 7; ++i) {
        if (k.gear[i] || TRNBtn == i) {
            // The lowest held index wins. A slot without a gear (-10) still counts as a press:
            // stageGearbox can then leave the current gear but engages none.
            TrnGearDes = TRNGearDesAry[i];
            TrnGearBtnPressed = true;
            break;
        }
    }
    const bool slow = TRKSpdMph < 2.0f;
    if ((k.a || TRFBtn == 0) && slow) {
        if (TRFGearDesAry[0] != -10) TrfGear = TRFGearDesAry[0];
    } else if ((k.z || TRFBtn == 1) && slow) {
        if (TRFGearDesAry[1] != -10) TrfGear = TRFGearDesAry[1];
    }
    if ((k.s || FWDBtn == 0) && slow) {
        if (FWDGearDesAry[0] != -10) FwdGear = FWDGearDesAry[0];
    } else if ((k.x || FWDBtn == 1) && slow) {
        if (FWDGearDesAry[1] != -10) FwdGear = FWDGearDesAry[1];
    }
}

void PowertrainSim::stageWheelSpeeds(float w1, float w2, float w3) {
    Whl1Spd = w1 / -6.0f;
    Whl2Spd = w2 / -6.0f;
    Whl3Spd = w3 / -6.0f;
}

void PowertrainSim::stageInterlock() {
    // Transfer position 1 pulls the front axle in. While a front-drive button is held, taking the
    // axle out wins instead and drops the transfer to 0.
    if (TrfGear == 1 && FWDBtn == -10) FwdGear = 1;
    else if (FWDBtn != -10 && FwdGear == 0) TrfGear = 0;
}

GearboxOutcome PowertrainSim::stageGearbox(bool synchroSecondThird) {
    GearboxOutcome out;
    const bool pedalDown = PedalClutch > PedalClutchRlsd;
    // The window is the speed mismatch in rpm below which a gear engages. 10000 practically lifts
    // the limit, here for second gear and up.
    if (synchroSecondThird && pedalDown && TrnGearDes >= 2) TRNGearSynchRpmDelta = 10000.0f;
    else if (pedalDown) TRNGearSynchRpmDelta = 500.0f;
    else TRNGearSynchRpmDelta = 5.0f;

    bool grind = false;
    if (TrnGear == -1 && !TrnGearBtnPressed) {
        // A gear engages only after a neutral step without a press. Engaging clears this flag, so
        // a held button takes the truck out of gear, and a new press is needed for the next one.
        TrnGearBtnRlsd = true;
    } else if (TrnGear >= 0 && !TrnGearBtnPressed) {
        // Nothing to do in gear without a request.
    } else if (TrnGear >= 0 && TrnGearDes != TrnGear) {
        // The gear comes out only under light load: with EngTrqMax 1200 the limit is 60, with 100
        // it is the floor of 10.
        if (EngTrq < std::max(0.05f * EngTrqMax, 10.0f)) {
            TrnGear = -1;
            out.leverMoved = true;
        }
    } else if (TrnGear == -1 && TrnGearBtnRlsd && TrnGearDes >= 0 && TrnGearDes <= 5 &&
               TrnGearDes < static_cast<int32_t>(TrnGearRatio.size())) {
        // Output 300 rpm at ratio 4 needs 1200 at the clutch. If that turns at 1500, the gap of
        // 300 engages with the pedal down (500) and grinds without it (5).
        if (std::fabs(TrnOutSpd * TrnGearRatio[TrnGearDes] - CluOutSpd) < TRNGearSynchRpmDelta) {
            TrnGear = TrnGearDes;
            out.leverMoved = true;
            TrnGearBtnRlsd = false;
            out.grindChecked = false;
            return out;
        }
        grind = true;
    }
    if (!grind) {
        grind = (TRFBtn == 0 && TrfGear != TRFGearDesAry[0]) ||
                (TRFBtn == 1 && TrfGear != TRFGearDesAry[1]) ||
                (FWDBtn == 0 && FwdGear != FWDGearDesAry[0]) ||
                (FWDBtn == 1 && FwdGear != FWDGearDesAry[1] && TRKSpdMph > 2.0f);
    }
    out.grind = grind;
    return out;
}

ShiftOutcome PowertrainSim::stageNotifications() {
    ShiftOutcome out;
    if (TrnGear == 0 && TrnGearPrv != 0) out.cameraReverse = true;
    if (TrnGear >= 1 && TrnGearPrv <= 0) out.cameraCustom = true;
    out.shiftSound = TrnGear != TrnGearPrv || TrfGear != TrfGearPrv || FwdGear != FwdGearPrv;
    // Stored after the comparisons above, so each change is reported for one step only.
    TrnGearPrv = TrnGear;
    TrfGearPrv = TrfGear;
    FwdGearPrv = FwdGear;
    return out;
}

void PowertrainSim::stageGearboxOutput() {
    float w;
    if (NrAxles == 3) w = FwdGear == 1 ? (Whl1Spd + Whl2Spd + Whl3Spd) / 3.0f : (Whl2Spd + Whl3Spd) / 2.0f;
    else w = FwdGear == 1 ? (Whl1Spd + Whl2Spd) / 2.0f : Whl2Spd;
    TrnOutSpd = DifGearRatio * w * trfRatio();
}

void PowertrainSim::stageSpeeds(float dt) {
    TrnFricTrq = clampf(TrnFric * CluOutSpd * 0.1f, -0.5f, 0.5f);
    const float e = EngSpd, c = CluOutSpd;
    if (CluSlip == 0.0f && TrnGear >= 0) {
        CluSlipLo = CluSlipHi = false;
        EngSpd = CluOutSpd = TrnOutSpd * gearRatio(TrnGear);
    } else if (TrnGear >= 0) {
        const float u = TrnOutSpd * gearRatio(TrnGear);
        CluOutSpd = u;
        if (e > u && PedalClutch < PedalClutchRlsd) CluSlipHi = true;
        else if (e < u && PedalClutch < PedalClutchRlsd) CluSlipLo = true;
        EngSpd = EngSpdOld + (EngTrq - CluOutTrq) / EngInertia;
        // The flags record on which side of u the engine speed started. Once it crosses u it is
        // set to u, so stageClutch sees no gap and can lock.
        if ((CluSlipHi && u > EngSpd) || (CluSlipLo && u < EngSpd)) {
            CluSlipLo = CluSlipHi = false;
            EngSpd = u;
        }
    } else if (CluSlip == 0.0f) {
        EngSpd = CluOutSpd = EngSpdOld + (EngTrq - TrnFricTrq) / (EngInertia + TrnInertia);
    } else {
        const float v = CluOutSpdOld + (CluOutTrq - TrnFricTrq) / TrnInertia;
        if (c > e + 5.0f) {
            CluOutSpd = std::max(v, e);
            const float l = std::max(CluOutTrq, (CluOutSpd - CluOutSpdOld) * dt * TrnInertia);
            EngSpd = EngSpdOld + (EngTrq - l) / EngInertia;
        } else if (c < e - 5.0f) {
            CluOutSpd = std::min(v, e);
            const float l = std::min(CluOutTrq, (CluOutSpd - CluOutSpdOld) * dt * TrnInertia);
            EngSpd = EngSpdOld + (EngTrq - l) / EngInertia;
        } else {
            EngSpd = EngSpdOld + (EngTrq - CluOutTrq) / EngInertia;
            CluOutSpd = v;
        }
    }
    EngSpdOld = EngSpd;
    CluOutSpdOld = CluOutSpd;
}

void PowertrainSim::stageEngineTorque() {
    EngSpdNom = EngSpd / EngSpdRtd;
    const auto& x = EngTrqMax_x;
    const int32_t n = static_cast<int32_t>(x.size());
    EngTrqAryLgth = n;
    if (EngSpd > x[0] && EngSpd < x[n - 1]) {
        // Start from last step's interval (the table rises, and the speed seldom leaves it).
        if (j < 0 || j > n - 2 || x[j] > EngSpd) j = 0;
        while (j < n - 1 && x[j + 1] <= EngSpd) ++j;
        // j is now the row at or below EngSpd. Between 1000 and 1200 rpm with torques 800 and 900,
        // 1050 rpm gives 825.
        dx = x[j + 1] - x[j];
        dy = EngTrqMax_y[j + 1] - EngTrqMax_y[j];
        dy2 = EngTrqMin_y[j + 1] - EngTrqMin_y[j];
        dy3 = EngTrqIdl_y[j + 1] - EngTrqIdl_y[j];
        EngTrqMax = EngTrqMax_y[j] + (EngSpd - x[j]) * dy / dx;
        EngTrqMin = EngTrqMin_y[j] + (EngSpd - x[j]) * dy2 / dx;
        EngTrqIdl = EngTrqIdl_y[j] + (EngSpd - x[j]) * dy3 / dx;
    } else if (EngSpd < x[0]) {
        EngTrqMax = EngTrqMax_y[0];
        EngTrqMin = EngTrqMin_y[0];
        EngTrqIdl = EngTrqIdl_y[0];
    } else if (EngSpd > x[n - 1]) {
        EngTrqMax = EngTrqMax_y[n - 1];
        EngTrqMin = EngTrqMin_y[n - 1];
        EngTrqIdl = EngTrqIdl_y[n - 1];
    }
    if (!EngIgnSwtBtn) {
        EngTrqIdl = 0.0f;
        // With the ignition off the cap falls to EngTrqMin, so the throttle can't add torque.
        EngTrqMax = EngTrqMin;
    }
    // Torque is power over angular speed, with rpm / 9.55 as rad/s: a power of 5000 at 95.5 rpm
    // gives 500 before the cap. The floor of 1 rpm avoids dividing by zero at rest.
    if (EngCrnkBtn && EngSpd < EngSpdRun)
        EngTrqCrk = clampf(EngPwrCrk / absf(std::max(1.0f, EngSpd) / 9.55f), 0.0f, EngTrqCrkMax);
    else
        EngTrqCrk = 0.0f;
    // Half throttle with EngTrqMin -100, EngTrqIdl 150 and EngTrqMaxMax 1200 asks for 625. The
    // starter comes on top of the cap, so it also turns an engine whose ignition is off.
    EngTrq = std::min(EngTrqMax, (1.0f - PedalThrottle) * (EngTrqMin + EngTrqIdl) +
                                     PedalThrottle * EngTrqMaxMax) +
             EngTrqCrk;
}

void PowertrainSim::stageClutch() {
    const float p = PedalClutch, r = PedalClutchRlsd;
    const float d = std::fabs(CluOutSpd - EngSpd);
    // The last test applies to a locked clutch only: capacity 2400 with the pedal at 0.5 and a
    // release point of 0.85 holds 840, and more engine torque breaks it loose.
    const bool slips = p > r || d > 10.0f || (CluSlip == 0.0f && CluOutTrqMax * std::max(0.0f, r - p) < EngTrq);
    if (!slips) {
        if (d < 10.0f) {
            CluOutTrq = EngTrq;
            CluSlip = 0.0f;
        }
        return;
    }
    CluSlip = 1.0f;
    const float cap = CluOutTrqMax * std::max(0.0f, r - p) / r;
    // The sign makes the torque slow the faster side and speed up the slower one.
    CluOutTrq = EngSpd >= CluOutSpd ? cap : -cap;
}

void PowertrainSim::stageWheelTorques() {
    if (HandBrakeBtn) {
        // Brake factors are expected as negative torques: with -1000 and the pedal at 0.3, the
        // smaller of -300 and -1000 is full braking.
        Whl1TrqBrk = std::min(PedalBrake * Whl1TrqBrkFac, Whl1TrqBrkFac);
        Whl2TrqBrk = std::min(PedalBrake * Whl2TrqBrkFac, Whl2TrqBrkFac);
        Whl3TrqBrk = std::min(PedalBrake * Whl3TrqBrkFac, Whl3TrqBrkFac);
    } else {
        Whl1TrqBrk = PedalBrake * Whl1TrqBrkFac;
        Whl2TrqBrk = PedalBrake * Whl2TrqBrkFac;
        Whl3TrqBrk = PedalBrake * Whl3TrqBrkFac;
    }
    if (TrnGear == -1) {
        Whl1TrqPwt = Whl2TrqPwt = Whl3TrqPwt = 0.0f;
    } else {
        // Only the size of the gear ratio counts here; updateMotorSettings takes the rolling
        // direction from its sign.
        const float t = CluOutTrq * DifGearRatio * trfRatio() * std::fabs(gearRatio(TrnGear));
        if (NrAxles == 3) {
            Whl1TrqPwt = FwdGear == 1 ? 0.333f * t : 0.0f;
            Whl2TrqPwt = Whl3TrqPwt = FwdGear == 1 ? 0.333f * t : 0.5f * t;
        } else {
            Whl1TrqPwt = FwdGear == 1 ? 0.5f * t : 0.0f;
            Whl2TrqPwt = Whl3TrqPwt = FwdGear == 1 ? 0.5f * t : t;
        }
    }
    Whl1TrqTot = Whl1TrqPwt + Whl1TrqBrk;
    Whl2TrqTot = Whl2TrqPwt + Whl2TrqBrk;
    Whl3TrqTot = Whl3TrqPwt + Whl3TrqBrk;
    Whl1TrqFin = Whl1TrqTot / 3.58f;
    Whl2TrqFin = Whl2TrqTot / 3.58f;
    Whl3TrqFin = Whl3TrqTot / 3.58f;
}

void PowertrainSim::updateMotorSettings(float dt) {
    if (TrnGear >= 0 && Whl2TrqTot >= 0.0f) {
        const float r = gearRatio(TrnGear) * trfRatio() * DifGearRatio;
        const auto& x = EngTrqMax_x;
        if (EngSpd > x[11]) {
            // The 6 turns rpm into deg/s: 2400 at a total ratio of 24 gives -600, forward. A
            // negative reverse ratio flips the sign.
            const float target = -(x[13] * 6.0f / r);
            Whl1JointMotor.motorSpeed = smoothDamp(Whl1JointMotor.motorSpeed, target, EngSpdSmoothRef, 5.0f, dt);
            Whl2JointMotor.motorSpeed = smoothDamp(Whl2JointMotor.motorSpeed, target, EngSpdSmoothRef, 5.0f, dt);
            Whl3JointMotor.motorSpeed = smoothDamp(Whl3JointMotor.motorSpeed, target, EngSpdSmoothRef, 5.0f, dt);
        } else {
            Whl1JointMotor.motorSpeed = Whl2JointMotor.motorSpeed = Whl3JointMotor.motorSpeed = -(x[11] * 6.0f / r);
        }
        // First-order lag: dt 0.02 and TauPT1Trq 0.08 give k = 0.2, a fifth of the gap per step. A
        // lag of 0 gives k = 1, no filtering.
        const float k = dt / (TauPT1Trq + dt);
        Whl1TrqFinFilt = Whl1TrqFinFiltOld + (Whl1TrqFin - Whl1TrqFinFiltOld) * k;
        Whl2TrqFinFilt = Whl2TrqFinFiltOld + (Whl2TrqFin - Whl2TrqFinFiltOld) * k;
        Whl3TrqFinFilt = Whl3TrqFinFiltOld + (Whl3TrqFin - Whl3TrqFinFiltOld) * k;
        Whl1TrqFinFiltOld = Whl1TrqFinFilt;
        Whl2TrqFinFiltOld = Whl2TrqFinFilt;
        Whl3TrqFinFiltOld = Whl3TrqFinFilt;
        Whl1JointMotor.maxMotorTorque = Whl1TrqFinFilt;
        Whl2JointMotor.maxMotorTorque = Whl2TrqFinFilt;
        Whl3JointMotor.maxMotorTorque = Whl3TrqFinFilt;
    } else {
        // Neutral, or net braking of wheel 2, aims all three wheels at standstill. In neutral the
        // limit holds brake torque alone, so with pedal and handbrake released it is zero and the
        // wheels roll freely.
        Whl1JointMotor = {0.0f, std::fabs(Whl1TrqFin)};
        Whl2JointMotor = {0.0f, std::fabs(Whl2TrqFin)};
        Whl3JointMotor = {0.0f, std::fabs(Whl3TrqFin)};
    }
}

}  // namespace sl
