#pragma once
// The blinking ring round the control a lesson or a film points at: four bars, the children of
// the ring's object on the UI layer, drawn round a cab control, a button, or a world object
// where the view shows it.
namespace sl {

class GameObject;
class World;

/// Puts the ring round target (hidden for none, or a target not shown), blinking with time
/// (seconds).
void ringAround(World& world, GameObject* ring, const GameObject* target, float time);

}  // namespace sl
