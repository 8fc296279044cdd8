#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/world/World.h"

namespace sl {

void fire(World& world, const std::vector<Listener>& listeners) {
    if (listeners.empty()) return;
    // A listener may add or remove listeners of the same control: run the list as it was.
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& l : snapshot) {
        if (l.fn) l.fn();
        else if (l.target) world.invoke(*l.target, l.op);
    }
}

std::vector<Binding> bindingsOf(const std::vector<Listener>& listeners) {
    std::vector<Binding> out;
    for (const Listener& l : listeners)
        if (l.target) out.push_back({l.target, l.op});
    return out;
}

std::string setBindings(std::vector<Listener>& listeners, const std::vector<Binding>& bindings) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (!b.target) return "binding " + std::to_string(i) + " names no component";
        if (!b.target->type().operation(b.op))
            return "binding " + std::to_string(i) + ": " + b.target->type().name + " on '" +
                   b.target->gameObject().path() + "' has no operation '" + b.op + "'";
    }
    std::vector<Listener> out;
    for (const Binding& b : bindings) out.push_back(Listener{b.target, b.op, {}});
    for (const Listener& l : listeners)
        if (!l.target) out.push_back(l);
    listeners = std::move(out);
    return {};
}

// ---- Control ----

bool Control::contains(Vec2 uiPoint) const {
    const UiSystem& ui = world().ui();
    const Vec2 c = ui.uiPosition(gameObject());
    const Vec2 half = ui.uiSize(*this) * 0.5f;
    return std::fabs(uiPoint.x - c.x) <= half.x && std::fabs(uiPoint.y - c.y) <= half.y;
}

bool Control::withinFingerReach(Vec2 uiPoint) const {
    const UiSystem& ui = world().ui();
    const Vec2 c = ui.uiPosition(gameObject());
    const Vec2 half = ui.fingerSize(*this) * 0.5f;
    return std::fabs(uiPoint.x - c.x) <= half.x && std::fabs(uiPoint.y - c.y) <= half.y;
}

void Control::pointerDown(Vec2) {
    if (!usable()) return;
    ++holders;
    fire(world(), onPress);
}

void Control::pointerDrag(Vec2) {}

void Control::pointerUp(Vec2) {
    // An up from a pointer this control no longer counts (it went inactive meanwhile) is stale.
    if (holders == 0) return;
    --holders;
    if (isActiveAndEnabled()) fire(world(), onRelease);
}

// ---- Button ----

bool Button::click() {
    if (!usable()) return false;
    // Each stage may hide or lock the button (a menu closing itself): later stages then stop,
    // as they would for a real pointer.
    fire(world(), onPress);
    if (isActiveAndEnabled()) fire(world(), onRelease);
    if (usable()) fire(world(), onClick);
    return true;
}

bool Button::hasShortcut(const std::string& name) const {
    size_t start = 0;
    while (start < shortcuts.size()) {
        size_t end = shortcuts.find(' ', start);
        if (end == std::string::npos) end = shortcuts.size();
        if (shortcuts.compare(start, end - start, name) == 0 && end > start) return true;
        start = end + 1;
    }
    return false;
}

void Button::pointerUp(Vec2 uiPoint) {
    const bool held = holders > 0;
    Control::pointerUp(uiPoint);
    if (held && usable() && (contains(uiPoint) || (pressedByFinger && withinFingerReach(uiPoint))))
        fire(world(), onClick);
}

// ---- Slider ----

float Slider::clamped(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return clampf(v, lo, hi);
}

void Slider::setValue(float v) {
    if (std::isnan(v)) return;
    if (!created()) return setValueWithoutNotify(v);
    const float next = clamped(v);
    if (next == current) return;
    current = next;
    if (!onValueChanged.empty()) fire(world(), onValueChanged);
}

void Slider::setValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    // Before creation a value is the start value: creation applies it to the final range.
    if (!created()) initialValue = v;
    current = clamped(v);
}

float Slider::valueAt(Vec2 uiPoint) const {
    const UiSystem& ui = world().ui();
    const Vec2 c = ui.uiPosition(gameObject());
    const Vec2 s = ui.uiSize(*this);
    const float length = vertical ? s.y : s.x;
    if (length <= 0.0f) return current;
    const float along = vertical ? uiPoint.y - (c.y - 0.5f * s.y) : uiPoint.x - (c.x - 0.5f * s.x);
    const float t = clampf(along / length, 0.0f, 1.0f);
    return minValue + t * (maxValue - minValue);
}

