#pragma once
// A background layer that moves with a share of the truck's travel and keeps the camera's height.
#include "platform/core/Component.h"

namespace sl {

struct PowertrainShared;
class GameObject;

/// Parallax layer following the camera's height.
class Parallax : public Component {
public:
    GameObject* Camera = nullptr;   ///< the camera's object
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
