#pragma once
// The keys of the saved progress in the preference store.
#include <array>
#include <string>
#include <vector>

#include "shared/RouteTable.h"
#include "shared/VehicleCatalogue.h"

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
/// The bought-mask keys (integers) of the catalogue's classes: every truck class's, then every
/// trailer class's but the one that stands for no trailer (it is always owned).
inline std::vector<std::string> boughtMaskKeys(const VehicleCatalogue& vehicles) {
    std::vector<std::string> keys;
    for (const TruckClass& c : vehicles.trucks) keys.push_back(boughtMaskKey(c.name));
    for (const TrailerClass& c : vehicles.trailers)
        if (!c.noTrailer) keys.push_back(boughtMaskKey(c.name));
    return keys;
}

/// "SchoolLessonsPassed": the driving school's lessons passed, bit k for lesson k + 1 (integer).
/// Written once the player has answered the school's first offer (taken it or skipped it, 0 then)
/// and at every lesson passed; missing, the offer stands. Not one of the progress keys below:
/// resetting the progress leaves it.
inline const std::string kSchoolLessonsKey = "SchoolLessonsPassed";

/// One saved key and whether it holds a float (else an integer).
struct SavedKey {
    std::string name;
    bool isFloat = false;
};

/// Every key of the saved progress of a game of routeCount routes and a vehicle catalogue (169
/// for the game's seven routes and its catalogue): credits, then per route its delivered bits,
/// delivered pounds and previous pounds, then the catalogue's bought masks.
inline std::vector<SavedKey> savedProgressKeys(int routeCount, const VehicleCatalogue& vehicles = gameVehicles()) {
    std::vector<SavedKey> keys{{kCreditsKey, true}};
    for (int r = 1; r <= routeCount; ++r) {
        for (int c = 0; c < kCargoCategories; ++c) keys.push_back({crgBitKey(r, c), false});
        for (int s = 0; s < kCargoSlots; ++s) {
            keys.push_back({crgPrgKey(r, s), true});
            keys.push_back({trnsMassOldKey(r, s), true});
        }
    }
    for (const std::string& k : boughtMaskKeys(vehicles)) keys.push_back({k, false});
    return keys;
}

}  // namespace sl
