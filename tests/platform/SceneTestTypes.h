#pragma once
// Component types for the scene loader and runner tests: one field of every kind, operations,
// a class-wide field and a validation rule.
#include <string>
#include <vector>

#include "platform/world/World.h"

namespace sltest {

/// Class-wide state of Gadget.
struct GadgetShared {
    int32_t Counter = 0;
};

/// A component with a field of every kind.
class Gadget : public sl::Component {
public:
    bool flag = false;
    int32_t count = 0;
    float radius = 1.0f;
    std::string label;
    std::vector<float> weights;
    std::vector<int32_t> ids;
    sl::Vec2 offset;
    sl::Vec3 anchor;
    sl::Color tint;
    sl::Curve torque;
    sl::GameObject* target = nullptr;
    std::vector<sl::GameObject*> items;
    Gadget* buddy = nullptr;
    std::vector<Gadget*> crew;
    std::vector<sl::Binding> onPress;
    int32_t pings = 0;
    float speed = 0.0f;  ///< grows by a quarter of `count` every fixed step

    void Ping() { ++pings; }
    void Fire() {
        for (const sl::Binding& b : onPress) world().invoke(*b.target, b.op);
    }
    void Accelerate() { count += 1; }
    void Pause() { world().time().timeScale = 0.0f; }
    void Resume() { world().time().timeScale = 1.0f; }
    void fixedUpdate() override { speed += static_cast<float>(count) * 0.25f; }
    std::string validate() const override { return radius > 0.0f ? "" : "radius must be positive"; }
};

/// A Gadget by another name, to check that references find derived types.
class Special : public Gadget {};

/// A component with no fields.
class Other : public sl::Component {};

/// Registers the test types (Gadget's fields on Special too).
inline void describeGadget(sl::TypeBuilder<Gadget>& b) {
    b.field("flag", &Gadget::flag).field("count", &Gadget::count).field("radius", &Gadget::radius);
    b.field("label", &Gadget::label).field("weights", &Gadget::weights).field("ids", &Gadget::ids);
    b.field("offset", &Gadget::offset).field("anchor", &Gadget::anchor).field("tint", &Gadget::tint);
    b.field("torque", &Gadget::torque).field("target", &Gadget::target).field("items", &Gadget::items);
    b.field("buddy", &Gadget::buddy).field("crew", &Gadget::crew).field("onPress", &Gadget::onPress);
    b.field("pings", &Gadget::pings).field("speed", &Gadget::speed);
    b.property<int32_t>("pingCount", [](const Gadget& g) { return g.pings; });
    b.property<bool>("spaceHeld", [](const Gadget& g) { return g.world().input().key(sl::Key::Space); });
    b.property<sl::Vec2>("joystick", [](const Gadget& g) { return g.world().input().joystick; });
    b.property<sl::Vec2>("pointer", [](const Gadget& g) {
        return g.world().input().primary().down ? g.world().input().primaryWorld() : sl::Vec2{-99.0f, -99.0f};
    });
    b.classWide("Counter", &GadgetShared::Counter);
    b.op("Ping", &Gadget::Ping).op("Fire", &Gadget::Fire).op("Accelerate", &Gadget::Accelerate);
}

/// A registry of Gadget, Special and Other.
inline sl::ComponentRegistry makeTestRegistry() {
    sl::ComponentRegistry r;
    r.add<Gadget>("Gadget", describeGadget);
    r.add<Special>("Special", [](sl::TypeBuilder<Special>& b) {
        b.field("radius", &Special::radius).field("buddy", &Special::buddy).field("flag", &Special::flag);
        b.field("pings", &Special::pings).op("Ping", &Special::Ping);
        b.op("Pause", &Special::Pause).op("Resume", &Special::Resume);
    });
    r.add<Other>("Other");
    return r;
}

}  // namespace sltest
