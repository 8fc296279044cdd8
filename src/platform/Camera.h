#pragma once
// The orthographic camera through which the world is drawn.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

/// An orthographic camera: its object's position is the middle of the view.
class Camera : public Component {
public:
    float orthographicSize = 5.5f;            ///< half the visible height, metres
    Color backgroundColor{0.55f, 0.70f, 0.82f, 1.0f};  ///< cleared to before drawing
};

class ComponentRegistry;
/// Registers the drawing components (Camera) with their fields.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace sl
