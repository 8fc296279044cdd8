#include "powertrain/TruckRig.h"

#include "shared/GameCtlState.h"
#include "platform/World.h"
#include "powertrain/ParameterSet.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckSelection.h"

namespace sl {

namespace {

// Masses are chosen so that first gear (low range where there is one) climbs a 12 % grade with
// a wide margin below the engine's peak torque; the damping brings the top speed on the flat
// to about 50 mph, where the engine's falling torque meets the speed-squared resistance.
const TruckScale kScaleA{640, {3.0f, 0.6f}, 0.42f, 15, 2.1f, 0.0f, 0.017f, 3.0f, 0.7f, 0.1f};
const TruckScale kScaleB{1100, {3.6f, 0.7f}, 0.45f, 20, 2.5f, 0.0f, 0.013f, 3.0f, 0.7f, 0.1f};
const TruckScale kScaleC{1400, {3.8f, 0.7f}, 0.45f, 25, 2.6f, 0.0f, 0.013f, 3.0f, 0.7f, 0.1f};
const TruckScale kScaleD{2400, {4.4f, 0.8f}, 0.48f, 35, 3.0f, 0.0f, 0.008f, 3.0f, 0.7f, 0.1f};
const TruckScale kScaleE{2300, {5.0f, 0.8f}, 0.45f, 30, 2.9f, 1.1f, 0.008f, 3.0f, 0.7f, 0.1f};
const TruckScale kScaleF{3800, {6.0f, 0.9f}, 0.50f, 45, 3.4f, 1.2f, 0.0055f, 3.0f, 0.7f, 0.1f};

// Cab controls: (object name, operation on press, operation on release).
struct CabButton {
    const char* name;
    const char* press;
    const char* release;
};
const CabButton kCabButtons[] = {
    {"TRN0", "TRN0BtnClick", "TRNXBtnRels"}, {"TRN1", "TRN1BtnClick", "TRNXBtnRels"},
    {"TRN2", "TRN2BtnClick", "TRNXBtnRels"}, {"TRN3", "TRN3BtnClick", "TRNXBtnRels"},
    {"TRN4", "TRN4BtnClick", "TRNXBtnRels"}, {"TRN5", "TRN5BtnClick", "TRNXBtnRels"},
    {"TRN6", "TRN6BtnClick", "TRNXBtnRels"}, {"TRF0", "TRF0BtnClick", "TRNXBtnRels"},
    {"TRF1", "TRF1BtnClick", "TRNXBtnRels"}, {"FWD0", "FWD0BtnClick", "TRNXBtnRels"},
    {"FWD1", "FWD1BtnClick", "TRNXBtnRels"}, {"EngIgnSwitch", "EngIgnSwitchClick", nullptr},
    {"EngCrnkBtn", "EngCrnkBtnPres", "EngCrnkBtnRels"}, {"HandBrakeLever", "HandBrakeClick", nullptr},
};

Slider& addSlider(GameObject& cab, const char* name, float initial, TRK_Powertrain& pt, const char* press,
                  const char* release) {
    GameObject& o = cab.createChild(name);
    Slider& s = o.addComponent<Slider>();
    s.initialValue = initial;
    s.setValueWithoutNotify(initial);
    if (press) {
        s.onPress.push_back(Listener{&pt, press, {}});
        s.onValueChanged.push_back(Listener{&pt, press, {}});
    }
    if (release) s.onRelease.push_back(Listener{&pt, release, {}});
    return s;
}

AudioSource& addSound(GameObject& parent, const std::string& name, bool looped) {
    GameObject& o = parent.createChild(name);
    AudioSource& a = o.addComponent<AudioSource>();
    a.clip = looped ? "engine_loop" : "click";
    a.loop = looped;
    a.playOnAwake = looped;
    return a;
}

}  // namespace

const TruckScale* truckScaleFor(int32_t classIndex, int32_t modelIndex) {
    const ParameterSet* set = parameterSetFor(classIndex, modelIndex);
    if (!set) return nullptr;
    switch (set->letter) {
    case 'A': return &kScaleA;
    case 'B': return &kScaleB;
    case 'C': return &kScaleC;
    case 'D': return &kScaleD;
    case 'E': return &kScaleE;
    default: return &kScaleF;
    }
}

namespace {
const char* const kClassNames[] = {"TRK0025", "TRK0050", "TRK0075", "TRK0150", "TRK0250"};

// Every object of the subtree that carries a powertrain.
void collectTrucks(GameObject& o, std::vector<GameObject*>& out) {
    if (o.getComponent<TRK_Powertrain>()) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collectTrucks(*o.child(i), out);
}
}  // namespace

std::string truckClassName(int32_t classIndex) {
    return classIndex >= 0 && classIndex < 5 ? kClassNames[classIndex] : "";
}

std::string truckObjectName(int32_t classIndex, int32_t modelIndex) {
    return truckClassName(classIndex) + "/M" + std::to_string(modelIndex);
}

TruckRig buildTruck(World& world, int32_t classIndex, int32_t modelIndex, float x, float groundY) {
    const ParameterSet* set = parameterSetFor(classIndex, modelIndex);
    const TruckScale* sc = truckScaleFor(classIndex, modelIndex);
    TruckRig rig;
    if (!set || !sc) return rig;
    const float r = sc->wheelRadius;
    // Chassis centre above the front axle's rest position, so that the springs start near rest.
    const float axleY = groundY + r;
    const float rideHeight = 0.35f + sc->chassisSize.y * 0.5f;
    const float rearX = -sc->wheelbase;
    const Vec2 centre{x + rearX * 0.5f - (set->NrAxles == 3 ? sc->tandemSpacing * 0.5f : 0.0f), axleY + rideHeight};

    GameObject* group = world.findPathAny(truckClassName(classIndex));
    if (!group) group = &world.createObject(truckClassName(classIndex));
    GameObject& root = group->createChild("M" + std::to_string(modelIndex));
    root.setPosition({centre.x, centre.y, 0.0f});
    RigidBody& body = root.addComponent<RigidBody>();
    body.mass = sc->chassisMass;
    body.linearDamping = sc->rollingDamping;
    body.canSleep = false;
    BoxCollider& box = root.addComponent<BoxCollider>();
    box.size = sc->chassisSize;
    rig.root = &root;
    rig.body = &body;

    auto addWheel = [&](GameObject& parent, const char* name, float localX) -> RigidBody& {
        GameObject& w = parent.createChild(name);
        w.setPosition({centre.x + localX, axleY, 0.0f});
        RigidBody& wb = w.addComponent<RigidBody>();
        wb.mass = sc->wheelMass;
        wb.canSleep = false;
        CircleCollider& c = w.addComponent<CircleCollider>();
        c.radius = r;
        c.friction = 1.0f;
        return wb;
    };
    auto addJoint = [&](GameObject& on, RigidBody& wheel, float localX) {
        WheelJoint& j = on.addComponent<WheelJoint>();
        j.connectedBody = &wheel;
        j.anchor = {localX, -rideHeight};
        j.connectedAnchor = {0.0f, 0.0f};
        j.frequency = sc->suspensionHz;
        j.dampingRatio = sc->suspensionDamping;
    };
    const float frontX = x - centre.x;
    if (set->NrAxles == 3) {
        RigidBody& w1 = addWheel(root, "TRK_Whl1", frontX);
        addJoint(root, w1, frontX);
        // The tandem's joints sit on their own object so that the search from the second
        // wheel meets them before the front wheel's.
        GameObject& tandem = root.createChild("TRK_Tandem");
        tandem.setPosition({centre.x, centre.y, 0.0f});
        RigidBody& w2 = addWheel(tandem, "TRK_Whl2", frontX + rearX);
        RigidBody& w3 = addWheel(tandem, "TRK_Whl3", frontX + rearX - sc->tandemSpacing);
        addJoint(tandem, w2, frontX + rearX);
        addJoint(tandem, w3, frontX + rearX - sc->tandemSpacing);
    } else {
        RigidBody& w1 = addWheel(root, "TRK_Whl1", frontX);
        RigidBody& w2 = addWheel(root, "TRK_Whl2", frontX + rearX);
        addJoint(root, w1, frontX);
        addJoint(root, w2, frontX + rearX);
    }

    // The cab: controls, needles, bars and labels on the UI layer, named after their fields.
    GameObject& cab = root.createChild("Cab");
    cab.setLayer(world.layer("UI"));
    TRK_Powertrain& pt = root.addComponent<TRK_Powertrain>();
    rig.powertrain = &pt;
    pt.TauPT1Trq = sc->TauPT1Trq;
    pt.PedalThrottleSlider = &addSlider(cab, "PedalThrottleSlider", 0.0f, pt, "PEDThrottlePres", "PEDThrottleRels");
    pt.PedalBrakeSlider = &addSlider(cab, "PedalBrakeSlider", 1.0f, pt, "PEDBrakePres", "PEDBrakeRels");
    pt.PedalClutchSlider = &addSlider(cab, "PedalClutchSlider", 1.0f, pt, nullptr, "PEDClutchRels");
    pt.PedalClutchSlider->onPress.push_back(Listener{&pt, "PEDClutchPres", {}});
    pt.LeverThrottleSlider = &addSlider(cab, "LeverThrottleSlider", 0.0f, pt, "LEVHandThrottlePres", nullptr);
    pt.EngSpdSlider = &addSlider(cab, "EngSpdSlider", 0.0f, pt, nullptr, nullptr);
    pt.CluOutSlider = &addSlider(cab, "CluOutSlider", 0.0f, pt, nullptr, nullptr);
    pt.TrnOutSlider = &addSlider(cab, "TrnOutSlider", 0.0f, pt, nullptr, nullptr);
    for (const CabButton& b : kCabButtons) {
        GameObject& o = cab.createChild(b.name);
        Button& btn = o.addComponent<Button>();
        btn.onPress.push_back(Listener{&pt, b.press, {}});
        if (b.release) btn.onRelease.push_back(Listener{&pt, b.release, {}});
    }
    pt.EngIgnSwitch = cab.findChild("EngIgnSwitch");
    pt.HandBrakeLever = cab.findChild("HandBrakeLever");
    for (const char* n : {"TRN0", "TRN1", "TRN2", "TRN3", "TRN4", "TRN5", "TRN6"})
        pt.TRNGearBtnGO.push_back(cab.findChild(n));
    pt.TRFGearBtnGO = {cab.findChild("TRF0"), cab.findChild("TRF1")};
    pt.FWDGearBtnGO = {cab.findChild("FWD0"), cab.findChild("FWD1")};
    pt.TRNLever = &cab.createChild("TRNLever");
    pt.TRFLever = &cab.createChild("TRFLever");
    pt.FWDLever = &cab.createChild("FWDLever");
    pt.SpeedoNeedle = &cab.createChild("SpeedoNeedle");
    pt.TachoNeedle = &cab.createChild("TachoNeedle");
    pt.TachoNeedleNS = &cab.createChild("TachoNeedleNS");
    GameObject& pattern = cab.createChild("ShiftPattern");
    pattern.addComponent<Sprite>();
    pt.ShiftPattern = &pattern;
    GameObject& pictures = cab.createChild("ShiftPatternSprites");
    pictures.setActive(false);
    for (int i = 0; i < 7; ++i) {
        GameObject& p = pictures.createChild("P" + std::to_string(i));
        p.addComponent<Sprite>().image = "shift_pattern_" + std::to_string(i);
        pt.ShiftPatternSprites.push_back(&p);
    }
    pt.LoopTimeInd = &cab.createChild("LoopTimeInd").addComponent<TextLabel>();
    pt.LoopTimeIndMax = &cab.createChild("LoopTimeIndMax").addComponent<TextLabel>();

    GameObject& sounds = root.createChild("Sounds");
    for (int i = 0; i < 15; ++i) pt.AudSrcEng.push_back(&addSound(sounds, "AudSrcEng" + std::to_string(i) + "_", true));
    pt.AudSrcTrn0 = &addSound(sounds, "AudSrcTrn0", true);
    pt.AudScrTrf0 = &addSound(sounds, "AudScrTrf0", true);
    for (int i = 0; i < 3; ++i) pt.AudSrcTRNShift.push_back(&addSound(sounds, "AudSrcTRNShift" + std::to_string(i), false));
    pt.AudSrcGeargrind = &addSound(sounds, "AudSrcGeargrind", false);
    pt.AudSrcGeargrind->loop = true;
    pt.AudScrIgnSwt = &addSound(sounds, "AudScrIgnSwt", false);
    pt.AudSrcHandbrakeOn = &addSound(sounds, "AudSrcHandbrakeOn", false);
    pt.AudScrHandbrakeOff = &addSound(sounds, "AudScrHandbrakeOff", false);
    pt.AudSrcCrkSwt = &addSound(sounds, "AudSrcCrkSwt", false);
    return rig;
}

GameObject& buildRoad(World& world, const std::vector<float>& points) {
    GameObject& road = world.createObject("Road");
    TerrainCollider& t = road.addComponent<TerrainCollider>();
    t.points = points;
    t.friction = 1.0f;
    return road;
}

std::string selectTruck(World& world, const TruckSelection& sel) {
    const std::string wanted = truckObjectName(sel.classIndex, sel.modelIndex);
    std::vector<GameObject*> trucks;
    for (size_t i = 0; i < world.rootCount(); ++i) collectTrucks(*world.root(i), trucks);
    GameObject* chosen = nullptr;
    for (GameObject* t : trucks) {
        const std::string& p = t->path();
        if (p == wanted || (p.size() > wanted.size() && p.compare(p.size() - wanted.size(), wanted.size(), wanted) == 0 &&
                            p[p.size() - wanted.size() - 1] == '/'))
            chosen = t;
    }
    if (!chosen) return "the scene has no truck " + wanted + " with a TRK_Powertrain";
    for (GameObject* t : trucks) t->setActive(t == chosen);
    GameCtlState& ctl = world.global<GameCtlState>();
    ctl.TRKClassBarCnt = sel.classIndex;
    ctl.TRKCnt = sel.modelIndex;
    // A scene truck keeps its body on its Chassis child (the root stays put, with the cab on it).
    RigidBody* body = chosen->getComponent<RigidBody>();
    if (!body)
        if (GameObject* chassis = chosen->findChild("Chassis")) body = chassis->getComponent<RigidBody>();
    ctl.TRKActiveRb = body;
    return {};
}

}  // namespace sl
