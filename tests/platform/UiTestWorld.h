#pragma once
// A small UI world for the control tests: the UI types, a component whose operations count their
// calls, and helpers that place controls on the "UI" layer.
#include <memory>
#include <string>
#include <vector>

#include "platform/world/World.h"

namespace sl::uitest {

/// Counts calls of its operations; Pres also notes the watched slider's value at the time.
class Counter : public Component {
public:
    int32_t ticks = 0;
    int32_t presses = 0;
    int32_t releases = 0;
    int32_t changes = 0;
    const Slider* watch = nullptr;
    std::vector<float> seen;
    GameObject* hideOnTick = nullptr;
    void Tick() {
        ++ticks;
        if (hideOnTick) hideOnTick->setActive(false);
    }
    void Pres() {
        ++presses;
        if (watch) seen.push_back(watch->value());
    }
    void Rel() { ++releases; }
    void Changed() { ++changes; }
    void SaveA() { world().prefs().setInt("A", ticks + 1); }
    void SaveB() { world().prefs().setInt("B", 2); }
};

/// The UI types plus Counter.
inline ComponentRegistry uiRegistry() {
    ComponentRegistry r;
    registerUiComponents(r);
    r.add<Counter>("Counter", [](TypeBuilder<Counter>& b) {
        b.op("Tick", &Counter::Tick).op("Pres", &Counter::Pres).op("Rel", &Counter::Rel);
        b.op("Changed", &Counter::Changed).op("SaveA", &Counter::SaveA).op("SaveB", &Counter::SaveB);
    });
    return r;
}

/// A world with a counter and helpers for UI objects.
class UiWorld {
public:
    explicit UiWorld(WorldServices services = {})
        : reg(uiRegistry()), world(std::make_unique<World>(reg, services)) {
        counter = &world->createObject("Counter").addComponent<Counter>();
        setScreen(1280, 720);
    }

    /// Sets the drawable size the UI fits into.
    void setScreen(float w, float h) {
        world->input().view.screenWidth = w;
        world->input().view.screenHeight = h;
    }

    /// A UI-layer object at a local position.
    GameObject& uiObject(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
        GameObject& o = world->createObject(name, parent);
        o.setLayer(world->layer("UI"));
        o.setLocalPosition({pos.x, pos.y, 0});
        return o;
    }

    /// A control of type T on a new UI object.
    template <class T>
    T& control(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        T& c = uiObject(name, pos, parent).template addComponent<T>();
        c.size = size;
        return c;
    }

    /// A listener calling one of the counter's operations.
    Listener bound(const std::string& op) const { return Listener{counter, op, {}}; }

    /// The screen pixel of a UI point.
    Vec2 px(Vec2 ui) const { return world->ui().uiToScreen(ui); }

    UiSystem& ui() { return world->ui(); }

    ComponentRegistry reg;
    std::unique_ptr<World> world;
    Counter* counter = nullptr;
};

}  // namespace sl::uitest
