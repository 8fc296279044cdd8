// The route map (M01) and the route menu (M02) on the game controller's code-built world.
#include <gtest/gtest.h>

#include "../game/GameFixture.h"
#include "TestNames.h"
#include "menus/RouteTexts.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

Color buttonColor(GameFixture& f, int r) { return f.ctl->routeButton(r)->getComponent<Sprite>()->color; }

struct RouteCase {
    int route;
    const char* briefingStart;  // the map briefing up to its first sentence
    const char* mapFacts;
    const char* menuFacts;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << "Route" << c.route; }

class RouteButton : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteButton, SelectsTheRouteColoursTheMapAndFillsBothPanels) {
    const RouteCase& c = GetParam();
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("M01_MainMenuRoute0" + std::to_string(c.route) + "Btn");
    EXPECT_EQ(f.g().RouteSelected, c.route);
    for (int r = 1; r <= kRouteCount; ++r)  // hidden buttons too
        EXPECT_EQ(buttonColor(f, r), r == c.route ? kRouteSelectedColor : kRed) << "button " << r;
    const std::string title = "<b>Route " + std::to_string(c.route) + "</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n";
    EXPECT_EQ(f.ctl->RoutePanelText1->text.rfind(title + "\n" + c.briefingStart, 0), 0u) << f.ctl->RoutePanelText1->text;
    EXPECT_EQ(f.ctl->RoutePanelText2->text, c.mapFacts);
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "0%");

    f.press("M02_RouteMenuBtn");
    EXPECT_EQ(f.ctl->M02RoutePanelText1->text.rfind(title, 0), 0u);
    EXPECT_NE(f.ctl->M02RoutePanelText1->text.substr(title.size(), 1), "\n");  // two breaks, not three
    EXPECT_EQ(f.ctl->M02RoutePanelText5->text, c.menuFacts);
    for (int r = 1; r <= kRouteCount; ++r)
        EXPECT_EQ((f.ctl->*GameCtl::kRouteDetails[static_cast<size_t>(r - 1)])->activeSelf(), r == c.route) << r;

    // Pressing it again repaints the same.
    const std::string before = f.ctl->RoutePanelText1->text;
    f.press("M01_MainMenuRoute0" + std::to_string(c.route) + "Btn");
    EXPECT_EQ(f.ctl->RoutePanelText1->text, before);
    EXPECT_EQ(buttonColor(f, c.route), kRouteSelectedColor);
}

INSTANTIATE_TEST_SUITE_P(
    AllRoutes, RouteButton,
    ::testing::Values(RouteCase{1, "The invasion is coming", "\nReading, UK\nHawthorn, UK\n62mi\nEasy", "\nReading, UK\nHawthorn, UK\n62mi\nEasy"},
                      RouteCase{2, "On this route, your job", "\nHawthorn, UK\nPortland, UK\n75mi\nEasy", "\nHawthorn, UK\nPortland, UK\n75mi\nEasy"},
                      RouteCase{3, "Everything that is needed", "\nPortland, UK\nPortland, UK\n25mi\nEasy", "\nPortland, UK\nPortland, UK\n25mi\nEasy"},
                      RouteCase{4, "Unload the supplies from LST-332", "\nUtah Beach, FR\nSaint-L\xC3\xB4, FR\n31mi\nMedium",
                                "\nUtah Beach, FR\nSaint-L\xC3\xB4, FR\n31mi\nMedium"},
                      RouteCase{5, "Saint-L\xC3\xB4 is the starting point", "\nSaint-L\xC3\xB4, FR\nL'aigle, FR\n105mi\nMedium",
                                "\nSaint-L\xC3\xB4, FR\nL'aigle, FR\n105mi\nMedium"},
                      // Medium on the map, Hard in the route menu.
                      RouteCase{6, "Stage two of the meanwhile famous", "\nL'aigle, FR\nVersaille, FR\n75mi\nMedium",
                                "\nL'aigle, FR\nVersaille, FR\n75mi\nHard"},
                      RouteCase{7, "The last miles of the long and hard road", "\nVersaille, FR\nParis, FR\n15mi\nMedium",
                                "\nVersaille, FR\nParis, FR\n15mi\nMedium"}),
    sltest::PrintedName());

TEST(RouteMap, PanelShowsTheProgressTheSliderKept) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.ctl->progressPct(3)[7] = 59.5f;
    f.press("M01_MainMenuRoute03Btn");
    EXPECT_EQ(f.ctl->RouteProgress->value(), 59.5f);
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "60%");
    f.ctl->RouteProgress->maxValue = 40.0f;  // a shorter range clamps, and the text follows it
    f.press("M01_MainMenuRouteXXBtn");
    EXPECT_EQ(f.ctl->RoutePanelText3->text, "40%");
}

TEST(RouteMap, RouteOutsideOneToSevenChangesNothing) {
    PrefStore store;
    GameFixture f(store);
    f.start();
    f.press("M01_MainMenuRoute02Btn");
    f.press("M02_RouteMenuBtn");
    for (int bad : {0, 8, -1}) {
        f.g().RouteSelected = bad;
        f.press("M01_MainMenuRouteXXBtn");
        f.press("M02_RouteMenuBtn");
        EXPECT_EQ(buttonColor(f, 2), kRouteSelectedColor);
        EXPECT_EQ(f.ctl->RoutePanelText2->text, "\nHawthorn, UK\nPortland, UK\n75mi\nEasy");
        EXPECT_EQ(f.ctl->M02RoutePanelText5->text, "\nHawthorn, UK\nPortland, UK\n75mi\nEasy");
        EXPECT_TRUE(f.ctl->Route02->activeSelf());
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
    f.g().progressLbs(1) = {7075, 2500, 1250, 4.6f, 0, 0, 0, 10829.6f};
    f.press("M02_RouteMenuBtn");
    EXPECT_EQ(f.ctl->M02RoutePanelText2->text,
              "Cargo:\n - General\n - Ammo\n - Water\n - Fuel\n - Vehicles\n - Personnel\n - Artillery\n\nTotal");
    EXPECT_EQ(f.ctl->M02RoutePanelText3->text, "100%\n50%\n100%\n0%\n100%\n100%\n0%\n\n21%");
    // Vehicles and personnel are not carried on route 1 (0.0001 lbs available): 0/0.
    EXPECT_EQ(f.ctl->M02RoutePanelText4->text,
              "7075/7075 lbs\n2500/5000 lbs\n1250/1250 lbs\n5/1250 lbs\n0/0 lbs\n0/0 lbs\n0/1000 lbs\n\n10830 lbs");
    const float want[8] = {100, 50, 99.5f, 0.4f, 100, 100, 0, 21.4f};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ((f.ctl->*GameCtl::kCargoBars[k].second)->value(), want[k]) << k;
}

}  // namespace
