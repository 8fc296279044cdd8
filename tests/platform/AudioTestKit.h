#pragma once
// Clips and measurements shared by the audio tests.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"

namespace sl::audiotest {

inline constexpr int kRate = 22050;

/// A sine tone of `seconds` length at `amplitude` (0..1 of full scale).
inline AudioClip tone(float seconds, float amplitude = 0.5f, float hz = 441.0f) {
    AudioClip c;
    c.sampleRate = kRate;
    const int n = static_cast<int>(std::lround(seconds * kRate));
    for (int i = 0; i < n; ++i)
        c.samples.push_back(static_cast<int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * 3.14159265358979 * hz * i / kRate))));
    return c;
}

/// Root mean square of the samples, in full-scale units.
inline double rms(const std::vector<int16_t>& s) {
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size())) / 32767.0;
}

/// Largest absolute sample.
inline int peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

}  // namespace sl::audiotest
