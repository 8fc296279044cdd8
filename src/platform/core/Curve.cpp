/*
 * Sorts the keys once at construction and finds the segment around x when the remembered one no
 * longer fits.
 */
#include "platform/core/Curve.h"

#include <algorithm>

namespace sl {

Curve::Curve(std::vector<CurveKey> keys) : keyList(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and the last of them starts the next
    // segment.
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::search(float x, size_t& segment) const {
    const size_t n = keyList.size();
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
