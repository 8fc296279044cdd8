#include <algorithm>
#include <cmath>

#include "powertrain/PowertrainSim.h"

// The sound stage: the engine layers' loudness every step, and the voices' levels (engine
// layers, starter, gear and transfer whines) when what they follow has moved audibly.

namespace sl {

namespace {

// max() that lets a NaN through, so a 0/0 torque share stays "not a number" downstream.
float maxKeepNan(float lo, float v) { return std::isnan(v) ? v : std::max(lo, v); }

float clampKeepNan(float v, float lo, float hi) { return std::isnan(v) ? v : clampf(v, lo, hi); }


}  // namespace

void PowertrainSim::stageLoudness() {
    const float n = clampf(EngSpd / (EngSpdMax + 100.0f), 0.001f, 2.0f);
    EngSpdNomAud = n;
    const float q = EngTrq / EngTrqMax;
    soundQ = q;
    const float share = 0.5f + 0.5f * maxKeepNan(0.0000001f, q);
    auto counted = [](float v) { return std::isnan(v) ? 0.0f : v; };
    // Each layer's curve is read once; loudness and volume share it. The engine's speed moves
    // little from step to step: each curve's search starts between the keys it ended between.
    float* c = soundLayer;
    c[0] = AudCrv0.evaluate(n, audSegment[0]);
    c[1] = AudCrv1.evaluate(n, audSegment[1]);
    c[2] = AudCrv2.evaluate(n, audSegment[2]);
    c[3] = AudCrv3.evaluate(n, audSegment[3]);
    Audio0vol = counted(c[0] * AudVol0);
    Audio1vol = counted(c[1] * AudVol1 * share);
    Audio2vol = counted(c[2] * AudVol2 * share);
    Audio3vol = counted(c[3] * AudVol3 * share);
}

PowertrainSound PowertrainSim::soundLevels() {
    PowertrainSound out;
    const float n = EngSpdNomAud, q = soundQ;
    const float* c = soundLayer;
    const float share = 0.5f + 0.5f * maxKeepNan(0.0000001f, q);
    const float capped = 0.5f + 0.5f * clampKeepNan(q, 0.0000001f, 1.0f);
    const float layer[4] = {c[0] * AudVol0, c[1] * AudVol1 * capped, c[2] * AudVol2 * capped, c[3] * AudVol3 * capped};
    const float pitches[4] = {AudPitch0, AudPitch1, AudPitch2, AudPitch3};
    const float loud[4] = {Audio0vol, Audio1vol, Audio2vol, Audio3vol};
    for (int i = 0; i < 4; ++i) {
        if (loud[i] <= 0.0f) continue;  // muted, volume 0, pitch 1
        out.eng[i].mute = false;
        out.eng[i].volume = layer[i];
        out.eng[i].pitch = n / pitches[i];
    }
    if (EngCrnkBtn) {
        out.crk.mute = false;
        out.crk.volume = AudCrv4.evaluate(n, audSegment[4]) * AudVol4;
        out.crk.pitch = clampf(n / AudPitch4, 0.7f, 2.0f);
    }
    const float trnOut = std::max(0.0f, TrnOutSpd);
    const float trf = AudCrvTrf0.evaluate(trnOut, audSegment[5]) * AudVolTrf * (0.5f + 0.5f * std::fabs(q));
    if (!std::isnan(trf)) {
        out.trfVolume = trf;
        out.trfPitch = trnOut / AudPitchTrf;
    }
    if (TrnGear >= 0) {
        out.trn.mute = false;
        const float vol = static_cast<size_t>(TrnGear) < AudVolTrn.size() ? AudVolTrn[TrnGear] : 0.0f;
        const float pit = static_cast<size_t>(TrnGear) < AudPitchTrn.size()
                              ? static_cast<float>(AudPitchTrn[TrnGear])
                              : 1.0f;
        const float v = AudCrvTrn0.evaluate(std::max(0.0000001f, CluOutSpd), audSegment[6]) * vol * share;
        if (!std::isnan(v)) {
            out.trn.volume = v;
            out.trn.pitch = std::max(0.0f, CluOutSpd) / pit;
        }
    }
    return out;
}

bool PowertrainSim::soundMovedAudibly(float engineVolume) {
    const SoundReadings now{EngSpdNomAud, soundQ, std::max(0.0f, TrnOutSpd), CluOutSpd, engineVolume, TrnGear,
                            EngCrnkBtn, true};
    // A reading that turns into or out of NaN (the load is 0/0 where the engine's torque
    // curve ends) has moved; one that stays NaN gives the voices the same levels again.
    auto near = [](float a, float b, float step) {
        return std::fabs(a - b) <= step || (std::isnan(a) && std::isnan(b));
    };
    const SoundReadings& was = soundGiven;
    if (was.valid && now.gear == was.gear && now.crank == was.crank && now.engineVolume == was.engineVolume &&
        near(now.n, was.n, kSoundPitchStep * was.n) && near(now.q, was.q, kSoundLoadStep) &&
        near(now.trnOut, was.trnOut, std::max(kSoundPitchStep * was.trnOut, kSoundSpeedFloor)) &&
        near(now.clu, was.clu, std::max(kSoundPitchStep * std::fabs(was.clu), kSoundSpeedFloor)))
        return false;
    soundGiven = now;
    return true;
}

float PowertrainSim::grindPitch() const { return clampf(EngSpdNomAud / 0.1f, 0.0f, 2.0f); }

}  // namespace sl
