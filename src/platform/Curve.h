#pragma once
// Keyframed curves and critically damped smoothing.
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
    float evaluate(float x) const;
    /// The keys, sorted by time.
    const std::vector<CurveKey>& keys() const { return keyList; }

private:
    std::vector<CurveKey> keyList;
};

/// Critically damped smoothing of current towards target over smoothTime (unlimited speed).
/// velocity carries the rate between calls; returns the new value.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace sl
