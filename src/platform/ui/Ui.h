#pragma once
// UI controls as components on scene objects: buttons, sliders, text labels and sprites, with
// the pointer hit-testing that drives them. Controls live in screen space: an object on the "UI"
// layer is placed by its world position in UI units (see UiSystem), not by the camera.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"

namespace sl {

class World;
class GameObject;

/// A listener bound to a control: a component's public operation (from the scene) or code.
struct Listener {
    Component* target = nullptr;  ///< with op: call this component's operation
    std::string op;
    std::function<void()> fn;     ///< or call this
};

/// Runs listeners through the world's operation dispatch.
void fire(World& world, const std::vector<Listener>& listeners);

/// The scene bindings among listeners (code listeners have none).
std::vector<Binding> bindingsOf(const std::vector<Listener>& listeners);
/// Replaces the scene bindings among listeners, keeping code listeners; returns "" or why a
/// binding cannot work (no target, or the target has no such operation), changing nothing then.
std::string setBindings(std::vector<Listener>& listeners, const std::vector<Binding>& bindings);

/// The common part of every control: a rectangle and pointer events.
class Control : public Component {
public:
    Vec2 size{100.0f, 40.0f};  ///< UI units, centred on the object's position (scaled by it)
    bool interactable = true;
    std::vector<Listener> onPress;    ///< pointer went down on the control
    std::vector<Listener> onRelease;  ///< the pointer that pressed it went up

    /// Whether a UI point lies inside the control's rectangle.
    bool contains(Vec2 uiPoint) const;
    /// Whether a UI point lies inside the rectangle a finger takes the control in
    /// (UiSystem::fingerSize: its own, at least kFingerPoints on each side).
    bool withinFingerReach(Vec2 uiPoint) const;
    /// Whether the pointer that pressed it last is a finger (its release counts in the finger
    /// rectangle too); set by UiSystem as it routes the press.
    bool pressedByFinger = false;
    /// Whether a pointer is holding this control.
    bool pressed() const { return holders > 0; }
    /// Pointer down on the control (from input or the runner); ignored unless active and interactable.
    virtual void pointerDown(Vec2 uiPoint);
    /// The holding pointer moved.
    virtual void pointerDrag(Vec2 uiPoint);
    /// The holding pointer went up.
    virtual void pointerUp(Vec2 uiPoint);
    /// A control that goes inactive lets go of its pointers.
    void onDisable() override { holders = 0; }

protected:
    /// Active in the scene and interactable: able to take pointer events.
    bool usable() const { return interactable && isActiveAndEnabled(); }
    int holders = 0;
};

/// A button: clicked by a press and release on it.
class Button : public Control {
public:
    Color color;                     ///< image colour
    std::vector<Listener> onClick;   ///< press and release on the button
    /// The keyboard's ways to click it, separated by spaces: the name of a screen-button action
    /// ("load_cargo", "unload", ...: its keys click it while a drive runs), "cancel" (Escape) or
    /// "default" (Enter, while no button has the focus).
    std::string shortcuts;
    /// Whether the shortcuts name one.
    bool hasShortcut(const std::string& name) const;
    /// Presses and releases through the bindings; false when not interactable or not active.
    bool click();
    void pointerUp(Vec2 uiPoint) override;
};

/// A slider: a value in [minValue, maxValue] set by dragging along its length.
class Slider : public Control {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool vertical = false;          ///< value grows upwards instead of to the right
    /// The filled part of the track runs from the handle to the maximum end instead of from the
    /// minimum end: a pedal released at its maximum shows empty and fills as it is pushed down.
    bool fillFromMax = false;
    std::vector<Listener> onValueChanged;
    /// The value.
    float value() const { return current; }
    /// Sets the value, clamped to the range; listeners run when it changed. Before creation it
    /// sets the start value instead (nothing runs).
    void setValue(float v);
    /// Sets the value without running listeners (before creation: the start value).
    void setValueWithoutNotify(float v);
    /// Sets the value from the pointer, then runs the press listeners.
    void pointerDown(Vec2 uiPoint) override;
    /// Sets the value from the pointer, then runs the press listeners again.
    void pointerDrag(Vec2 uiPoint) override;
    /// Pressed by a pointer that set this value (a replayed touch): as pointerDown.
    void pressValue(float v);
    /// Dragged by the holding pointer to this value (a replayed touch): as pointerDrag.
    void dragValue(float v);

