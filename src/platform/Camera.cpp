/*
 * Converts between screen pixels and world metres, and points the world's input view at a camera
 * so that pointer positions map to what is drawn. aimView has to run after the camera or the
 * window size changes, because both conversions read the centre and sizes it stored.
 */
#include "platform/Camera.h"

#include <algorithm>

#include "platform/ComponentType.h"
#include "platform/World.h"

namespace sl {

// Screen y grows downwards and world y upwards, hence the minus. At 50 pixels per metre on an
// 800x600 screen centred on (10, 2), pixel (500, 200) maps to (12, 4).
Vec2 View::screenToWorld(Vec2 screen) const {
    const float ppm = pixelsPerMetre();
    return {center.x + (screen.x - screenWidth * 0.5f) / ppm, center.y - (screen.y - screenHeight * 0.5f) / ppm};
}

Vec2 View::worldToScreen(Vec2 world) const {
    const float ppm = pixelsPerMetre();
    return {screenWidth * 0.5f + (world.x - center.x) * ppm, screenHeight * 0.5f - (world.y - center.y) * ppm};
}

const Camera* aimView(World& world, Vec2 screenSize) {
    View& view = world.input().view;
    view.screenWidth = screenSize.x;
    view.screenHeight = screenSize.y;
    for (Camera* cam : world.findAll<Camera>()) {
        view.center = cam->gameObject().position().xy();
        view.halfHeight = std::max(0.01f, cam->orthographicSize);
        return cam;
    }
    // Without a camera the screen size is updated but the centre and half height keep their
    // earlier values.
    return nullptr;
}

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera", [](TypeBuilder<Camera>& b) {
        b.field("orthographicSize", &Camera::orthographicSize).field("backgroundColor", &Camera::backgroundColor);
    });
}

}  // namespace sl
