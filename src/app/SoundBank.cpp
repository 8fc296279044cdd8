/*
 * Builds each clip as a buffer of doubles and scales it to 16-bit samples in toClip, the last step
 * of each generator. addSynthesizedSounds walks the list of names and passes each to
 * synthesizeClip, which picks a generator and its settings. The engine, starter, whine and grind
 * clips last exactly one second and use whole-number frequencies, so their tones end at the phase
 * where they began and can loop. The shift and click clips are shorter and die away. Noise comes
 * from local generators with constant seeds, so no state passes between clips and a rerun gives
 * the same samples.
 */
#include "app/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sl {

namespace {

constexpr double kTau = 6.283185307179586;

// Scales by the loudest sample, so a generator may mix its parts at any level and peak alone sets
// the final volume: with 0.85 the loudest sample becomes 27852. Keep peak at or below 1, or the
// result no longer fits int16_t.
AudioClip toClip(const std::vector<double>& x, double peak) {
    // The tiny floor keeps the division below defined when the input is empty or all zeros.
    double m = 1e-9;
    for (double v : x) m = std::max(m, std::fabs(v));
    AudioClip c;
    c.sampleRate = kSynthRate;
    c.samples.reserve(x.size());
    for (double v : x) c.samples.push_back(static_cast<int16_t>(std::lround(v / m * peak * 32767.0)));
    return c;
}

// One-pole low-pass run twice round the loop so that a looped clip has no seam.
void lowPassLooped(std::vector<double>& x, double cutoff) {
    // Share of the gap to the input closed at each sample: a 900 Hz cutoff gives about 0.12.
    const double a = 1.0 - std::exp(-kTau * cutoff / kSynthRate);
    double y = 0;
    // The first pass leaves x untouched and only brings y to the state it has at the loop's end.
    // The second starts from that state and writes the result.
    for (int pass = 0; pass < 2; ++pass)
        for (double& v : x) { y += a * (v - y); if (pass == 1) v = y; }
}

// A six-cylinder's exhaust: one decaying resonant pop per firing, cylinder-to-cylinder
// differences repeating every two crank turns (the firing order), plus combustion noise.
AudioClip engineLayer(int layer) {
    // Indexes the table directly, so layer must be 0 to 3. Each rate is a multiple of six, so the
    // cylinder pattern also ends on a whole cycle: 42 firings are seven rounds of six.
    const int fire = kEngineLayerHz[layer];
    const int n = kSynthRate;  // one second: a whole number of cycles at every layer's rate
    std::vector<double> x(n, 0.0);
    std::mt19937 rng(1944u + layer);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double cyl[6] = {1.0, 0.72, 0.93, 0.64, 1.12, 0.82};
    const double res = 150.0 + 55.0 * layer, decay = 0.010 - 0.0012 * layer;
    const double rough = 0.18 + 0.10 * layer;
    // Six time constants, after which a pop has fallen to about 0.25% and can be cut off unheard.
    const int pulseLen = static_cast<int>(kSynthRate * decay * 6);
    for (int k = 0; k < fire; ++k) {
        // Worked out afresh from k so that rounding does not add up: at 78 firings the pops start
        // at 0, 565, 1130 and 1696.
        const int t0 = static_cast<int>(static_cast<long long>(k) * n / fire);
        const double amp = cyl[k % 6] * (1.0 + 0.05 * u(rng));
        for (int i = 0; i < pulseLen; ++i) {
            const double t = static_cast<double>(i) / kSynthRate;
            const double env = std::exp(-t / decay);
            const double pop = std::sin(kTau * res * t) + 0.45 * std::sin(kTau * res * 2.03 * t + 0.7);
            // Pops overlap, so they are added. At layer 0 one lasts about 2646 samples but the
            // next starts after 1050. The modulo carries the last pops' tails into the start of
            // the loop, which would otherwise have a gap there.
            x[(t0 + i) % n] += amp * env * (pop + rough * u(rng));
        }
    }
    // The crank's own throb under the pops.
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        // Each layer's rate is even, so the half-rate sine also completes whole cycles in the
        // second.
        x[i] += 0.35 * std::sin(kTau * fire * t) + 0.15 * std::sin(kTau * fire / 2.0 * t);
    }
    lowPassLooped(x, 900.0 + 350.0 * layer);
    return toClip(x, 0.85);
}

AudioClip starter() {
    const int n = kSynthRate;
    std::vector<double> x(n);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        // Motor whirr, loaded down by each cylinder's compression (10 per second at cranking speed).
        const double comp = 0.55 + 0.45 * std::pow(std::sin(kTau * 5.0 * t), 2.0);
        const double whirr = std::sin(kTau * 420.0 * t) + 0.5 * std::sin(kTau * 840.0 * t) + 0.25 * std::sin(kTau * 1260.0 * t);
        x[i] = comp * (0.6 * whirr + 0.5 * u(rng)) + 0.4 * std::sin(kTau * 10.0 * t);
    }
    lowPassLooped(x, 2500.0);
    return toClip(x, 0.7);
}

// The pitch must be a whole number of hertz for the tone and its two overtones to meet at the loop
// point.
AudioClip whine(double hz, unsigned seed) {
    const int n = kSynthRate;
    std::vector<double> x(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        const double wob = 1.0 + 0.15 * std::sin(kTau * 3.0 * t);
        x[i] = wob * (std::sin(kTau * hz * t) + 0.4 * std::sin(kTau * 2 * hz * t) + 0.2 * std::sin(kTau * 3 * hz * t)) +
               0.25 * u(rng);
    }
    // The cutoff sits above the third harmonic, so at 800 Hz the 2400 Hz overtone largely passes
    // under a 3200 Hz cutoff while the noise above it is dulled.
    lowPassLooped(x, hz * 4.0);
    return toClip(x, 0.6);
}

