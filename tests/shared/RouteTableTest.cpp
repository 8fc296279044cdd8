// The route table as the game reads it: a row's texts, pounds, carried categories, unlocks and
// map road; and a table the game cannot play refused with the file, the place and the reason.
#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "app/Registration.h"
#include "platform/scene/DataFile.h"
#include "shared/RouteTable.h"

namespace sl {
namespace {

// A table of one route; a case replaces "$ROW" with its row's extra keys or the whole text.
const std::string kPlaces = R"("places": {"A": [-1, 51], "B": [-2, 50.5]})";
// The text keys that most tables here share, as bare members to splice into a route's object. In a
// raw string the \n stays a backslash and an n, so it is the JSON reader that turns it into a
// newline.
const std::string kTexts = R"("mapBriefing": "m", "mapFacts": "\nA", "menuBriefing": "b", "menuFacts": "\nB")";

/// text with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // A `from` that is not in the text makes find return npos, and replace then throws
    // std::out_of_range, so a case cannot quietly run on an unchanged table.
    return text.replace(text.find(from), from.size(), to);
}

// Builds a table of one route from A to B. `row` lands inside the route's object after "mapRoad"
// and `top` at the table's top level after "places", so each must be empty or begin with a comma.
// The row has no "pounds" of its own: table("") is therefore a table to refuse, not a smallest
// good one.
std::string table(const std::string& row, const std::string& top = "") {
    return "{\"version\": 1, " + kPlaces + top + ", \"routes\": [{\"from\": \"A\", \"to\": \"B\", " + kTexts +
           ", \"mapRoad\": [[-1, 51], [-2, 50.5]]" + row + "}]}";
}

TEST(RouteTable, ARowGivesItsTextsPoundsCarriedCategoriesUnlocksAndRoad) {
    const RouteTable t = routeTableFromText(
        table(R"(, "pounds": {"Fuel": 250, "Artillery": 1000}, "unlocks": {"truckClass": 3, "trailerClass": 2})",
              R"(, "crossings": [["A", "B"]])"),
        "t.json");
    // The checks below read row 1 and the ends of the range, which mean something only if exactly
    // one route was read.
    ASSERT_EQ(t.count(), 1);
    EXPECT_TRUE(t.has(1));
    // Routes are numbered from 1, so with one route both 0 and 2 lie outside the table.
    EXPECT_FALSE(t.has(0));
    EXPECT_FALSE(t.has(2));
    const RouteRow& r = t.row(1);
    EXPECT_EQ(r.from, "A");
    EXPECT_EQ(r.to, "B");
    EXPECT_EQ(r.mapFacts, "\nA");
    EXPECT_EQ(r.menuBriefing, "b");
    // Indexed by cargo category: Fuel is 3 and Artillery is 6, the two the row gives pounds for. A
    // category counts as carried because it is written under "pounds"; there is no separate flag.
    const std::array<bool, 7> carries{false, false, false, true, false, false, true};
    EXPECT_EQ(r.carries, carries);
    EXPECT_EQ(r.carriedCount(), 2);
    // A category the row leaves out holds kNotCarriedLbs, so the expected row is 250 at index 3,
    // 1000 at index 6 and that constant at the other five.
    for (size_t c = 0; c < 7; ++c) EXPECT_EQ(r.pounds[c], carries[c] ? (c == 3 ? 250.0f : 1000.0f) : kNotCarriedLbs) << c;
    // Stops the test before the unlocks are dereferenced, since a route may have none.
    ASSERT_TRUE(r.unlocks);
    EXPECT_EQ(r.unlocks->truckClass, 3);
    EXPECT_EQ(r.unlocks->trailerClass, 2);
    ASSERT_EQ(r.mapRoad.size(), 2u);
    // Points keep the order they are written in, longitude first and then latitude.
    EXPECT_EQ(r.mapRoad[1], (Vec2{-2.0f, 50.5f}));
    ASSERT_EQ(t.places.size(), 2u);
    EXPECT_EQ(t.places[1].name, "B");
    ASSERT_EQ(t.crossings.size(), 1u);
    // A crossing is written with place names but read as coordinates: "B" has become the point
    // that "places" gives it.
    EXPECT_EQ(t.crossings[0].second, (Vec2{-2.0f, 50.5f}));
    // Without unlocks a route opens the next route's button only.
    EXPECT_FALSE(routeTableFromText(table(R"(, "pounds": {"General": 1})"), "t.json").row(1).unlocks);
}

TEST(RouteTable, TheGamesOwnTableTitlesEveryRouteByItsNumberAndGivesItCargo) {
    const RouteTable& t = *gameRoutes();
    // With no routes the loop below would check nothing and still pass.
    ASSERT_GE(t.count(), 1);
    for (int r = 1; r <= t.count(); ++r) {
        EXPECT_GE(t.row(r).carriedCount(), 1) << r;
        // Searching backwards from position 0 can match only at the very start, so the briefing
        // has to open with its own number: route 3 with "<b>Route 3</b>". A route inserted or
        // moved in the table needs the briefings after it renumbered.
        EXPECT_EQ(t.row(r).mapBriefing.rfind("<b>Route " + std::to_string(r) + "</b>", 0), 0u) << r;
    }
    // Route numbers are padded to two digits, which is why a table stops at 99 routes.
    EXPECT_EQ(routeDigits(7), "07");
    EXPECT_EQ(routeDigits(12), "12");
}

struct BadTable {
    const char* name;
    std::string text;
    std::string place;   // where the message points
    std::string reason;  // a piece of its reason
};

// Has GoogleTest print a case by its name instead of the bytes of the struct.
void PrintTo(const BadTable& b, std::ostream* os) { *os << b.name; }

class BadRouteTable : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadRouteTable, IsRefusedWithFilePlaceAndReason) {
    const BadTable& b = GetParam();
    try {
        // The result is dropped because only the exception matters. FAIL leaves the test when the
        // table is accepted, and an exception of another type passes the handler by and is
        // reported by GoogleTest as a failure.
        routeTableFromText(b.text, "routes.json");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        // The message must begin with file and place, for example "routes.json: $.routes[0].to: ",
        // while the reason below may stand anywhere in it, so its wording can grow without
        // breaking the case.
        EXPECT_EQ(what.rfind("routes.json: " + b.place + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(b.reason), std::string::npos) << what;
    }
}

// Each row is complete, so with n = 100 the number of routes is the only thing wrong.
std::string manyRoutes(int n) {
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += std::string(i ? ", " : "") + "{\"from\": \"A\", \"to\": \"B\", " + kTexts +
                ", \"mapRoad\": [[-1, 51], [-2, 50.5]], \"pounds\": {\"General\": 1}}";
    return "{" + kPlaces + ", \"routes\": [" + rows + "]}";
}

// Cargo enough for a row to be accepted, so that a case adding to it is refused for its own
// mistake and not for missing pounds.
const std::string kPounds = R"(, "pounds": {"General": 100})";

// Some cases also fix the order of the checks. {"route": []} lacks its places too, yet the unknown
// key is what gets named; the table of version 2 has no routes, yet the version is refused first.
// The syntax error is placed by line and column instead of by key: column 13 is the brace that
// closes the unfinished list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRouteTable,
    ::testing::Values(
        BadTable{"not an object", "[1]", "$", "a route table is an object"},
        BadTable{"a typo at the top", "{\"route\": []}", "$.route", "unknown key 'route'"},
        BadTable{"no routes", "{" + kPlaces + ", \"routes\": []}", "$.routes", "one route or more"},
        BadTable{"more routes than two digits name", manyRoutes(100), "$.routes", "at most 99 routes"},
        BadTable{"a newer format", "{\"version\": 2, " + kPlaces + ", \"routes\": []}", "$.version", "from 1 to 1"},
        BadTable{"a typo in a row", table(kPounds + R"(, "pound": 3)"), "$.routes[0].pound", "unknown key 'pound' in a route"},
        BadTable{"a row without texts", "{" + kPlaces + R"(, "routes": [{"from": "A", "to": "B"}]})", "$.routes[0]",
                 "needs \"mapBriefing\""},
        BadTable{"a place not on the map", replaced(table(kPounds), R"("to": "B")", R"("to": "C")"), "$.routes[0].to",
                 "no place \"C\""},
        BadTable{"no pounds", table(""), "$.routes[0]", "needs \"pounds\""},
        BadTable{"no category carried", table(R"(, "pounds": {})"), "$.routes[0].pounds", "pounds of each category"},
        BadTable{"an unknown category", table(R"(, "pounds": {"Guns": 100})"), "$.routes[0].pounds.Guns",
                 "no cargo category 'Guns'"},
        BadTable{"a category of less than a pound", table(R"(, "pounds": {"Water": 0.5})"), "$.routes[0].pounds.Water",
                 "1 pound or more"},
        BadTable{"pounds as text", table(R"(, "pounds": {"Water": "lots"})"), "$.routes[0].pounds.Water",
                 "expected pounds, got a string"},
        BadTable{"a class of a fraction", table(kPounds + R"(, "unlocks": {"truckClass": 1.5, "trailerClass": 1})"),
                 "$.routes[0].unlocks.truckClass", "a whole number"},
        BadTable{"an unlock without its trailer class", table(kPounds + R"(, "unlocks": {"truckClass": 1})"),
                 "$.routes[0].unlocks", "needs \"trailerClass\""},
        BadTable{"a road of one point", "{" + kPlaces + R"(, "routes": [{"from": "A", "to": "B", )" + kTexts +
                                            R"(, "pounds": {"General": 1}, "mapRoad": [[-1, 51]]}]})",
                 "$.routes[0].mapRoad", "two points or more"},
        BadTable{"a latitude off the globe", replaced(table(kPounds), "[[-1, 51], [-2, 50.5]]", "[[-1, 51], [-2, 95]]"),
                 "$.routes[0].mapRoad[1]", "latitude within -90 .. 90"},
        BadTable{"a crossing to nowhere", table(kPounds, R"(, "crossings": [["A", "Z"]])"), "$.crossings[0][1]",
                 "no place \"Z\""},
        BadTable{"a sign without its kind", table(kPounds + R"(, "signs": [[120]])"), "$.routes[0].signs[0]",
                 "expected [x, kind]"},
        BadTable{"a key written twice", table(kPounds + R"(, "yard": "A", "yard": "B")"), "$.routes[0].yard",
                 "written twice"},
        BadTable{"a syntax error", "{\"routes\": [}", "line 1, column 13", "syntax error"}),
    sltest::PrintedName());

}  // namespace
}  // namespace sl
