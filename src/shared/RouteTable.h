#pragma once
// The route table (content/routes/routes.json): one row per route, in the order the route map
// numbers them. The game reads it once at start-up and builds its type table from it, so that
// every per-route field, operation and saved key comes from the table's rows; the controller,
// the cargo handling, the saved-progress reset and the route map's picture read the rows.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

/// Cargo category slots of every per-route cargo array: 0..6 categories, 7 the total.
inline constexpr int kCargoSlots = 8;
/// Cargo categories (slots 0..6) with delivered bits.
inline constexpr int kCargoCategories = 7;
/// The categories by slot, as the route table names them and the route menu lists them.
inline constexpr std::array<const char*, kCargoCategories> kCategoryNames{
    "General", "Ammo", "Water", "Fuel", "Vehicles", "Personnel", "Artillery"};
/// The available pounds of a category a route does not carry: below 1, so it always counts as
/// complete, and never 0, so that no per cent divides by zero.
inline constexpr float kNotCarriedLbs = 0.0001f;
/// The most routes a table holds: field and key names carry the route as two digits.
inline constexpr int kMaxRoutes = 99;

/// The highest truck and trailer class open once a route is finished.
struct RouteUnlock {
    int32_t truckClass = 0;    ///< TRKClassUnlocked
    int32_t trailerClass = 0;  ///< TRLClassUnlocked
};

/// A town on the route map.
struct MapPlace {
    std::string name;  ///< as the rows' from and to name it
    Vec2 lonLat;       ///< longitude and latitude
};

/// One route of the table.
struct RouteRow {
    std::string from;          ///< the place it starts from
    std::string to;            ///< the place it leads to
    std::string mapBriefing;   ///< map panel: title, captions and briefing
    std::string mapFacts;      ///< map panel: the values beside the captions
    std::string menuBriefing;  ///< route menu: title, captions and briefing
    std::string menuFacts;     ///< route menu: the values beside the captions
    /// Available pounds per category: kNotCarriedLbs for a category the route does not carry.
    std::array<float, kCargoCategories> pounds{};
    /// Whether the route carries each category.
    std::array<bool, kCargoCategories> carries{};
    /// What finishing the route unlocks besides the next route's button; none on the last.
    std::optional<RouteUnlock> unlocks;
    /// The road on the route map, longitude and latitude town by town.
    std::vector<Vec2> mapRoad;

    /// How many categories the route carries (1..7).
    int carriedCount() const;
};

/// Every route of the game, and the map they lie on.
struct RouteTable {
    std::string file;               ///< where it was read from
    std::vector<MapPlace> places;   ///< the towns on the map, in the table's order
    /// Crossings by sea drawn on the map, from one place to another.
    std::vector<std::pair<Vec2, Vec2>> crossings;
    std::vector<RouteRow> routes;   ///< route N is routes[N - 1]

    /// Number of routes.
    int count() const { return static_cast<int>(routes.size()); }
    /// Whether route (1..count) exists.
    bool has(int route) const { return route >= 1 && route <= count(); }
    /// The row of route (1..count).
    const RouteRow& row(int route) const { return routes.at(static_cast<size_t>(route - 1)); }
};

/// The route table shared by whoever was built from it (the type table's components).
using RouteTableRef = std::shared_ptr<const RouteTable>;

/// Reads a route table; throws DataError (platform/scene/DataFile.h) "FILE: PLACE: REASON" when
/// the file cannot be read or a row is not one the game can play.
RouteTable readRouteTable(const std::string& path);
/// Reads a route table from text; name stands for the file in messages.
RouteTable routeTableFromText(const std::string& text, const std::string& name);

/// The route as two digits, as field and key names carry it ("01" .. "99").
std::string routeDigits(int route);

}  // namespace sl
