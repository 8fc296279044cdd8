// The menus' and garages' part of GameCtl's type: their operations for the scene's buttons and
// their fields.
#include "game/GameCtl.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"

namespace sl {

// Ties names to GameCtl's methods and members, so that a scene can refer to them by text. Routes
// are numbered from 1, and the names that depend on them are built from the table, so a longer
// table needs no new lines here. Each lambda captures its route number by value, because it is
// called long after the loop has ended.
void describeMenus(TypeBuilder<GameCtl>& b, const RouteTable& routes) {
    // Each route's map button selects it: M01_MainMenuRoute01Btn .. for every route of the table.
    for (int r = 1; r <= routes.count(); ++r)
        b.op("M01_MainMenuRoute" + routeDigits(r) + "Btn", std::function<void(GameCtl&)>([r](GameCtl& c) { c.selectRoute(r); }));
    // These names are what a button refers to, so renaming a method in the code must leave its
    // text here unchanged or change both sides together.
    b.op("M01_MainMenuRouteXXBtn", &GameCtl::M01_MainMenuRouteXXBtn)
        .op("M02_RouteMenuBtn", &GameCtl::M02_RouteMenuBtn)
        .op("M03_TRKClassUp", &GameCtl::M03_TRKClassUp)
        .op("M03_TRKClassDwn", &GameCtl::M03_TRKClassDwn)
        .op("M03_TRKClassUpdate", &GameCtl::M03_TRKClassUpdate)
        .op("M03_TRKNext", &GameCtl::M03_TRKNext)
        .op("M03_TRKPrvs", &GameCtl::M03_TRKPrvs)
        .op("M03_TRKUpdate", &GameCtl::M03_TRKUpdate)
        .op("M03_TRKBuy", &GameCtl::M03_TRKBuy)
        .op("M04_TRLClassUp", &GameCtl::M04_TRLClassUp)
        .op("M04_TRLClassDwn", &GameCtl::M04_TRLClassDwn)
        .op("M04_TRLClassUpdate", &GameCtl::M04_TRLClassUpdate)
        .op("M04_TRLNext", &GameCtl::M04_TRLNext)
        .op("M04_TRLPrvs", &GameCtl::M04_TRLPrvs)
        .op("M04_TRLUpdate", &GameCtl::M04_TRLUpdate)
        .op("M04_TRLBuy", &GameCtl::M04_TRLBuy)
        .op("MenuShowMap", &GameCtl::MenuShowMap)
        .op("MenuShowRoute", &GameCtl::MenuShowRoute)
        .op("MenuShowTrucks", &GameCtl::MenuShowTrucks)
        .op("MenuShowTrailers", &GameCtl::MenuShowTrailers)
        .op("MenuStartDrive", &GameCtl::MenuStartDrive)
        .op("MenuShowLoading", &GameCtl::MenuShowLoading)
        .op("MenuExitLoading", &GameCtl::MenuExitLoading)
        .op("MenuShowTripFinished", &GameCtl::MenuShowTripFinished)
        .op("MenuPause", &GameCtl::MenuPause)
        .op("MenuResume", &GameCtl::MenuResume)
        .op("MenuRestartDrive", &GameCtl::MenuRestartDrive)
        .op("MenuBackToMap", &GameCtl::MenuBackToMap);

    // The menus test each of these for null before writing to it, so one left unset only leaves
    // its own text out. Without RouteProgress, the map panel prints the total directly instead of
    // the slider's value.
    b.field("RouteProgress", &GameCtl::RouteProgress)
        .field("RoutePanelText1", &GameCtl::RoutePanelText1)
        .field("RoutePanelText2", &GameCtl::RoutePanelText2)
        .field("RoutePanelText3", &GameCtl::RoutePanelText3)
        .field("M02RoutePanelText1", &GameCtl::M02RoutePanelText1)
        .field("M02RoutePanelText2", &GameCtl::M02RoutePanelText2)
        .field("M02RoutePanelText3", &GameCtl::M02RoutePanelText3)
        .field("M02RoutePanelText4", &GameCtl::M02RoutePanelText4)
        .field("M02RoutePanelText5", &GameCtl::M02RoutePanelText5);
    // The detail object lives inside the route's own record, so there is no GameCtl member to
    // point a plain field at. A getter and a setter reach it through the route number instead.
    for (int r = 1; r <= routes.count(); ++r)
        b.property<GameObject*>(
            "Route" + routeDigits(r), [r](const GameCtl& c) { return c.route(r).detail; },
            [r](GameCtl& c, GameObject* const& o) { c.route(r).detail = o; });
    // The names come from the same table that M02_RouteMenuBtn walks, so a bar added there is
    // registered and filled without a change here.
    for (const auto& [name, bar] : GameCtl::kCargoBars) b.field(name, bar);

    // The two garages have matching sets: class bar, lock picture, details, price, and the next
    // and buy buttons that showGarageButtons switches. Only the truck garage has a curves picture.
    b.field("TRKClassBar", &GameCtl::TRKClassBar)
        .field("M03TRKLockedPic", &GameCtl::M03TRKLockedPic)
        .field("M03TRKDetailsTxt", &GameCtl::M03TRKDetailsTxt)
        .field("M03TRKPriceTxt", &GameCtl::M03TRKPriceTxt)
        .field("M03NextMenuBtn", &GameCtl::M03NextMenuBtn)
        .field("M03BuyTRKBtn", &GameCtl::M03BuyTRKBtn)
        .field("M03TRKCurvesPic", &GameCtl::M03TRKCurvesPic)
        .field("TRLClassBar", &GameCtl::TRLClassBar)
        .field("M04TRLLockedPic", &GameCtl::M04TRLLockedPic)
        .field("M04TRLDetailsTxt", &GameCtl::M04TRLDetailsTxt)
        .field("M04TRLPriceTxt", &GameCtl::M04TRLPriceTxt)
        .field("M04NextMenuBtn", &GameCtl::M04NextMenuBtn)
        .field("M04BuyTRLBtn", &GameCtl::M04BuyTRLBtn);

    // showScreen switches the first six of these against each other. A further screen needs a
    // place in its list too, or it would stay visible behind the others. PauseScreen is laid over
    // the drive instead, and DriveHud follows DriveScreen.
    b.field("M01Screen", &GameCtl::M01Screen)
        .field("M02Screen", &GameCtl::M02Screen)
        .field("M03Screen", &GameCtl::M03Screen)
        .field("M04Screen", &GameCtl::M04Screen)
        .field("M08Screen", &GameCtl::M08Screen)
        .field("DriveScreen", &GameCtl::DriveScreen)
        .field("PauseScreen", &GameCtl::PauseScreen)
        .field("DriveHud", &GameCtl::DriveHud);
}

}  // namespace sl
