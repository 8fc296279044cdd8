#include "platform/Camera.h"

#include "platform/ComponentType.h"

namespace sl {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera", [](TypeBuilder<Camera>& b) {
        b.field("orthographicSize", &Camera::orthographicSize).field("backgroundColor", &Camera::backgroundColor);
    });
}

}  // namespace sl