void Slider::pointerDown(Vec2 uiPoint) {
    if (usable()) pressValue(valueAt(uiPoint));
}

void Slider::pointerDrag(Vec2 uiPoint) {
    if (usable() && holders > 0) dragValue(valueAt(uiPoint));
}

void Slider::pressValue(float v) {
    if (!usable()) return;
    // The value first: operations bound to the press read it.
    setValue(v);
    Control::pointerDown({});
}

void Slider::dragValue(float v) {
    if (!usable() || holders == 0) return;
    setValue(v);
    if (usable()) fire(world(), onPress);
}

void Slider::awake() { setValueWithoutNotify(initialValue); }

// ---- Joystick ----

namespace {

Vec2 insideUnitCircle(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1.0f ? v * (1.0f / len) : v;
}

}  // namespace

float Joystick::horizontal() const {
    float v = knobPos.x;
    if (arrowKeys) {
        const Input& in = world().input();
        v += (in.key(Key::Right) ? 1.0f : 0.0f) - (in.key(Key::Left) ? 1.0f : 0.0f);
        v += in.pad.axis(PadAxis::LeftX);
    }
    return clampf(v, -1.0f, 1.0f);
}

float Joystick::vertical() const {
    float v = knobPos.y;
    if (arrowKeys) {
        const Input& in = world().input();
        v += (in.key(Key::Up) ? 1.0f : 0.0f) - (in.key(Key::Down) ? 1.0f : 0.0f);
        v += in.pad.axis(PadAxis::LeftY);
    }
    return clampf(v, -1.0f, 1.0f);
}

void Joystick::setKnob(Vec2 offset) { knobPos = insideUnitCircle(offset); }

void Joystick::knobAt(Vec2 uiPoint) {
    const UiSystem& ui = world().ui();
    const Vec2 s = ui.uiSize(*this);
    const float radius = 0.5f * std::min(s.x, s.y);
    if (radius <= 0.0f) return;
    setKnob((uiPoint - ui.uiPosition(gameObject())) * (1.0f / radius));
}

void Joystick::pointerDown(Vec2 uiPoint) {
    if (!usable()) return;
    knobAt(uiPoint);
    Control::pointerDown(uiPoint);
}

void Joystick::pointerDrag(Vec2 uiPoint) {
    if (holders > 0 && usable()) knobAt(uiPoint);
}

void Joystick::pointerUp(Vec2 uiPoint) {
    Control::pointerUp(uiPoint);
    if (holders == 0) knobPos = {};
}

void Joystick::onEnable() {
    if (arrowKeys && !holdsArrowKeys) {
        ++world().input().arrowKeyUsers;
        holdsArrowKeys = true;
    }
}

namespace {

// A recorded knob offset holds as it was written; only one past the ring is brought back.
Vec2 recordedKnob(Vec2 v) {
    const float len2 = v.x * v.x + v.y * v.y;
    return len2 <= 1.0f + 1e-5f ? v : insideUnitCircle(v);
}

}  // namespace

void Joystick::pressKnob(Vec2 offset) {
    if (!usable()) return;
    knobPos = recordedKnob(offset);
    Control::pointerDown({});
}

void Joystick::dragKnob(Vec2 offset) {
    if (holders > 0 && usable()) knobPos = recordedKnob(offset);
}

void Joystick::onDisable() {
    Control::onDisable();
    knobPos = {};
    if (holdsArrowKeys) {
        --world().input().arrowKeyUsers;
        holdsArrowKeys = false;
    }
}

// ---- UiSystem ----

namespace {

float fitOf(const View& v, Vec2 reference) {
    return std::min(v.screenWidth / reference.x, v.screenHeight / reference.y);
}

}  // namespace

float UiSystem::scale() const {
    const View& v = w.input().view;
    // The fit already fills the screen along one side with the canvas, and the screens use the
    // whole canvas: a player's scale above 1 would push its edges past the window's, so it
    // enlarges no further than the fit.
    const float k = fitOf(v, referenceSize) * std::min(userScale, 1.0f);
    // A minimised window has no size; keep the mapping finite.
    return std::isfinite(k) && k > 1e-6f ? k : 1e-6f;
}

