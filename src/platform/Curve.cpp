#include "platform/Curve.h"

#include <algorithm>

namespace sl {

Curve::Curve(std::vector<CurveKey> keys) : keyList(std::move(keys)) {
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::evaluate(float x) const {
    if (keyList.empty()) return 0.0f;
    if (x <= keyList.front().time) return keyList.front().value;
    if (x >= keyList.back().time) return keyList.back().value;
    for (size_t i = 1; i < keyList.size(); ++i) {
        const CurveKey& b = keyList[i];
        if (x < b.time) {
            const CurveKey& a = keyList[i - 1];
            const float span = b.time - a.time;
            if (span <= 0.0f) return b.value;
            const float s = (x - a.time) / span;
            return a.value + (b.value - a.value) * (3.0f * s * s - 2.0f * s * s * s);
        }
    }
    return keyList.back().value;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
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
