// Adding a route as docs/architecture.md ("Adding a route") tells it: on a copy of the game's
// content, one row more in the route table (its terrain written as terms, a yard's scenery of
// an existing route), the two generators run, and the real executable plays the new route: its
// button on the map opens with the routes before it finished, it shows its texts, and its drive
// starts in its own yard with its own signs. Nothing else of the content or the code is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Registration.h"
#include "platform/TestFolder.h"
#include "support/ExeRun.h"
#include "support/SavedKeys.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

/// The new route's row, number n, from the town the last route leads to, to a town of its own.
std::string newRow(int n, const std::string& from) {
    const std::string title = "<b>Route " + std::to_string(n) + "</b>\\nFrom:\\nTo:\\nDistance:\\nTerrain:\\n\\n";
    return R"(,
  // A route added by a test.
  {"from": ")" + from + R"(", "to": "Testville",
   "mapBriefing": ")" + title + R"(\nFuel for the armies racing east.",
   "mapFacts": "\nThere\nTestville, FR\n55mi\nEasy",
   "menuBriefing": ")" + title + R"(Fuel for the armies racing east.",
   "menuFacts": "\nThere\nTestville, FR\n55mi\nHard",
   "pounds": {"Fuel": 2000, "Artillery": 2000},
   "mapRoad": [[2.35, 48.86], [1.9, 48.6], [1.49, 48.45]], "mapButton": [0, -22],
   "terrain": {"hills": [[3.0, 400], [0.8, 90, 1.0]], "kerbs": [[1500, 60, 0.2]]},
   "end": 2400, "backdrop": "BackdropFrance", "yard": "YardProps05",
   "signs": [[300, "STOP"], [900, "TLIGHT"], [1800, "plain_sign"]]}]})";
}

class AddingARoute : public test::ExeRun {
protected:
    AddingARoute() : ExeRun("sl_add_route") {}
    /// Runs a generator of the copied content; its exit code.
    int generate(const std::string& script, const std::string& args = "") const {
        const std::string cmd = "'" + std::string(SL_PYTHON) + "' '" + (dir / "content" / script).string() + "' " + args +
                                " >'" + (dir / "gen.log").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(AddingARoute, TakesOneRowOfTheTableAndTheGenerators) {
    fs::copy(SL_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    const fs::path table = dir / "content" / "routes" / "routes.json";
    const int n = gameRoutes()->count() + 1;
    std::string rows = test::slurp(table);
    // A town for its end, and the row.
    const std::string places = "\"places\": {";
    ASSERT_NE(rows.find(places), std::string::npos);
    rows.insert(rows.find(places) + places.size(), "\"Testville\": [1.49, 48.45], ");
    ASSERT_EQ(rows.substr(rows.rfind("]}")), "]}\n");
    rows.replace(rows.rfind("]}"), 2, newRow(n, gameRoutes()->row(n - 1).to));
    std::ofstream(table, std::ios::binary) << rows;

    ASSERT_EQ(generate("routes/make_routes.py"), 0) << test::slurp(dir / "gen.log");
    ASSERT_EQ(generate("menus/make_menus.py"), 0) << test::slurp(dir / "gen.log");
    EXPECT_EQ(generate("routes/make_routes.py", "--check"), 0) << test::slurp(dir / "gen.log");
    EXPECT_TRUE(fs::is_regular_file(dir / "content" / "routes" / ("route" + routeDigits(n) + ".json")));
    // What the generators wrote and nothing else: the game's own files are the copy's.
    for (const char* same : {"game.json", "routes/yard_props.json", "routes/route01.json", "routes/route07.json"})
        EXPECT_EQ(test::slurp(dir / "content" / same), test::slurp(fs::path(SL_CONTENT_DIR) / same)) << same;

    // Every route before it finished: the new one opens.
    {
        std::ofstream prefs(prefsPath());
        prefs << "supplylines-prefs 1\n";
        const int lines = test::writeFinishedRoutes(prefs, 1, n - 1);
        prefs << "end " << lines << "\n";
    }
    const std::string script = (dir / "drive.txt").string();
    const std::string button = "Menus/M01/RouteMap/Route" + routeDigits(n) + "Btn", group = "Routes/Route" + routeDigits(n);
    std::ofstream(script) << "0.1 click " << button << "\n0.2 click Menus/M01/Panel/RouteMenuBtn\n"
                             "0.3 click Menus/M02/TrucksBtn\n0.7 click Menus/M03/Panel/NextMenuBtn\n"
                             "0.9 click Menus/M04/Panel/NextMenuBtn\n3 quit\n";
    const std::string watch = "GameCtl.RouteSelected," + button + ".active,Menus/M01/Panel/Text2.TextLabel.text,"
                              "Menus/M02/Text5.TextLabel.text," + group + ".active,Routes/Route01.active,"
                              "GameCtl.LVLDistToRoadSignNearest,Menus/Drive.active";
    ASSERT_EQ(run((dir / "content" / "game.json").string(), script, watch, 5), 0) << stderrText();
    const RouteTable added = readRouteTable(table.string());
    ASSERT_EQ(added.count(), n);
    EXPECT_EQ(num(0.1, button + ".active"), 1);
    EXPECT_EQ(num(0.2, "GameCtl.RouteSelected"), n);
    EXPECT_EQ(text(0.2, "Menus/M01/Panel/Text2.TextLabel.text"), added.row(n).mapFacts);
    EXPECT_EQ(text(0.3, "Menus/M02/Text5.TextLabel.text"), added.row(n).menuFacts);
    // The drive: the new route's group alone, its first sign (the STOP at 300) ahead of the truck.
    EXPECT_EQ(num(2.5, "Menus/Drive.active"), 1);
    EXPECT_EQ(num(2.5, group + ".active"), 1);
    EXPECT_EQ(num(2.5, "Routes/Route01.active"), 0);
    EXPECT_NEAR(num(2.5, "GameCtl.LVLDistToRoadSignNearest"), 300.0f - 6.0f, 10.0f);
}

}  // namespace
}  // namespace sl
