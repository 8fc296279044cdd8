/*
 * Splits the command-line text at its first colon, reads both halves as indices and accepts the
 * pair only if it has a parameter set.
 */
#include "powertrain/TruckSelection.h"

#include <charconv>

#include "powertrain/ParameterSet.h"

namespace sl {

namespace {

bool parseIndex(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // Requiring p == end refuses trailing characters: in 4:0:1 the second half is 0:1, and reading
    // stops at its colon. Numbers too large for int32_t fail through ec.
    return ec == std::errc() && p == end && out >= 0;
}

}  // namespace

std::optional<TruckSelection> parseTruckSelection(const std::string& text, std::string& error) {
    const size_t colon = text.find(':');
    TruckSelection sel;
    if (colon == std::string::npos || !parseIndex(text.substr(0, colon), sel.classIndex) ||
        !parseIndex(text.substr(colon + 1), sel.modelIndex)) {
        error = "--truck: expected CLASS:MODEL (two whole numbers, e.g. 4:0), got '" + text + "'";
        return std::nullopt;
    }
    if (!parameterSetFor(sel.classIndex, sel.modelIndex)) {
        error = "--truck " + text +
                ": no drivable truck there (classes 0..4; models 0, 0-3, 0-1, 0-3, 0-7 by class)";
        return std::nullopt;
    }
    return sel;
}

}  // namespace sl
