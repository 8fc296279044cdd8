/*
 * Gives the web build its float conversions by way of snprintf, strtof and strtod, with outcomes
 * reported as the <charconv> result types. Writers without a format search for the shortest text,
 * the one with a format prints directly, and both hand the text to copyOut, which checks the room.
 * Readers share parse, which changes value only on success.
 */
#include "platform/core/CharConv.h"

#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sl {

namespace {

template <class T>
T readBack(const char* text) {
    // Reads at the type's own precision: "1e-01" equals 0.1f through strtof, but not when read as
    // a double.
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// Writes no terminating null, and nothing at all when the text does not fit.
std::to_chars_result copyOut(char* first, char* last, const char* text) {
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    // NaN is settled first because it equals nothing, itself included, so the digit search below
    // could never match it.
    if (std::isnan(value)) return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyOut(first, last, value < 0 ? "-inf" : "inf");
    // The fewest significant digits that read back to the value, then, as std::to_chars does,
    // the shorter of the plain and the exponent form (the plain one when they are as long).
    char sci[64];
    // 9 significant digits identify any float and 17 any double, so the search succeeds by then.
    const int most = std::is_same_v<T, float> ? 9 : 17;
    int digits = 1;
    for (; digits <= most; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack<T>(sci) == value) break;
    }
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    char fixed[400];
    // Decimals needed to show the same digits in plain form. 1500 has digits 2 and exponent 3, so
    // -2 becomes 0 and "1500" beats "1.5e+03"; 0.00001 needs 5 decimals, and "1e-05" wins over the
    // longer "0.00001".
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    // Drop a mantissa's trailing zeros and point ("2.50e+03" cannot come out, "1.e+10" neither).
    std::string s(sci, e ? static_cast<size_t>(e - sci) : std::strlen(sci));
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (e) s += e;
    const bool plain = readBack<T>(fixed) == value && std::strlen(fixed) <= s.size();
    return copyOut(first, last, plain ? fixed : s.c_str());
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    // The same text from_chars takes: an optional '-', then digits, a point, an exponent, or
    // inf / nan; never a space, a '+' or a hexadecimal number.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == ' ' || *p == '+' || *p == '\t' || *p == '\n' ||
        (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        return {first, std::errc::invalid_argument};
    // The C functions need a terminated string, which the caller's range need not be; the copy
    // also stops them reading past last.
    const std::string text(first, last);
    char* end = nullptr;
    // The C library sets errno on failure but does not clear it on success.
    errno = 0;
    const T v = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                         : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the offset in the copy over to the caller's text: "2.5km" stops at the 'k'.
    const char* stop = first + (end - text.c_str());
    // ERANGE may also accompany a tiny but nonzero result, which is kept; only overflow to
    // infinity or underflow to zero is refused.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

}  // namespace

// The argument's type decides the digits: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
std::to_chars_result floatToChars(char* first, char* last, float value) { return shortest(first, last, value); }
std::to_chars_result floatToChars(char* first, char* last, double value) { return shortest(first, last, value); }

std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    char buf[400];
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : format == std::chars_format::scientific ? "%.*e" : "%.*g";
    std::snprintf(buf, sizeof buf, pattern, precision, value);
    return copyOut(first, last, buf);
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

}  // namespace sl
#endif
