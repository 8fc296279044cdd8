// TRK_Powertrain's type table: every field (so that scene files set and telemetry watches any
// of them) and every public operation.
#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/CabPanel.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TestDrive.h"
#include "shared/PowertrainShared.h"

namespace sl {

namespace {

using T = TRK_Powertrain;

// Packs a setting into one two-number value the table can show. A stored speed of -600 deg/s with
// a limit of 400 reads as (-600, 400).
Vec2 motorAsVec(const JointMotorSetting& m) { return {m.motorSpeed, m.maxMotorTorque}; }

}  // namespace

// Describes TRK_Powertrain to the registry, then passes the same registry on to the test drive and
// the cab panel. The lists below are kept by hand: a member added to the class can't be reached by
// name through this table until it gets its own entry.
void registerPowertrainComponents(ComponentRegistry& registry) {
    // The lambda captures nothing, so the table depends on the type alone and not on an existing
    // truck. The string is the registered name and doesn't follow a renaming of the C++ class.
    registry.add<T>("TRK_Powertrain", [](TypeBuilder<T>& b) {
// #name turns the member's identifier into the registered string, so SL_FIELD(EngSpd) becomes
// b.field("EngSpd", &T::EngSpd). Renaming a member therefore renames its entry, and scene files
// that use the old name must change with it. A misspelt member stops the build. The macro carries
// its own semicolon, which is why the entries below stand side by side without one.
#define SL_FIELD(name) b.field(#name, &T::name);
// Works as SL_FIELD does, but with a pointer to a member function. A second overload of a listed
// operation could make the expression ambiguous.
#define SL_OP(name) b.op(#name, &T::name);
        // Scene-set cab objects and sound sources.
        SL_FIELD(EngIgnSwitch) SL_FIELD(HandBrakeLever) SL_FIELD(ShiftPattern) SL_FIELD(ShiftPatternSprites)
        SL_FIELD(TRNLever) SL_FIELD(TRFLever) SL_FIELD(FWDLever)
        SL_FIELD(TRNGearBtnGO) SL_FIELD(TRFGearBtnGO) SL_FIELD(FWDGearBtnGO)
        SL_FIELD(PedalThrottleSlider) SL_FIELD(PedalBrakeSlider) SL_FIELD(PedalClutchSlider)
        SL_FIELD(LeverThrottleSlider) SL_FIELD(SpeedoNeedle) SL_FIELD(TachoNeedle) SL_FIELD(TachoNeedleNS)
        SL_FIELD(EngSpdSlider) SL_FIELD(CluOutSlider) SL_FIELD(TrnOutSlider)
        SL_FIELD(LoopTimeInd) SL_FIELD(LoopTimeIndMax)
        SL_FIELD(AudSrcEng) SL_FIELD(AudSrcTrn0) SL_FIELD(AudScrTrf0) SL_FIELD(AudSrcTRNShift)
        SL_FIELD(AudSrcGeargrind) SL_FIELD(AudScrIgnSwt) SL_FIELD(AudSrcHandbrakeOn)
        SL_FIELD(AudScrHandbrakeOff) SL_FIELD(AudSrcCrkSwt) SL_FIELD(TauPT1Trq)
        // Chosen by the set-up.
        SL_FIELD(AudSrcEng0) SL_FIELD(AudSrcEng1) SL_FIELD(AudSrcEng2) SL_FIELD(AudSrcEng3) SL_FIELD(AudSrcCrk)
        SL_FIELD(RbWheel1) SL_FIELD(RbWheel2) SL_FIELD(RbWheel3)
        SL_FIELD(Whl1Joint) SL_FIELD(Whl2Joint) SL_FIELD(Whl3Joint) SL_FIELD(WhlJointsArray)
        // Parameters.
        SL_FIELD(EngTrqMax_x) SL_FIELD(EngTrqMax_y) SL_FIELD(EngTrqMin_y) SL_FIELD(EngTrqIdl_y)
        SL_FIELD(EngSpdMax) SL_FIELD(EngSpdRtd) SL_FIELD(EngPwrMax) SL_FIELD(EngTrqMaxMax)
        SL_FIELD(EngPwrCrk) SL_FIELD(EngTrqCrkMax) SL_FIELD(EngSpdRun) SL_FIELD(EngInertia)
        SL_FIELD(TrnGearRatio) SL_FIELD(TrfGearRatio) SL_FIELD(DifGearRatio) SL_FIELD(TrnFric)
        SL_FIELD(TrnInertia) SL_FIELD(NrAxles) SL_FIELD(TrkDrvResFacA) SL_FIELD(TrkDrvResFacB)
        SL_FIELD(Whl1TrqBrkFac) SL_FIELD(Whl2TrqBrkFac) SL_FIELD(Whl3TrqBrkFac) SL_FIELD(CluOutTrqMax)
        SL_FIELD(TRNGearDesAry) SL_FIELD(TRFGearDesAry) SL_FIELD(FWDGearDesAry)
        SL_FIELD(TRNGearNBtnPos) SL_FIELD(TRNGear1BtnPos) SL_FIELD(TRNGear2BtnPos) SL_FIELD(TRNGear3BtnPos)
        SL_FIELD(TRNGear4BtnPos) SL_FIELD(TRNGear5BtnPos) SL_FIELD(TRNGearRBtnPos)
        SL_FIELD(TRFGearNBtnPos) SL_FIELD(TRFGearLOBtnPos) SL_FIELD(TRFGearHIBtnPos)
        SL_FIELD(FWDGearINBtnPos) SL_FIELD(FWDGearOUTBtnPos)
        SL_FIELD(TRN0BtnPos) SL_FIELD(TRN1BtnPos) SL_FIELD(TRN2BtnPos) SL_FIELD(TRN3BtnPos)
        SL_FIELD(TRN4BtnPos) SL_FIELD(TRN5BtnPos) SL_FIELD(TRN6BtnPos)
        SL_FIELD(TRF0BtnPos) SL_FIELD(TRF1BtnPos) SL_FIELD(TRF2BtnPos) SL_FIELD(FWD0BtnPos) SL_FIELD(FWD1BtnPos)
        SL_FIELD(AudCrv0) SL_FIELD(AudCrv1) SL_FIELD(AudCrv2) SL_FIELD(AudCrv3) SL_FIELD(AudCrv4)
        SL_FIELD(AudCrvTrn0) SL_FIELD(AudCrvTrf0)
        SL_FIELD(AudPitch0) SL_FIELD(AudPitch1) SL_FIELD(AudPitch2) SL_FIELD(AudPitch3) SL_FIELD(AudPitch4)
        SL_FIELD(AudPitchTrf) SL_FIELD(AudPitchTrn)
        SL_FIELD(AudVol0) SL_FIELD(AudVol1) SL_FIELD(AudVol2) SL_FIELD(AudVol3) SL_FIELD(AudVol4)
        SL_FIELD(AudVolTrf) SL_FIELD(AudVolTrn) SL_FIELD(Whl1Dia)
        // Engine and clutch state.
        SL_FIELD(EngSpd) SL_FIELD(EngSpdOld) SL_FIELD(CluOutSpd) SL_FIELD(CluOutSpdOld) SL_FIELD(TrnOutSpd)
        SL_FIELD(EngTrq) SL_FIELD(EngTrqMax) SL_FIELD(EngTrqMin) SL_FIELD(EngTrqIdl) SL_FIELD(EngTrqCrk)
        SL_FIELD(CluOutTrq) SL_FIELD(CluSlip) SL_FIELD(CluSlipLo) SL_FIELD(CluSlipHi) SL_FIELD(TrnFricTrq)
        SL_FIELD(EngSpdNom) SL_FIELD(dx) SL_FIELD(dy) SL_FIELD(dy2) SL_FIELD(dy3) SL_FIELD(j)
        SL_FIELD(EngTrqAryLgth) SL_FIELD(playingLocal)
        // Controls and gearbox.
        SL_FIELD(PedalClutch) SL_FIELD(PedalThrottle) SL_FIELD(PedalBrake) SL_FIELD(PedalClutchRlsd)
        SL_FIELD(EngIgnSwtBtn) SL_FIELD(EngCrnkBtn) SL_FIELD(HandBrakeBtn)
        SL_FIELD(TRNBtn) SL_FIELD(TRFBtn) SL_FIELD(FWDBtn) SL_FIELD(TrnGearDes)
        SL_FIELD(TrnGearBtnPressed) SL_FIELD(TrnGearBtnRlsd)
        SL_FIELD(TrnGear) SL_FIELD(TrfGear) SL_FIELD(FwdGear)
        SL_FIELD(TrnGearPrv) SL_FIELD(TrfGearPrv) SL_FIELD(FwdGearPrv) SL_FIELD(TRNGearSynchRpmDelta)
        // Wheels and truck.
        SL_FIELD(rbwheel1posxpublic) SL_FIELD(TRKSpdMps) SL_FIELD(TRKSpdKph) SL_FIELD(TRKSpdMph)
        SL_FIELD(TRKDrvRes) SL_FIELD(TRKDrvForce) SL_FIELD(Whl1Spd) SL_FIELD(Whl2Spd) SL_FIELD(Whl3Spd)
        SL_FIELD(Whl1TrqPwt) SL_FIELD(Whl2TrqPwt) SL_FIELD(Whl3TrqPwt)
        SL_FIELD(Whl1TrqBrk) SL_FIELD(Whl2TrqBrk) SL_FIELD(Whl3TrqBrk)
        SL_FIELD(Whl1TrqTot) SL_FIELD(Whl2TrqTot) SL_FIELD(Whl3TrqTot)
        SL_FIELD(Whl1TrqFin) SL_FIELD(Whl2TrqFin) SL_FIELD(Whl3TrqFin)
        SL_FIELD(Whl1TrqFinFilt) SL_FIELD(Whl2TrqFinFilt) SL_FIELD(Whl3TrqFinFilt)
        SL_FIELD(Whl1TrqFinFiltOld) SL_FIELD(Whl2TrqFinFiltOld) SL_FIELD(Whl3TrqFinFiltOld)
        SL_FIELD(EngSpdSmoothRef)
        // Gauges and sound.
        SL_FIELD(EngSpdNoSlip) SL_FIELD(EngSpdNomAud)
        SL_FIELD(Audio0vol) SL_FIELD(Audio1vol) SL_FIELD(Audio2vol) SL_FIELD(Audio3vol) SL_FIELD(Audio4vol)
        // Operations.
        SL_OP(InitPowertrain)
        SL_OP(TRN0BtnClick) SL_OP(TRN1BtnClick) SL_OP(TRN2BtnClick) SL_OP(TRN3BtnClick)
        SL_OP(TRN4BtnClick) SL_OP(TRN5BtnClick) SL_OP(TRN6BtnClick)
        SL_OP(TRF0BtnClick) SL_OP(TRF1BtnClick) SL_OP(FWD0BtnClick) SL_OP(FWD1BtnClick) SL_OP(TRNXBtnRels)
        SL_OP(PEDThrottlePres) SL_OP(PEDThrottleRels) SL_OP(LEVHandThrottlePres)
        SL_OP(PEDBrakePres) SL_OP(PEDBrakeRels) SL_OP(PEDClutchPres) SL_OP(PEDClutchRels)
        SL_OP(EngIgnSwitchClick) SL_OP(EngCrnkBtnPres) SL_OP(EngCrnkBtnRels) SL_OP(HandBrakeClick)
#undef SL_FIELD
#undef SL_OP
        // Motor settings as (speed deg/s, torque limit): watchable, not settable.
        b.property<Vec2>("Whl1JointMotor", [](const T& t) { return motorAsVec(t.Whl1JointMotor); });
        // The lambda reads the member at each call and returns a copy, so changing the result
        // can't reach the motor. The value is the stored setting, before jointCommand: a wheel
        // braked harder than it is driven may show a negative limit here, which jointCommand turns
        // into speed 0 with the positive magnitude.
        b.property<Vec2>("Whl2JointMotor", [](const T& t) { return motorAsVec(t.Whl2JointMotor); });
        // updateMotorSettings writes the third wheel's setting whatever NrAxles is, so a two-axle
        // truck shows values here too, built from the same drive torque as wheel 2.
        b.property<Vec2>("Whl3JointMotor", [](const T& t) { return motorAsVec(t.Whl3JointMotor); });
        // The class-wide values live in PowertrainShared, so they bypass SL_FIELD, which looks in
        // T. Their names are typed out as strings and have to be kept in step with the members by
        // hand.
        b.classWide("RbWheel1PosX", &PowertrainShared::RbWheel1PosX);
        // One value for the whole class, where each component has its own TRKSpdMph.
        b.classWide("TRKSpdMphStat", &PowertrainShared::TRKSpdMphStat);
        b.classWide("LoopTime", &PowertrainShared::LoopTime);
        b.classWide("LoopTimeMax", &PowertrainShared::LoopTimeMax);
        b.classWide("LoopTimeOld", &PowertrainShared::LoopTimeOld);
    });
    // These calls stand outside the lambda because they work on the registry itself, not on
    // TRK_Powertrain's table.
    registerTestDrive(registry);
    registerCabPanel(registry);
}

}  // namespace sl
