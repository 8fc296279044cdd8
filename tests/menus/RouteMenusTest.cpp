// The route map (M01) and the route menu (M02) on the game controller's code-built world.
#include <gtest/gtest.h>

#include "../game/GameFixture.h"
#include "TestNames.h"
#include <algorithm>

#include "game/NumberFormat.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

// The colour expected on each route button other than the selected one.
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Reads the Sprite's colour straight from the button object, so it works for hidden buttons as
// well. r is the route number, counted from 1.
Color buttonColor(GameFixture& f, int r) { return f.ctl->routeButton(r)->getComponent<Sprite>()->color; }

struct RouteCase {
    int route;
};

// gtest finds this by argument-dependent lookup, so it has to stay in RouteCase's namespace; a
// case then prints as "Route6" rather than as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << "Route" << c.route; }

/// Every route of the game's table.
std::vector<RouteCase> everyRoute() {
    std::vector<RouteCase> out;
    for (int r = 1; r <= gameRoutes()->count(); ++r) out.push_back({r});
    return out;
}

class RouteButton : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteButton, SelectsTheRouteColoursTheMapAndFillsBothPanels) {
    const RouteCase& c = GetParam();
    PrefStore store;
    GameFixture f(store);
    f.start();
    const RouteRow& row = f.row(c.route);
    f.press("M01_MainMenuRoute" + routeDigits(c.route) + "Btn");
    EXPECT_EQ(f.g().RouteSelected, c.route);
    for (int r = 1; r <= f.routeCount(); ++r)  // hidden buttons too
        EXPECT_EQ(buttonColor(f, r), r == c.route ? kRouteSelectedColor : kRed) << "button " << r;
    EXPECT_EQ(f.ctl->RoutePanelText1->text, row.mapBriefing);
    EXPECT_EQ(f.ctl->RoutePanelText2->text, row.mapFacts);
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "0%");

    f.press("M02_RouteMenuBtn");
    EXPECT_EQ(f.ctl->M02RoutePanelText1->text, row.menuBriefing);
    EXPECT_EQ(f.ctl->M02RoutePanelText5->text, row.menuFacts);
    for (int r = 1; r <= f.routeCount(); ++r) EXPECT_EQ(f.ctl->routeDetail(r)->activeSelf(), r == c.route) << r;

    // Pressing it again repaints the same.
    const std::string before = f.ctl->RoutePanelText1->text;
    f.press("M01_MainMenuRoute" + routeDigits(c.route) + "Btn");
    EXPECT_EQ(f.ctl->RoutePanelText1->text, before);
    EXPECT_EQ(buttonColor(f, c.route), kRouteSelectedColor);
}

// The route table's texts are laid out for the panels' captions: the title and the captions
// From, To, Distance, Terrain, then the briefing after three line breaks on the map and two in
// the route menu; the facts begin with a line break so that each stands beside its caption.
TEST_P(RouteButton, TheTablesTextsStandBesideThePanelsCaptions) {
    const RouteRow& row = gameRoutes()->row(GetParam().route);
    const std::string title = "<b>Route " + std::to_string(GetParam().route) + "</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n";
    EXPECT_EQ(row.mapBriefing.rfind(title + "\n", 0), 0u) << row.mapBriefing;
    EXPECT_GT(row.mapBriefing.size(), title.size() + 1);
    EXPECT_NE(row.mapBriefing[title.size() + 1], '\n');
    EXPECT_EQ(row.menuBriefing.rfind(title, 0), 0u) << row.menuBriefing;
    EXPECT_GT(row.menuBriefing.size(), title.size());
    EXPECT_NE(row.menuBriefing[title.size()], '\n');  // two breaks, not three
    for (const std::string* facts : {&row.mapFacts, &row.menuFacts}) {
        EXPECT_EQ(facts->rfind("\n", 0), 0u) << *facts;
        EXPECT_EQ(std::count(facts->begin(), facts->end(), '\n'), 4) << *facts;  // from, to, distance, terrain
    }
}

INSTANTIATE_TEST_SUITE_P(AllRoutes, RouteButton, ::testing::ValuesIn(everyRoute()), sltest::PrintedName());

