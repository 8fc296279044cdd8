// Moving between the menu screens: one screen shown at a time, each filled by its own menu's
// operation when it opens, the garages under their camera framings, and the pause menu over a
// drive.
#include "game/GameCtl.h"
#include "menus/Garage.h"
#include "shared/Calls.h"
#include "platform/Audio.h"
#include "platform/World.h"

namespace sl {

namespace {

constexpr const char* kCabName = "Cab";

void call(const std::function<void()>& slot) {
    if (slot) slot();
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
    showScreen(DriveScreen);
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
