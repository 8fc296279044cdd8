#pragma once
// Names for the cases of parameterised suites. Every parameter type has a PrintTo saying what
// the case is, and INSTANTIATE_TEST_SUITE_P names the cases by it (sltest::PrintedName()):
// the test's name and the listing's "GetParam() = ..." then read alike and are the same on
// every run. Without a PrintTo, GoogleTest prints a parameter as its bytes, pointers and
// padding included, and names the cases 0, 1, 2.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace sltest {

/// A test name made from a text: letters and digits kept, each '.' becomes '_' ("9.81" ->
/// "9_81"), '-' before a digit "minus", any other run of characters one '_' ("press, slide
/// off" -> "press_slide_off").
inline std::string caseName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        const bool digitNext = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (std::isalnum(ch) || ch == '.' || (ch == '-' && digitNext)) {
            if (gap && !out.empty()) out += '_';
            gap = false;
            if (ch == '.') out += '_';
            else if (ch == '-') out += "minus";
            else out += static_cast<char>(ch);
        } else {
            gap = true;
        }
    }
    return out;
}

/// Names each case by what its parameter's PrintTo prints.
struct PrintedName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace sltest
