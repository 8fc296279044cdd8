#pragma once
// Input as data: keys held, pointers, the virtual joystick, and the camera's view that pointer
// positions are mapped to the world through.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Camera.h"

namespace sl {

/// The keys the game reads, by their place on the keyboard (the window reads scancodes): each
/// is named after the key in that place on a US board, so that A is the key right of Caps Lock
/// whatever a French or German layout prints on it.
enum class Key {
    Space, Escape, Enter, Left, Right, Up, Down, F11,
    KP0, KP1, KP2, KP3, KP4, KP5, KP6, KP7, KP8, KP9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    PageUp, PageDown, Tab, Backspace, Home, End,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,  ///< the digits of the top row
    LeftShift, RightShift,
};
/// Number of keys.
constexpr size_t kKeyCount = static_cast<size_t>(Key::RightShift) + 1;

/// Parses a key name ("Space", "KP5", "A", "Escape", "1" for the top row's 1); empty when unknown.
std::optional<Key> keyFromName(const std::string& name);
/// The name of a key, as keyFromName reads it (the settings file and input scripts use it).
const char* keyName(Key k);

/// The buttons of a gamepad, laid out as SDL's game-controller layer names them (A the bottom
/// face button, B the right, X the left, Y the top).
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};
/// Number of gamepad buttons.
constexpr size_t kPadButtonCount = static_cast<size_t>(PadButton::DpadRight) + 1;

/// The axes of a gamepad.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
/// Number of gamepad axes.
constexpr size_t kPadAxisCount = static_cast<size_t>(PadAxis::TriggerRight) + 1;

/// The name of a pad button ("A", "Back", "LeftShoulder", "DpadUp", ...) and back.
const char* padButtonName(PadButton b);
std::optional<PadButton> padButtonFromName(const std::string& name);
/// The name of a pad axis ("LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight") and back.
const char* padAxisName(PadAxis a);
std::optional<PadAxis> padAxisFromName(const std::string& name);

/// The gamepads' state, every connected pad folded into one.
struct Gamepad {
    int connected = 0;                            ///< pads plugged in now
    std::array<bool, kPadButtonCount> buttons{};  ///< held
    std::array<float, kPadAxisCount> axes{};      ///< sticks -1..1 (x right, y up), triggers 0..1
    /// Whether a button is held.
    bool held(PadButton b) const { return buttons[static_cast<size_t>(b)]; }
    /// An axis's value.
    float axis(PadAxis a) const { return axes[static_cast<size_t>(a)]; }
};

/// One finger or the mouse.
struct Pointer {
    bool down = false;
    Vec2 screen;  ///< pixels, y down
    /// A replayed touch's world point, as it was recorded; unset, the screen point is mapped
    /// through the view.
    std::optional<Vec2> world = std::nullopt;
};

/// The input state of one world, filled by the window or the runner.
struct Input {
    std::set<Key> held;                 ///< keys held down now
    std::map<int64_t, Pointer> pointers; ///< active pointers by id; id 0 is the mouse
    int64_t primaryId = 0;              ///< the pointer the game's pointer queries read
    Vec2 joystick;                      ///< the virtual joystick, -1..1 on each axis
    View view;                          ///< the camera's view, for screen-to-world
    Gamepad pad;                        ///< the gamepads
    /// The cab is driving with the gamepad (set by it at every step of a drive): while time runs
    /// then, the d-pad and A are the cab's; otherwise they move the menus' focus and click.
    bool padDrives = false;
    /// A settings row waits for a pad button to bind: the pad's presses are its own, not the
    /// menus' focus.
    bool padCaptured = false;
    /// During a drive, the pad's d-pad and A work the screen's buttons (the focus) instead of the
    /// cab; the screen-buttons action switches it (Window), the end of a drive clears it.
    bool padOnScreen = false;
    /// Active controls that steer with the arrow keys and the gamepad's left stick (the crane's
    /// joystick): while there is one, those are theirs and the cab leaves them alone.
    int arrowKeyUsers = 0;
    /// The cab is driven by a script (an instruction film): the window holds none of the
    /// player's keys that are bound to the cab's actions, nor the pad's buttons and sticks, for
    /// this world; the pad's d-pad and A move and click the focus.
    bool scriptedCab = false;
    /// A settings row waits for a key to bind: every key is its own, none moves the menus' focus.
    bool keysCaptured = false;
    /// The mouse's right button is held: with one pointer, it holds the clutch pedal down.
    bool rightButton = false;
    /// What the player's keyboard prints on a key (the window asks its layout: the key named A
    /// is "Q" on a French board); unset, the key's own name.
    std::function<std::string(Key)> keyLabel;

    /// The label of a key as the player's keyboard shows it.
    std::string labelOf(Key k) const { return keyLabel ? keyLabel(k) : std::string(keyName(k)); }

    /// Whether a key is held.
    bool key(Key k) const { return held.count(k) != 0; }
    /// Sets a key held or released.
    void setKey(Key k, bool down) {
        if (down) held.insert(k); else held.erase(k);
    }
    /// The primary pointer's state.
    Pointer primary() const {
        auto it = pointers.find(primaryId);
        return it == pointers.end() ? Pointer{} : it->second;
    }
    /// A pointer's position in world coordinates: through the view as it stands now.
    Vec2 pointerWorld(const Pointer& p) const { return p.world ? *p.world : view.screenToWorld(p.screen); }
    /// The primary pointer's position in world coordinates.
    Vec2 primaryWorld() const { return pointerWorld(primary()); }
    /// A pointer went down; the first one down becomes the primary pointer.
    void pointerDown(int64_t id, Vec2 screen, std::optional<Vec2> worldPoint = {}) {
        pointers[id] = Pointer{true, screen, worldPoint};
        if (pointers.size() == 1) primaryId = id;
    }
    /// A pointer that is down moved.
    void pointerMoved(int64_t id, Vec2 screen, std::optional<Vec2> worldPoint = {}) {
        auto it = pointers.find(id);
        if (it == pointers.end()) return;
        it->second.screen = screen;
        it->second.world = worldPoint;
    }
    /// A pointer went up; the primary role passes to the lowest id still down.
    void pointerUp(int64_t id) {
        pointers.erase(id);
        if (primaryId == id && !pointers.empty()) primaryId = pointers.begin()->first;
    }
};

}  // namespace sl
