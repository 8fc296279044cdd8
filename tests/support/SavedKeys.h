#pragma once
// The saved progress as the tests write and count it, from the route table: how many keys it
// holds (worked out from the route count and the key layout the saved format lays down,
// independently of the game's own key list), and the lines of a save file with routes
// delivered in full.
#include <cstddef>
#include <ostream>

#include "app/Registration.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleCatalogue.h"

namespace sl::test {

/// Keys an unload writes for a game of `routes` routes: per route 7 delivered-bit words, then 8
/// slots each of delivered and previous pounds (161 for seven routes).
inline size_t unloadKeyCount(int routes) {
    return static_cast<size_t>(routes) * (kCargoCategories + 2 * kCargoSlots);
}
/// Every key of the saved progress: the credits, every route's, a bought mask for each class of
/// the vehicle catalogue but the one without a trailer (169 for seven routes and the game's
/// catalogue).
inline size_t savedKeyCount(int routes, const VehicleCatalogue& vehicles = gameVehicles()) {
    size_t masks = vehicles.trucks.size();
    for (const TrailerClass& c : vehicles.trailers) masks += c.noTrailer ? 0 : 1;
    return 1 + unloadKeyCount(routes) + masks;
}

/// Writes the save-file lines of routes first .. last delivered in full: every category each
/// carries at the available pounds of the route table. Returns how many lines it wrote.
inline int writeFinishedRoutes(std::ostream& out, int first, int last, const RouteTable& routes = *gameRoutes()) {
    int n = 0;
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < kCargoCategories; ++c) {
            if (!routes.row(r).carries[static_cast<size_t>(c)]) continue;
            out << "f \"" << crgPrgKey(r, c) << "\" " << routes.row(r).pounds[static_cast<size_t>(c)] << "\n";
            ++n;
        }
    return n;
}

}  // namespace sl::test
