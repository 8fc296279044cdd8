// Moving between the menu screens: one screen shown at a time, each filled by its own menu's
// operation when it opens, the garages under their camera framings, and the pause menu over a
// drive.
#include "game/GameCtl.h"
#include "menus/Garage.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Camera.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/GameCamState.h"
#include "shared/PowertrainShared.h"

namespace sl {

namespace {

constexpr const char* kCabName = "Cab";

void call(const std::function<void()>& slot) {
    if (slot) slot();
}

void shiftX(GameObject* o, float dx) {
    if (o) o->setPosition(o->position() + Vec3{dx, 0.0f, 0.0f});
}

// Every vehicle class stands in one yard at a time, the scene placing them in route 1's: its
// group at the origin, each model where a reset puts it. Moving them to another route's yard moves
// the groups by the distance between the two routes' start lines and the recorded start
// positions with them, so that a reset, which applies a start position as a world position, puts
// a vehicle back in the yard it now stands in. The chosen route's ground comes first (its group
// is shown), the view, the parallax rows' truck position and the garages' point come along.
void moveVehiclesToRouteYard(GameCtl& ctl) {
    GameCtlState& g = ctl.state();
    const int r = g.RouteSelected;
    if (!ctl.routes().has(r) || g.LVLStartPos.size() < static_cast<size_t>(ctl.routes().count())) return;
    ctl.SelectParallaxBackground();
    const GameObject* reference = ctl.TRKClasses.empty() ? nullptr : ctl.TRKClasses[0].group;
    if (!reference) return;
    const float dx = g.LVLStartPos[static_cast<size_t>(r - 1)] - g.LVLStartPos[0] - reference->position().x;
    if (dx == 0.0f) return;
    auto move = [dx](VehicleClass& vc) {
        shiftX(vc.group, dx);
        for (Vec3& p : vc.startPos) p.x += dx;
    };
    for (VehicleClass& vc : ctl.TRKClasses) move(vc);
    for (VehicleClass& vc : ctl.TRLClasses) move(vc);
    for (VehicleClass& vc : ctl.TRKOtherClasses) move(vc);
    for (VehicleClass& vc : ctl.TRLOtherClasses) move(vc);
    ctl.TRKActiveStartPos.x += dx;
    g.TRLActiveStartPos.x += dx;
    shiftX(g.ZeroPoint, dx);
    if (Camera* cam = ctl.world().global<GameCamState>().Camera) shiftX(&cam->gameObject(), dx);
    ctl.world().global<PowertrainShared>().RbWheel1PosX += dx;
}

}  // namespace

void GameCtl::showScreen(GameObject* screen) {
    for (GameObject* s : {M01Screen, M02Screen, M03Screen, M04Screen, M08Screen, DriveScreen})
        if (s && s != screen) s->setActive(false);
    setObjectActive(PauseScreen, false);
    setObjectActive(screen, true);
    setObjectActive(DriveHud, screen && screen == DriveScreen);
    // The cab's controls belong to the drive: the menus show the truck without them.
    const bool driving = screen && screen == DriveScreen;
    for (VehicleClass& vc : TRKClasses)
        for (GameObject* model : vc.models)
            if (GameObject* cab = model ? model->findChild(kCabName) : nullptr) cab->setActive(driving && model == TRKActive);
}

void GameCtl::MenuShowMap() {
    showScreen(M01Screen);
    M01_MainMenuRouteXXBtn();
}

void GameCtl::MenuShowRoute() {
    showScreen(M02Screen);
    M02_RouteMenuBtn();
}

void GameCtl::MenuShowTrucks() {
    moveVehiclesToRouteYard(*this);
    showScreen(M03Screen);
    call(world().global<CameraCalls>().CamTRKMenu);
    M03_TRKUpdate();
    M04_TRLUpdate();
}

void GameCtl::MenuShowTrailers() {
    showScreen(M04Screen);
    call(world().global<CameraCalls>().CamTRLMenu);
    M04_TRLUpdate();
}

void GameCtl::MenuStartDrive() {
    // A new drive starts with the panels of the last one closed; the route monitor opens them.
    for (GameObject* panel : {LoadMenu, UnloadMenu, LoadMenuBtn}) setObjectActive(panel, false);
    moveVehiclesToRouteYard(*this);
    showScreen(DriveScreen);
    // The camera follows the truck the garage chose (it followed the first one until now), in
    // the player's own framing.
    call(world().global<CameraCalls>().GameCamUpdate);
    call(world().global<CameraCalls>().CamCustStat);
    InitLevel();
    SelectParallaxBackground();
    PlayGame();
}

void GameCtl::MenuShowLoading() {
    setObjectActive(LoadMenuBtn, false);
    setObjectActive(LoadMenu, true);
}

void GameCtl::MenuExitLoading() {
    setObjectActive(LoadMenu, false);
    // Straight back, not at the route monitor's next run; the monitor hides it past the start line.
    setObjectActive(LoadMenuBtn, true);
}

void GameCtl::MenuShowTripFinished() {
    InMenu();
    showScreen(M08Screen);
}

void GameCtl::MenuPause() {
    PauseGame();
    setObjectActive(PauseScreen, true);
}

void GameCtl::MenuResume() {
    setObjectActive(PauseScreen, false);
    PlayGame();
}

void GameCtl::MenuRestartDrive() {
    setObjectActive(PauseScreen, false);
    ResetTRKandTRL();
    InitLevel();
    PlayGame();
}

void GameCtl::MenuBackToMap() {
    ResetTRKandTRL();
    InMenu();
    // Out of the pause: the menus run at normal speed, with sound.
    world().time().timeScale = 1.0f;
    world().audio().setPaused(false);
    MenuShowMap();
}

}  // namespace sl
