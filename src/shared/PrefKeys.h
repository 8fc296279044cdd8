#pragma once
// The keys of the saved progress in the preference store.
#include <array>
#include <string>
#include <vector>

#include "shared/RouteTable.h"

namespace sl {

/// "PLRCredits": the credit balance (float).
inline const std::string kCreditsKey = "PLRCredits";

/// "LVL" rr "CrgBit" c: word c of route rr's delivered bits (integer).
inline std::string crgBitKey(int route, int category) {
    return "LVL" + routeDigits(route) + "CrgBit" + std::to_string(category);
}
/// "LVL" rr "CrgPrg" s: slot s of route rr's delivered pounds (float).
inline std::string crgPrgKey(int route, int slot) {
    return "LVL" + routeDigits(route) + "CrgPrg" + std::to_string(slot);
}
/// "LVL" rr "TrnsMassOld" s: slot s of route rr's previous pounds (float).
inline std::string trnsMassOldKey(int route, int slot) {
    return "LVL" + routeDigits(route) + "TrnsMassOld" + std::to_string(slot);
}
/// The bought-mask keys of truck classes 0..4 (integers).
inline const std::array<std::string, 5> kTruckBoughtKeys{
    "TRK0025modelsBought", "TRK0050modelsBought", "TRK0075modelsBought", "TRK0150modelsBought",
    "TRK0250modelsBought"};
/// The bought-mask keys of trailer classes 1..2 (integers).
inline const std::array<std::string, 2> kTrailerBoughtKeys{"TRL0025modelsBought", "TRL0100modelsBought"};

/// One saved key and whether it holds a float (else an integer).
struct SavedKey {
    std::string name;
    bool isFloat = false;
};

/// Every key of the saved progress of a game of routeCount routes (169 for the game's seven):
/// credits, then per route its delivered bits, delivered pounds and previous pounds, then the
/// bought masks.
inline std::vector<SavedKey> savedProgressKeys(int routeCount) {
    std::vector<SavedKey> keys{{kCreditsKey, true}};
    for (int r = 1; r <= routeCount; ++r) {
        for (int c = 0; c < kCargoCategories; ++c) keys.push_back({crgBitKey(r, c), false});
        for (int s = 0; s < kCargoSlots; ++s) {
            keys.push_back({crgPrgKey(r, s), true});
            keys.push_back({trnsMassOldKey(r, s), true});
        }
    }
    for (const std::string& k : kTruckBoughtKeys) keys.push_back({k, false});
    for (const std::string& k : kTrailerBoughtKeys) keys.push_back({k, false});
    return keys;
}

}  // namespace sl
