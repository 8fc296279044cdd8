#pragma once
// Inside the renderer: the UI layer painted over the world with the renderer's own primitives.
// Only the renderer's own files include this.
#include <vector>

#include "platform/Math.h"

namespace sl {

class GameObject;
class Renderer;
class World;

/// Paints UI-layer objects in the order given on a 1280 x 720 canvas scaled to fit a frame of
/// this size (origin at the middle, y up): sprites, button faces, sliders and text labels,
/// dimmed or darkened as their controls are disabled or pressed.
void paintUi(Renderer& out, World& world, const std::vector<const GameObject*>& objects, Vec2 frameSize);

}  // namespace sl
