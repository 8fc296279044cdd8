#pragma once
// A background layer that moves horizontally with a share of the truck's travel.
#include "platform/core/Component.h"

namespace sl {

struct PowertrainShared;

/// Parallax layer that keeps its own height.
class ParallaxX : public Component {
public:
    float startpos = 0.0f;          ///< the layer's world x at creation
    float dist = 0.0f;              ///< current shift: truck position times parallaxEffect
    float parallaxEffect = 0.0f;    ///< 0 fixed in the world, 1 carried with the truck
    float RbWheelPosXpublic = 0.0f; ///< truck position of the last update

    void awake() override;
    void lateUpdate() override;

private:
    const PowertrainShared* shared = nullptr;  ///< the world's, found once
};

}  // namespace sl
