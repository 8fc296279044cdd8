#pragma once
// A real world with a road and one truck, and a driver who works the cab's controls through the
// powertrain's public operations and sliders, as the scene's bindings would.
#include <memory>
#include <vector>

#include "app/Registration.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckRig.h"
#include "powertrain/TruckSelection.h"
#include "shared/GameCtlState.h"

namespace sl::test {

/// A flat road from x = -50 to 12 km at y = 0.
inline std::vector<float> flatRoad() { return {-50.0f, 0.0f, 12000.0f, 0.0f}; }

/// Flat to x = 15, then a 12 % grade rising 7.2 m over 60 m, then flat.
inline std::vector<float> gradeRoad() { return {-50.0f, 0.0f, 15.0f, 0.0f, 75.0f, 7.2f, 400.0f, 7.2f}; }

/// One truck (its parameter set's content file) on a road in its own world, with the route
/// being driven.
class DriveFixture {
public:
    DriveFixture(int cls, int model, const std::vector<float>& road) : world(makeRegistry()) {
        buildRoad(world, road);
        rig = loadTruck(world, SL_CONTENT_DIR, cls, model, 0.0f, 0.0f);
        GameCtlState& ctl = world.global<GameCtlState>();
        ctl.TRKClassBarCnt = cls;
        ctl.TRKCnt = model;
        ctl.TRKActiveRb = rig.body;
        ctl.Game_Playing_Active = true;
        world.activate();
        pt = rig.powertrain;
    }

    /// The truck of a selection in a scene file (the driving flag set by the scene).
    DriveFixture(int cls, int model, const std::string& sceneFile) : world(makeRegistry()) {
        loadScene(world, sceneFile);
        const std::string reason = selectTruck(world, TruckSelection{cls, model});
        if (!reason.empty()) throw std::runtime_error(reason);
        world.activate();
        pt = world.findAll<TRK_Powertrain>().at(0);
        rig.root = &pt->gameObject();
        rig.body = world.global<GameCtlState>().TRKActiveRb;
        rig.powertrain = pt;
    }

    /// Runs n fixed steps, tracking the lowest engine speed while the truck is in gear.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.fixedStep();
            if (pt->TrnGear >= 0 && pt->CluSlip == 0.0f) minLockedRpm = std::min(minLockedRpm, pt->EngSpd);
            maxMph = std::max(maxMph, pt->TRKSpdMph);
        }
    }
    /// Runs for a time in seconds.
    void seconds(float s) { steps(static_cast<int>(s / world.time().fixedDeltaTime + 0.5f)); }
    /// Calls a cab operation.
    void op(const char* name) { world.invoke(*pt, name); }

    /// Ignition on, starter held until the engine turns at 300 rpm, then idling for a second.
    void startEngine() {
        op("EngIgnSwitchClick");
        op("EngCrnkBtnPres");
        for (int i = 0; i < 200 && pt->EngSpd < 300.0f; ++i) steps(1);
        op("EngCrnkBtnRels");
        seconds(1.0f);
    }
    /// Clutch pedal pushed fully down.
    void clutchDown() {
        pt->PedalClutchSlider->setValue(0.0f);
        op("PEDClutchPres");
    }
    /// Clutch let in smoothly over a time, then released.
    void clutchIn(float overSeconds) {
        const int n = static_cast<int>(overSeconds / world.time().fixedDeltaTime);
        for (int i = 1; i <= n; ++i) {
            pt->PedalClutchSlider->setValue(static_cast<float>(i) / static_cast<float>(n));
            steps(1);
        }
        op("PEDClutchRels");
    }
    /// Throttle pedal held at a position (0 lets it go).
    void throttle(float v) {
        if (v <= 0.0f) {
            op("PEDThrottleRels");
            return;
        }
        pt->PedalThrottleSlider->setValue(v);
        op("PEDThrottlePres");
    }
    /// The gear button that selects gear g.
    int buttonFor(int g) const {
        for (int i = 0; i < 7; ++i)
            if (pt->TRNGearDesAry[i] == g) return i;
        return -1;
    }
    /// Holds the gear button for g until the gear is in (at most a few seconds), then lets go.
    bool selectGear(int g) {
        const std::string press = "TRN" + std::to_string(buttonFor(g)) + "BtnClick";
        for (int i = 0; i < 250 && pt->TrnGear != g; ++i) {
            op(press.c_str());
            steps(1);
        }
        op("TRNXBtnRels");
        steps(1);
        return pt->TrnGear == g;
    }
    /// Up to gear g with double declutching, as the gearbox has no synchromesh: throttle off,
    /// clutch down, into neutral, clutch up until the engine has slowed to the speed the new
    /// gear will turn (the cab's bars), clutch down, gear in, clutch in, throttle on.
    bool shiftTo(int g, float thr) {
        throttle(0.0f);
        clutchDown();
        steps(2);
        if (!selectGear(-1)) return false;
        op("PEDClutchRels");
        for (int i = 0; i < 250 && pt->CluOutSpd > pt->TrnOutSpd * pt->TrnGearRatio[g] + 250.0f; ++i) steps(1);
        clutchDown();
        steps(1);
        const bool in = selectGear(g);
        throttle(thr);
        clutchIn(0.6f);
        return in;
    }
    /// Holds the throttle until the engine reaches a share of its top speed (or a time runs out).
    void revTo(float share, float maxSeconds) {
        const int n = static_cast<int>(maxSeconds / world.time().fixedDeltaTime);
        for (int i = 0; i < n && pt->EngSpd < share * pt->EngSpdMax; ++i) steps(1);
    }
    /// Moves off in first from standstill with the engine idling.
    bool moveOff(float thr, float clutchSeconds) {
        clutchDown();
        steps(2);
        if (!selectGear(1)) return false;
        throttle(thr);
        clutchIn(clutchSeconds);
        return true;
    }

    World world;
    TruckRig rig;
    TRK_Powertrain* pt = nullptr;
    float minLockedRpm = 1e9f;
    float maxMph = 0.0f;

private:
    static const ComponentRegistry& makeRegistry() {
        static const ComponentRegistry reg = [] {
            ComponentRegistry r;
            registerAllComponents(r);
            return r;
        }();
        return reg;
    }
};

}  // namespace sl::test
