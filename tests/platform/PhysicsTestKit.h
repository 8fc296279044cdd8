#pragma once
// A real world with only the physics components, and helpers that build bodies in it.
#include <memory>
#include <string>

#include "platform/world/World.h"

namespace sl::test {

/// A fresh registry holding the physics component types.
inline std::unique_ptr<ComponentRegistry> physicsRegistry() {
    auto reg = std::make_unique<ComponentRegistry>();
    registerPhysicsComponents(*reg);
    return reg;
}

/// A world of physics components whose log is captured and kept off the terminal.
struct PhysicsWorld {
    std::unique_ptr<ComponentRegistry> reg = physicsRegistry();
    Log log;
    std::unique_ptr<World> world;

    PhysicsWorld() {
        log.setEchoToStderr(false);
        log.startCapture();
        world = std::make_unique<World>(*reg, WorldServices{&log, nullptr});
    }

    World& w() { return *world; }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->fixedStep();
    }

    /// An object at pos with a rigid body of that type.
    GameObject& body(const std::string& name, Vec2 pos, const std::string& type = "dynamic",
                     GameObject* parent = nullptr) {
        GameObject& o = world->createObject(name, parent);
        o.setPosition({pos.x, pos.y, 0.0f});
        o.addComponent<RigidBody>().bodyType = type;
        return o;
    }
    /// Adds a box collider of the given size.
    BoxCollider& box(GameObject& o, Vec2 size, float density = 1.0f) {
        auto& b = o.addComponent<BoxCollider>();
        b.size = size;
        b.density = density;
        return b;
    }
    /// Adds a circle collider.
    CircleCollider& circle(GameObject& o, float radius, float density = 1.0f) {
        auto& c = o.addComponent<CircleCollider>();
        c.radius = radius;
        c.density = density;
        return c;
    }
};

}  // namespace sl::test
