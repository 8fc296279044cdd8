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
// The look-ahead: at full speed (and above) the view leads the truck by this many seconds of
// its travel and shows this much more of the road around it; it follows the speed with this
// time constant. The truck's ends lie within this of its body's middle.
constexpr float kLookFullSpeed = 24.0f;  // m/s, about every truck's top speed
constexpr float kLookLeadSeconds = 0.4f;
constexpr float kLookZoomOut = 0.35f;
constexpr float kLookSeconds = 0.8f;
constexpr float kTruckHalfLength = 4.5f;
constexpr float kEdgeMargin = 0.75f;  // metres of road kept between the truck's end and the screen's edge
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
    camState = &st;
    settings = &world().global<Settings>();
    ctlState = &world().global<GameCtlState>();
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

void GameCam::lookAhead(const GameCamState& st) {
    const bool on = settings->lookAhead && ctlState->Game_Playing_Active;
    if (!on) {
        // Out of a drive the framings stand as they are (the garages', the yard's).
        lookShift = 0.0f;
        lookScale = 1.0f;
        return;
    }
    // The player's body, found once (components are not taken away; one added later is found).
    if (Player != bodyOf || !playerBody) {
        bodyOf = Player;
        playerBody = Player->getComponent<RigidBody>();
    }
    const RigidBody* body = playerBody;
    const float vx = body ? body->velocity().x : 0.0f;
    const float speed = std::fabs(vx);
    const float share = std::min(1.0f, speed / kLookFullSpeed);
    const float wantScale = 1.0f + kLookZoomOut * share;
    float wantShift = (vx < 0.0f ? -1.0f : 1.0f) * std::min(speed, kLookFullSpeed) * kLookLeadSeconds;
    // The truck stays whole on the screen: the view may move ahead only as far as the truck's
    // far end stays inside it, and never further than the framing already puts it.
    const View& v = world().input().view;
    const float aspect = v.screenHeight > 0.0f ? v.screenWidth / v.screenHeight : 16.0f / 9.0f;
    const float fit = st.Camera->fitAspect > 0.0f ? std::max(aspect, st.Camera->fitAspect) : aspect;
    const float halfWidth = st.Camera->orthographicSize * wantScale * fit;
    const float room = halfWidth - kTruckHalfLength - kEdgeMargin;
    const float ahead = std::max(0.0f, room - st.Offset.x);
    const float behind = std::max(0.0f, room + st.Offset.x);
    wantShift = clampf(wantShift, -behind, ahead);
    const float dt = world().time().deltaTime;
    if (dt > 0.0f) {
        if (!sameBits(dt, lookFor.dt)) lookFor = {dt, 1.0f - std::exp(-dt / kLookSeconds)};
        const float f = lookFor.share;
        lookShift += (wantShift - lookShift) * f;
        lookScale += (wantScale - lookScale) * f;
    }
}

void GameCam::lateUpdate() {
    const GameCamState& st = *camState;
    if (!Player || !st.Camera) return;
    lookAhead(st);
    if (st.Camera->viewScale != lookScale) st.Camera->viewScale = lookScale;
    GameObject& cam = st.Camera->gameObject();
    Vec3 target = Player->position() + st.Offset + Vec3{lookShift, 0.0f, 0.0f};
    keepTowedPieceInView(target);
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

const HingeJoint* GameCam::hingeOf(const GameObject& piece) const {
    PieceHinge& h = pieceHinge;
    if (h.piece != &piece || h.components != piece.components().size())
        h = {&piece, piece.components().size(), piece.getComponent<HingeJoint>()};
    return h.hinge;
}

void GameCam::keepTowedPieceInView(Vec3& target) const {
    // A towed gun hangs behind the truck, where a framing zoomed in or looking ahead leaves no
    // room: the view moves back just far enough to show it, never so far that the truck's front
    // leaves it.
    const GameCtlState& g = *ctlState;
    const GameObject* piece = g.PieceOnHitch;
    if (!piece || !piece->activeInHierarchy() || !g.TRKActiveRb || !camState->Camera) return;
    const HingeJoint* hinge = hingeOf(*piece);
    if (!hinge || !hinge->enabled() || hinge->connectedBody != g.TRKActiveRb) return;
    const GameCamState& st = *camState;
    const float aspect = st.Camera->fitAspect > 0.0f ? st.Camera->fitAspect : kDesignAspect;
    // The framing's own width: the look-ahead's zoom (viewScale) only ever widens the view.
    const float halfWidth = size(st) * aspect;
    const float pieceBack = piece->position().x - kPieceReach;
    const float truckFront = g.TRKActiveRb->position().x + kTruckReach;
    const float shortBy = (target.x - halfWidth) - pieceBack;
    if (shortBy <= 0.0f) return;
    const float room = (target.x + halfWidth) - truckFront;
    target.x -= std::min(shortBy, std::max(room, 0.0f));
}

// Unlike CamHomeStat, this leaves OffsetX as it was, so the player's custom offset survives.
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

// OffsetX and CamZoomCust stay untouched, and y and z equal the home framing's, so CamCustStat
// restores the player's view.
void GameCam::CamReverseGearStat(World& world) {
    GameCamState& st = world.global<GameCamState>();
    st.Offset = {-2.5f, 1.0f, -1.0f};
    setSize(st, 4.0f);
}

void GameCam::CamLeft() {
    GameCamState& st = world().global<GameCamState>();
    // Steps from the custom offset, not the one in force: pressed in reverse framing with OffsetX
    // 4.5, it gives 4.0, not -3.0.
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
    // Steps from the zoom in force, whichever framing set it, and the result becomes the custom
    // zoom.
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
