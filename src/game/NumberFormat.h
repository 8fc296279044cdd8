#pragma once
// The number formats shown to the player, shared by every menu and label.
#include <string>

namespace sl {

/// A whole number: rounded half away from zero, no digit grouping, "-" for negatives ("1250").
std::string formatWhole(double value);
/// One decimal, rounded half away from zero ("80.0", "-15.0").
std::string formatOneDecimal(double value);
/// Three decimals, rounded half away from zero ("0.020"), as the step-time labels show.
std::string formatThreeDecimals(double value);

}  // namespace sl
