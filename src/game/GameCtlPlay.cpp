// Play state control of the game controller: driving and menu states, pause, quit, the
// preparation of a drive, vehicle resets and the route map's panning.
#include "game/GameCtl.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/TruckBody.h"

namespace sl {

namespace {

constexpr float kMonitorDelay = 1.0f;
constexpr float kMonitorPeriod = 0.5f;
constexpr float kMapStep = 0.4f;

bool hasText(const GameObject* o, const char* text) {
    const TextLabel* label = o ? o->getComponentInChildren<TextLabel>() : nullptr;
    return label && label->text == text;
}

}  // namespace

void GameCtl::PlayGame() {
    state().Game_Playing_Active = true;
    // One monitor at a time: a resume after a pause, or a garage update, must not add a second
    // timer, which would run the monitor twice per period.
    if (!world().isInvoking(*this, "CheckPlayerPos"))
        world().invokeRepeating(*this, "CheckPlayerPos", kMonitorDelay, kMonitorPeriod);
    world().time().timeScale = 1.0f;
    world().audio().setPaused(false);
}

void GameCtl::InMenu() {
    state().Game_Playing_Active = false;
    world().cancelInvoke(*this, "CheckPlayerPos");
}

void GameCtl::PauseGame() {
    world().audio().setPaused(true);
    world().time().timeScale = 0.0f;
}

void GameCtl::ExitGame() { world().requestQuit(); }

void GameCtl::InitLevel() {
    const int r = state().RouteSelected;
    if (routes().has(r)) {
        for (GameObject* sign : roadSigns(r)) {
            if (hasText(sign, "TLIGHT")) showLight(*sign, false);
        }
    }
    LVLStopOrder = 0;
    forgetZone();
}

void GameCtl::SelectParallaxBackground() {
    for (GameObject* bg : LVLBackgrnds)
        if (bg) bg->setActive(false);
    const int r = state().RouteSelected;
    if (r >= 1 && static_cast<size_t>(r) <= LVLBackgrnds.size() && LVLBackgrnds[static_cast<size_t>(r - 1)])
        LVLBackgrnds[static_cast<size_t>(r - 1)]->setActive(true);
}

void GameCtl::resetVehicle(GameObject* vehicle, Vec3 startPos) const {
    if (!vehicle) return;
    vehicle->setPosition(startPos);
    vehicle->setRotation(0.0f);
    RigidBody* rb = truckBodyOf(*vehicle);
    if (!rb) return;
    // A body on a child (the content trucks' chassis) has driven away from its model: it goes back
    // to where it stood under the model at start-up, upright, and takes its wheels along.
    GameObject& body = rb->gameObject();
    if (&body != vehicle) {
        auto restIn = [vehicle](const auto& classes) -> const Vec3* {
            for (const VehicleClass& vc : classes)
                for (size_t i = 0; i < vc.models.size() && i < vc.bodyRestPos.size(); ++i)
                    if (vc.models[i] == vehicle) return &vc.bodyRestPos[i];
            return nullptr;
        };
        const Vec3* rest = restIn(TRKClasses);
        if (!rest) rest = restIn(TRLClasses);
        if (rest) body.setLocalPosition(*rest);
        body.setLocalRotation(0.0f);
    }
    rb->setVelocity({0.0f, 0.0f});
}

void GameCtl::ResetTRKandTRL() {
    resetVehicle(TRKActive, TRKActiveStartPos);
    resetVehicle(TRLActive, state().TRLActiveStartPos);
    state().Game_Playing_Active = false;
}

void GameCtl::MainMapDown() {
    if (RouteMap) RouteMap->setPosition(RouteMap->position() + Vec3{0.0f, kMapStep, 0.0f});
}

void GameCtl::MainMapUp() {
    if (RouteMap) RouteMap->setPosition(RouteMap->position() - Vec3{0.0f, kMapStep, 0.0f});
}

void GameCtl::MainMapLeft() {
    if (RouteMap) RouteMap->setPosition(RouteMap->position() + Vec3{kMapStep, 0.0f, 0.0f});
}

void GameCtl::MainMapRight() {
    if (RouteMap) RouteMap->setPosition(RouteMap->position() - Vec3{kMapStep, 0.0f, 0.0f});
}

}  // namespace sl
