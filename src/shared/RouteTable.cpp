/*
 * Turns the route table's data into a RouteTable, checking everything on the way, and formats
 * route numbers for names. Both public readers parse their input and hand the root to readTable,
 * which reads the places first, then the crossings and the routes that refer to them by name.
 * Small helpers check one value each and report through fail on the value at fault. The code after
 * a failed check relies on fail not returning, so a table is either complete or not returned at
 * all.
 */
#include "shared/RouteTable.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "platform/scene/DataFile.h"

namespace sl {

namespace {

// The keys a row may hold. The last ones are read by content/routes/make_routes.py and
// content/menus/make_menus.py only; they are checked here for their kind, so that a typo in any
// key of the table is caught wherever the table is read first.
const std::set<std::string>& rowKeys() {
    // Built once, at the first call. A key missing from this set is refused by onlyKeys even if
    // readRow handles it, so a new key has to be added in both places.
    static const std::set<std::string> keys = {"from",    "to",      "mapBriefing", "mapFacts", "menuBriefing",
                                               "menuFacts", "pounds", "unlocks",    "mapRoad",  "mapButton",
                                               "scene",   "terrain", "end",         "signs",    "backdrop",
                                               "yard"};
    return keys;
}

// Stops at the first key not in the set and reports it at that member, not at the whole object.
void onlyKeys(const DataValue& v, const std::set<std::string>& keys, const std::string& what) {
    for (const auto& [k, member] : v.members())
        if (!keys.count(k)) member.fail("unknown key '" + k + "' in " + what);
}

// The result refers into the parsed data, so it must not outlive it.
const DataValue& need(const DataValue& obj, const std::string& key, const std::string& what) {
    const DataValue* v = obj.find(key);
    if (!v) obj.fail(what + " needs \"" + key + "\"");
    return *v;
}

const std::string& text(const DataValue& v) {
    if (!v.isString()) v.fail("expected a string, got " + v.described());
    return v.string();
}

float finite(const DataValue& v, const std::string& expected) {
    // Tested after narrowing to float: 1e39 is a finite double but too large for a float, and is
    // refused here.
    if (!v.isNumber() || !std::isfinite(static_cast<float>(v.number())))
        v.fail("expected " + expected + ", got " + v.described());
    return static_cast<float>(v.number());
}

/// A number as a message shows it: whole numbers without a fraction.
std::string shown(double n) {
    char text[32];
    // Ten significant digits: 1001 shows as "1001" and 2.5 as "2.5", while 12345678901 turns to
    // exponent form.
    std::snprintf(text, sizeof text, "%.10g", n);
    return text;
}

int32_t whole(const DataValue& v, int32_t lo, int32_t hi, const std::string& what) {
    // Both ends are allowed. The range is tested on the double, before the cast below, so the cast
    // cannot overflow.
    if (!v.isInteger() || v.number() < lo || v.number() > hi)
        v.fail("expected " + what + ", a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", got " + (v.isNumber() ? shown(v.number()) : v.described()));
    return static_cast<int32_t>(v.number());
}

const DataValue& array(const DataValue& v, const std::string& expected) {
    if (!v.isArray()) v.fail("expected " + expected + ", got " + v.described());
    return v;
}

/// A pair of numbers [a, b].
Vec2 pair(const DataValue& v, const std::string& expected) {
    if (!v.isArray() || v.items().size() != 2) v.fail("expected " + expected + ", got " + v.described());
    return {finite(v.items()[0], "a number"), finite(v.items()[1], "a number")};
}

Vec2 lonLat(const DataValue& v) {
    const Vec2 p = pair(v, "[longitude, latitude]");
    // The limits themselves pass. [10, 95] fails because 95 is beyond a latitude's 90, though it
    // would do as a longitude.
    if (std::fabs(p.x) > 180.0f || std::fabs(p.y) > 90.0f)
        v.fail("a longitude lies within -180 .. 180 and a latitude within -90 .. 90");
    return p;
}

// Finds a town by its exact name, case included. It sees only what is already in t.places, so the
// places must be read before anything that calls it.
Vec2 placeAt(const RouteTable& t, const DataValue& v) {
    const std::string& name = text(v);
    for (const MapPlace& p : t.places)
        if (p.name == name) return p.lonLat;
    v.fail("no place \"" + name + "\" in \"places\"");
}

RouteRow readRow(const RouteTable& t, const DataValue& v) {
    if (!v.isObject()) v.fail("a route is an object, got " + v.described());
    onlyKeys(v, rowKeys(), "a route");
    RouteRow row;
    row.from = text(need(v, "from", "a route"));
    row.to = text(need(v, "to", "a route"));
    // Called for the check alone: the coordinates are dropped and the row keeps the names, but a
    // town missing from "places" fails here.
    placeAt(t, need(v, "from", "a route"));
    placeAt(t, need(v, "to", "a route"));
    row.mapBriefing = text(need(v, "mapBriefing", "a route"));
    row.mapFacts = text(need(v, "mapFacts", "a route"));
    row.menuBriefing = text(need(v, "menuBriefing", "a route"));
    row.menuFacts = text(need(v, "menuFacts", "a route"));

    const DataValue& pounds = need(v, "pounds", "a route");
    if (!pounds.isObject() || pounds.members().empty())
        pounds.fail("expected the pounds of each category the route carries, as {\"General\": 7000, ...}");
    // Every category starts as not carried, so one left out of "pounds" keeps this value and only
    // those named are overwritten below.
    row.pounds.fill(kNotCarriedLbs);
    for (const auto& [name, lbs] : pounds.members()) {
        // The position of the name in kCategoryNames is also the slot in pounds and carries, so
        // the order of that list matters. Reaching its size means no name matched.
        size_t c = 0;
        while (c < kCategoryNames.size() && name != kCategoryNames[c]) ++c;
        if (c == kCategoryNames.size())
            lbs.fail("no cargo category '" + name +
                     "' (General, Ammo, Water, Fuel, Vehicles, Personnel, Artillery)");
        const float amount = finite(lbs, "pounds");
        // Below 1 a category counts as complete from the start: it is not carried at all.
        if (amount < 1.0f) lbs.fail("a category the route carries has 1 pound or more (leave out one it does not carry)");
        row.pounds[c] = amount;
        row.carries[c] = true;
    }

    // Optional, but once present it needs both classes; a route cannot give just one of them.
    if (const DataValue* u = v.find("unlocks")) {
        if (!u->isObject()) u->fail("expected {\"truckClass\": N, \"trailerClass\": N}, got " + u->described());
        onlyKeys(*u, {"truckClass", "trailerClass"}, "what a route unlocks");
        row.unlocks = RouteUnlock{whole(need(*u, "truckClass", "what a route unlocks"), 0, 1000, "a truck class"),
                                  whole(need(*u, "trailerClass", "what a route unlocks"), 0, 1000, "a trailer class")};
    }

    for (const DataValue& p : array(need(v, "mapRoad", "a route"), "the road's points on the map").items())
        row.mapRoad.push_back(lonLat(p));
    // An empty list or a single point gets through the loop above, so the count is checked
    // afterwards.
    if (row.mapRoad.size() < 2) need(v, "mapRoad", "a route").fail("a road on the map has two points or more");

    // The generators' part: the kinds only.
    if (const DataValue* b = v.find("mapButton")) pair(*b, "[x, y] from the road's middle");
    // Results are thrown away from here to the signs: a value of the wrong kind fails, a good one
    // leaves no trace in the row.
    for (const char* key : {"scene", "backdrop", "yard"})
        if (const DataValue* s = v.find(key)) text(*s);
    if (const DataValue* t = v.find("terrain"); t && !t->isString() && !t->isObject())
        t->fail("expected a road profile's name or its terms, got " + t->described());
    if (const DataValue* e = v.find("end")) finite(*e, "the end line's x");
    if (const DataValue* s = v.find("signs"))
        for (const DataValue& sign : array(*s, "the signs as [[x, kind], ...]").items()) {
            // The size is checked before the two items are indexed.
            if (!sign.isArray() || sign.items().size() != 2) sign.fail("expected [x, kind], got " + sign.described());
            finite(sign.items()[0], "the sign's x");
            text(sign.items()[1]);
        }
    return row;
}

RouteTable readTable(const DataValue& root) {
    if (!root.isObject()) root.fail("a route table is an object, got " + root.described());
    onlyKeys(root, {"version", "places", "crossings", "routes"}, "the route table");
    RouteTable t;
    t.file = root.file();
    // A table without a version is accepted; one that states it must say 1.
    if (const DataValue* version = root.find("version")) whole(*version, 1, 1, "the table's format version");

    const DataValue& places = need(root, "places", "the route table");
    if (!places.isObject()) places.fail("expected the towns as {\"Reading\": [longitude, latitude], ...}");
    // Has to come before the crossings and the routes, whose town names are looked up in this
    // list.
    for (const auto& [name, at] : places.members()) t.places.push_back({name, lonLat(at)});

    if (const DataValue* crossings = root.find("crossings"))
        for (const DataValue& c : array(*crossings, "the crossings as [[from, to], ...]").items()) {
            if (!c.isArray() || c.items().size() != 2) c.fail("expected [from, to], got " + c.described());
            // Crossings are stored as pairs of coordinates, unlike the rows, which keep their town
            // names.
            t.crossings.emplace_back(placeAt(t, c.items()[0]), placeAt(t, c.items()[1]));
        }

    const DataValue& routes = array(need(root, "routes", "the route table"), "the routes, one row each");
    if (routes.items().empty()) routes.fail("a game has one route or more");
    if (routes.items().size() > static_cast<size_t>(kMaxRoutes))
        routes.fail("at most " + std::to_string(kMaxRoutes) + " routes: their names carry the route as two digits");
    // Rows are taken in file order, which sets the numbering: the first row is route 1. The first
    // bad row ends the reading.
    for (const DataValue& r : routes.items()) t.routes.push_back(readRow(t, r));
    return t;
}

}  // namespace

// Counts the flags and not the pounds, so it does not depend on the value that marks a category as
// not carried.
int RouteRow::carriedCount() const {
    int n = 0;
    for (bool c : carries) n += c ? 1 : 0;
    return n;
}

RouteTable readRouteTable(const std::string& path) { return readTable(readDataFile(path)); }

// Goes through the same readTable as a file does, so text gets the same checks.
RouteTable routeTableFromText(const std::string& text, const std::string& name) {
    return readTable(readDataText(text, name));
}

// Gives 7 as "07" and 12 as "12"; from 100 on the digits are left as they are. The saved progress
// keys are built with it, as in "LVL07CrgBit2", so a change of format would lose touch with
// existing saves.
std::string routeDigits(int route) {
    std::string digits = std::to_string(route);
    if (route >= 0 && route < 10) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace sl
