#include "scenery/GameCam.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Settings.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/GameCtlState.h"

namespace sl {

namespace {
constexpr Vec3 kHomeOffset{4.5f, 1.0f, -1.0f};
constexpr float kHomeSize = 5.5f;
constexpr float kStep = 0.5f;
constexpr float kOffsetMin = -7.5f, kOffsetMax = 13.5f;
constexpr float kSizeMin = 1.5f, kSizeMax = 7.5f;
constexpr float kDesignAspect = 16.0f / 9.0f;  // the 1280 x 720 layout the framings are made for
constexpr float kPieceReach = 1.2f;  // a towed piece reaches this far behind its object, m
constexpr float kTruckReach = 2.0f;  // and the truck this far ahead of its body

void setSize(GameCamState& st, float size) {
    if (st.Camera) st.Camera->orthographicSize = size;
}
float size(const GameCamState& st) { return st.Camera ? st.Camera->orthographicSize : kHomeSize; }
}  // namespace

void GameCam::start() {
    GameCamState& st = world().global<GameCamState>();
    st.Camera = Cam;
    followActiveTruck();
    st.Offset = kHomeOffset;
    setSize(st, kHomeSize);
    st.CamZoomCust = size(st);
    st.OffsetX = kHomeOffset.x;
    World& w = world();
    CameraCalls& calls = w.global<CameraCalls>();
    calls.CamReverseGearStat = [&w] { CamReverseGearStat(w); };
    calls.CamCustStat = [&w] { CamCustStat(w); };
    calls.CamTRKMenu = [this] { CamTRKMenu(); };
    calls.CamTRLMenu = [this] { CamTRLMenu(); };
    calls.GameCamUpdate = [this] { GameCamUpdate(); };
}

void GameCam::onDestroy() {
    CameraCalls& calls = world().global<CameraCalls>();
    calls.CamTRKMenu = nullptr;
    calls.CamTRLMenu = nullptr;
    calls.GameCamUpdate = nullptr;
}

void GameCam::followActiveTruck() {
    // Without a chosen truck (a scene with no game controller) the scene's own PlayerGO stands.
    if (RigidBody* rb = world().global<GameCtlState>().TRKActiveRb) PlayerGO = &rb->gameObject();
    Player = PlayerGO;
}

void GameCam::lateUpdate() {
    const GameCamState& st = world().global<GameCamState>();
    if (!Player || !st.Camera) return;
    GameObject& cam = st.Camera->gameObject();
    Vec3 target = Player->position() + st.Offset;
    keepTowedPieceInView(target);
    // The player's smoothing: the camera closes on its target exponentially, so that it lags a
    // fast truck a little; 0 keeps it fixed to the truck.
    const float tau = world().global<Settings>().cameraSmoothSeconds;
    const float dt = world().time().deltaTime;
    if (tau > 0.0f && smoothing) {
        if (dt > 0.0f) {
            const float f = 1.0f - std::exp(-dt / tau);
            const Vec3 p = cam.position();
            const Vec3 d = target - p;
            cam.setPosition(p + Vec3{d.x * f, d.y * f, d.z * f});
        }
    } else {
        cam.setPosition(target);
    }
    smoothing = tau > 0.0f;
}

void GameCam::keepTowedPieceInView(Vec3& target) const {
    // A towed gun hangs behind the truck, where a framing zoomed in or looking ahead leaves no
    // room: the view moves back just far enough to show it, never so far that the truck's front
    // leaves it.
    const GameCtlState& g = world().global<GameCtlState>();
    const GameObject* piece = g.PieceOnHitch;
    if (!piece || !piece->activeInHierarchy() || !g.TRKActiveRb || !world().global<GameCamState>().Camera) return;
    const HingeJoint* hinge = piece->getComponent<HingeJoint>();
    if (!hinge || !hinge->enabled() || hinge->connectedBody != g.TRKActiveRb) return;
    const GameCamState& st = world().global<GameCamState>();
    const float aspect = st.Camera->fitAspect > 0.0f ? st.Camera->fitAspect : kDesignAspect;
    const float halfWidth = size(st) * aspect;
    const float pieceBack = piece->position().x - kPieceReach;
    const float truckFront = g.TRKActiveRb->position().x + kTruckReach;
    const float shortBy = (target.x - halfWidth) - pieceBack;
    if (shortBy <= 0.0f) return;
    const float room = (target.x + halfWidth) - truckFront;
    target.x -= std::min(shortBy, std::max(room, 0.0f));
}

void GameCam::GameCamUpdate() {
    GameCamState& st = world().global<GameCamState>();
    followActiveTruck();
    st.Offset = kHomeOffset;
    setSize(st, kHomeSize);
}

void GameCam::CamHomeStat(World& world) {
    GameCamState& st = world.global<GameCamState>();
    st.OffsetX = kHomeOffset.x;
    st.Offset = kHomeOffset;
    setSize(st, kHomeSize);
}

void GameCam::CamCustStat(World& world) {
    GameCamState& st = world.global<GameCamState>();
    st.Offset.x = st.OffsetX;
    setSize(st, st.CamZoomCust);
}

void GameCam::CamReverseGearStat(World& world) {
    GameCamState& st = world.global<GameCamState>();
    st.Offset = {-2.5f, 1.0f, -1.0f};
    setSize(st, 4.0f);
}

void GameCam::CamLeft() {
    GameCamState& st = world().global<GameCamState>();
    st.OffsetX = clampf(st.OffsetX - kStep, kOffsetMin, kOffsetMax);
    st.Offset.x = st.OffsetX;
}

void GameCam::CamRight() {
    GameCamState& st = world().global<GameCamState>();
    st.OffsetX = clampf(st.OffsetX + kStep, kOffsetMin, kOffsetMax);
    st.Offset.x = st.OffsetX;
}

void GameCam::CamZoomOut() {
    GameCamState& st = world().global<GameCamState>();
    setSize(st, clampf(size(st) + kStep, kSizeMin, kSizeMax));
    st.CamZoomCust = size(st);
}

void GameCam::CamZoomIn() {
    GameCamState& st = world().global<GameCamState>();
    const float s = size(st) - kStep;
    setSize(st, s < kSizeMin ? kSizeMin : s);
    st.CamZoomCust = size(st);
}

void GameCam::CamTRKMenu() {
    GameCamState& st = world().global<GameCamState>();
    st.Offset = {3.8f, 0.2f, -1.0f};
    setSize(st, 4.5f);
}

void GameCam::CamTRLMenu() {
    GameCamState& st = world().global<GameCamState>();
    st.Offset = {-2.0f, 0.2f, -1.0f};
    setSize(st, 4.5f);
}

}  // namespace sl
