#pragma once
// The tabled data of every truck model that can be driven: engine curves, ratios, brakes,
// resistance, shift pattern, cab layout and sound tuning.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"

namespace sl {

/// One truck's powertrain parameters, as the set-up copies them onto the component.
struct ParameterSet {
    char letter = '?';  ///< A..F, for messages and tests

    std::vector<float> EngTrqMax_x;  ///< 14 engine speed points, rpm
    std::vector<float> EngTrqMax_y;  ///< full-load torque per point, N*m
    std::vector<float> EngTrqMin_y;  ///< closed-throttle torque per point, N*m
    std::vector<float> EngTrqIdl_y;  ///< idle-governor torque per point, N*m

    float EngPwrMax = 0.0f;     ///< nominal power (stored only)
    float EngPwrCrk = 0.0f;     ///< starter power, W
    float EngTrqCrkMax = 0.0f;  ///< starter torque limit, N*m
    float EngSpdRun = 0.0f;     ///< starter cut-out speed, rpm

    std::vector<float> TrnGearRatio;  ///< index 0 reverse, 1..n forward
    std::vector<float> TrfGearRatio;  ///< high (or only) range, then low range
    float DifGearRatio = 1.0f;
    int32_t NrAxles = 2;
    float TrkDrvResFacA = 0.0f;
    float Whl1TrqBrkFac = 0.0f;  ///< front wheel full brake torque, N*m, negative
    float Whl23TrqBrkFac = 0.0f; ///< rear wheels' full brake torque, N*m, negative

    std::vector<int32_t> TRNGearDesAry;  ///< gear of buttons TRN0..TRN6 (-1 N, 0 R, -10 absent)
    std::vector<int32_t> TRFGearDesAry;  ///< transfer position of TRF0, TRF1
    std::vector<int32_t> FWDGearDesAry;  ///< front-drive position of FWD0, FWD1
    /// Gear-lever slot (0..6 = TRN0..TRN6) for N, 1, 2, 3, 4, 5, R.
    std::vector<int32_t> TrnLeverSlot;
    /// Transfer-lever slot (0..2 = TRF0..TRF2) for N, LO, HI.
    std::vector<int32_t> TrfLeverSlot;
    /// Front-drive-lever slot (0..1 = FWD0..FWD1) for IN, OUT.
    std::vector<int32_t> FwdLeverSlot;
    int32_t ShiftPatternIndex = 0;  ///< picture index in ShiftPatternSprites

    int32_t AudSrcEngGroup = 0;  ///< first index of the set's five sources in AudSrcEng
    std::vector<float> AudPitch;  ///< AudPitch0..AudPitch4
    std::vector<float> AudVol;    ///< AudVol0..AudVol4
    float AudPitchTrf = 0.0f;
    float AudVolTrf = 0.0f;
    std::vector<int32_t> AudPitchTrn;  ///< per gear index 0..5
    std::vector<float> AudVolTrn;      ///< per gear index
    bool TransferWhine = false;        ///< AudScrTrf0 enabled
    std::vector<CurveKey> AudCrv[5];   ///< AudCrv0..AudCrv4 keys
    std::vector<CurveKey> AudCrvTrn0;
    std::vector<CurveKey> AudCrvTrf0;
};

/// The parameter set of truck class classIndex, model modelIndex, or nullptr when that
/// selection has none.
const ParameterSet* parameterSetFor(int32_t classIndex, int32_t modelIndex);

/// Fixed slot coordinates of the seven gear buttons TRN0..TRN6 in the cab.
extern const Vec2 kTrnSlots[7];
/// Fixed slot coordinates of the transfer slots TRF0..TRF2.
extern const Vec2 kTrfSlots[3];
/// Fixed slot coordinates of the front-drive slots FWD0, FWD1.
extern const Vec2 kFwdSlots[2];

}  // namespace sl