TEST(RouteMap, PanelShowsTheProgressTheSliderKept) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    // Index 7 is the route's total, after the seven cargo categories. 59.5 stays as it is on the
    // slider and is rounded to 60% in the text.
    f.ctl->progressPct(3)[7] = 59.5f;
    f.press("M01_MainMenuRoute03Btn");
    EXPECT_EQ(f.ctl->RouteProgress->value(), 59.5f);
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "60%");
    f.ctl->RouteProgress->maxValue = 40.0f;  // a shorter range clamps, and the text follows it
    // The XX button applies the current selection again, still route 3, so the stored 59.5 meets
    // the new maximum and comes out as 40.
    f.press("M01_MainMenuRouteXXBtn");
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "40%");
}

TEST(RouteMap, RouteOutsideTheTablesRoutesChangesNothing) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("M01_MainMenuRoute02Btn");
    f.press("M02_RouteMenuBtn");
    for (int bad : {0, f.routeCount() + 1, -1}) {
        f.g().RouteSelected = bad;
        f.press("M01_MainMenuRouteXXBtn");
        f.press("M02_RouteMenuBtn");
        EXPECT_EQ(buttonColor(f, 2), kRouteSelectedColor);
        EXPECT_EQ(f.ctl->RoutePanelText2->text, f.row(2).mapFacts);
        EXPECT_EQ(f.ctl->M02RoutePanelText5->text, f.row(2).menuFacts);
        EXPECT_TRUE(f.ctl->routeDetail(2)->activeSelf());
    }
}

TEST(RouteMap, AfterStartUpTheReappliedSelectionIsRoute1) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("M01_MainMenuRouteXXBtn");
    EXPECT_EQ(f.g().RouteSelected, 1);
    EXPECT_EQ(buttonColor(f, 1), kRouteSelectedColor);
    EXPECT_EQ(buttonColor(f, 2), kRed);
}

TEST(RouteMenu, CategoryLinesPerCentPoundsAndBars) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.ctl->progressPct(1) = {100, 50, 99.5f, 0.4f, 100, 100, 0, 21.4f};
    // Route 1 carries General, Ammo, Water, Fuel and Artillery: the first in full, half the second,
    // the third in full, 4.6 lbs of the fourth, none of the guns.
    const RouteRow& row = f.row(1);
    ASSERT_TRUE(row.carries[0] && row.carries[1] && row.carries[2] && row.carries[3] && row.carries[6]);
    ASSERT_FALSE(row.carries[4] || row.carries[5]);
    const float p[4] = {row.pounds[0], row.pounds[1] / 2, row.pounds[2], 4.6f};
    f.g().progressLbs(1) = {p[0], p[1], p[2], p[3], 0, 0, 0, p[0] + p[1] + p[2] + p[3]};
    f.press("M02_RouteMenuBtn");
    EXPECT_EQ(f.ctl->M02RoutePanelText2->text,
              "Cargo:\n - General\n - Ammo\n - Water\n - Fuel\n - Vehicles\n - Personnel\n - Artillery\n\nTotal");
    EXPECT_EQ(f.ctl->M02RoutePanelText3->text, "100%\n50%\n100%\n0%\n100%\n100%\n0%\n\n21%");
    // Vehicles and personnel are not carried on route 1 (0.0001 lbs available): 0/0.
    auto of = [](float delivered, float available) { return formatWhole(delivered) + "/" + formatWhole(available) + " lbs\n"; };
    EXPECT_EQ(f.ctl->M02RoutePanelText4->text, of(p[0], row.pounds[0]) + of(p[1], row.pounds[1]) + of(p[2], row.pounds[2]) +
                                                   of(p[3], row.pounds[3]) + "0/0 lbs\n0/0 lbs\n" + of(0, row.pounds[6]) +
                                                   "\n" + formatWhole(p[0] + p[1] + p[2] + p[3]) + " lbs");
    const float want[8] = {100, 50, 99.5f, 0.4f, 100, 100, 0, 21.4f};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ((f.ctl->*GameCtl::kCargoBars[k].second)->value(), want[k]) << k;
}

}  // namespace
