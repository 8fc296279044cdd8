// Placeholder until the UI layer lands.
#include "platform/Ui.h"
#include "platform/ComponentType.h"
#include "platform/World.h"

namespace sl {
// Calls the listeners in order. A callable fn takes precedence over target, and a listener with
// neither is skipped. The list is walked by reference, so a callback must not add to or remove
// from that same vector, which would invalidate the loop's iterators.
void fire(World& world, const std::vector<Listener>& listeners) {
    for (const Listener& l : listeners) {
        if (l.fn) l.fn();
        else if (l.target) world.invoke(*l.target, l.op);
    }
}
bool Control::contains(Vec2) const { return false; }
void Control::pointerDown(Vec2) {}
void Control::pointerDrag(Vec2) {}
void Control::pointerUp(Vec2) {}
bool Button::click() { return false; }
void Button::pointerUp(Vec2) {}
void Slider::setValue(float v) { current = v; }
void Slider::setValueWithoutNotify(float v) { current = v; }
void Slider::pointerDown(Vec2) {}
void Slider::pointerDrag(Vec2) {}
void Slider::awake() {}
void UiSystem::pointerDown(int64_t, Vec2) {}
void UiSystem::pointerMove(int64_t, Vec2) {}
void UiSystem::pointerUp(int64_t, Vec2) {}
void registerUiComponents(ComponentRegistry&) {}
}  // namespace sl
