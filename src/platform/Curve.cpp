/*
 * Evaluates a keyframed curve by easing between the two keys around x. The constructor sorts the
 * keys, and evaluate relies on that order for its end checks and its search. The caller holds the
 * segment index between calls, so slowly changing inputs skip the search.
 */
#include "platform/Curve.h"

#include <algorithm>

namespace sl {

Curve::Curve(std::vector<CurveKey> keys) : keyList(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a step: at an inner duplicate
    // time the later key's value applies.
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
        const float s = (x - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * (3.0f * s * s - 2.0f * s * s * s);
    }
    for (size_t i = 1; i < n; ++i) {
        const CurveKey& b = keyList[i];
        if (x < b.time) {
            segment = i;
            const CurveKey& a = keyList[i - 1];
            const float span = b.time - a.time;
            if (span <= 0.0f) return b.value;
            // With keys (0, 0) and (2, 10), x = 0.5 gives s = 0.25, an eased weight of 0.15625 and
            // the value 1.5625.
            const float s = (x - a.time) / span;
            return a.value + (b.value - a.value) * (3.0f * s * s - 2.0f * s * s * s);
        }
    }
    return keyList.back().value;
}

}  // namespace sl
