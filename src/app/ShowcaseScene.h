#pragma once
// A drive scene built in code: terrain, a truck with wheels and driver, parallax backdrop,
// following camera and the whole cab panel. Used by the renderer's benchmark, its tests and the
// window when no scene file is given.
namespace sl {

class ComponentRegistry;
class World;

/// Registers stand-ins for drawable types a build does not register yet (Sprite, Button,
/// Slider, TextLabel, RigidBody, TerrainCollider), so that the scene can be built.
void addMissingDrawableTypes(ComponentRegistry& registry);
/// Builds the scene into an empty world and activates it.
void buildShowcaseScene(World& world);
/// Moves the showcase truck to x metres along the road with the gauges for that speed.
void placeShowcaseTruck(World& world, float x, float mph, float rpm);

}  // namespace sl
