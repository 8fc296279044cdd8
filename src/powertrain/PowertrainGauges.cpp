#include "powertrain/PowertrainSim.h"

// The gauge stage: needles and bars from the speeds the driveline's stages leave.

namespace sl {

void PowertrainSim::showSpeed() { gauges.speedoAngle = 120.0f - 4.0f * TRKSpdMph; }

void PowertrainSim::stageGauges() {
    if (TrnGear < 0 || Whl1Dia <= 0.0f) EngSpdNoSlip = 0.0f;
    else
        EngSpdNoSlip = TRKSpdMps / (Whl1Dia * 3.1415927f) * gearRatio(TrnGear) * trfRatio() *
                       DifGearRatio * 60.0f / 3.5697f;
    gauges.tachoNoSlipAngle = 140.0f - 0.08f * EngSpdNoSlip;
    gauges.tachoAngle = 140.0f - 0.08f * EngSpd;
    gauges.engSpdBar = EngSpd / EngSpdMax;
    gauges.cluOutBar = CluOutSpd / EngSpdMax;
    const int32_t g = TrnGear >= 0 ? TrnGear : TrnGearDes;
    gauges.trnOutBar = g >= 0 ? TrnOutSpd * gearRatio(g) / EngSpdMax : 0.0f;
}

}  // namespace sl
