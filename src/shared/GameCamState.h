#pragma once
// GameCam's class-wide fields: one value per world.
#include "platform/core/Math.h"

namespace sl {

class Camera;

/// Class-wide state of GameCam (world().global<GameCamState>()).
struct GameCamState {
    Vec3 Offset{4.5f, 1.0f, -1.0f};  ///< camera position minus followed position
    sl::Camera* Camera = nullptr;    ///< the camera every operation acts on
    float OffsetX = 4.5f;            ///< the player's custom horizontal offset
    float CamZoomCust = 5.5f;        ///< the player's custom orthographic size
};

}  // namespace sl