// Gear teeth meeting: inharmonic ringing partials with a fast decay over a dull thud.
AudioClip clunk(int variant) {
    const int n = kSynthRate / 3;
    std::vector<double> x(n);
    std::mt19937 rng(100u + variant);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double base = 380.0 + 60.0 * variant;
    const double partials[4] = {1.0, 2.76, 5.40, 8.93};
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        double ring = 0;
        // Higher partials start quieter and fade faster, with decay rates of 35, 60, 85 and 110
        // per second, so the ring darkens as it dies.
        for (int k = 0; k < 4; ++k) ring += std::exp(-t * (35.0 + 25.0 * k)) * std::sin(kTau * base * partials[k] * t) / (1 + k);
        const double thud = std::exp(-t * 30.0) * std::sin(kTau * (85.0 + 10 * variant) * t);
        const double click = std::exp(-t * 400.0) * u(rng);
        // A second, softer knock as the lever seats.
        const double t2 = t - 0.07 - 0.015 * variant;
        // Before the knock begins t2 is negative and the exponential would grow instead of decay,
        // reaching about 66 at the start of variant 0, hence the test.
        const double knock = t2 > 0 ? 0.5 * std::exp(-t2 * 60.0) * std::sin(kTau * base * 1.5 * t2) : 0.0;
        x[i] = 0.8 * ring + 0.9 * thud + 0.6 * click + knock;
    }
    // No tail fade is needed: after a third of a second even the thud, the slowest to decay, is
    // down to about 0.00005.
    return toClip(x, 0.9);
}

AudioClip grind() {
    const int n = kSynthRate;
    std::vector<double> x(n);
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double bp1 = 0, bp2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        // Teeth skipping over each other: a harsh buzz chopped at the tooth rate.
        const double chop = 0.5 + 0.5 * std::sin(kTau * 48.0 * t);
        const double saw = 2.0 * std::fmod(180.0 * t, 1.0) - 1.0;
        const double noise = u(rng);
        // Two low-passes in series follow the slow part of the noise, which is then subtracted
        // from it.
        bp1 += 0.35 * (noise - bp1);
        bp2 += 0.35 * (bp1 - bp2);
        const double hiss = noise - bp2;  // the high part of the noise
        x[i] = chop * (0.8 * hiss + 0.5 * saw) + 0.2 * std::sin(kTau * 2300.0 * t) * chop;
    }
    return toClip(x, 0.75);
}

AudioClip click(double hz, double len, int clicks, double spacing, unsigned seed) {
    const int n = static_cast<int>(kSynthRate * len);
    std::vector<double> x(n, 0.0);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int c = 0; c < clicks; ++c) {
        // Each click rings on to the end of the clip under the later ones. Six clicks 0.05 s apart
        // start every 2205 samples, the last at 0.25 s with amplitude 0.6.
        const int t0 = static_cast<int>(kSynthRate * spacing * c);
        const double amp = 1.0 - 0.08 * c;
        for (int i = 0; t0 + i < n; ++i) {
            const double t = static_cast<double>(i) / kSynthRate;
            x[t0 + i] += amp * (std::exp(-t * 900.0) * u(rng) + 0.7 * std::exp(-t * 120.0) * std::sin(kTau * hz * t) +
                                0.4 * std::exp(-t * 200.0) * std::sin(kTau * hz * 2.4 * t));
        }
    }
    // Fade the tail so one-shots end in silence.
    for (int i = 0; i < n; ++i) x[i] *= std::min(1.0, (n - 1 - i) / (0.01 * kSynthRate));
    return toClip(x, 0.8);
}

}  // namespace

// Each name here needs a matching branch in synthesizeClip, or an empty clip is added under it.
std::vector<std::string> soundClipNames() {
    return {"eng0", "eng1", "eng2", "eng3", "starter", "gear_whine", "transfer_whine", "shift0", "shift1",
            "shift2", "grind", "ignition", "handbrake_on", "handbrake_off"};
}

AudioClip synthesizeClip(const std::string& name) {
    // The length is tested first so that name[3] exists, and the digit range keeps the table index
    // valid: "eng4" falls through to the empty clip.
    if (name.size() == 4 && name.rfind("eng", 0) == 0 && name[3] >= '0' && name[3] <= '3') return engineLayer(name[3] - '0');
    if (name == "starter") return starter();
    if (name == "gear_whine") return whine(800.0, 11);
    if (name == "transfer_whine") return whine(560.0, 12);
    if (name.size() == 6 && name.rfind("shift", 0) == 0 && name[5] >= '0' && name[5] <= '2') return clunk(name[5] - '0');
    if (name == "grind") return grind();
    if (name == "ignition") return click(2600.0, 0.12, 1, 0.0, 21);
    if (name == "handbrake_on") return click(1900.0, 0.4, 6, 0.05, 22);
    if (name == "handbrake_off") return click(900.0, 0.25, 1, 0.0, 23);
    return {};
}

void addSynthesizedSounds(AudioSystem& audio) {
    for (const std::string& n : soundClipNames()) audio.addClip(n, synthesizeClip(n));
}

}  // namespace sl
