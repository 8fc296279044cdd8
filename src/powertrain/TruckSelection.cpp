/*
 * Turns CLASS:MODEL text into two indices and words the refusal when the catalogue has no
 * parameter set for them. The parser without a catalogue checks the form only; the overload with
 * one runs it first and then asks drivableTruckRefusal.
 */
#include "powertrain/TruckSelection.h"

#include <charconv>

#include "shared/VehicleCatalogue.h"

namespace sl {

namespace {

// The number must fill the whole text: 4x stops short of the end, -1 parses but is negative, and a
// value too big for int32_t sets ec. out may have changed even when this returns false.
bool parseIndex(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

}  // namespace

std::optional<TruckSelection> parseTruckSelection(const std::string& text, std::string& error) {
    // Splits at the first colon, so 4:0:1 leaves 0:1 as the model, which parseIndex refuses.
    const size_t colon = text.find(':');
    TruckSelection sel;
    if (colon == std::string::npos || !parseIndex(text.substr(0, colon), sel.classIndex) ||
        !parseIndex(text.substr(colon + 1), sel.modelIndex)) {
        error = "--truck: expected CLASS:MODEL (two whole numbers, e.g. 4:0), got '" + text + "'";
        return std::nullopt;
    }
    return sel;
}

std::optional<TruckSelection> parseTruckSelection(const std::string& text, const VehicleCatalogue& catalogue,
                                                  std::string& error) {
    std::optional<TruckSelection> sel = parseTruckSelection(text, error);
    if (!sel) return sel;
    if (const std::string why = drivableTruckRefusal(catalogue, *sel); !why.empty()) {
        error = "--truck " + text + ": " + why;
        return std::nullopt;
    }
    return sel;
}

std::string drivableTruckRefusal(const VehicleCatalogue& catalogue, const TruckSelection& sel) {
    if (catalogue.parameterSet(sel.classIndex, sel.modelIndex)) return {};
    std::string models;
    // Models count from 0, so a class with 4 models reads 0-3 and one with a single model reads 0.
    for (const int32_t n : catalogue.truckModelCounts())
        models += (models.empty() ? "" : ", ") + (n == 1 ? std::string("0") : "0-" + std::to_string(n - 1));
    return "no drivable truck " + std::to_string(sel.classIndex) + ":" + std::to_string(sel.modelIndex) +
           " in the catalogue (classes 0.." + std::to_string(catalogue.trucks.size() - 1) + "; models " + models +
           " by class)";
}

}  // namespace sl
