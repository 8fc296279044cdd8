#pragma once
// Input as data: keys held, pointers, the virtual joystick, and the camera's view that pointer
// positions are mapped to the world through.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Camera.h"
#include "platform/Math.h"

namespace sl {

/// The keys the game reads.
enum class Key {
    Space, Escape, Enter, Left, Right, Up, Down, F11,
    KP0, KP1, KP2, KP3, KP4, KP5, KP6, KP7, KP8, KP9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    PageUp, PageDown, Tab, Backspace, Home, End,
};

/// Parses a key name ("Space", "KP5", "A", "Escape"); empty when unknown.
std::optional<Key> keyFromName(const std::string& name);
/// The name of a key, as keyFromName reads it.
const char* keyName(Key k);

/// One finger or the mouse.
struct Pointer {
    bool down = false;
    Vec2 screen;  ///< pixels, y down
};

/// The input state of one world, filled by the window or the runner.
struct Input {
    std::set<Key> held;                 ///< keys held down now
    std::map<int64_t, Pointer> pointers; ///< active pointers by id; id 0 is the mouse
    int64_t primaryId = 0;              ///< the pointer the game's pointer queries read
    Vec2 joystick;                      ///< the virtual joystick, -1..1 on each axis
    View view;                          ///< the camera's view, for screen-to-world
    /// Active controls that steer with the arrow keys (the crane's joystick): while there is
    /// one, the arrow keys are theirs and the cab leaves them alone.
    int arrowKeyUsers = 0;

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
    /// The primary pointer's position in world coordinates.
    Vec2 primaryWorld() const { return view.screenToWorld(primary().screen); }
};

}  // namespace sl
