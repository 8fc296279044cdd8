#pragma once
// Keyframed curves and critically damped smoothing.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace sl {

/// One key of a curve: a time and a value, with flat tangents.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

/// A curve through keys with zero in- and out-slopes (smoothstep between neighbours).
class Curve {
public:
    Curve() = default;
    /// Builds a curve; keys are sorted by time.
    explicit Curve(std::vector<CurveKey> keys);
    /// The value at x: first value before the first key, last after the last, smoothstep between.
    float evaluate(float x) const {
        size_t segment = 0;
        return evaluate(x, segment);
    }
    /// The same value, for a caller that reads the curve at slowly moving points: the search
    /// starts at `segment` (the keys a point lies between, as the last call left it) and leaves
    /// there the segment this x lies in.
    /// (Inline up to the search: a point between the same two keys as last time costs no call.)
    float evaluate(float x, size_t& segment) const {
        const size_t n = keyList.size();
        if (n == 0) return 0.0f;
        if (x <= keyList.front().time) return keyList.front().value;
        if (x >= keyList.back().time) return keyList.back().value;
        // Still between the same two keys (the commonest case): no search.
        if (segment >= 1 && segment < n && keyList[segment - 1].time <= x && x < keyList[segment].time) {
            const CurveKey& a = keyList[segment - 1];
            const CurveKey& b = keyList[segment];
            return between(a, b, (x - a.time) / (b.time - a.time));
        }
        return search(x, segment);
    }
    /// The keys, sorted by time.
    const std::vector<CurveKey>& keys() const { return keyList; }

private:
    /// The smoothstep from a to b at s (0..1 of the way).
    static float between(const CurveKey& a, const CurveKey& b, float s) {
        return a.value + (b.value - a.value) * (3.0f * s * s - 2.0f * s * s * s);
    }
    /// The value at x, inside the keys, by a search from the first segment (which it leaves in segment).
    float search(float x, size_t& segment) const;
    std::vector<CurveKey> keyList;
};

/// Critically damped smoothing of current towards target over smoothTime (unlimited speed).
/// velocity carries the rate between calls; returns the new value. Inline: a caller that
/// smooths several values with the same times computes the decay once.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace sl
