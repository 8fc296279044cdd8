#pragma once
// The truck's powertrain component: set-up for the selected model, the driver's cab controls,
// and the fixed-step routine that turns pedals, buttons and keys into wheel-motor commands.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "powertrain/CabFeedback.h"
#include "powertrain/DriverKeys.h"
#include "powertrain/PowertrainSim.h"

namespace sl {

class AudioSource;
class ComponentRegistry;
struct CabMessages;
struct CameraCalls;
struct GameCtlState;
struct PowertrainShared;
class GameObject;
class RigidBody;
class Slider;
class TextLabel;
struct VehicleCatalogue;
class WheelJoint;

/// The powertrain of one truck model.
class TRK_Powertrain : public Component, public PowertrainSim {
public:
    // Cab objects, set in the scene.
    GameObject* EngIgnSwitch = nullptr;
    GameObject* HandBrakeLever = nullptr;
    GameObject* ShiftPattern = nullptr;
    std::vector<GameObject*> ShiftPatternSprites;  ///< objects whose sprites hold the shift-pattern pictures
    GameObject* TRNLever = nullptr;
    GameObject* TRFLever = nullptr;
    GameObject* FWDLever = nullptr;
    std::vector<GameObject*> TRNGearBtnGO, TRFGearBtnGO, FWDGearBtnGO;
    Slider* PedalThrottleSlider = nullptr;
    Slider* PedalBrakeSlider = nullptr;
    Slider* PedalClutchSlider = nullptr;
    Slider* LeverThrottleSlider = nullptr;
    GameObject* SpeedoNeedle = nullptr;
    GameObject* TachoNeedle = nullptr;
    GameObject* TachoNeedleNS = nullptr;
    Slider* EngSpdSlider = nullptr;
    Slider* CluOutSlider = nullptr;
    Slider* TrnOutSlider = nullptr;
    TextLabel* LoopTimeInd = nullptr;
    TextLabel* LoopTimeIndMax = nullptr;
    // Sound sources, set in the scene.
    std::vector<AudioSource*> AudSrcEng;
    AudioSource* AudSrcTrn0 = nullptr;
    AudioSource* AudScrTrf0 = nullptr;
    std::vector<AudioSource*> AudSrcTRNShift;
    AudioSource* AudSrcGeargrind = nullptr;
    AudioSource* AudScrIgnSwt = nullptr;
    AudioSource* AudSrcHandbrakeOn = nullptr;
    AudioSource* AudScrHandbrakeOff = nullptr;
    AudioSource* AudSrcCrkSwt = nullptr;
    // Picked by the set-up.
    AudioSource* AudSrcEng0 = nullptr;
    AudioSource* AudSrcEng1 = nullptr;
    AudioSource* AudSrcEng2 = nullptr;
    AudioSource* AudSrcEng3 = nullptr;
    AudioSource* AudSrcCrk = nullptr;
    RigidBody* RbWheel1 = nullptr;
    RigidBody* RbWheel2 = nullptr;
    RigidBody* RbWheel3 = nullptr;
    WheelJoint* Whl1Joint = nullptr;
    WheelJoint* Whl2Joint = nullptr;
    WheelJoint* Whl3Joint = nullptr;
    std::vector<WheelJoint*> WhlJointsArray;

    /// Sets the component up for the truck that GameCtl's selection names.
    void InitPowertrain();
    /// Gear button TRN0 held.
    void TRN0BtnClick() { TRNBtn = 0; }
    /// Gear button TRN1 held.
    void TRN1BtnClick() { TRNBtn = 1; }
    /// Gear button TRN2 held.
    void TRN2BtnClick() { TRNBtn = 2; }
    /// Gear button TRN3 held.
    void TRN3BtnClick() { TRNBtn = 3; }
    /// Gear button TRN4 held.
    void TRN4BtnClick() { TRNBtn = 4; }
    /// Gear button TRN5 held.
    void TRN5BtnClick() { TRNBtn = 5; }
    /// Gear button TRN6 held.
    void TRN6BtnClick() { TRNBtn = 6; }
    /// Transfer button TRF0 held.
    void TRF0BtnClick() { TRFBtn = 0; }
    /// Transfer button TRF1 held.
    void TRF1BtnClick() { TRFBtn = 1; }
    /// Front-drive button FWD0 held.
    void FWD0BtnClick() { FWDBtn = 0; }
    /// Front-drive button FWD1 held.
    void FWD1BtnClick() { FWDBtn = 1; }
    /// Any gear, transfer or front-drive button let go.
    void TRNXBtnRels() { TRNBtn = TRFBtn = FWDBtn = -10; }
    /// Throttle pedal pressed or dragged.
    void PEDThrottlePres();
    /// Throttle pedal let go: the hand throttle remains.
    void PEDThrottleRels();
    /// Hand-throttle lever moved.
    void LEVHandThrottlePres();
    /// Brake pedal pressed or dragged.
    void PEDBrakePres();
    /// Brake pedal let go.
    void PEDBrakeRels();
    /// Clutch pedal pressed or dragged.
    void PEDClutchPres();
    /// Clutch pedal let go (clutch engaged); with the pedal's latch set (Settings) it stays put.
    void PEDClutchRels();
    /// Ignition key turned.
    void EngIgnSwitchClick();
    /// Starter button pressed.
    void EngCrnkBtnPres();
    /// Starter button let go.
    void EngCrnkBtnRels() { EngCrnkBtn = false; }
    /// Handbrake lever pulled or released.
    void HandBrakeClick();

    void awake() override;
    void fixedUpdate() override;
    std::string validate() const override;

private:
    void applyKeys(const DriverKeyStep& k);
    void switchIgnitionObject();
    void setLeverKnob(GameObject* lever, Vec2 pos);
    void freezeWheels(bool frozen);
    void applySound(const PowertrainSound& s);
    RigidBody* truckBody() const;
    bool clutchListenerAdded = false;
    DriverKeys driverKeys;
    float keyLever = 0.0f;  ///< the hand throttle worked by keys in a cab without its lever
    float loopTimeShown = -1.0f, loopTimeMaxShown = -1.0f;
    GameCtlState* ctlState = nullptr;
    PowertrainShared* sharedState = nullptr;
    const Settings* settings = nullptr;
    CameraCalls* cameraCalls = nullptr;
    CabMessages* cabMessages = nullptr;
    /// Whether the selected model's gearbox takes second and third at any speed, as last read
    /// from the catalogue (kept, so that it stays alive, with the selection it was read for).
    struct SynchroRead {
        const std::shared_ptr<const VehicleCatalogue>* held = nullptr;  ///< the world's own catalogue's place
        std::shared_ptr<const VehicleCatalogue> from;  ///< the one read from (none: the game's own)
        const VehicleCatalogue* game = nullptr;  ///< the game's own, once read
        int32_t truckClass = -1, model = -1;
        bool synchro = false;
    };
    SynchroRead synchroRead;
    bool synchroSecondThird();
    bool readSynchro();
    CabFeedback feedback;
};

/// Registers TRK_Powertrain with every field and operation.
void registerPowertrainComponents(ComponentRegistry& registry);

}  // namespace sl
