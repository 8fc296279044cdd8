/*
 * Converts between screen pixels and world metres around the view's centre, and sets that centre
 * and height from a camera object. Both mappings share one scale and are inverses, flipping y.
 */
#include "platform/ui/Camera.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/world/GameObject.h"

namespace sl {

Vec2 View::screenToWorld(Vec2 screen) const {
    const float ppm = pixelsPerMetre();
    return {center.x + (screen.x - screenWidth * 0.5f) / ppm, center.y - (screen.y - screenHeight * 0.5f) / ppm};
}

Vec2 View::worldToScreen(Vec2 world) const {
    const float ppm = pixelsPerMetre();
    return {screenWidth * 0.5f + (world.x - center.x) * ppm, screenHeight * 0.5f - (world.y - center.y) * ppm};
}

void Camera::aim(View& view) const {
    view.center = gameObject().position().xy();
    // Both floors keep halfHeight above zero, because pixelsPerMetre divides by it.
    view.halfHeight = std::max(0.01f, orthographicSize * std::max(0.01f, viewScale));
    // A zero screen height gives aspect 0, which skips the widening. With fitAspect 1.6 and aspect
    // 0.8, halfHeight doubles, so the visible width matches a 1.6 screen's.
    const float aspect = view.screenHeight > 0.0f ? view.screenWidth / view.screenHeight : 0.0f;
    if (fitAspect > 0.0f && aspect > 0.0f && aspect < fitAspect) view.halfHeight *= fitAspect / aspect;
}

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera", [](TypeBuilder<Camera>& b) {
        b.field("orthographicSize", &Camera::orthographicSize)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("fitAspect", &Camera::fitAspect)
            .field("viewScale", &Camera::viewScale);
    });
}

}  // namespace sl