    float initialValue = 0.0f;      ///< scene-settable start value
    /// Applies the start value.
    void awake() override;

private:
    float clamped(float v) const;
    float valueAt(Vec2 uiPoint) const;
    float current = 0.0f;
};

/// An on-screen joystick: a knob dragged inside a ring (the control's rectangle; the ring's
/// radius is half its smaller side), springing back to the centre when the pointer lets go.
/// Each axis reads -1..1; the arrow keys and a gamepad's left stick steer it too, added to the
/// knob and clamped.
class Joystick : public Control {
public:
    bool arrowKeys = true;  ///< the arrow keys and the gamepad's left stick steer it as well

    /// The knob's offset from the centre as a fraction of the ring's radius (length <= 1).
    Vec2 knob() const { return knobPos; }
    /// Horizontal value, -1 (left) .. 1 (right).
    float horizontal() const;
    /// Vertical value, -1 (down) .. 1 (up).
    float vertical() const;
    /// Holds the knob at an offset (fractions of the radius, kept inside the ring), as a
    /// pointer holding it there would; (0, 0) is the centre. The runner's joystick verb uses it.
    void setKnob(Vec2 offset);
    /// The knob jumps to the pointer.
    void pointerDown(Vec2 uiPoint) override;
    /// The knob follows the holding pointer, kept inside the ring.
    void pointerDrag(Vec2 uiPoint) override;
    /// The knob springs back to the centre once no pointer holds it.
    void pointerUp(Vec2 uiPoint) override;
    /// Going active takes the arrow keys (when it steers with them).
    void onEnable() override;
    /// Going inactive lets go of the knob and of the arrow keys.
    void onDisable() override;
    /// Pressed by a pointer that put the knob at this offset (a replayed touch): as pointerDown.
    void pressKnob(Vec2 offset);
    /// Dragged by the holding pointer, the knob at this offset (a replayed touch): as pointerDrag.
    void dragKnob(Vec2 offset);

private:
    void knobAt(Vec2 uiPoint);
    Vec2 knobPos;
    bool holdsArrowKeys = false;
};

/// A text label.
class TextLabel : public Component {
public:
    std::string text;
    float fontSize = 24.0f;
    Color color{1, 1, 1, 1};
    std::string align = "center";  ///< "left", "center" or "right"
    float width = 0.0f;            ///< lines longer than this (UI units) wrap at spaces; 0: never
    bool caption = false;          ///< a caption: the short name beside a control or gauge, whose
                                   ///< smallest readable size is a point below the text's
};

/// A picture: a named image from the game's art, tinted, at a size.
class Sprite : public Component {
public:
    std::string image;           ///< image name
    Color color;                 ///< tint
    Vec2 size{1.0f, 1.0f};       ///< world metres, or UI units on the UI layer
    int order = 0;               ///< drawing order within its layer
    /// A row of copies (world sprites): the picture drawn tileCount times along the object's x,
    /// the first at the object's place, each next one tileStep further (0: the width, size.x).
    int32_t tileCount = 1;
    float tileStep = 0.0f;

