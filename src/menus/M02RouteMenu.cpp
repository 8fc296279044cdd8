// The route menu (M02): the selected route's detail object, briefing and facts, and its cargo
// progress per category in per cent, in pounds and as eight bars.
#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// One label holds this whole column, while the percentages and the pounds go into two labels of
// their own. Their lines must keep this order of categories, with the same empty line before the
// total.
constexpr const char* kCategoryCaptions =
    "Cargo:\n - General\n - Ammo\n - Water\n - Fuel\n - Vehicles\n - Personnel\n - Artillery\n\nTotal";

// A list shorter than eight entries reads as 0 for what it lacks, so a route without recorded
// progress still fills every line.
float slot(const std::vector<float>& v, size_t k) { return k < v.size() ? v[k] : 0.0f; }

}  // namespace

// An unknown route returns before anything is touched, so the screen keeps what it showed before.
void GameCtl::M02_RouteMenuBtn() {
    const int route = state().RouteSelected;
    if (!routes().has(route)) return;
    for (int r = 1; r <= routes().count(); ++r)
        if (GameObject* o = routeDetail(r)) o->setActive(false);
    if (GameObject* o = routeDetail(route)) o->setActive(true);

    const RouteRow& t = routes().row(route);
    const std::vector<float>& pct = progressPct(route);
    const std::vector<float>& delivered = state().progressLbs(route);
    const std::vector<float>& available = totalLbs(route);
    std::string percent, pounds;
    // Slots 0 to 6 are the categories and slot 7 is the total. The last category, k = 6, ends with
    // two line breaks to leave the empty line that the captions have.
    for (size_t k = 0; k < 7; ++k) {
        percent += formatWhole(slot(pct, k)) + (k < 6 ? "%\n" : "%\n\n");
        pounds += formatWhole(slot(delivered, k)) + "/" + formatWhole(slot(available, k)) + (k < 6 ? " lbs\n" : " lbs\n\n");
    }
    percent += formatWhole(slot(pct, 7)) + "%";
    // The total is the delivered weight alone, without the "/available" part of the lines above.
    pounds += formatWhole(slot(delivered, 7)) + " lbs";

    if (M02RoutePanelText1) M02RoutePanelText1->text = t.menuBriefing;
    if (M02RoutePanelText2) M02RoutePanelText2->text = kCategoryCaptions;
    if (M02RoutePanelText3) M02RoutePanelText3->text = percent;
    if (M02RoutePanelText4) M02RoutePanelText4->text = pounds;
    if (M02RoutePanelText5) M02RoutePanelText5->text = t.menuFacts;
    // A bar's position in kCargoBars is the slot it shows, so reordering that table changes which
    // category each bar stands for.
    for (size_t k = 0; k < kCargoBars.size(); ++k)
        if (Slider* bar = this->*kCargoBars[k].second) bar->setValue(slot(pct, k));
}

}  // namespace sl
