// The route map (M01): the route buttons, the side panel with the selected route's briefing,
// facts and overall progress.
#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

constexpr Color kRouteOtherColor{1.0f, 0.0f, 0.0f, 1.0f};

void setText(TextLabel* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void GameCtl::selectRoute(int route) {
    if (!routes().has(route)) return;
    // Hidden (locked) buttons are coloured too: the colour marks the selection only.
    for (int r = 1; r <= routes().count(); ++r)
        setRouteButtonColor(routeButton(r), r == route ? kRouteSelectedColor : kRouteOtherColor);
    const std::vector<float>& pct = progressPct(route);
    const float total = pct.size() > 7 ? pct[7] : 0.0f;
    if (RouteProgress) RouteProgress->setValue(total);
    state().RouteSelected = route;
    const RouteRow& t = routes().row(route);
    setText(RoutePanelText1, t.mapBriefing);
    setText(RoutePanelText2, t.mapFacts);
    // The value read back: what the slider kept after clamping it to its range.
    if (RoutePanelText3) RoutePanelText3->text = formatWhole(RouteProgress ? RouteProgress->value() : total) + "%";
}

void GameCtl::M01_MainMenuRouteXXBtn() { selectRoute(state().RouteSelected); }

}  // namespace sl
