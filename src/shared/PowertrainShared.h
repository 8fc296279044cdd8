#pragma once
// The powertrain's class-wide fields: one value per world (world().global<PowertrainShared>()).

namespace sl {

/// Class-wide state of TRK_Powertrain.
struct PowertrainShared {
    float RbWheel1PosX = 0.0f;   ///< world x of the active truck's front wheel
    float TRKSpdMphStat = 0.0f;  ///< the active truck's speed, mph
    float LoopTime = 0.0f;       ///< last step's frame time, s
    float LoopTimeMax = 0.0f;    ///< the physics step duration, s
    float LoopTimeOld = 0.0f;    ///< kept for the cab's layout; unused
};

}  // namespace sl
