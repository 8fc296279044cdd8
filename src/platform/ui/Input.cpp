/*
 * Translates keys, gamepad buttons and gamepad axes to text names and back, using one constant
 * table for each kind so that both directions agree. Keys are found by searching pairs, while pad
 * names are found by position. Matching is exact and case-sensitive, and an unknown name gives an
 * empty optional.
 */
#include "platform/ui/Input.h"

#include <array>
#include <utility>

namespace sl {

namespace {
// Each entry carries its key, so the order here is free. A new key needs its own entry: the array
// is sized by kKeyCount, and an omitted one would leave a null name at the end for the lookups to
// compare with.
constexpr std::array<std::pair<Key, const char*>, kKeyCount> kKeyNames = {{
    {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::Enter, "Enter"}, {Key::Left, "Left"},
    {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::F11, "F11"},
    {Key::KP0, "KP0"}, {Key::KP1, "KP1"}, {Key::KP2, "KP2"}, {Key::KP3, "KP3"}, {Key::KP4, "KP4"},
    {Key::KP5, "KP5"}, {Key::KP6, "KP6"}, {Key::KP7, "KP7"}, {Key::KP8, "KP8"}, {Key::KP9, "KP9"},
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"}, {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"}, {Key::Home, "Home"}, {Key::End, "End"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
}};
// The position is the enum value, so this must follow PadButton's order: "Back" sits at index 4,
// as PadButton::Back does.
constexpr std::array<const char*, kPadButtonCount> kPadButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
// Kept in PadAxis's order for the same reason.
constexpr std::array<const char*, kPadAxisCount> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight",
};

// E can't be deduced from the arguments, so callers name it; the index of the match is cast
// straight to it.
template <class E, size_t N>
std::optional<E> fromName(const std::array<const char*, N>& names, const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

const char* padButtonName(PadButton b) { return kPadButtonNames[static_cast<size_t>(b)]; }
std::optional<PadButton> padButtonFromName(const std::string& name) { return fromName<PadButton>(kPadButtonNames, name); }
const char* padAxisName(PadAxis a) { return kPadAxisNames[static_cast<size_t>(a)]; }
std::optional<PadAxis> padAxisFromName(const std::string& name) { return fromName<PadAxis>(kPadAxisNames, name); }

const char* keyName(Key k) {
    for (const auto& [key, n] : kKeyNames)
        if (key == k) return n;
    // No table entry is called "?", so keyFromName does not turn this fallback back into a key.
    return "?";
}

std::optional<Key> keyFromName(const std::string& name) {
    for (const auto& [k, n] : kKeyNames)
        if (name == n) return k;
    return std::nullopt;
}

}  // namespace sl
