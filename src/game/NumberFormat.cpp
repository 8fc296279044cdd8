#include "game/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace sl {

namespace {

// Scales to an integer count of the last shown digit and rounds that, so the decimals are
// exact digits of the rounded value rather than a second rounding by printf.
std::string formatFixed(double value, int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    const double scaled = std::round(value * scale);  // halves away from zero
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return buf;
    }
    const long long n = static_cast<long long>(scaled);
    const unsigned long long mag = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(mag);
    if (decimals > 0) {
        if (digits.size() <= static_cast<size_t>(decimals))
            digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    }
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

std::string formatWhole(double value) { return formatFixed(value, 0); }

std::string formatOneDecimal(double value) { return formatFixed(value, 1); }

std::string formatThreeDecimals(double value) { return formatFixed(value, 3); }

}  // namespace sl