float UiSystem::pointsPerUnit() const {
    const float ppp = w.input().view.pixelsPerPoint;
    return scale() / (std::isfinite(ppp) && ppp > 0.0f ? ppp : 1.0f);
}

bool UiSystem::compact() const {
    const View& v = w.input().view;
    const float ppp = std::isfinite(v.pixelsPerPoint) && v.pixelsPerPoint > 0.0f ? v.pixelsPerPoint : 1.0f;
    const float fit = fitOf(v, referenceSize);
    // The player's UI scale does not choose the layout: it only makes the chosen one smaller.
    return std::isfinite(fit) && fit > 0.0f && fit / ppp < 1.0f - 1e-4f;
}

namespace {

// Whether an object's own UiLayoutOnly (if any) keeps it out of the layout that applies.
bool leftOut(const GameObject& o, bool compact) {
    for (const auto& c : o.components())
        if (const auto* only = dynamic_cast<const UiLayoutOnly*>(c.get()); only && only->enabled())
            return (only->layout == "compact") != compact;
    return false;
}

}  // namespace

bool UiSystem::shown(const GameObject& o) const {
    const bool small = compact();
    for (const GameObject* a = &o; a; a = a->parent())
        if (leftOut(*a, small)) return false;
    return true;
}

bool UiSystem::onTop(const GameObject& o) const {
    if (!compact()) return false;
    for (const auto& c : o.components())
        if (const auto* placed = dynamic_cast<const UiCompact*>(c.get()); placed && placed->enabled())
            return placed->onTop;
    return false;
}

bool UiSystem::asksToTurn() const {
    const View& v = w.input().view;
    return v.touchScreen && v.screenHeight > v.screenWidth;
}

const UiCompact* UiSystem::compactPlacement(const GameObject& o) const {
    if (!compact()) return nullptr;
    const int uiLayer = w.layer("UI");
    for (const GameObject* a = &o; a && a->layer() == uiLayer; a = a->parent())
        for (const auto& c : a->components())
            if (const auto* placed = dynamic_cast<const UiCompact*>(c.get()); placed && placed->enabled()) return placed;
    return nullptr;
}

Vec2 UiSystem::screenToUi(Vec2 screen) const {
    const View& v = w.input().view;
    const float k = scale();
    return {(screen.x - 0.5f * v.screenWidth) / k, (0.5f * v.screenHeight - screen.y) / k};
}

Vec2 UiSystem::uiToScreen(Vec2 ui) const {
    const View& v = w.input().view;
    const float k = scale();
    return {0.5f * v.screenWidth + ui.x * k, 0.5f * v.screenHeight - ui.y * k};
}

Vec2 UiSystem::halfExtent() const {
    const View& v = w.input().view;
    const float k = scale();
    return {0.5f * v.screenWidth / k, 0.5f * v.screenHeight / k};
}

std::pair<Vec2, Vec2> UiSystem::compactFrame(const UiCompact& placed) const {
    const GameObject& o = placed.gameObject();
    if (!placed.relative) {
        const Vec2 half = halfExtent();
        return {{placed.anchor.x * half.x + placed.position.x, placed.anchor.y * half.y + placed.position.y}, placed.scale};
    }
    // Where it would stand: in the frame of the placed object above, else as the wide layout has it.
    const UiCompact* outer = o.parent() ? compactPlacement(*o.parent()) : nullptr;
    Vec2 at, scale;
    if (outer) {
        const GameObject& frame = outer->gameObject();
        const auto [origin, frameScale] = compactFrame(*outer);
        const Vec2 local = frame.inverseTransformPoint(o.position().xy());
        const Vec2 s = o.lossyScale(), base = frame.lossyScale();
        at = {origin.x + frameScale.x * local.x, origin.y + frameScale.y * local.y};
        scale = {base.x != 0.0f ? frameScale.x * s.x / base.x : 0.0f, base.y != 0.0f ? frameScale.y * s.y / base.y : 0.0f};
        at.x += frameScale.x * placed.position.x;
        at.y += frameScale.y * placed.position.y;
    } else {
        at = widePosition(o) + placed.position;
        scale = o.lossyScale();
    }
    return {at, {scale.x * placed.scale.x, scale.y * placed.scale.y}};
}

float UiSystem::compactTextScale(const UiCompact& placed) const {
    const GameObject* above = placed.gameObject().parent();
    const UiCompact* outer = placed.relative && above ? compactPlacement(*above) : nullptr;
    return placed.textScale * (outer ? compactTextScale(*outer) : 1.0f);
}

