#pragma once
// Hooks through which the game controller reaches components that are built elsewhere (the
// route map, the powertrain's truck readout). Each hook may be left empty: the controller then
// does without it (an empty readout reads 0). Reach it with world().global<GameSeams>().
#include <functional>

namespace sl {

class GameCtl;

/// The controller's calls out to other parts of the game.
struct GameSeams {
    /// The route map's selection of route 1, run once by the start-up routine.
    std::function<void(GameCtl&)> mainMenuRoute01;
    /// World x of the truck's first wheel (the powertrain's RbWheel1PosX).
    std::function<float()> truckPosX;
    /// The truck's speed in mph, never negative (the powertrain's TRKSpdMphStat).
    std::function<float()> truckSpeedMph;
};

}  // namespace sl
