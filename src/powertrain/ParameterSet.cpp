/*
 * Builds six constant powertrain data sets, lettered A to F, and hands out the one that fits a
 * truck class and model. Each make function starts from a default ParameterSet or from a finished
 * B, and fills in what differs; the small helpers write the groups of values that several sets
 * share. Because they assign whole members, the last write wins, so a derived set must call its
 * helper or override after the copy. parameterSetFor is the way in from outside, and
 * PowertrainSim::applyParameterSet reads the result by fixed index, which makes the length and
 * order of each table part of the contract.
 */
#include "powertrain/ParameterSet.h"

namespace sl {

// Slot 0 is neutral, halfway between the upper row at -74 and the lower row at -139: (-74 - 139) /
// 2 = -106.5. The TrnLeverSlot tables index this array, so reordering it moves the knob of every
// set.
const Vec2 kTrnSlots[7] = {{50, -106.5f}, {10, -74}, {10, -139}, {50, -74},
                           {50, -139},    {90, -74}, {90, -139}};
const Vec2 kTrfSlots[3] = {{-40, -89}, {-40, -105}, {-40, -139}};
const Vec2 kFwdSlots[2] = {{-72, -114}, {-72, -139}};

namespace {

using Keys = std::vector<CurveKey>;

// Sound curves shared by several trucks.
void curvesA(ParameterSet& s) {
    // Keys 0 to 3 run over engine speed divided by EngSpdMax + 100, not over rpm. For set A that
    // is 5100, so the fade-out from 0.1 to 0.2 covers 510 to 1020 rpm, just where layer 2 fades
    // in.
    s.AudCrv[0] = Keys{{0, 1}, {0.1f, 1}, {0.2f, 0}};
    // Zero at every key: set A has no audible layer 1, and its AudVol entry for it is 0 as well.
    // The entry must still exist because the layers are read by index.
    s.AudCrv[1] = Keys{{0, 0}, {0.1f, 0}, {0.15f, 0}};
    s.AudCrv[2] = Keys{{0.1f, 0}, {0.2f, 1}, {0.4f, 1}, {0.6f, 0}};
    s.AudCrv[3] = Keys{{0.4f, 0}, {0.6f, 1}, {1, 1}};
    s.AudCrv[4] = Keys{{0, 0}, {0.05f, 1}};
    // The gearbox and transfer curves are read at shaft speed in rpm, unlike the engine layers
    // above.
    s.AudCrvTrn0 = Keys{{0, 1}, {500, 1}};
    s.AudCrvTrf0 = Keys{{0, 0}, {800, 1}};
}

void curvesBCE(ParameterSet& s) {
    s.AudCrv[0] = Keys{{0, 1}, {0.2f, 1}, {0.3f, 0}};
    s.AudCrv[1] = Keys{{0.2f, 0}, {0.3f, 1}, {0.4f, 1}, {0.55f, 0}};
    s.AudCrv[2] = Keys{{0.35f, 0}, {0.49f, 1}, {0.55f, 1}, {0.7f, 0}};
    s.AudCrv[3] = Keys{{0.5f, 0}, {0.65f, 1}, {1, 1}};
    s.AudCrv[4] = Keys{{0, 0}, {0.05f, 1}};
    s.AudCrvTrn0 = Keys{{0, 1}, {10, 1}};
    s.AudCrvTrf0 = Keys{{0, 0}, {800, 1}};
}

void curvesDF(ParameterSet& s) {
    // Layer 0 starts from zero at 0.058, unlike in the other two curve groups. That is about 223
    // rpm for D (0.058 * 3850) and 205 rpm for F (0.058 * 3538).
    s.AudCrv[0] = Keys{{0.058f, 0}, {0.07f, 1}, {0.1f, 1}, {0.2f, 0}};
    s.AudCrv[1] = Keys{{0.1f, 0}, {0.15f, 1}, {0.4f, 1}, {0.55f, 0}};
    s.AudCrv[2] = Keys{{0.3f, 0}, {0.5f, 1}, {0.6f, 1}, {0.8f, 0}};
    s.AudCrv[3] = Keys{{0.5f, 0}, {0.8f, 1}, {1, 1}};
    s.AudCrv[4] = Keys{{0, 0}, {0.05f, 1}};
    s.AudCrvTrn0 = Keys{{0, 1}, {10, 1}};
    s.AudCrvTrf0 = Keys{{0, 0}, {800, 1}};
}

// Sound levels shared by the trucks of the middle classes.
void soundBCE(ParameterSet& s) {
    s.AudSrcEngGroup = 5;
    s.AudPitch = {0.22f, 0.4f, 0.48f, 0.5f, 0.07f};
    s.AudVol = {1, 1, 1, 1, 0.6f};
    s.AudPitchTrf = 2000;
    s.AudVolTrf = 0;
    // These are divisors: the pitch is clutch shaft speed over this value, so 2500 rpm gives pitch
    // 1. A zero here would divide by zero.
    s.AudPitchTrn = {2500, 2500, 2500, 2500, 2500, 2500};
    s.AudVolTrn = {1, 1, 1, 1, 0.1f};
    s.TransferWhine = false;
    curvesBCE(s);
}

// The shift pattern of the trucks with four gears and reverse in the right lower slot.
void patternBCE(ParameterSet& s) {
    // The two tables are inverses and must change together. The first goes from button to gear,
    // the second from N, 1 to 5, R to slot. Reverse is button 6 here, so the last lever entry is
    // 6; the missing fifth gear is parked on the absent slot 5.
    s.TRNGearDesAry = {-1, 1, 2, 3, 4, -10, 0};
    s.TrnLeverSlot = {0, 1, 2, 3, 4, 5, 6};
}

// The engine shared by the TRK0075 and the heavy TRK0150.
void engineCE(ParameterSet& s) {
    // Speeds must rise strictly, since the lookup divides by the gap between neighbours. Some
    // positions have fixed roles: index 10 must hold the peak torque (244 here), 11 begins the
    // motor speed's run-up, and the last two are rated and maximum speed.
    s.EngTrqMax_x = {-500, -1, 0, 1, 200, 325, 450, 500, 550, 850, 1200, 3200, 3600, 4000};
    s.EngTrqMax_y = {0, 0, 0, 0, 0, 49, 110, 171, 201, 232, 244, 167, 117, 0};
    // The sign flips between -1 and 1 rpm so that the drag opposes the rotation either way and
    // vanishes at standstill.
    s.EngTrqMin_y = {9, 9, 0, -9, -9, -9, -9, -9, -10, -15, -21, -57, -64, -71};
    // Added to the drag, this sets the idle speed. At 450 rpm the sum is 14 - 9 = 5, at 500 it is
    // -9, so the engine balances near 468 rpm, above the starter's cut-out at 375.
    s.EngTrqIdl_y = {0, 0, 0, 0, 0, 49, 14, 0, 0, 0, 0, 0, 0, 0};
    s.EngPwrMax = 55;
    s.EngPwrCrk = 272;
    s.EngTrqCrkMax = 36;
    s.EngSpdRun = 375;
}

ParameterSet makeA() {
    ParameterSet s;
    s.letter = 'A';
    s.EngTrqMax_x = {-500, -1, 0, 1, 200, 325, 450, 500, 550, 1250, 2000, 4000, 4500, 5000};
    s.EngTrqMax_y = {0, 0, 0, 0, 0, 28, 64, 99, 117, 135, 142, 105, 74, 0};
    s.EngTrqMin_y = {4, 4, 0, -4, -4, -4, -4, -4, -5, -10, -17, -33, -37, -41};
    s.EngTrqIdl_y = {0, 0, 0, 0, 0, 28, 8, 0, 0, 0, 0, 0, 0, 0};
    s.EngPwrMax = 44;
    s.EngPwrCrk = 150;
    s.EngTrqCrkMax = 16;
    s.EngSpdRun = 375;
    // Reverse is negative so that a truck rolling backwards still turns the clutch shaft forwards.
    // The number of ratios also limits which gears can be engaged: here reverse and three forward.
    s.TrnGearRatio = {-3.554f, 2.665f, 1.564f, 1.0f};
    s.TrfGearRatio = {1.0f, 1.97f};
    s.DifGearRatio = 4.88f;
    s.NrAxles = 2;
    s.TrkDrvResFacA = 0.3f;
    s.Whl1TrqBrkFac = -5000;
    s.Whl23TrqBrkFac = -2000;
    // Buttons 1 and 2 do not exist on this truck. The lever table below sends the likewise missing
    // gears 4 and 5 to those slots.
    s.TRNGearDesAry = {-1, -10, -10, 0, 1, 2, 3};
    s.TrnLeverSlot = {0, 4, 5, 6, 1, 2, 3};
    s.TRFGearDesAry = {1, 0};
    s.TrfLeverSlot = {1, 0, 2};
    s.FWDGearDesAry = {0, 1};
    s.FwdLeverSlot = {1, 0};
    s.ShiftPatternIndex = 1;
    s.AudSrcEngGroup = 0;
    s.AudPitch = {0.1f, 0.2f, 0.4f, 0.6f, 0.05f};
    s.AudVol = {0.5f, 0, 1, 1, 0.4f};
    s.AudPitchTrf = 2000;
    s.AudVolTrf = 0;
    s.AudPitchTrn = {2000, 2000, 3000, 4000, 4000, 4000};
    // One volume per ratio, with reverse first. The top gear, ratio 1.0, is silent; soundLevels
    // treats a gear past the end as volume 0.
    s.AudVolTrn = {0.4f, 0.3f, 0.2f, 0};
    s.TransferWhine = false;
    curvesA(s);
    return s;
}

ParameterSet makeB() {
    ParameterSet s;
    s.letter = 'B';
    s.EngTrqMax_x = {-500, -1, 0, 1, 200, 325, 450, 500, 550, 850, 1200, 3000, 3375, 3750};
    s.EngTrqMax_y = {0, 0, 0, 0, 0, 46, 104, 161, 190, 219, 230, 164, 115, 0};
    s.EngTrqMin_y = {9, 9, 0, -9, -9, -9, -9, -9, -10, -15, -21, -54, -60, -67};
    s.EngTrqIdl_y = {0, 0, 0, 0, 0, 46, 13, 0, 0, 0, 0, 0, 0, 0};
    s.EngPwrMax = 51;
    s.EngPwrCrk = 274;
    s.EngTrqCrkMax = 36;
    s.EngSpdRun = 375;
    s.TrnGearRatio = {-7.8f, 6.4f, 3.09f, 1.69f, 1.0f};
    s.TrfGearRatio = {1.0f};
    s.DifGearRatio = 4.89f;
    s.NrAxles = 2;
    s.TrkDrvResFacA = 0.45f;
    s.Whl1TrqBrkFac = -7000;
    s.Whl23TrqBrkFac = -2400;
    patternBCE(s);
    // With a single transfer ratio both buttons are marked absent, so a press never changes
    // TrfGear.
    s.TRFGearDesAry = {-10, -10};
    s.TrfLeverSlot = {1, 0, 2};
    s.FWDGearDesAry = {0, 1};
    s.FwdLeverSlot = {1, 0};
    s.ShiftPatternIndex = 2;
    soundBCE(s);
    return s;
}

ParameterSet makeC() {
    // Everything not overridden below comes from B, including gear ratios, brakes, shift pattern
    // and sound, so an edit to makeB changes C and E too.
    ParameterSet s = makeB();
    s.letter = 'C';
    engineCE(s);
    s.DifGearRatio = 5.83f;
    return s;
}

ParameterSet makeD() {
    ParameterSet s;
    s.letter = 'D';
    s.EngTrqMax_x = {-500, -1, 0, 1, 200, 325, 450, 500, 550, 750, 1000, 3000, 3375, 3750};
    s.EngTrqMax_y = {0, 0, 0, 0, 0, 50, 112, 174, 205, 237, 249, 194, 136, 0};
    s.EngTrqMin_y = {10, 10, 0, -10, -10, -10, -10, -10, -11, -14, -19, -58, -65, -72};
    s.EngTrqIdl_y = {0, 0, 0, 0, 0, 50, 14, 0, 0, 0, 0, 0, 0, 0};
    s.EngPwrMax = 61;
    s.EngPwrCrk = 294;
    s.EngTrqCrkMax = 38;
    s.EngSpdRun = 375;
    s.TrnGearRatio = {-6.98f, 7.06f, 3.48f, 1.71f, 1.0f};
    s.TrfGearRatio = {1.0f, 1.941f};
    s.DifGearRatio = 6.67f;
    s.NrAxles = 2;
    s.TrkDrvResFacA = 0.5f;
    s.Whl1TrqBrkFac = -7000;
    s.Whl23TrqBrkFac = -2400;
    // Reverse sits on button 2 and first gear on button 3, so the lever table starts 0, 3 and ends
    // with 2.
    s.TRNGearDesAry = {-1, -10, 0, 1, 2, 3, 4};
    s.TrnLeverSlot = {0, 3, 4, 5, 6, 1, 2};
    s.TRFGearDesAry = {1, 0};
    s.TrfLeverSlot = {1, 0, 2};
    s.FWDGearDesAry = {1, 0};
    s.FwdLeverSlot = {0, 1};
    s.ShiftPatternIndex = 4;
    s.AudSrcEngGroup = 10;
    s.AudPitch = {0.12f, 0.4f, 0.48f, 0.5f, 0.07f};
    s.AudVol = {0.4f, 1, 1, 1, 0.6f};
    s.AudPitchTrf = 2000;
    s.AudVolTrf = 0;
    s.AudPitchTrn = {2500, 2500, 2500, 2500, 2500, 2500};
    s.AudVolTrn = {0, 0, 0, 0, 0};
    s.TransferWhine = false;
    curvesDF(s);
    return s;
}

ParameterSet makeE() {
    ParameterSet s = makeB();
    s.letter = 'E';
    engineCE(s);
    // A second ratio makes the low range reachable, which is why TRFGearDesAry must also replace
    // B's absent markers. Here TRF0 selects high and TRF1 low, the reverse of A, D and F, and the
    // lever slots are swapped to match.
    s.TrfGearRatio = {1.0f, 1.5f};
    s.DifGearRatio = 5.83f;
    s.NrAxles = 3;
    s.TrkDrvResFacA = 0.47f;
    s.TRFGearDesAry = {0, 1};
    s.TrfLeverSlot = {1, 2, 0};
    s.ShiftPatternIndex = 5;
    return s;
}

ParameterSet makeF() {
    ParameterSet s;
    s.letter = 'F';
    s.EngTrqMax_x = {-400, -1, 0, 1, 160, 260, 360, 400, 440, 800, 1200, 2750, 3094, 3438};
    s.EngTrqMax_y = {0, 0, 0, 0, 0, 60, 135, 210, 248, 285, 300, 257, 180, 0};
    s.EngTrqMin_y = {9, 9, 0, -9, -9, -9, -9, -11, -11, -19, -29, -66, -74, -83};
    // Drag and governor cancel exactly at 400 rpm, 11 - 11 = 0, so this engine idles slower than
    // the others.
    s.EngTrqIdl_y = {0, 0, 0, 0, 0, 40, 16, 11, 9, 0, 0, 0, 0, 0};
    s.EngPwrMax = 74;
    s.EngPwrCrk = 220;
    s.EngTrqCrkMax = 40;
    s.EngSpdRun = 350;
    s.TrnGearRatio = {-6.0f, 6.06f, 3.5f, 1.8f, 1.0f, 0.79f};
    s.TrfGearRatio = {1.155f, 2.602f};
    s.DifGearRatio = 6.6f;
    s.NrAxles = 3;
    s.TrkDrvResFacA = 0.8f;
    s.Whl1TrqBrkFac = -8000;
    s.Whl23TrqBrkFac = -4000;
    // This set uses all seven buttons. Lever entries follow from it: first gear is on button 6,
    // fifth on 3 and reverse on 5.
    s.TRNGearDesAry = {-1, 2, 3, 5, 4, 0, 1};
    s.TrnLeverSlot = {0, 6, 1, 2, 4, 3, 5};
    s.TRFGearDesAry = {1, 0};
    s.TrfLeverSlot = {1, 0, 2};
    s.FWDGearDesAry = {1, 0};
    s.FwdLeverSlot = {0, 1};
    s.ShiftPatternIndex = 6;
    s.AudSrcEngGroup = 10;
    s.AudPitch = {0.12f, 0.4f, 0.48f, 0.5f, 0.07f};
    s.AudVol = {0.4f, 1, 1, 1, 0.6f};
    s.AudPitchTrf = 2100;
    s.AudVolTrf = 0.5f;
    s.AudPitchTrn = {2000, 2000, 2000, 2000, 2000, 2000};
    s.AudVolTrn = {0.5f, 0.5f, 0.5f, 0.2f, 0, 0};
    s.TransferWhine = true;
    curvesDF(s);
    return s;
}

}  // namespace

const ParameterSet* parameterSetFor(int32_t classIndex, int32_t modelIndex) {
    // All six sets are built on the first call and live until the program ends, so callers may
    // keep the pointer and must not free it. Models of one class share the same object.
    static const ParameterSet a = makeA(), b = makeB(), c = makeC(), d = makeD(), e = makeE(),
                              f = makeF();
    switch (classIndex) {
    case 0: return modelIndex == 0 ? &a : nullptr;
    case 1: return modelIndex >= 0 && modelIndex <= 3 ? &b : nullptr;
    case 2: return modelIndex >= 0 && modelIndex <= 1 ? &c : nullptr;
    case 3:
        // Class 3 is split: models 0 and 1 get the two-axle D, models 2 and 3 the three-axle E.
        // Any other index, negative ones included, gives nullptr.
        if (modelIndex >= 0 && modelIndex <= 1) return &d;
        return modelIndex >= 2 && modelIndex <= 3 ? &e : nullptr;
    case 4: return modelIndex >= 0 && modelIndex <= 7 ? &f : nullptr;
    default: return nullptr;
    }
}

}  // namespace sl