float UiSystem::textScale(const GameObject& o) const {
    const UiCompact* placed = compactPlacement(o);
    return placed ? compactTextScale(*placed) : 1.0f;
}

Vec2 UiSystem::uiPosition(const GameObject& o) const {
    if (const UiCompact* placed = compactPlacement(o)) {
        auto [p, scale] = compactFrame(*placed);
        if (const GameObject& at = placed->gameObject(); &at != &o) {
            // In the placed object's own units, which the placed scale takes the place of.
            const Vec2 local = at.inverseTransformPoint(o.position().xy());
            p.x += local.x * scale.x;
            p.y += local.y * scale.y;
        }
        return p;
    }
    return widePosition(o);
}

Vec2 UiSystem::widePosition(const GameObject& o) const {
    // UI places count from the UI's own root: a UI part under a world object (a truck's cab under
    // its truck) stays where the canvas puts it, wherever that object stands in the world.
    const int uiLayer = w.layer("UI");
    const GameObject* top = &o;
    while (top->parent() && top->parent()->layer() == uiLayer) top = top->parent();
    const GameObject* holder = top->layer() == uiLayer ? top->parent() : nullptr;
    Vec2 p = holder ? holder->inverseTransformPoint(o.position().xy()) : o.position().xy();
    for (const GameObject* a = &o; a; a = a->parent()) {
        // Looked through in place: hit tests run this for every control at every pointer step.
        const UiAnchor* anchor = nullptr;
        for (const auto& c : a->components())
            if (const auto* u = dynamic_cast<const UiAnchor*>(c.get()); u && u->enabled()) {
                anchor = u;
                break;
            }
        if (!anchor) continue;
        const Vec2 half = halfExtent();
        p.x += anchor->anchor.x * half.x;
        p.y += anchor->anchor.y * half.y;
        break;  // the nearest anchor decides; positions below it are measured from its edge
    }
    return p;
}

Vec2 UiSystem::uiScale(const GameObject& o) const {
    const UiCompact* placed = compactPlacement(o);
    if (!placed) return o.lossyScale();
    const Vec2 scale = compactFrame(*placed).second;
    if (&placed->gameObject() == &o) return scale;
    const Vec2 s = o.lossyScale(), base = placed->gameObject().lossyScale();
    return {base.x != 0.0f ? scale.x * s.x / base.x : 0.0f, base.y != 0.0f ? scale.y * s.y / base.y : 0.0f};
}

Vec2 UiSystem::uiSize(const Control& c) const {
    const Vec2 s = uiScale(c.gameObject());
    return {std::fabs(c.size.x * s.x), std::fabs(c.size.y * s.y)};
}

float UiSystem::fingerSide() const {
    const float ppp = w.input().view.pixelsPerPoint;
    return kFingerPoints * (std::isfinite(ppp) && ppp > 0.0f ? ppp : 1.0f) / scale();
}

Vec2 UiSystem::fingerSize(const Control& c) const {
    const Vec2 own = uiSize(c);
    const float side = fingerSide();
    return {std::max(own.x, side), std::max(own.y, side)};
}

