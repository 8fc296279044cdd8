#include "powertrain/TRK_Powertrain.h"

#include <cstdio>

#include "platform/ui/Settings.h"
#include "platform/world/World.h"
#include "powertrain/ParameterSet.h"
#include "shared/CabMessages.h"
#include "shared/Calls.h"
#include "shared/GameCtlState.h"
#include "shared/PowertrainShared.h"

namespace sl {

namespace {

constexpr Vec3 kHandBrakeOff{-117.0f, -122.0f, 0.0f};
constexpr Vec3 kHandBrakeOn{-117.0f, -142.0f, 0.0f};
// The gauges' scales end where their needles stop: the speedometer's 60 mph at -120 degrees,
// the tachometer's 3500 rpm at -140 (their zeros at +120 and +140).
constexpr float kSpeedoEnd = 120.0f;
constexpr float kTachoEnd = 140.0f;

// A needle's angle kept on its scale (symmetric about the top of the dial): it rests against
// the stop at either end rather than swinging round past it.
float needleOnScale(float angle, float end) { return clampf(angle, -end, end); }

std::string threeDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

// The cab is written every step; unchanged values are skipped, so that a steady drive costs
// no transform, listener or sound-device work.
void setSlider(Slider* s, float v) {
    // Cab parts are optional, so a null one is passed over here and in the helpers below.
    if (s && s->value() != v) s->setValue(v);
}

// The fallback stands in for a missing slider, so callers pass the value that means "released": 0
// for throttle, 1 for the inverted brake and clutch sliders.
float sliderValue(const Slider* s, float fallback) { return s ? s->value() : fallback; }

// The powertrain holds how far each pedal is pressed (PedalClutch, PedalBrake: 0 let go, 1 to
// the floor); the cab's pedal sliders stand the other way up, at 1 when the pedal is let go. This
// is the one turn between the two, either way (it is its own inverse).
float pedalSliderTurn(float v) { return 1.0f - v; }

// How far the pedal a slider shows is pressed (let go: no slider).
float pedalPressed(const Slider* s) { return s ? pedalSliderTurn(s->value()) : 0.0f; }

// Moves a pedal's slider to show the pedal pressed that far.
void showPedal(Slider* s, float pressed) { setSlider(s, pedalSliderTurn(pressed)); }

void setRotation(GameObject* o, float deg) {
    if (o && o->localRotation() != deg) o->setLocalRotation(deg);
}

void enable(AudioSource* a, bool on) {
    if (a) a->setEnabled(on);
}

void play(AudioSource* a) {
    if (a) a->play();
}

void setVoice(AudioSource* a, const VoiceLevel& v) {
    if (a && (a->mute != v.mute || a->volume != v.volume || a->pitch != v.pitch))
        a->setLevels(v.volume, v.pitch, v.mute);
}

void setLabel(TextLabel* label, float value, float& shown) {
    // The number is compared, not the text, which saves formatting a string each step. The
    // empty-text test forces the first write even when shown already equals value.
    if (!label || (shown == value && !label->text.empty())) return;
    label->text = threeDecimals(value);
    shown = value;
}

void applyMotor(WheelJoint* joint, const JointMotorSetting& stored) {
    if (!joint) return;
    // The comparison below must use the converted command, because that is what the joint holds. A
    // stored speed of -300 with limit -50 becomes speed 0 with limit 50.
    const JointMotorSetting cmd = PowertrainSim::jointCommand(stored);
    // A steady drive repeats last step's setting: leave the joint (and the physics code) alone.
    if (joint->motorSpeed == cmd.motorSpeed && joint->maxMotorTorque == cmd.maxMotorTorque) return;
    joint->setMotor(cmd.motorSpeed, cmd.maxMotorTorque);
}

}  // namespace

void TRK_Powertrain::awake() { InitPowertrain(); }

std::string TRK_Powertrain::validate() const {
    // Written as a negated >= so that NaN is rejected along with negative values.
    if (!(TauPT1Trq >= 0.0f)) return "TauPT1Trq must be a time constant in seconds, 0 or more";
    // An empty list passes: the engine voices then stay null and the truck runs without them.
    if (AudSrcEng.size() < 15 && !AudSrcEng.empty()) return "AudSrcEng needs 15 sound sources (three groups of five)";
    return {};
}

// The switch stands at 0 degrees when on and at 45 when off.
void TRK_Powertrain::switchIgnitionObject() { setRotation(EngIgnSwitch, EngIgnSwtBtn ? 0.0f : 45.0f); }

void TRK_Powertrain::setLeverKnob(GameObject* lever, Vec2 pos) {
    const Vec3 p{pos.x, pos.y, 0.0f};
    if (lever && lever->localPosition() != p) lever->setLocalPosition(p);
}

// With two axles RbWheel2 and RbWheel3 are the same body; the state check makes the second visit
// do nothing.
void TRK_Powertrain::freezeWheels(bool frozen) {
    for (RigidBody* b : {RbWheel1, RbWheel2, RbWheel3})
        if (b && b->rotationFrozen() != frozen) b->setFreezeRotation(frozen);
}

RigidBody* TRK_Powertrain::truckBody() const {
    // ctlState is null until the first fixedUpdate, so earlier calls look the global up. Without
    // an active truck body, the nearest one among the parents serves.
    if (RigidBody* rb = ctlState ? ctlState->TRKActiveRb : world().global<GameCtlState>().TRKActiveRb) return rb;
    return gameObject().getComponentInParent<RigidBody>();
}

void TRK_Powertrain::InitPowertrain() {
    const GameCtlState& ctl = world().global<GameCtlState>();
    resetForSetup();
    switchIgnitionObject();
    if (PedalClutchSlider && !clutchListenerAdded) {
        Slider* slider = PedalClutchSlider;
        slider->onValueChanged.push_back(Listener{nullptr, {}, [this, slider] { PedalClutch = pedalPressed(slider); }});
        clutchListenerAdded = true;
    }
    setSlider(LeverThrottleSlider, 0.0f);
    if (HandBrakeLever) HandBrakeLever->setLocalPosition(kHandBrakeOff);

    if (const ParameterSet* set = vehicleCatalogue(world()).parameterSet(ctl.TRKClassBarCnt, ctl.TRKCnt)) {
        applyParameterSet(*set);
        const size_t pic = static_cast<size_t>(set->ShiftPatternIndex);
        if (ShiftPattern && pic < ShiftPatternSprites.size() && ShiftPatternSprites[pic]) {
            Sprite* shown = ShiftPattern->getComponent<Sprite>();
            const Sprite* source = ShiftPatternSprites[pic]->getComponent<Sprite>();
            if (shown && source) shown->image = source->image;
        }
        for (size_t i = 0; i < TRNGearBtnGO.size() && i < TRNGearDesAry.size(); ++i)
            if (TRNGearBtnGO[i]) TRNGearBtnGO[i]->setActive(TRNGearDesAry[i] > -2);
        for (size_t i = 0; i < TRFGearBtnGO.size() && i < TRFGearDesAry.size(); ++i) {
            const bool shown = TRFGearDesAry[i] >= -1;
            if (TRFGearBtnGO[i]) TRFGearBtnGO[i]->setActive(shown);
            if (TRFLever) TRFLever->setActive(shown);
        }
        for (size_t i = 0; i < FWDGearBtnGO.size() && i < FWDGearDesAry.size(); ++i) {
            const bool shown = FWDGearDesAry[i] >= -1;
            if (FWDGearBtnGO[i]) FWDGearBtnGO[i]->setActive(shown);
            if (FWDLever) FWDLever->setActive(shown);
        }
        const size_t g = static_cast<size_t>(set->AudSrcEngGroup);
        auto pick = [this](size_t i) { return i < AudSrcEng.size() ? AudSrcEng[i] : nullptr; };
        AudSrcEng0 = pick(g);
        AudSrcEng1 = pick(g + 1);
        AudSrcEng2 = pick(g + 2);
        AudSrcEng3 = pick(g + 3);
        AudSrcCrk = pick(g + 4);
        for (AudioSource* a : AudSrcEng) enable(a, false);
        enable(AudSrcTrn0, false);
        enable(AudScrTrf0, false);
        for (AudioSource* a : {AudSrcEng0, AudSrcEng1, AudSrcEng2, AudSrcEng3, AudSrcCrk}) enable(a, true);
        enable(AudSrcTrn0, true);
        enable(AudScrTrf0, set->TransferWhine);
    }
    setLeverKnob(TRNLever, TRNGearNBtnPos);
    setLeverKnob(TRFLever, TRFGearHIBtnPos);
    setLeverKnob(FWDLever, FWDGearOUTBtnPos);

    auto bodyOf = [this](const char* name) -> RigidBody* {
        GameObject* o = world().find(name);
        return o ? o->getComponent<RigidBody>() : nullptr;
    };
    auto jointsFrom = [](RigidBody* wheel) {
        return wheel ? wheel->gameObject().getComponentsInParent<WheelJoint>() : std::vector<WheelJoint*>{};
    };
    auto nth = [](const std::vector<WheelJoint*>& v, size_t i) { return i < v.size() ? v[i] : nullptr; };
    if (NrAxles == 3) {
        RbWheel1 = bodyOf("TRK_Whl1");
        RbWheel2 = bodyOf("TRK_Whl2");
        RbWheel3 = bodyOf("TRK_Whl3");
        Whl1Joint = nth(jointsFrom(RbWheel1), 0);
        WhlJointsArray = jointsFrom(RbWheel2);
        Whl2Joint = nth(WhlJointsArray, 0);
        Whl3Joint = nth(WhlJointsArray, 1);
    } else {
        RbWheel1 = bodyOf("TRK_Whl1");
        RbWheel2 = RbWheel3 = bodyOf("TRK_Whl2");
        WhlJointsArray = jointsFrom(RbWheel1);
        Whl1Joint = nth(WhlJointsArray, 0);
        Whl2Joint = Whl3Joint = nth(WhlJointsArray, 1);
    }
    if (RbWheel1)
        if (auto* circle = RbWheel1->gameObject().getComponent<CircleCollider>()) Whl1Dia = 2.0f * circle->radius;
}

inline bool TRK_Powertrain::synchroSecondThird() {
    // A catalogue is never changed once made: the model is looked up again only when the
    // selection or the world's catalogue is another.
    const SynchroRead& r = synchroRead;
    const GameCtlState& ctl = *ctlState;
    if (r.held && r.held->get() == r.from.get() && ctl.TRKClassBarCnt == r.truckClass && ctl.TRKCnt == r.model)
        return r.synchro;
    return readSynchro();
}

void TRK_Powertrain::fixedUpdate() {
    World& w = world();
    if (!ctlState) {
        ctlState = &w.global<GameCtlState>();
        sharedState = &w.global<PowertrainShared>();
        cameraCalls = &w.global<CameraCalls>();
        settings = &w.global<Settings>();
        cabMessages = &w.global<CabMessages>();
    }
    GameCtlState& ctl = *ctlState;
    PowertrainShared& shared = *sharedState;
    const float dt = w.time().fixedDeltaTime;

    w.input().padDrives = ctl.Game_Playing_Active;
    if (!ctl.Game_Playing_Active) w.input().padOnScreen = false;
    if (!ctl.Game_Playing_Active) {
        driverKeys.reset();
        feedback.reset(*cabMessages);
        holdAtRest();
        freezeWheels(true);
        switchIgnitionObject();
        setSlider(LeverThrottleSlider, 0.0f);
    } else {
        // Stage 2: position, speed, resistance.
        freezeWheels(false);
        if (RbWheel1) shared.RbWheel1PosX = RbWheel1->position().x;
        rbwheel1posxpublic = shared.RbWheel1PosX;
        RigidBody* body = truckBody();
        const Vec2 force = stageSpeedAndResistance(body ? body->velocity() : Vec2{});
        shared.TRKSpdMphStat = TRKSpdMph;
        setRotation(SpeedoNeedle, needleOnScale(gauges.speedoAngle, kSpeedoEnd));
        if (body && (force.x != 0.0f || force.y != 0.0f)) body->addForce(force);

        // Stage 3: keys and buttons.
        // Most steps no key or pad is touched: then the driver's keys ask nothing.
        const Input& in = w.input();
        PowertrainKeys stepKeys;
        if (!driverKeys.idle(in)) {
            const DriverKeyStep keys =
                driverKeys.step(*settings, in, dt, sliderValue(LeverThrottleSlider, keyLever), *this);
            applyKeys(keys);
            stepKeys = keys.keys;
        }
        stageInputs(stepKeys);

        // Stage 4: wheel speeds.
        stageWheelSpeeds(RbWheel1 ? RbWheel1->angularVelocity() : 0.0f,
                         RbWheel2 ? RbWheel2->angularVelocity() : 0.0f,
                         RbWheel3 ? RbWheel3->angularVelocity() : 0.0f);

        // Stage 5: interlock and the transfer and front-drive knobs.
        stageInterlock();
        setLeverKnob(FWDLever, FwdGear == 0 ? FWDGearOUTBtnPos : FWDGearINBtnPos);
        setLeverKnob(TRFLever, TrfGear == 1 ? TRFGearLOBtnPos : TRFGearHIBtnPos);

        // Stage 6: gearbox.
        // The selected model's gearbox may engage second and third at any speed (the catalogue says).
        const GearboxOutcome gear = stageGearbox(synchroSecondThird());
        if (gear.leverMoved) setLeverKnob(TRNLever, gearKnob(TrnGear));
        if (gear.grind) {
            if (AudSrcGeargrind) {
                if (!AudSrcGeargrind->isPlaying()) AudSrcGeargrind->play();
                AudSrcGeargrind->setPitch(grindPitch());
            }
        } else if (gear.grindChecked && AudSrcGeargrind) {
            AudSrcGeargrind->stop();
        }

        // Stage 7: camera and shift sound.
        const ShiftOutcome shift = stageNotifications();
        const CameraCalls& cam = *cameraCalls;
        if (shift.cameraReverse && cam.CamReverseGearStat) cam.CamReverseGearStat();
        if (shift.cameraCustom && cam.CamCustStat) cam.CamCustStat();
        if (shift.shiftSound && !AudSrcTRNShift.empty()) {
            const int32_t k = w.random().cosmetic.range(0, static_cast<int32_t>(AudSrcTRNShift.size()));
            play(AudSrcTRNShift[static_cast<size_t>(k)]);
        }

        // Stages 8-12: the driveline.
        stageGearboxOutput();
        stageSpeeds(dt);
        stageGauges();
        setRotation(TachoNeedleNS, needleOnScale(gauges.tachoNoSlipAngle, kTachoEnd));
        setRotation(TachoNeedle, needleOnScale(gauges.tachoAngle, kTachoEnd));
        setSlider(EngSpdSlider, gauges.engSpdBar);
        setSlider(CluOutSlider, gauges.cluOutBar);
        setSlider(TrnOutSlider, gauges.trnOutBar);
        stageEngineTorque();
        stageClutch();

        // Stage 13: wheel torques; the joints get last step's settings.
        stageWheelTorques();
        applyMotor(Whl1Joint, Whl1JointMotor);
        // With two axles the third joint is the second: its setting is the one that stays.
        if (Whl2Joint != Whl3Joint) applyMotor(Whl2Joint, Whl2JointMotor);
        applyMotor(Whl3Joint, Whl3JointMotor);
        updateMotorSettings(dt);

        // What the cab tells the driver about this step.
        feedback.step(*this, stepKeys, w.time().time, *cabMessages);
    }

    // Stage 14: sounds and step time. The loudness fields are the step's own; the voices get
    // new levels only when they would sound different.
    stageLoudness();
    if (soundMovedAudibly(settings->engineVolume)) applySound(soundLevels());
    shared.LoopTime = dt;
    shared.LoopTimeMax = dt;
    setLabel(LoopTimeInd, shared.LoopTime, loopTimeShown);
    setLabel(LoopTimeIndMax, shared.LoopTimeMax, loopTimeMaxShown);

    // Stage 15.
    playingLocal = ctl.Game_Playing_Active;
}

bool TRK_Powertrain::readSynchro() {
    SynchroRead& r = synchroRead;
    if (!r.held) r.held = &vehicleCatalogueHeld(world());
    const VehicleCatalogue* cat = r.held->get();
    if (!cat) {
        if (!r.game) r.game = &gameVehicles();
        cat = r.game;
    }
    const GameCtlState& ctl = *ctlState;
    const TruckModel* model = cat->truck(ctl.TRKClassBarCnt, ctl.TRKCnt);
    r.from = *r.held;
    r.truckClass = ctl.TRKClassBarCnt;
    r.model = ctl.TRKCnt;
    r.synchro = model && model->synchroSecondThird;
    return r.synchro;
}

void TRK_Powertrain::applySound(const PowertrainSound& s) {
    // The player's engine volume scales the engine, starter and driveline voices.
    const float k = settings->engineVolume;
    // Takes the voice by value, so the caller's levels stay unscaled.
    auto scaled = [k](VoiceLevel v) {
        v.volume *= k;
        return v;
    };
    setVoice(AudSrcEng0, scaled(s.eng[0]));
    setVoice(AudSrcEng1, scaled(s.eng[1]));
    setVoice(AudSrcEng2, scaled(s.eng[2]));
    setVoice(AudSrcEng3, scaled(s.eng[3]));
    setVoice(AudSrcCrk, scaled(s.crk));
    const float trfVolume = s.trfVolume * k;
    // The source's own mute flag is handed back, since the stages do not decide it for this voice.
    if (AudScrTrf0 && (AudScrTrf0->volume != trfVolume || AudScrTrf0->pitch != s.trfPitch))
        AudScrTrf0->setLevels(trfVolume, s.trfPitch, AudScrTrf0->mute);
    setVoice(AudSrcTrn0, scaled(s.trn));
}

// A pedal worked by a key moves its slider as a finger would, unless a finger holds it.
void TRK_Powertrain::applyKeys(const DriverKeyStep& k) {
    if (k.ignitionClick) EngIgnSwitchClick();
    if (k.starterPress) EngCrnkBtnPres();
    if (k.starterRelease) EngCrnkBtnRels();
    if (k.handbrakeClick) HandBrakeClick();
    auto free = [](const Slider* s) { return !s || !s->pressed(); };
    if (k.handThrottle && free(LeverThrottleSlider)) {
        keyLever = *k.handThrottle;
        if (LeverThrottleSlider) setSlider(LeverThrottleSlider, keyLever);
        PedalThrottle = keyLever;
    }
    if (k.throttle && free(PedalThrottleSlider)) {
        const float v = *k.throttle;
        const float lever = sliderValue(LeverThrottleSlider, keyLever);
        setSlider(PedalThrottleSlider, v);
        PedalThrottle = v > 0.0f ? std::max(v, lever) : lever;
    }
    if (k.brake && free(PedalBrakeSlider)) {
        showPedal(PedalBrakeSlider, *k.brake);
        PedalBrake = *k.brake;
    }
    if (k.clutch && free(PedalClutchSlider)) {
        showPedal(PedalClutchSlider, *k.clutch);
        PedalClutch = *k.clutch;
    }
}

void TRK_Powertrain::PEDThrottlePres() {
    PedalThrottle = std::max(sliderValue(PedalThrottleSlider, 0.0f), sliderValue(LeverThrottleSlider, 0.0f));
}

void TRK_Powertrain::PEDThrottleRels() {
    // Letting go of the pedal leaves the hand lever's throttle in force.
    PedalThrottle = std::max(0.0f, sliderValue(LeverThrottleSlider, 0.0f));
    setSlider(PedalThrottleSlider, 0.0f);
}

// Moving the hand lever sets the throttle outright; the pedal slider is not consulted.
void TRK_Powertrain::LEVHandThrottlePres() { PedalThrottle = sliderValue(LeverThrottleSlider, 0.0f); }

void TRK_Powertrain::PEDBrakePres() { PedalBrake = pedalPressed(PedalBrakeSlider); }

void TRK_Powertrain::PEDBrakeRels() {
    PedalBrake = 0.0f;
    showPedal(PedalBrakeSlider, PedalBrake);
}

void TRK_Powertrain::PEDClutchPres() { PedalClutch = pedalPressed(PedalClutchSlider); }

void TRK_Powertrain::PEDClutchRels() {
    // With the pedal's latch set, a pointer let go leaves the pedal where it is: one pointer can
    // push it down, work a gear and come back to let it up.
    if (world().global<Settings>().clutchPedalLatch) return;
    PedalClutch = 0.0f;
    showPedal(PedalClutchSlider, PedalClutch);
}

void TRK_Powertrain::EngIgnSwitchClick() {
    // Flipped first, because the switch is drawn from the new state.
    EngIgnSwtBtn = !EngIgnSwtBtn;
    play(AudScrIgnSwt);
    switchIgnitionObject();
}

void TRK_Powertrain::EngCrnkBtnPres() {
    // Stays set after this call, so cranking lasts until something clears the flag.
    EngCrnkBtn = true;
    play(AudSrcCrk);
}

void TRK_Powertrain::HandBrakeClick() {
    HandBrakeBtn = !HandBrakeBtn;
    // Position and sound both follow the state just toggled.
    if (HandBrakeLever) HandBrakeLever->setLocalPosition(HandBrakeBtn ? kHandBrakeOn : kHandBrakeOff);
    play(HandBrakeBtn ? AudSrcHandbrakeOn : AudScrHandbrakeOff);
}

}  // namespace sl
