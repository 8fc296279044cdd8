#pragma once
// The game controller's class-wide fields: one value per world, read and written by every
// component of it.
#include <cstdint>

namespace sl {

class RigidBody;

/// Class-wide state of GameCtl (reach it with world().global<GameCtlState>()).
struct GameCtlState {
    // Drive selection and driving flag.
    int32_t RouteSelected = 1;       ///< route 1..7
    int32_t TRKClassBarCnt = 0;      ///< truck class index
    int32_t TRKCnt = 0;              ///< model index within the class
    bool Game_Playing_Active = false;  ///< a route is being driven
    RigidBody* TRKActiveRb = nullptr;  ///< the active truck's body
};

}  // namespace sl
