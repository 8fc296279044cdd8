/*
 * Converts between decimal text, doubles, whole nanoseconds and step numbers, keeping no state.
 * Text is parsed and written with integers alone, so no digit is lost to floating point. Doubles
 * are rounded once, to the nearest nanosecond.
 */
#include "platform/core/Time.h"

#include <cmath>

namespace sl {

std::string formatSeconds(long long nanos) {
    if (nanos < 0) nanos = 0;
    std::string out = std::to_string(nanos / kNanosPerSecond);
    std::string frac = std::to_string(nanos % kNanosPerSecond);
    // As a number the remainder lost its leading zeros: 20000000 ns is padded to "020000000", then
    // trimmed to "02".
    frac.insert(0, 9 - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) out += "." + frac;
    return out;
}

long long stepNanos(double fixedDeltaTime) {
    const long long ns = std::llround(fixedDeltaTime * 1e9);
    // A step of 0 would make firstStepAtOrAfter divide by zero.
    return ns > 0 ? ns : 1;
}

std::optional<long long> parseSeconds(std::string_view text) {
    long long whole = 0, frac = 0;
    int wholeDigits = 0, fracDigits = 0;  // whole stays at most kMaxSeconds: no overflow
    bool roundUp = false, point = false;
    for (const char ch : text) {
        if (ch == '.' && !point) {
            point = true;
        } else if (ch >= '0' && ch <= '9') {
            const int d = ch - '0';
            if (!point) {
                whole = whole * 10 + d;
                ++wholeDigits;
                // Checked at each digit, so a long run of digits is refused before whole can
                // overflow.
                if (whole > kMaxSeconds) return std::nullopt;
            } else if (fracDigits < 9) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (d != 0) {
                roundUp = true;
            }
        } else {
            return std::nullopt;
        }
    }
    if (wholeDigits == 0 && fracDigits == 0) return std::nullopt;
    // ".5" leaves 5 after one digit; eight more tens make it 500000000.
    for (int i = fracDigits; i < 9; ++i) frac *= 10;
    const long long ns = whole * kNanosPerSecond + frac + (roundUp ? 1 : 0);
    // The fraction can still pass the limit: "1000000000.5" gets this far.
    if (ns > kMaxSeconds * kNanosPerSecond) return std::nullopt;
    return ns;
}

std::optional<long long> secondsToNanos(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > static_cast<double>(kMaxSeconds)) return std::nullopt;
    return std::llround(seconds * 1e9);
}

long long firstStepAtOrAfter(long long tNanos, long long stepNanos) {
    // 50 ns in steps of 20 ns gives 2, and the remainder of 10 makes it 3.
    return tNanos / stepNanos + (tNanos % stepNanos != 0 ? 1 : 0);
}

double timeAfterSteps(long long n, long long stepNanos) {
    return static_cast<double>(n * stepNanos) / 1e9;
}

}  // namespace sl
