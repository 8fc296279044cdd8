// The crane: touching a cargo item selects it (red, with its picture and info text in the crane
// panel), the grab button makes it weightless and lets the joystick steer it, the release
// button drops it.
#include <algorithm>
#include <cmath>

#include "cargo/LoadUnload.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/GameCtlState.h"

namespace sl {

namespace {

constexpr Color kHighlight{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kNormal{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInfoHidden{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kCraneSpeed = 4.0f;     // units per second at full joystick
constexpr float kStillBand = 0.1f;      // below this speed on both axes a held item hangs still
constexpr float kInfoHalfSide = 0.4f;   // the info picture's larger side is twice this
constexpr float kSelectReach = 40.0f;   // "Next item" picks among the items this near the truck, m

Sprite* spriteOf(const RigidBody* body) { return body ? body->gameObject().getComponent<Sprite>() : nullptr; }

void setInteractable(Button* b, bool on) {
    if (b) b->interactable = on;
}

void setColor(Sprite* s, Color c) {
    if (s) s->color = c;
}

// Copies without giving up capacity: the step that shows a selection must not allocate.
void copyText(std::string& to, const std::string& from) {
    if (to != from) to.assign(from);
}

}  // namespace

void LoadUnload::showDummy() {
    Sprite* info = CrgInfoSprite ? CrgInfoSprite->getComponent<Sprite>() : nullptr;
    if (const Sprite* dummy = spriteOf(CargoDummy); info && dummy) {
        copyText(info->image, dummy->image);
        info->size = dummy->size;
    }
    setColor(info, kInfoHidden);
    const TextLabel* dummyText = CargoDummy ? CargoDummy->gameObject().getComponent<TextLabel>() : nullptr;
    if (CrgInfoText && dummyText) copyText(CrgInfoText->text, dummyText->text);
}

void LoadUnload::awake() {
    setInteractable(CraneReleaseBtn, false);
    setInteractable(CraneGrabBtn, false);
    SpriteCargoOld = spriteOf(CargoDummy);
    state().SelectedCargo = CargoDummy;
    showDummy();
    LayerCargo = world().layer("Cargo");

    // Room for the longest image name and info text any item can bring to the panel.
    Sprite* info = CrgInfoSprite ? CrgInfoSprite->getComponent<Sprite>() : nullptr;
    size_t image = 0, text = 0;
    for (int r = 1; r <= table->count(); ++r)
        for (const GameObjectArray& category : cargo(r))
            for (const GameObject* item : category.Cargo) {
                if (!item) continue;
                if (const Sprite* s = item->getComponent<Sprite>()) image = std::max(image, s->image.size());
                if (const TextLabel* t = item->getComponent<TextLabel>()) text = std::max(text, t->text.size());
            }
    if (info) info->image.reserve(image);
    if (CrgInfoText) CrgInfoText->text.reserve(text);
    world().global<CouplingCalls>().TrailerCoupled = [this] { releaseTowedPieces(); };
    world().global<DriveCalls>().RstNotDelivCargo = [this] { RstNotDelivCargo(); };
}

void LoadUnload::selectItem(RigidBody& body) {
    GameObject& obj = body.gameObject();
    state().SelectedCargo = &body;
    setInteractable(CraneGrabBtn, true);
    SpriteCargo = obj.getComponent<Sprite>();
    Sprite* info = CrgInfoSprite ? CrgInfoSprite->getComponent<Sprite>() : nullptr;
    if (SpriteCargo) {
        CrgInfoSpriteMaxDim = std::max(std::fabs(SpriteCargo->size.x), std::fabs(SpriteCargo->size.y));
        const float s = kInfoHalfSide / CrgInfoSpriteMaxDim + kInfoHalfSide / CrgInfoSpriteMaxDim;
        // An image without size would give an endless scale: the picture keeps its last one.
        if (std::isfinite(s)) CrgInfoSpriteScaleFac = {s, s, 1.0f};
        if (info) {
            copyText(info->image, SpriteCargo->image);
            info->size = SpriteCargo->size;
        }
        setColor(info, kNormal);
        if (CrgInfoSprite) CrgInfoSprite->setLocalScale({CrgInfoSpriteScaleFac.x, CrgInfoSpriteScaleFac.y});
    }
    if (const TextLabel* label = obj.getComponent<TextLabel>(); label && CrgInfoText) copyText(CrgInfoText->text, label->text);
    setColor(SpriteCargo, kHighlight);
    setColor(SpriteCargoOld, kNormal);
    if (SpriteCargo == SpriteCargoOld) setColor(SpriteCargo, kHighlight);
    SpriteCargoOld = SpriteCargo;
}

void LoadUnload::fixedUpdate() {
    if (!CraneMenu || !CraneMenu->activeSelf()) return;
    LoadUnloadState& st = state();
    const Input& in = world().input();
    if (const Pointer pointer = in.primary(); pointer.down) {
        UiSystem& ui = world().ui();
        // A pointer holding a control (the joystick's knob dragged past its ring) is on it.
        const bool onControl = ui.capturedBy(in.primaryId) || ui.pointerOverControl(pointer.screen);
        if (!onControl) st.hit = world().physics().pointQuery(in.primaryWorld());
        // A hit kept from an earlier step may have been hidden since (delivered).
        Collider* hit = st.hit && st.hit->isActiveAndEnabled() ? st.hit : nullptr;
        RigidBody* body = hit ? hit->attachedBody() : nullptr;
        if (body && !CargoGrabbed && body->gameObject().layer() == LayerCargo) selectItem(*body);
    }

    JoystickCraneXpos = joystickCrane ? kCraneSpeed * joystickCrane->horizontal() : 0.0f;
    JoystickCraneYpos = joystickCrane ? kCraneSpeed * joystickCrane->vertical() : 0.0f;

    RigidBody* held = st.SelectedCargo;
    if (held && CargoGrabbed && held->simulated()) {
        const Vec2 p = held->position();
        const float dt = world().time().fixedDeltaTime;
        // Moved by a velocity that reaches the target in one step, so it pushes what is in the way.
        held->movePosition({p.x + JoystickCraneXpos * dt, p.y + JoystickCraneYpos * dt});
        held->setAngularVelocity(0.0f);
        if (-kStillBand < JoystickCraneYpos && JoystickCraneYpos < kStillBand && -kStillBand < JoystickCraneXpos &&
            JoystickCraneXpos < kStillBand)
            held->setVelocity({0.0f, 0.0f});
    }
}

void LoadUnload::CraneSelectNext() {
    if (CargoGrabbed || !CraneMenu || !CraneMenu->activeSelf()) return;
    const GameCtlState& ctl = world().global<GameCtlState>();
    if (!table->has(ctl.RouteSelected) || !ctl.TRKActiveRb) return;
    const float truckX = ctl.TRKActiveRb->position().x;
    // The route's items in the yard, nearest the truck first (ties by scene order).
    std::vector<std::pair<float, RigidBody*>> near;
    for (const GameObjectArray& category : cargo(ctl.RouteSelected))
        for (GameObject* item : category.Cargo) {
            if (!item || !item->activeInHierarchy() || item->layer() != LayerCargo) continue;
            RigidBody* body = item->getComponent<RigidBody>();
            if (!body || !body->simulated()) continue;
            const float d = std::fabs(body->position().x - truckX);
            if (d <= kSelectReach) near.emplace_back(d, body);
        }
    if (near.empty()) return;
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t next = 0;
    for (size_t i = 0; i < near.size(); ++i)
        if (near[i].second == state().SelectedCargo) next = (i + 1) % near.size();
    selectItem(*near[next].second);
}

void LoadUnload::CraneGrab() {
    RigidBody* selected = state().SelectedCargo;
    if (!selected) return;
    setInteractable(CraneReleaseBtn, true);
    setInteractable(CraneGrabBtn, false);
    CargoGrabbed = true;
    selected->setGravityScale(0.0f);
    heldBody = selected;
}

void LoadUnload::CraneRelease() {
    LoadUnloadState& st = state();
    setInteractable(CraneReleaseBtn, false);
    setInteractable(CraneGrabBtn, false);
    CargoGrabbed = false;
    setColor(SpriteCargo, kNormal);
    SpriteCargoOld = spriteOf(CargoDummy);
    // The held item gets its gravity back even when ExitLoading cleared the selection meanwhile,
    // and is woken: left hanging while the panel was closed, it has fallen asleep, and a sleeping
    // body would stay in the air with its gravity back.
    if (RigidBody* body = heldBody ? heldBody : st.SelectedCargo) {
        body->setGravityScale(1.0f);
        body->setAwake(true);
    }
    heldBody = nullptr;
    st.SelectedCargo = nullptr;
    showDummy();
}

void LoadUnload::ExitLoading() {
    setColor(SpriteCargo, kNormal);
    setColor(SpriteCargoOld, kNormal);
    state().SelectedCargo = nullptr;
}

}  // namespace sl
