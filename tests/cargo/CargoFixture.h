#pragma once
// The cargo route scene (tests/fixtures/cargo/cargo_route.json) built into a world of the whole
// game: route 1 from x 20 to x 60, the first truck in the loading area, crates of three
// categories, two towed guns, the crane panel and the coupling and unloading buttons.
#include <memory>
#include <string>

#include "app/ContentPath.h"
#include "app/Registration.h"
#include "cargo/LoadUnload.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/GameCtlState.h"

namespace sl::test {

/// The cargo route scene file.
inline std::string cargoScenePath() { return std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json"; }

/// Start line, end line and the truck's coupling point of route 1 in the scene.
inline constexpr float kStartLine = 20.0f, kEndLine = 60.0f;
inline constexpr Vec2 kHitch{11.45f, 0.87f};

/// A world running the cargo route scene.
struct CargoWorld {
    ComponentRegistry registry;
    PrefStore ownPrefs;
    std::unique_ptr<World> world;
    LoadUnload* lu = nullptr;

    /// Loads the scene with a preference store (an in-memory one when none is given) and,
    /// unless told otherwise, activates it.
    explicit CargoWorld(PrefStore* prefs = nullptr, bool activate = true) {
        // The scene's own routes, as the game plays it (its route table beside it).
        registerAllComponents(registry, routesForScene(cargoScenePath(), std::vector<std::string>{SL_CONTENT_DIR}));
        world = std::make_unique<World>(registry, WorldServices{nullptr, prefs ? prefs : &ownPrefs});
        world->log().setEchoToStderr(false);
        world->log().startCapture();
        loadScene(*world, cargoScenePath());
        lu = world->findPathAny("Cargo")->getComponent<LoadUnload>();
        if (activate) world->activate();
    }

    /// Class-wide controller state.
    GameCtlState& g() { return world->global<GameCtlState>(); }
    /// Class-wide crane state.
    LoadUnloadState& crane() { return world->global<LoadUnloadState>(); }
    /// An object by path, active or not.
    GameObject& obj(const std::string& path) { return *world->findPathAny(path); }
    /// The body of an object.
    RigidBody& body(const std::string& path) { return *obj(path).getComponent<RigidBody>(); }
    /// The sprite of an object.
    Sprite& sprite(const std::string& path) { return *obj(path).getComponent<Sprite>(); }
    /// The button of an object.
    Button& button(const std::string& path) { return *obj(path).getComponent<Button>(); }
    /// The crane panel's joystick.
    Joystick& joystick() { return *obj("Menus/CranePanel/Joystick").getComponent<Joystick>(); }
    /// Runs an operation of LoadUnload as a bound control would (changed preferences are written).
    void press(const std::string& op) { world->invoke(*lu, op); }
    /// Runs fixed steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->fixedStep();
    }
    /// Runs fixed steps for a span of game time.
    void run(double seconds) { steps(static_cast<int>(seconds / world->time().fixedDeltaTime + 0.5)); }
    /// Puts the primary pointer down at a world point (routed to the UI as a real one would be).
    void pointerDown(Vec2 worldPoint) { pointerDownAt(world->input().view.worldToScreen(worldPoint)); }
    /// Puts the primary pointer down at a screen pixel.
    void pointerDownAt(Vec2 screen) {
        Input& in = world->input();
        in.pointers[in.primaryId] = Pointer{true, screen};
        world->ui().pointerDown(in.primaryId, screen);
    }
    /// Moves the primary pointer (still down) to a screen pixel.
    void pointerMoveTo(Vec2 screen) {
        Input& in = world->input();
        in.pointers[in.primaryId] = Pointer{true, screen};
        world->ui().pointerMove(in.primaryId, screen);
    }
    /// Lifts the primary pointer.
    void pointerUp() {
        Input& in = world->input();
        const Vec2 screen = in.pointers[in.primaryId].screen;
        in.pointers.erase(in.primaryId);
        world->ui().pointerUp(in.primaryId, screen);
    }
    /// A touch: the pointer down at a world point for one step, then up.
    void touch(Vec2 worldPoint) {
        pointerDown(worldPoint);
        steps(1);
        pointerUp();
    }
    /// The screen pixel of a UI object's centre.
    Vec2 screenOf(const std::string& uiPath) { return world->ui().uiToScreen(world->ui().uiPosition(obj(uiPath))); }
    /// Moves an object (and its body) to a world point and rotation.
    void place(const std::string& path, Vec2 at, float deg = 0.0f) {
        obj(path).setPosition({at.x, at.y, 0.0f});
        obj(path).setRotation(deg);
    }
    /// Places a body at a point, upright, at rest, and floating (gravity scale 0).
    void hang(const std::string& path, Vec2 at) {
        RigidBody& rb = body(path);
        rb.setGravityScale(0.0f);
        place(path, at);
        rb.setVelocity({0.0f, 0.0f});
        rb.setAngularVelocity(0.0f);
    }
};

}  // namespace sl::test
