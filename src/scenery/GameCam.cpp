#include "scenery/GameCam.h"

#include <cmath>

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

void setSize(GameCamState& st, float size) {
    if (st.Camera) st.Camera->orthographicSize = size;
}
float size(const GameCamState& st) { return st.Camera ? st.Camera->orthographicSize : kHomeSize; }
}  // namespace

void GameCam::start() {
    GameCamState& st = world().global<GameCamState>();
    camState = &st;
    settings = &world().global<Settings>();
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
    const GameCamState& st = *camState;
    if (!Player || !st.Camera) return;
    GameObject& cam = st.Camera->gameObject();
    const Vec3 target = Player->position() + st.Offset;
    // The player's smoothing: the camera closes on its target exponentially, so that it lags a
    // fast truck a little; 0 keeps it fixed to the truck.
    const float tau = settings->cameraSmoothSeconds;
    const float dt = world().time().deltaTime;
    if (tau > 0.0f && smoothing) {
        if (dt > 0.0f) {
            // Frames mostly last alike: the share is worked out again only when dt or tau change.
            if (!sameBits(dt, closeFor.dt) || !sameBits(tau, closeFor.tau)) closeFor = {dt, tau, 1.0f - std::exp(-dt / tau)};
            const float f = closeFor.share;
            const Vec3 p = cam.position();
            const Vec3 d = target - p;
            cam.setPosition(p + Vec3{d.x * f, d.y * f, d.z * f});
        }
    } else {
        cam.setPosition(target);
    }
    smoothing = tau > 0.0f;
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
