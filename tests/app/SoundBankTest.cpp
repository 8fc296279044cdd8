/*
 * Checks the synthesised sounds by measuring their samples instead of comparing them with stored
 * recordings. Clips are made by name and judged by loudness over a stretch and strength at a
 * single frequency. The last test also fills an AudioSystem and looks up each listed name there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/SoundBank.h"

namespace sl {
namespace {

// The range is half open and must not be empty, since its length is the divisor.
double rms(const AudioClip& c, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(c.samples[i]) * c.samples[i];
    return std::sqrt(s / double(to - from));
}

// Strength of a frequency in the clip (a single-bin Fourier sum).
double strength(const AudioClip& c, double hz) {
    // Summing against both cosine and sine makes the result independent of phase. A steady sine of
    // amplitude 400 gives about 200, half its peak.
    double re = 0, im = 0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const double a = 6.283185307179586 * hz * double(i) / c.sampleRate;
        re += c.samples[i] * std::cos(a);
        im += c.samples[i] * std::sin(a);
    }
    return std::hypot(re, im) / double(c.samples.size());
}

TEST(SoundBank, EngineLayersAreRichLoopableFiringTones) {
    for (int layer = 0; layer < 4; ++layer) {
        const AudioClip c = synthesizeClip("eng" + std::to_string(layer));
        ASSERT_EQ(c.samples.size(), size_t(kSynthRate));
        const double f = kEngineLayerHz[layer];
        // Firing rate and its harmonics are present, and the half orders of the firing order too:
        // not a pure tone.
        const double fund = strength(c, f);
        EXPECT_GT(fund, 200.0) << layer;
        EXPECT_GT(strength(c, 2 * f) + strength(c, 3 * f), 0.2 * fund) << layer;
        // Comparing with a point 3 Hz higher shows a distinct peak at f / 6, which broadband noise
        // alone would not give.
        EXPECT_GT(strength(c, f / 6.0), 2.0 * strength(c, f / 6.0 + 3.0)) << "cylinder-to-cylinder differences, layer " << layer;
        // Looped, the end runs into the start without a click.
        const int jump = std::abs(int(c.samples.back()) - int(c.samples.front()));
        EXPECT_LT(jump, 4000) << layer;
    }
}

TEST(SoundBank, OneShotsDecayToSilenceAndLoopsDoNot) {
    for (const char* name : {"shift0", "shift1", "shift2", "ignition", "handbrake_on", "handbrake_off"}) {
        const AudioClip c = synthesizeClip(name);
        ASSERT_GT(c.samples.size(), 1000u) << name;
        const size_t n = c.samples.size();
        // The added 1 makes a wholly silent clip fail: 0 is not greater than 10 * 0 + 1.
        EXPECT_GT(rms(c, 0, n / 8), 10 * rms(c, n - n / 8, n) + 1) << name;
        EXPECT_LT(std::abs(int(c.samples.back())), 200) << name;
    }
    for (const char* name : {"starter", "gear_whine", "transfer_whine", "grind"}) {
        const AudioClip c = synthesizeClip(name);
        const size_t n = c.samples.size();
        EXPECT_GT(rms(c, n - n / 8, n), 0.3 * rms(c, 0, n / 8)) << name;
    }
}

TEST(SoundBank, EveryClipGoesIntoTheAudioLibraryUnclipped) {
    AudioSystem audio;
    addSynthesizedSounds(audio);
    for (const std::string& n : soundClipNames()) {
        const AudioClip* c = audio.clip(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->sampleRate, kSynthRate);
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : c->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << n << " is too quiet";
        EXPECT_LT(peak, 32000) << n << " clips";
    }
    EXPECT_TRUE(synthesizeClip("no such sound").samples.empty());
}

}  // namespace
}  // namespace sl
