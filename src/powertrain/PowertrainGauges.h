#pragma once
// What the cab's instruments show of the powertrain (PowertrainSim's gauge stage,
// PowertrainGauges.cpp).

namespace sl {

/// Gauge readings: needle angles (degrees about the screen axis) and bar values (0..1 of max).
struct PowertrainGauges {
    float speedoAngle = 120.0f;
    float tachoAngle = 140.0f;
    float tachoNoSlipAngle = 140.0f;
    float engSpdBar = 0.0f;
    float cluOutBar = 0.0f;
    float trnOutBar = 0.0f;
};

}  // namespace sl
