#include "platform/core/Curve.h"

#include <algorithm>

namespace sl {

namespace {

// The smoothstep from a to b at s (0..1 of the way).
float between(const CurveKey& a, const CurveKey& b, float s) {
    return a.value + (b.value - a.value) * (3.0f * s * s - 2.0f * s * s * s);
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : keyList(std::move(keys)) {
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::evaluate(float x, size_t& segment) const {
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
    for (size_t i = 1; i < n; ++i) {
        const CurveKey& b = keyList[i];
        if (x < b.time) {
            segment = i;
            const CurveKey& a = keyList[i - 1];
            const float span = b.time - a.time;
            if (span <= 0.0f) return b.value;
            return between(a, b, (x - a.time) / span);
        }
    }
    return keyList.back().value;
}

}  // namespace sl