namespace {

// Depth first in the order drawn, so that the last hit is the one drawn on top: scene order,
// the subtrees drawn over the rest (UiCompact::onTop) after it. Each control found is handed to
// visit; a subtree the layout leaves out is passed over. top: visiting the subtrees drawn over
// the rest (inTop: already in one).
template <class Visit>
void eachControlIn(const UiSystem& ui, const GameObject& o, int uiLayer, bool compact, bool interactableOnly,
                   bool top, bool inTop, Visit& visit) {
    if (!o.activeInHierarchy()) return;
    if (o.layer() == uiLayer) {
        if (leftOut(o, compact)) return;
        if (compact && !inTop && ui.onTop(o)) {
            if (!top) return;  // its turn comes after the rest
            inTop = true;
        }
        if (inTop == top)
            for (const auto& comp : o.components()) {
                auto* c = dynamic_cast<Control*>(comp.get());
                if (!c || !c->isActiveAndEnabled() || (interactableOnly && !c->interactable)) continue;
                visit(*c);
            }
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        eachControlIn(ui, *o.child(i), uiLayer, compact, interactableOnly, top, inTop, visit);
}

template <class Visit>
void eachControl(const UiSystem& ui, const World& w, int uiLayer, bool compact, bool interactableOnly, Visit& visit) {
    for (bool top : {false, true}) {
        if (top && !compact) break;
        for (size_t i = 0; i < w.rootCount(); ++i)
            eachControlIn(ui, *w.root(i), uiLayer, compact, interactableOnly, top, false, visit);
    }
}

}  // namespace

Control* UiSystem::topmostAt(Vec2 uiPoint, bool interactableOnly) const {
    const int uiLayer = w.layer("UI");
    const bool small = compact();
    Control* hit = nullptr;
    auto visit = [&](Control& c) {
        if (c.contains(uiPoint)) hit = &c;
    };
    eachControl(*this, w, uiLayer, small, interactableOnly, visit);
    return hit;
}

Control* UiSystem::nearestInFingerReach(Vec2 uiPoint) const {
    const int uiLayer = w.layer("UI");
    const bool small = compact();
    Control* best = nullptr;
    float bestDistance = 0.0f;
    auto visit = [&](Control& c) {
        if (!c.withinFingerReach(uiPoint)) return;
        // How far the point lies outside the control's own rectangle; the later one of equals
        // is drawn over the earlier.
        const Vec2 centre = uiPosition(c.gameObject()), half = uiSize(c) * 0.5f;
        const float dx = std::max(0.0f, std::fabs(uiPoint.x - centre.x) - half.x);
        const float dy = std::max(0.0f, std::fabs(uiPoint.y - centre.y) - half.y);
        const float d = dx * dx + dy * dy;
        if (!best || d <= bestDistance) best = &c, bestDistance = d;
    };
    eachControl(*this, w, uiLayer, small, true, visit);
    return best;
}

Control* UiSystem::controlAt(Vec2 screen, bool finger) const {
    const Vec2 p = screenToUi(screen);
    if (Control* hit = topmostAt(p, true)) return hit;
    return finger ? nearestInFingerReach(p) : nullptr;
}

bool UiSystem::pointerOverControl(Vec2 screen) const {
    // A full-screen advert covers everything.
    return w.ads().screen() || topmostAt(screenToUi(screen), false) != nullptr;
}

Control* UiSystem::capturedBy(int64_t id) const {
    for (const auto& [pid, c] : captured)
        if (pid == id) return c;
    return nullptr;
}

Button* UiSystem::focus() const {
    if (!focused) return nullptr;
    // The focus is only a pointer: check it still names a live, usable button of this world.
    for (Button* b : w.findAll<Button>())
        if (b == focused) return b->interactable ? b : nullptr;
    return nullptr;
}

namespace {

// Depth first in the order drawn (scene order, the subtrees drawn over the rest after it, as
// eachControlIn): the buttons a focus can reach, forgetting those a later sprite covering the
// whole screen (a menu's dimmed backdrop) lies over; a subtree the layout leaves out is passed over.
void reachableSubtree(const GameObject& o, int uiLayer, Vec2 half, const UiSystem& ui, bool compact, bool top,
                      bool inTop, std::vector<Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.layer() == uiLayer) {
        if (leftOut(o, compact)) return;
        if (compact && !inTop && ui.onTop(o)) {
            if (!top) return;
            inTop = true;
        }
    }
    if (o.layer() == uiLayer && inTop == top) {
        if (const Sprite* s = o.getComponent<Sprite>(); s && s->enabled() && !o.getComponent<Button>()) {
            const Vec2 scl = ui.uiScale(o);
            const Vec2 p = ui.uiPosition(o);
            const float w = std::fabs(s->size.x * scl.x) * 0.5f, h = std::fabs(s->size.y * scl.y) * 0.5f;
            if (p.x - w <= -half.x && p.x + w >= half.x && p.y - h <= -half.y && p.y + h >= half.y) out.clear();
        }
        if (Button* b = o.getComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable) {
            const Vec2 p = ui.uiPosition(o);
            if (std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y) out.push_back(b);
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) reachableSubtree(*o.child(i), uiLayer, half, ui, compact, top, inTop, out);
}

}  // namespace

std::vector<Button*> UiSystem::reachableButtons() const {
    std::vector<Button*> out;
    const int uiLayer = w.layer("UI");
    const Vec2 half = halfExtent();
    const bool small = compact();
    for (bool top : {false, true}) {
        if (top && !small) break;
        for (size_t i = 0; i < w.rootCount(); ++i) reachableSubtree(*w.root(i), uiLayer, half, *this, small, top, false, out);
    }
    return out;
}

void UiSystem::moveFocus(Vec2 dir) {
    std::vector<std::pair<Button*, Vec2>> onScreen;
    // Only what a pointer could press: buttons of the UI layer (one elsewhere is neither drawn
    // nor hit, and the focus would vanish on it), and not under a dimmed screen.
    for (Button* b : reachableButtons()) onScreen.emplace_back(b, uiPosition(b->gameObject()));
    Button* from = focus();
    if (from && std::none_of(onScreen.begin(), onScreen.end(), [from](const auto& e) { return e.first == from; }))
        from = nullptr;
    Button* best = nullptr;
    float bestScore = 0.0f;
    if (!from) {
        for (const auto& [b, p] : onScreen) {
            const float score = -p.y * 10000.0f + p.x;  // topmost, then leftmost
            if (!best || score < bestScore) best = b, bestScore = score;
        }
    } else {
        const Vec2 at = uiPosition(from->gameObject());
        const float dl = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (dl <= 0.0f) return;
        for (const auto& [b, p] : onScreen) {
            if (b == from) continue;
            const Vec2 d = p - at;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len <= 0.0f) continue;
            const float cosine = (d.x * dir.x + d.y * dir.y) / (len * dl);
            if (cosine < 0.5f) continue;  // within 60 degrees of the direction
            const float score = len * (2.0f - cosine);
            if (!best || score < bestScore) best = b, bestScore = score;
        }
    }
    if (best) focused = best;
}

