/*
 * Builds a complete driving scene in code, with backdrop, terrain, truck and cab panel, and poses
 * it for a given distance, speed and engine speed. buildShowcaseScene creates and links the
 * objects, activates the world and calls placeShowcaseTruck for the starting pose; further calls
 * of the latter move the truck. The pose is calculated, not simulated: ground() gives the height
 * for both the terrain points and the wheels, so they agree. placeShowcaseTruck finds its objects
 * by path, so the names given while building must stay in step with it.
 */
#include "app/ShowcaseScene.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/World.h"
#include "scenery/GameCam.h"
#include "scenery/Parallax.h"
#include "scenery/ParallaxX.h"

namespace sl {

namespace {

float ground(float x) { return 0.8f * std::sin(x / 11.0f) + 0.3f * std::sin(x / 4.3f + 1.0f); }

Sprite& sprite(GameObject& o, const std::string& image, Vec2 size, int order = 0) {
    auto& s = o.addComponent<Sprite>();
    s.image = image;
    s.size = size;
    s.order = order;
    return s;
}

// Sets the UI layer on each object itself; pos is relative to the parent, so the shift buttons are
// placed from the middle of their picture.
GameObject& uiObject(World& w, GameObject& parent, const std::string& name, Vec2 pos) {
    GameObject& o = parent.createChild(name);
    o.setLayer(w.layer("UI"));
    o.setLocalPosition({pos.x, pos.y, 0});
    return o;
}

TextLabel& label(World& w, GameObject& parent, const std::string& name, Vec2 pos, const std::string& text, float size,
                 Color c = {0.94f, 0.91f, 0.80f, 1}) {
    auto& t = uiObject(w, parent, name, pos).addComponent<TextLabel>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    return t;
}

Slider& slider(World& w, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, bool vertical, float value) {
    auto& s = uiObject(w, parent, name, pos).addComponent<Slider>();
    s.size = size;
    s.vertical = vertical;
    s.initialValue = value;
    // Sets the current value as well as the initial one, without calling listeners while the scene
    // is still being built.
    s.setValueWithoutNotify(value);
    return s;
}

// Button, picture and caption share one object. With neither image nor text only the Button is
// added, as for the gear slots.
Button& button(World& w, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& image = "",
               const std::string& text = "") {
    GameObject& o = uiObject(w, parent, name, pos);
    auto& b = o.addComponent<Button>();
    b.size = size;
    if (!image.empty()) sprite(o, image, size);
    if (!text.empty()) {
        auto& t = o.addComponent<TextLabel>();
        t.text = text;
        t.fontSize = size.y * 0.45f;
        t.color = {0.94f, 0.91f, 0.80f, 1};
    }
    return b;
}

template <class T>
void addIfMissing(ComponentRegistry& r, const char* name) {
    // A type already registered under this name is kept, so this can follow a fuller registration
    // such as registerAllComponents.
    if (!r.find(name)) r.add<T>(name);
}

}  // namespace

void addMissingDrawableTypes(ComponentRegistry& r) {
    addIfMissing<Sprite>(r, "Sprite");
    addIfMissing<Button>(r, "Button");
    addIfMissing<Slider>(r, "Slider");
    addIfMissing<TextLabel>(r, "TextLabel");
    addIfMissing<RigidBody>(r, "RigidBody");
    addIfMissing<TerrainCollider>(r, "TerrainCollider");
}

void buildShowcaseScene(World& w) {
    // Camera first: the parallax layers copy its height.
    GameObject& camObj = w.createObject("Main Camera");
    auto& cam = camObj.addComponent<Camera>();
    cam.backgroundColor = {0.62f, 0.74f, 0.84f, 1};

    // Backdrop: each layer a row of tiles, farther layers carried more with the truck.
    struct Layer { const char* image; float factor; float z; float w; float h; float y; bool followCamera; };
    const Layer layers[] = {
        {"sky", 1.0f, 90, 60, 16, 2, true},
        {"clouds", 0.92f, 80, 24, 6, 5.5f, false},
        {"hills_far", 0.8f, 70, 28, 7, 0.5f, false},
        {"hills_near", 0.55f, 60, 24, 6, -0.5f, false},
        {"treeline", 0.3f, 50, 20, 3.75f, -0.8f, false},
    };
    for (const Layer& l : layers) {
        GameObject& o = w.createObject(std::string("Layer_") + l.image);
        o.setPosition({0, l.y, l.z});
        // Six tiles reach two widths to the left and three to the right. Each overlaps its
        // neighbour by 0.02 so that no gap shows; the 20-wide treeline tiles stand 19.98 apart.
        for (int i = -2; i <= 3; ++i) {
            GameObject& tile = o.createChild("Tile" + std::to_string(i + 2));
            tile.setLocalPosition({i * (l.w - 0.02f), 0, 0});
            sprite(tile, l.image, {l.w, l.h});
        }
        // Only the sky gets the component that is given the camera object; the other layers are
        // given nothing but their factor.
        if (l.followCamera) {
            auto& p = o.addComponent<Parallax>();
            p.Camera = &camObj;
            p.parallaxEffect = l.factor;
        } else {
            o.addComponent<ParallaxX>().parallaxEffect = l.factor;
        }
    }

    GameObject& terrain = w.createObject("Terrain");
    auto& tc = terrain.addComponent<TerrainCollider>();
    // Points are stored flat as x, y, x, y: 661 points make 1322 numbers. Whole numbers of this
    // size are exact in a float, so the step of 1 gathers no rounding error and 600 is included.
    for (float x = -60; x <= 600; x += 1.0f) {
        tc.points.push_back(x);
        tc.points.push_back(ground(x));
    }

    GameObject& truck = w.createObject("Truck");
    truck.setPosition({0, 0, 0});
    GameObject& body = truck.createChild("Body");
    body.setLocalPosition({0, 0, 1});
    sprite(body, "truck_TRK0050", {4.38f, 2.13f}, 1);
    // Kinematic because placeShowcaseTruck sets the position and tilt directly.
    body.addComponent<RigidBody>().bodyType = "kinematic";
    GameObject& drv = body.createChild("Driver");
    drv.setLocalPosition({0.05f, 0.55f, 0.5f});
    sprite(drv, "driver", {0.55f, 0.92f}, 0);
    for (int i = 0; i < 2; ++i) {
        // placeShowcaseTruck puts Wheel1 in front and Wheel2 behind. The picture's 0.95 is twice
        // the radius 0.475 used there, so a change of size must be made in both places.
        GameObject& wh = truck.createChild(i == 0 ? "Wheel1" : "Wheel2");
        sprite(wh, "wheel", {0.95f, 0.95f}, 2);
    }

    GameObject& gc = w.createObject("GameCam");
    auto& g = gc.addComponent<GameCam>();
    g.Cam = &cam;
    // The camera is given the body, not the Truck object: placeShowcaseTruck moves only the
    // children, and the Truck object itself stays at the origin.
    g.PlayerGO = &body;

    // The cab panel on the UI layer (1280 x 720 units, origin at the middle, y up).
    GameObject& cab = w.createObject("Cab");
    cab.setLayer(w.layer("UI"));
    sprite(uiObject(w, cab, "Dashboard", {0, -262}), "dashboard", {1300, 210});
    sprite(uiObject(w, cab, "Speedo", {-110, -250}), "gauge_speedo", {190, 190});
    // A needle has the same centre and height as its gauge, so turning the object sweeps it round
    // the middle of the dial.
    sprite(uiObject(w, cab, "SpeedoNeedle", {-110, -250}), "needle", {21, 190});
    label(w, cab, "MphTxt", {-110, -300}, "MPH", 16, {0.1f, 0.1f, 0.09f, 1});
    sprite(uiObject(w, cab, "Tacho", {110, -250}), "gauge_tacho", {190, 190});
    sprite(uiObject(w, cab, "TachoNeedleNS", {110, -250}), "needle_ns", {21, 190});
    sprite(uiObject(w, cab, "TachoNeedle", {110, -250}), "needle", {21, 190});
    label(w, cab, "RpmTxt", {110, -300}, "RPM x100", 14, {0.1f, 0.1f, 0.09f, 1});

    slider(w, cab, "PedalClutchSlider", {-580, -230}, {100, 210}, true, 1.0f);
    label(w, cab, "ClutchTxt", {-580, -350}, "CLUTCH", 16);
    slider(w, cab, "PedalBrakeSlider", {-465, -230}, {100, 210}, true, 1.0f);
    label(w, cab, "BrakeTxt", {-465, -350}, "BRAKE", 16);
    slider(w, cab, "PedalThrottleSlider", {580, -230}, {100, 210}, true, 0.0f);
    label(w, cab, "ThrottleTxt", {580, -350}, "THROTTLE", 16);
    slider(w, cab, "LeverThrottleSlider", {470, -230}, {60, 210}, true, 0.0f);
    label(w, cab, "HandThrTxt", {470, -350}, "HAND", 16);

    GameObject& shift = uiObject(w, cab, "ShiftPattern", {-300, -230});
    sprite(shift, "shift_pattern_2", {250, 125});
    const Vec2 slots[7] = {{50, -106.5f}, {10, -74}, {10, -139}, {50, -74}, {50, -139}, {90, -74}, {90, -139}};
    // Panel coordinates of the slots, mapped onto the picture (see the shift-pattern art).
    auto onPicture = [](Vec2 s) {
        // Maps x from -100..120 and y from -50..-160 onto the 250 x 125 picture, measured from its
        // middle. Slot 0 at (50, -106.5) lands at about (45.5, -1.7).
        return Vec2{((s.x + 100.0f) / 220.0f - 0.5f) * 250.0f, -(((-s.y - 50.0f) / 110.0f) - 0.5f) * 125.0f};
    };
    for (int i = 0; i < 7; ++i) {
        auto& b = button(w, shift, "TRN" + std::to_string(i), onPicture(slots[i]), {52, 40});
        // Alpha 0 leaves the button unseen, so the slots drawn in the picture show through.
        b.color = {1, 1, 1, 0.0f};
    }
    sprite(uiObject(w, shift, "TRNLever", onPicture(slots[0])), "knob", {40, 40});
    button(w, cab, "TRF0", {-395, -195}, {64, 52}, "", "HI");
    button(w, cab, "TRF1", {-395, -265}, {64, 52}, "", "LO");
    button(w, cab, "FWD0", {-395, -335 + 10}, {64, 52}, "", "2WD");

    button(w, cab, "EngIgnSwitch", {300, -200}, {80, 80}, "ignition_key");
    label(w, cab, "IgnTxt", {300, -255}, "IGN", 16);
    button(w, cab, "EngCrnkBtn", {300, -305}, {76, 76}, "button_start");
    label(w, cab, "StartTxt", {300, -305}, "START", 14);
    button(w, cab, "HandBrakeLever", {385, -240}, {56, 180}, "handbrake_lever");

    // Speed bars and step-time readouts, top left.
    const char* bars[3] = {"EngSpdSlider", "CluOutSlider", "TrnOutSlider"};
    const char* barNames[3] = {"ENG", "CLU", "TRN"};
    for (int i = 0; i < 3; ++i) {
        auto& s = slider(w, cab, bars[i], {-440, 320 - i * 34.0f}, {300, 22}, false, 0.0f);
        // These bars only display: placeShowcaseTruck sets them from the engine speed.
        s.interactable = false;
        label(w, cab, std::string(bars[i]) + "Txt", {-620, 320 - i * 34.0f}, barNames[i], 18).align = "left";
    }
    label(w, cab, "LoopTimeInd", {-620, 210}, "0.020", 18).align = "left";
    label(w, cab, "LoopTimeIndMax", {-540, 210}, "0.020", 18).align = "left";

    // Camera buttons, top right.
    const char* camIcons[5] = {"icon_left", "icon_right", "icon_zoom_in", "icon_zoom_out", "icon_home"};
    const char* camOps[5] = {"CamLeft", "CamRight", "CamZoomIn", "CamZoomOut", "CamHome"};
    for (int i = 0; i < 5; ++i) {
        auto& b = button(w, cab, camOps[i], {600 - (4 - i) * 92.0f, 310}, {84, 84}, camIcons[i]);
        // One string names both the button object and the GameCam operation it calls, and camIcons
        // must keep the same order. These are the only buttons here given a listener.
        b.onClick.push_back(Listener{&g, camOps[i], {}});
    }

    // Activated only when the camera, body and listener links are set, so that whatever starts up
    // finds the whole scene.
    w.activate();
    placeShowcaseTruck(w, 0.0f, 0.0f, 0.0f);
}

// Works out the whole pose from its arguments and keeps nothing between calls, so x may jump or go
// backwards. Without a Truck it does nothing, and a missing instrument is skipped, but Body,
// Wheel1 and Wheel2 must exist.
void placeShowcaseTruck(World& w, float x, float mph, float rpm) {
    GameObject* truck = w.findPath("Truck");
    if (!truck) return;
    const float r = 0.475f, x1 = x + 1.42f, x2 = x - 1.15f;
    const float y1 = ground(x1) + r, y2 = ground(x2) + r;
    // The body follows the line between the wheel centres. At x = 0 these are about 0.87 and 0.59
    // high and 2.57 apart, which tilts it by about 6.2 degrees and puts it at a height of about
    // 1.35.
    const float tilt = std::atan2(y1 - y2, x1 - x2) * kRadToDeg;
    GameObject* body = truck->findChild("Body");
    body->setPosition({x, 0.5f * (y1 + y2) + 0.62f, 1});
    body->setRotation(tilt);
    // Rolling without slip: the angle is distance over radius, negative because a wheel going
    // right turns clockwise. One unit of travel gives about -121 degrees.
    const float spin = -x / r * kRadToDeg;
    truck->findChild("Wheel1")->setPosition({x1, y1, 0});
    truck->findChild("Wheel1")->setRotation(spin);
    truck->findChild("Wheel2")->setPosition({x2, y2, 0});
    truck->findChild("Wheel2")->setRotation(spin);
    // Zero mph stands at 120 degrees and each mph takes off 4, so the needle is unrotated at 30
    // and at -120 degrees at 60. The engine needle likewise runs from 140 degrees through 0 at
    // 1750 rpm.
    if (GameObject* n = w.findPath("Cab/SpeedoNeedle")) n->setLocalRotation(120.0f - 4.0f * mph);
    if (GameObject* n = w.findPath("Cab/TachoNeedle")) n->setLocalRotation(140.0f - 0.08f * rpm);
    if (GameObject* n = w.findPath("Cab/TachoNeedleNS")) n->setLocalRotation(140.0f - 0.08f * rpm * 0.97f);
    // The bars show a fraction of 3750 rpm. At 3000 rpm they read 0.8, 0.776 and 0.76, the last
    // two from fixed shares of 97 and 95 percent that stand in for clutch and gearbox speeds.
    // Nothing here limits the value above 3750.
    if (GameObject* b = w.findPath("Cab/EngSpdSlider")) b->getComponent<Slider>()->setValueWithoutNotify(rpm / 3750.0f);
    if (GameObject* b = w.findPath("Cab/CluOutSlider")) b->getComponent<Slider>()->setValueWithoutNotify(rpm * 0.97f / 3750.0f);
    if (GameObject* b = w.findPath("Cab/TrnOutSlider")) b->getComponent<Slider>()->setValueWithoutNotify(rpm * 0.95f / 3750.0f);
}

}  // namespace sl