    /// The distance between neighbouring copies' centres, in the object's local units.
    float step() const { return tileStep > 0.0f ? tileStep : size.x; }
    std::string validate() const override;
};

/// Pins a UI subtree to an edge or corner of the screen: positions in the subtree are measured
/// from that point of the actual screen instead of from its centre.
class UiAnchor : public Component {
public:
    Vec2 anchor;  ///< per axis: -1 left/bottom edge, 0 centre, 1 right/top edge
};

/// Where a UI subtree goes in the compact layout (UiSystem::compact: a small screen, a phone),
/// in place of where its transforms and anchors put it in the wide one. Placed on the screen,
/// its object stands at a point measured from an edge or corner, at a scale of its own;
/// relative, it stands where it would stand without this (in the frame of the nearest
/// UiCompact above, else where the wide layout puts it), moved and scaled from there.
/// Everything below follows in the object's own frame (their own UiAnchors are the wide
/// layout's); a nearer UiCompact below places its own subtree. Only the drawing and the
/// touching move: the objects' transforms, which game code may set (a lever's knob, a map
/// panned), stay as they are and count within the placed frame.
class UiCompact : public Component {
public:
    Vec2 anchor;              ///< per axis: -1 left/bottom edge, 0 centre, 1 right/top edge
    /// On the screen: UI units from the anchor's point. Relative: how far it moves, in units
    /// of the frame it stands in.
    Vec2 position;
    Vec2 scale{1.0f, 1.0f};   ///< its scale on the canvas (relative: times the one it would have)
    bool relative = false;    ///< moved and scaled from where it would stand, not placed on the screen
    /// Text in the subtree drawn this much larger than the scale alone would draw it (a button
    /// grown tall enough for a thumb keeps a label that fits it); times the one above, relative.
    float textScale = 1.0f;
    /// The subtree is drawn over all other UI and touched before it (a panel that needs the
    /// whole of a small screen covers the drive's controls too).
    bool onTop = false;
    std::string validate() const override;
};

/// Shows a UI subtree in one layout only ("wide" or "compact"); in the other it is neither
/// drawn nor touched, whatever its objects' active flags say.
class UiLayoutOnly : public Component {
public:
    std::string layout = "wide";  ///< "wide" or "compact"
    std::string validate() const override;
};

/// Told what each pointer event routed by the UI did; the recorder writes it down (Recorder.h).
class PointerObserver {
public:
    virtual ~PointerObserver() = default;
    /// A pointer went down on a control, which has taken it and had the press.
    virtual void controlDown(int64_t id, Control& control) = 0;
    /// The pointer holding a control moved, and the control had the drag.
    virtual void controlDrag(int64_t id, Control& control) = 0;
    /// A pointer went down on no control: in the world, or on the advert's screen.
    virtual void freeDown(int64_t id, Vec2 screen, bool onAdvert) = 0;
    /// A pointer is going up at a screen point (before its control has the up).
    virtual void pointerUp(int64_t id, Vec2 screen) = 0;
    /// A button is about to be clicked by the gamepad's focus (not by a pointer).
    virtual void focusClick(Button& /*button*/) {}
};

/// The UI of one world: the reference size, pointer routing and hit-testing.
class UiSystem {
public:
    explicit UiSystem(World& world) : w(world) {}
    /// UI units are a 1280 x 720 canvas scaled to fit the screen (origin at the centre, y up).
    Vec2 referenceSize{1280.0f, 720.0f};
    /// The player's UI scale on top of the fit (the controls smaller; edge-anchored groups stay
    /// at their edges). Above 1 it acts as 1: the fit already fills the screen along one side.
    float userScale = 1.0f;
    /// The smallest side of what a finger presses, points: a touch this close to a smaller
    /// control still takes it (Apple's 44 pt; Android asks 48 dp of 160 dpi, 44 CSS px on most).
    static constexpr float kFingerPoints = 44.0f;
    /// Maps a screen pixel (y down) to UI units.
    Vec2 screenToUi(Vec2 screen) const;
    /// Maps UI units to a screen pixel.
    Vec2 uiToScreen(Vec2 ui) const;
    /// Pixels per UI unit.
    float scale() const;
    /// Points (View::pixelsPerPoint) per UI unit: how large a unit is to the eye.
    float pointsPerUnit() const;
    /// Whether the compact layout applies: the wide one would draw its canvas at less than a
    /// point per unit (a screen under 1280 x 720 points, a phone), where its text and controls
    /// were too small to read and to touch. UiCompact and UiLayoutOnly lay it out.
    bool compact() const;
    /// Whether a UI object is shown in the layout that applies (UiLayoutOnly on it or above).
    bool shown(const GameObject& o) const;
    /// Whether a UI object's own UiCompact puts its subtree over the rest, in the layout that
    /// applies (UiCompact::onTop).
    bool onTop(const GameObject& o) const;
    /// Whether the screen asks to be turned: a touch screen held upright. The game is laid out
    /// across the screen, two thumbs on the cab's edges and the road ahead between them; the
    /// host holds it (time and sound stopped, touches ignored) under a prompt until it is turned.
    bool asksToTurn() const;
    /// Half the actual screen in UI units (640 x 360 when the aspect matches the canvas).
    Vec2 halfExtent() const;
    /// A UI object's final canvas position: its world position, offset by its anchor (in the
    /// compact layout: placed through the nearest UiCompact at or above it, if any).
    Vec2 uiPosition(const GameObject& o) const;
    /// A UI object's scale on the canvas (its lossy scale; in the compact layout relative to
    /// the nearest UiCompact's scale).
    Vec2 uiScale(const GameObject& o) const;
    /// How much larger than its scale a UI object's text is drawn (UiCompact::textScale; 1 in
    /// the wide layout).
    float textScale(const GameObject& o) const;
    /// A control's rectangle size on the canvas, UI units (never negative).
    Vec2 uiSize(const Control& c) const;
    /// The rectangle a finger takes a control in: its own, grown about its centre to at least
    /// kFingerPoints on each side (UI units).
    Vec2 fingerSize(const Control& c) const;
    /// kFingerPoints in UI units.
    float fingerSide() const;
    /// The topmost active, interactable control under a screen pixel, or nullptr. For a finger
    /// (finger true), when no control is under it, the one it is nearest to among those within
    /// their finger rectangles (fingerSize).
    Control* controlAt(Vec2 screen, bool finger = false) const;
    /// Whether the pointer at a screen pixel is over any active control.
    bool pointerOverControl(Vec2 screen) const;
    /// Routes a pointer going down; the control it hits keeps that pointer until it lifts.
    void pointerDown(int64_t id, Vec2 screen);
    /// Routes a pointer move to the control it holds.
    void pointerMove(int64_t id, Vec2 screen);
    /// Routes a pointer going up.
    void pointerUp(int64_t id, Vec2 screen);
    /// The button the gamepad's focus is on, or nullptr (also when it has gone inactive).
    Button* focus() const;
    /// Moves the focus to the nearest button on screen in a direction (UI units, y up); without
    /// a focus it lands on the topmost, then leftmost button.
    void moveFocus(Vec2 direction);
    /// Moves the focus to the next button in reading order (rows top to bottom, each left to
    /// right), or the previous one; round from the last to the first.
    void stepFocus(bool forward);
    /// Clicks the focused button; false when there is none.
    bool clickFocus();
    /// The buttons the focus and the keyboard can reach, in scene order (the last drawn on
    /// top): active, interactable, on the screen and not under a dimmed
    /// screen drawn after them (a sprite covering the whole screen, as a menu's backdrop does).
    std::vector<Button*> reachableButtons() const;
    /// Clicks the topmost reachable button whose shortcuts name this one; false without one.
    bool clickShortcut(const std::string& name);
    /// The control a pointer holds, or nullptr.
    Control* capturedBy(int64_t id) const;
    /// Hands a pointer to a control without hit-testing it (a replayed touch; the caller
    /// presses the control).
    void capture(int64_t id, Control& control);
    /// Lets go of a pointer's control, handing it the up at a UI point (a replayed touch);
    /// false when the pointer held none.
    bool release(int64_t id, Vec2 uiPoint);
    /// Tells an observer what every routed pointer event did (nullptr: nobody).
    void setObserver(PointerObserver* o) { observer = o; }

private:
    /// The topmost active control under a UI point, interactable ones only when asked.
    Control* topmostAt(Vec2 uiPoint, bool interactableOnly) const;
    /// The interactable control nearest a UI point among those whose finger rectangles hold it.
    Control* nearestInFingerReach(Vec2 uiPoint) const;
    /// The nearest UiCompact at or above an object, when the compact layout applies.
    const UiCompact* compactPlacement(const GameObject& o) const;
    /// Where a UiCompact puts its object on the canvas, and the scale it gives it.
    std::pair<Vec2, Vec2> compactFrame(const UiCompact& placed) const;
    /// The text scale a UiCompact gives its subtree.
    float compactTextScale(const UiCompact& placed) const;
    /// Where the wide layout puts an object: its world position offset by its anchor.
    Vec2 widePosition(const GameObject& o) const;

    World& w;
    std::vector<std::pair<int64_t, Control*>> captured;
    Button* focused = nullptr;
    PointerObserver* observer = nullptr;
};

class ComponentRegistry;
/// Registers the UI components with their fields.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace sl
