/*
 * Supplies the built-in key and gamepad bindings, the text names of actions and key modes, and the
 * step that puts settings into force in a world. The name table and both binding tables are
 * indexed by the numeric value of Action, so the enum's order ties them together. The two default
 * builders initialise the members of every new Settings; applySettings then copies such a value
 * into a world.
 */
#include "platform/ui/Settings.h"

#include <utility>

#include "platform/world/World.h"

namespace sl {

namespace {

// Entries must stand in the order of Action: "gear_1st" is at index 23 because Gear1st has the
// value 23. A missing entry would leave a null pointer at the end, which actionFromName would then
// compare with a string.
constexpr std::array<const char*, kActionCount> kActionNames = {
    "throttle", "brake", "clutch", "gear0", "gear1", "gear2", "gear3", "gear4", "gear5", "gear6",
    "transfer0", "transfer1", "front0", "front1", "ignition", "starter", "handbrake",
    "handthrottle_up", "handthrottle_down", "transfer_other", "front_other",
    "screen_buttons",
    "gear_neutral", "gear_1st", "gear_2nd", "gear_3rd", "gear_4th", "gear_5th", "gear_reverse",
    "load_cargo", "next_item", "grab", "release", "couple", "uncouple", "unload",
};

}  // namespace

const char* keyModeName(KeyMode m) {
    switch (m) {
        case KeyMode::toggle: return "toggle";
        case KeyMode::latch: return "latch";
        case KeyMode::hold: break;
    }
    // Hold leaves the switch by its break, so a value outside the enum also reads as "hold".
    return "hold";
}

const char* actionName(Action a) { return kActionNames[static_cast<size_t>(a)]; }

// The reverse of actionName: an exact, case-sensitive search whose index becomes the action, so
// "gear0" at index 3 gives Gear0.
std::optional<Action> actionFromName(const std::string& name) {
    for (size_t i = 0; i < kActionCount; ++i)
        if (name == kActionNames[i]) return static_cast<Action>(i);
    return std::nullopt;
}

std::array<std::vector<Key>, kActionCount> Settings::defaultKeys() {
    std::array<std::vector<Key>, kActionCount> k;
    // Replaces the action's whole list, so several keys for one action must go into a single call.
    auto bind = [&k](Action a, std::vector<Key> keys) { k[static_cast<size_t>(a)] = std::move(keys); };
    bind(Action::Throttle, {Key::Up});
    bind(Action::Brake, {Key::Down});
    bind(Action::Clutch, {Key::Space});
    // The keypad lies like the shift pattern: 7/1, 8/2, 9/3 the columns' slots, 5 the centre.
    bind(Action::Gear0, {Key::KP5});
    bind(Action::Gear1, {Key::KP7});
    bind(Action::Gear2, {Key::KP1});
    bind(Action::Gear3, {Key::KP8});
    bind(Action::Gear4, {Key::KP2});
    bind(Action::Gear5, {Key::KP9});
    bind(Action::Gear6, {Key::KP3});
    bind(Action::Transfer0, {Key::A});
    bind(Action::Transfer1, {Key::Z});
    bind(Action::Front0, {Key::S});
    bind(Action::Front1, {Key::X});
    bind(Action::Ignition, {Key::I});
    bind(Action::Starter, {Key::E});
    bind(Action::Handbrake, {Key::H});
    bind(Action::HandThrottleUp, {Key::PageUp});
    bind(Action::HandThrottleDown, {Key::PageDown});
    // The top row's digits and R engage gears by their number on every truck.
    bind(Action::GearNeutral, {Key::Num0});
    bind(Action::Gear1st, {Key::Num1});
    bind(Action::Gear2nd, {Key::Num2});
    bind(Action::Gear3rd, {Key::Num3});
    bind(Action::Gear4th, {Key::Num4});
    bind(Action::Gear5th, {Key::Num5});
    // Reverse is gear 0 in gearOfAction, while the 0 key above asks for neutral, which is -1
    // there.
    bind(Action::GearReverse, {Key::R});
    bind(Action::LoadCargo, {Key::L});
    bind(Action::NextItem, {Key::N});
    bind(Action::Grab, {Key::G});
    bind(Action::Release, {Key::F});
    bind(Action::Couple, {Key::C});
    bind(Action::Uncouple, {Key::V});
    bind(Action::Unload, {Key::U});
    return k;
}

// Actions not bound here keep an empty list, among them Throttle and Brake.
std::array<std::vector<PadButton>, kActionCount> Settings::defaultPadButtons() {
    std::array<std::vector<PadButton>, kActionCount> b;
    auto bind = [&b](Action a, PadButton button) { b[static_cast<size_t>(a)] = {button}; };
    bind(Action::Clutch, PadButton::LeftShoulder);
    // The d-pad's down, left, up and right are the centre and the upper slots of the gate's left,
    // middle and right column; X, A and B the lower slots.
    bind(Action::Gear0, PadButton::DpadDown);
    bind(Action::Gear1, PadButton::DpadLeft);
    bind(Action::Gear2, PadButton::X);
    bind(Action::Gear3, PadButton::DpadUp);
    bind(Action::Gear4, PadButton::A);
    bind(Action::Gear5, PadButton::DpadRight);
    bind(Action::Gear6, PadButton::B);
    bind(Action::TransferOther, PadButton::Back);
    bind(Action::FrontOther, PadButton::RightStick);
    bind(Action::Ignition, PadButton::Start);
    bind(Action::Starter, PadButton::RightShoulder);
    bind(Action::Handbrake, PadButton::Y);
    bind(Action::ScreenButtons, PadButton::LeftStick);
    return b;
}

// Looks at keys only, not at pad buttons; an action with no keys is never held.
bool Settings::held(const Input& in, Action a) const {
    for (Key k : keysOf(a))
        if (in.key(k)) return true;
    return false;
}

// Audio and UI keep their own copies of these two values, so changing the world's Settings alone
// would not reach them. Nothing is saved here; that is SettingsSink's part.
void applySettings(World& world, const Settings& settings) {
    world.global<Settings>() = settings;
    world.audio().setMasterVolume(settings.masterVolume);
    world.ui().userScale = settings.uiScale;
}

}  // namespace sl
