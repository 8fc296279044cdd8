#pragma once
// The player's settings: key bindings, volumes, UI scale, fullscreen, how the clutch and hand
// throttle keys act, camera smoothing. One value per world (world().global<Settings>()), filled
// by the host from the settings file; a world that was handed nothing has the defaults.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Input.h"

namespace sl {

class World;

/// What a bound key does in the cab.
enum class Action {
    Throttle, Brake, Clutch,
    Gear0, Gear1, Gear2, Gear3, Gear4, Gear5, Gear6,
    Transfer0, Transfer1, Front0, Front1,
    Ignition, Starter, Handbrake, HandThrottleUp, HandThrottleDown,
    TransferOther,  ///< the transfer to the range it is not in, while held
    FrontOther,     ///< the front drive to the position it is not in, while held
    ScreenButtons,  ///< during a drive: the pad's d-pad and A to the screen's buttons and back
    /// A gear by its number, whatever slot of the gate the truck has it in (the gearbox asks
    /// for it as that slot's button would): neutral, first to fifth, reverse.
    GearNeutral, Gear1st, Gear2nd, Gear3rd, Gear4th, Gear5th, GearReverse,
    // The screen's buttons by key: each clicks the shown button whose shortcuts name it.
    LoadCargo,  ///< "Load cargo", and "Exit loading" again
    NextItem,   ///< the crane panel's "Next item"
    Grab,       ///< the crane panel's "Grab"
    Release,    ///< the crane panel's "Release"
    Couple,     ///< "Couple" a towed gun in reach
    Uncouple,   ///< "Uncouple" it
    Unload,     ///< "Unload cargo" past the end line
};
/// Number of actions.
constexpr size_t kActionCount = static_cast<size_t>(Action::Unload) + 1;
static_assert(kActionCount <= 64, "actions are held as the bits of a 64-bit mask");
/// One bit per action (bit a for Action a), as DriverKeys holds them.
using ActionMask = uint64_t;
/// The bit of an action.
constexpr ActionMask actionBit(Action a) { return ActionMask{1} << static_cast<unsigned>(a); }

/// The name of an action in the settings file ("throttle", "gear0", ...); a button's shortcuts
/// name the screen-button actions so too ("load_cargo").
const char* actionName(Action a);
/// Whether an action works a screen button (LoadCargo ... Unload) rather than the cab.
constexpr bool isScreenButtonAction(Action a) { return a >= Action::LoadCargo; }
/// The gear (-1 neutral, 0 reverse, 1..5) a by-number gear action asks for; -10 for any other action.
constexpr int32_t gearOfAction(Action a) {
    switch (a) {
    case Action::GearNeutral: return -1;
    case Action::GearReverse: return 0;
    case Action::Gear1st: return 1;
    case Action::Gear2nd: return 2;
    case Action::Gear3rd: return 3;
    case Action::Gear4th: return 4;
    case Action::Gear5th: return 5;
    default: return -10;
    }
}
/// The action of a name; empty when unknown.
std::optional<Action> actionFromName(const std::string& name);

/// How a pedal key acts.
enum class KeyMode {
    hold,    ///< acts while the key is held
    toggle,  ///< a press starts, the next press stops
    latch,   ///< clutch only: a press pushes the pedal down and nothing lets it up (the old cab)
};

/// The name of a key mode, as the settings file writes it ("hold", "toggle", "latch").
const char* keyModeName(KeyMode m);

/// How a gamepad works the gear lever.
enum class PadShift {
    buttons,  ///< the d-pad and face buttons as the gate's slots
    stick,    ///< the right stick as an H-pattern: in a slot asks for its gear, at the centre for neutral
};

/// The player's settings.
struct Settings {
    /// Keys bound to each action (any of them acts); the defaults of docs/controls.md.
    std::array<std::vector<Key>, kActionCount> keys = defaultKeys();
    /// Gamepad buttons bound to each action (any of them acts); the defaults of docs/controls.md.
    std::array<std::vector<PadButton>, kActionCount> pads = defaultPadButtons();
    float masterVolume = 1.0f;   ///< 0..1, every sound
    float engineVolume = 1.0f;   ///< 0..1, the engine, gearbox and transfer voices on top
    float uiScale = 1.0f;        ///< 0.5..2, the cab and menus larger or smaller
    bool fullscreen = false;     ///< start in desktop fullscreen
    KeyMode clutchMode = KeyMode::hold;
    float clutchReturnSeconds = 0.5f;  ///< the clutch key let go: pedal fully up in this time
    KeyMode handThrottleMode = KeyMode::hold;
    float cameraSmoothSeconds = 0.0f;  ///< 0..2, how far the camera lags the truck (0: locked to it)
    PadShift padShift = PadShift::buttons;
    /// The camera looks further down the road as the truck goes faster (and zooms out a little).
    bool lookAhead = true;
    /// The on-screen clutch pedal stays where the pointer lets go of it (one pointer can then
    /// push it down, work a gear and let it up); off, it springs back up.
    bool clutchPedalLatch = false;

    /// The keys of an action.
    const std::vector<Key>& keysOf(Action a) const { return keys[static_cast<size_t>(a)]; }
    /// The gamepad buttons of an action.
    const std::vector<PadButton>& padsOf(Action a) const { return pads[static_cast<size_t>(a)]; }
    /// Whether any key bound to the action is held.
    bool held(const Input& in, Action a) const;

    /// Same settings.
    bool operator==(const Settings&) const = default;
    /// The default key bindings.
    static std::array<std::vector<Key>, kActionCount> defaultKeys();
    /// The default gamepad bindings.
    static std::array<std::vector<PadButton>, kActionCount> defaultPadButtons();
};

/// Where a world's changed settings are kept: the host fills the slot (the game in its window
/// saves to the settings file); empty, changes last as long as the world.
struct SettingsSink {
    std::function<void(const Settings&)> save;
};

/// Hands settings to a world: its Settings, the master volume and the UI scale.
void applySettings(World& world, const Settings& settings);

}  // namespace sl
