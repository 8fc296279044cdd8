#pragma once
// Helpers for the powertrain tests: a set-up simulation and one step of it with the wheels and
// the truck body given as numbers.
#include <ostream>

#include <map>
#include <stdexcept>
#include <utility>

#include "app/Registration.h"
#include "platform/world/World.h"
#include "powertrain/ParameterSet.h"
#include "powertrain/PowertrainSim.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckRig.h"

namespace sl::test {

/// The six selections that have a parameter set, one per set, with the set's letter.
struct Selection {
    int cls;
    int model;
    char letter;
};
/// Names a case by its set's letter.
inline void PrintTo(const Selection& s, std::ostream* os) { *os << s.letter; }
inline constexpr Selection kAllSets[] = {{0, 0, 'A'}, {1, 2, 'B'}, {2, 1, 'C'},
                                         {3, 1, 'D'}, {3, 2, 'E'}, {4, 5, 'F'}};

/// The motor torque lag of a selection's truck as its content file sets it.
inline float contentTauPT1Trq(int cls, int model) {
    static std::map<std::pair<int, int>, float> known;
    if (const auto it = known.find({cls, model}); it != known.end()) return it->second;
    ComponentRegistry reg;
    registerAllComponents(reg);
    World world(reg);
    const TruckRig rig = loadTruck(world, SL_CONTENT_DIR, cls, model, 0.0f, 0.0f);
    if (!rig.powertrain) throw std::runtime_error("no content truck for " + truckObjectName(gameVehicles(), cls, model));
    return known[{cls, model}] = rig.powertrain->TauPT1Trq;
}

/// A simulation set up for a selection, as the component's set-up leaves it in the truck's scene.
inline PowertrainSim makeSim(int cls, int model) {
    PowertrainSim s;
    s.resetForSetup();
    s.applyParameterSet(*gameVehicles().parameterSet(cls, model));
    s.TauPT1Trq = contentTauPT1Trq(cls, model);
    return s;
}

/// What the wheels and body read this step.
struct Plant {
    float wheelDegPerSec = 0.0f;  ///< every wheel's angular velocity (negative rolls forward)
    Vec2 velocity;                ///< the truck body's velocity
};

/// Outcomes of one whole step.
struct StepResult {
    GearboxOutcome gear;
    ShiftOutcome shift;
    PowertrainSound sound;
};

/// One powertrain step in the component's order, while a route is driven.
inline StepResult step(PowertrainSim& s, const PowertrainKeys& keys = {}, Plant plant = {},
                       bool synchroSecondThird = false) {
    constexpr float dt = 0.02f;
    StepResult r;
    s.stageSpeedAndResistance(plant.velocity);
    s.stageInputs(keys);
    s.stageWheelSpeeds(plant.wheelDegPerSec, plant.wheelDegPerSec, plant.wheelDegPerSec);
    s.stageInterlock();
    r.gear = s.stageGearbox(synchroSecondThird);
    r.shift = s.stageNotifications();
    s.stageGearboxOutput();
    s.stageSpeeds(dt);
    s.stageGauges();
    s.stageEngineTorque();
    s.stageClutch();
    s.stageWheelTorques();
    s.updateMotorSettings(dt);
    r.sound = s.stageSounds();
    return r;
}

/// Runs n steps with the same inputs.
inline void run(PowertrainSim& s, int n, const PowertrainKeys& keys = {}, Plant plant = {},
                bool synchroSecondThird = false) {
    for (int i = 0; i < n; ++i) step(s, keys, plant, synchroSecondThird);
}

/// Starts the engine with ignition and starter and lets it settle at idle in neutral.
inline void startEngine(PowertrainSim& s) {
    s.EngIgnSwtBtn = true;
    s.EngCrnkBtn = true;
    for (int i = 0; i < 500 && s.EngSpd < 300.0f; ++i) step(s);
    s.EngCrnkBtn = false;
    run(s, 300);
}

}  // namespace sl::test

namespace sl::test {

/// The gear button (0..6) that selects gear g on this truck's pattern, or -1.
inline int buttonFor(const PowertrainSim& s, int g) {
    for (int i = 0; i < 7; ++i)
        if (s.TRNGearDesAry[i] == g) return i;
    return -1;
}

/// Holds a gear button for n steps, then lets go for one step.
inline StepResult pressGear(PowertrainSim& s, int g, int n = 1, Plant plant = {}, bool light = false) {
    s.TRNBtn = buttonFor(s, g);
    StepResult r;
    for (int i = 0; i < n; ++i) r = step(s, {}, plant, light);
    s.TRNBtn = -10;
    step(s, {}, plant, light);
    return r;
}

}  // namespace sl::test