void UiSystem::stepFocus(bool forward) {
    std::vector<std::pair<Button*, Vec2>> order;
    for (Button* b : reachableButtons()) order.emplace_back(b, uiPosition(b->gameObject()));
    if (order.empty()) return;
    // Reading order: buttons whose centres lie within 12 units of height share a row.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.second.y - b.second.y) > 12.0f) return a.second.y > b.second.y;
        return a.second.x < b.second.x;
    });
    Button* from = focus();
    size_t at = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].first == from) at = i;
    size_t next;
    if (at == order.size()) next = forward ? 0 : order.size() - 1;
    else next = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
    focused = order[next].first;
}

bool UiSystem::clickShortcut(const std::string& name) {
    Button* hit = nullptr;
    for (Button* b : reachableButtons())
        if (b->hasShortcut(name)) hit = b;
    if (!hit) return false;
    if (observer) observer->focusClick(*hit);
    return hit->click();
}

bool UiSystem::clickFocus() {
    Button* b = focus();
    if (!b) return false;
    if (observer) observer->focusClick(*b);
    return b->click();
}

void UiSystem::pointerDown(int64_t id, Vec2 screen) {
    // A second down without an up means the up was lost: let go of the old control first.
    if (capturedBy(id)) pointerUp(id, screen);
    // Held upright, the screen shows only the prompt to turn it: nothing under it is touched.
    if (asksToTurn()) return;
    // A full-screen advert takes every touch: its skip control, or a tap on the advert.
    if (w.ads().screen()) {
        if (observer) observer->freeDown(id, screen, true);
        return w.ads().pointerDown(screenToUi(screen), fingerSide());
    }
    // Id 0 is the mouse, every other pointer a finger.
    Control* c = controlAt(screen, id != 0);
    if (!c) {
        if (observer) observer->freeDown(id, screen, false);
        return;
    }
    captured.emplace_back(id, c);
    c->pressedByFinger = id != 0;
    c->pointerDown(screenToUi(screen));
    if (observer) observer->controlDown(id, *c);
}

void UiSystem::pointerMove(int64_t id, Vec2 screen) {
    if (Control* c = capturedBy(id)) {
        c->pointerDrag(screenToUi(screen));
        if (observer) observer->controlDrag(id, *c);
    }
}

void UiSystem::capture(int64_t id, Control& control) {
    if (!capturedBy(id)) captured.emplace_back(id, &control);
}

bool UiSystem::release(int64_t id, Vec2 uiPoint) {
    auto it = std::find_if(captured.begin(), captured.end(), [id](const auto& e) { return e.first == id; });
    if (it == captured.end()) return false;
    Control* c = it->second;
    // Forget the capture before the listeners run: they may route pointers themselves.
    captured.erase(it);
    c->pointerUp(uiPoint);
    return true;
}

