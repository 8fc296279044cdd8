#pragma once
// Inside the renderer: the UI layer painted over the world with the renderer's own primitives.
// Only the renderer's own files include this.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace sl {

class GameObject;
class Renderer;
class World;

/// Paints UI-layer objects in the order given on the UI's canvas (UiSystem: 1280 x 720 scaled to
/// fit the world's view, origin at the middle, y up): sprites, button faces, sliders and text
/// labels, dimmed or darkened as their controls are disabled or pressed.
void paintUi(Renderer& out, World& world, std::span<const GameObject* const> objects);
/// The last of the UI objects that hides the whole frame (an opaque sprite or fill over all of
/// it, what a menu screen's backdrop is): everything painted before it, the world too, is unseen.
std::optional<size_t> lastUiHidingFrame(Renderer& out, World& world, const std::vector<const GameObject*>& objects);

}  // namespace sl
