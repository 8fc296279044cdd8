#pragma once
// Numbers to and from text without locale: std::to_chars / std::from_chars, and in the web
// build (whose C++ library has them only for integers) the same calls for floats and doubles
// made with the C library (shortest text that reads back to the same value; the same reading
// rules: no leading space or '+', no hexadecimal).
#include <charconv>
#include <type_traits>

namespace sl {

#ifdef __EMSCRIPTEN__
std::to_chars_result floatToChars(char* first, char* last, float value);
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
#else
inline std::to_chars_result floatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result floatToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format format,
                                         int precision) {
    return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
inline std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

/// std::to_chars for any number.
template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) return floatToChars(first, last, value);
    else return std::to_chars(first, last, value);
}
/// std::to_chars with a format and precision, for a double.
inline std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return floatToChars(first, last, value, format, precision);
}
/// std::from_chars for any number.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) return floatFromChars(first, last, value);
    else return std::from_chars(first, last, value);
}

}  // namespace sl