void UiSystem::pointerUp(int64_t id, Vec2 screen) {
    if (observer) observer->pointerUp(id, screen);
    release(id, screenToUi(screen));
}

std::string UiCompact::validate() const {
    for (const float v : {anchor.x, anchor.y, position.x, position.y, scale.x, scale.y})
        if (!std::isfinite(v)) return "anchor, position and scale must be finite numbers";
    if (scale.x == 0.0f || scale.y == 0.0f) return "scale must not be 0 (the subtree would vanish)";
    if (!std::isfinite(textScale) || textScale <= 0.0f) return "textScale must be a number above 0";
    return {};
}

std::string UiLayoutOnly::validate() const {
    if (layout != "wide" && layout != "compact") return "layout must be \"wide\" or \"compact\", not \"" + layout + "\"";
    return {};
}

std::string Sprite::validate() const {
    if (tileCount < 1) return "tileCount must be at least 1";
    if (!std::isfinite(tileStep) || tileStep < 0.0f) return "tileStep must be a finite distance, 0 or more";
    return {};
}

// ---- Registration ----

namespace {

template <class T, class C>
void bindings(TypeBuilder<T>& b, const std::string& name, std::vector<Listener> C::*member) {
    b.template checkedProperty<std::vector<Binding>>(
        name, [member](const T& c) { return bindingsOf(c.*member); },
        [member](T& c, const std::vector<Binding>& v) { return setBindings(c.*member, v); });
}

template <class T>
void controlFields(TypeBuilder<T>& b) {
    b.field("size", &Control::size).field("interactable", &Control::interactable);
    b.template property<bool>("pressed", [](const T& c) { return c.pressed(); });
    bindings(b, "onPress", &Control::onPress);
    bindings(b, "onRelease", &Control::onRelease);
}

}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.alias<Control>("Control");
    registry.add<Button>("Button", [](TypeBuilder<Button>& b) {
        controlFields(b);
        b.field("color", &Button::color).field("shortcuts", &Button::shortcuts);
        bindings(b, "onClick", &Button::onClick);
    });
    registry.add<Slider>("Slider", [](TypeBuilder<Slider>& b) {
        controlFields(b);
        b.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("vertical", &Slider::vertical)
            .field("fillFromMax", &Slider::fillFromMax)
            .field("initialValue", &Slider::initialValue);
        b.property<float>("value", [](const Slider& s) { return s.value(); },
                          [](Slider& s, const float& v) { s.setValue(v); });
        bindings(b, "onValueChanged", &Slider::onValueChanged);
    });
    registry.add<Joystick>("Joystick", [](TypeBuilder<Joystick>& b) {
        controlFields(b);
        b.field("arrowKeys", &Joystick::arrowKeys);
        b.property<float>("horizontal", [](const Joystick& j) { return j.horizontal(); });
        b.property<float>("vertical", [](const Joystick& j) { return j.vertical(); });
    });
    registry.add<TextLabel>("TextLabel", [](TypeBuilder<TextLabel>& b) {
        b.field("text", &TextLabel::text)
            .field("fontSize", &TextLabel::fontSize)
            .field("color", &TextLabel::color)
            .field("align", &TextLabel::align)
            .field("width", &TextLabel::width)
            .field("caption", &TextLabel::caption);
    });
    registry.add<Sprite>("Sprite", [](TypeBuilder<Sprite>& b) {
        b.field("image", &Sprite::image)
            .field("color", &Sprite::color)
            .field("size", &Sprite::size)
            .field("order", &Sprite::order)
            .field("tileCount", &Sprite::tileCount)
            .field("tileStep", &Sprite::tileStep);
    });
    registry.add<UiAnchor>("UiAnchor", [](TypeBuilder<UiAnchor>& b) { b.field("anchor", &UiAnchor::anchor); });
    registry.add<UiCompact>("UiCompact", [](TypeBuilder<UiCompact>& b) {
        b.field("anchor", &UiCompact::anchor)
            .field("position", &UiCompact::position)
            .field("scale", &UiCompact::scale)
            .field("relative", &UiCompact::relative)
            .field("textScale", &UiCompact::textScale)
            .field("onTop", &UiCompact::onTop);
    });
    registry.add<UiLayoutOnly>("UiLayoutOnly", [](TypeBuilder<UiLayoutOnly>& b) { b.field("layout", &UiLayoutOnly::layout); });
}

}  // namespace sl
