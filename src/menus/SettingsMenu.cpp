/*
 * Runs the settings panel: it shows the current settings, changes them and binds keys and pad
 * buttons to actions. Each change takes a copy of the world's Settings, edits it and hands it to
 * keep, which applies it, saves it and redraws the panel. Binding takes several frames: rebind
 * marks a row as waiting and captures the input, then lateUpdate watches for a new press and ends
 * the wait. Open and Close swap the panel with the pause screen and put the drive's display away
 * while the panel shows.
 */
#include "menus/SettingsMenu.h"

#include <cstdio>
#include <utility>

#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "shared/GameCtlState.h"

namespace sl {

namespace {

// The gate's slots by where they lie (the keypad's 7 8 9 the upper slots, 1 2 3 the lower, 5 the
// centre); which gear a slot holds is the truck's own shift pattern. The gears by their number
// follow them.
constexpr const char* kActionLabels[kActionCount] = {
    "Throttle", "Brake", "Clutch", "Gate centre", "Gate top left", "Gate low left", "Gate top middle",
    "Gate low middle", "Gate top right", "Gate low right", "Transfer upper", "Transfer lower",
    "Front drive upper", "Front drive lower", "Ignition", "Starter", "Handbrake", "Hand throttle up",
    "Hand throttle down", "Transfer other range", "Front drive other", "Screen buttons",
    "Neutral", "1st", "2nd", "3rd", "4th", "5th", "Reverse",
    "Load cargo", "Next item", "Grab", "Release", "Couple", "Uncouple", "Unload",
};

// Indexed by the numeric value of PadButton, so the order must match that enum.
constexpr const char* kPadButtonLabels[kPadButtonCount] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LS click", "RS click", "LB", "RB",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right",
};

// "Space", "Space, pad LB", "pad Back" or "none", each key as the player's keyboard prints it.
std::string bindingsText(const Input& in, const std::vector<Key>& keys, const std::vector<PadButton>& pads) {
    std::string t;
    for (Key k : keys) t += (t.empty() ? "" : " ") + in.labelOf(k);
    // The word "pad" is written once, before the first button: Space with LB and RB gives "Space,
    // pad LB RB".
    if (!pads.empty()) t += t.empty() ? "pad" : ", pad";
    for (PadButton b : pads) t += std::string(" ") + SettingsMenu::padButtonLabel(b);
    return t.empty() ? "none" : t;
}

// "0.75", "1": as few digits as the value needs.
std::string shortNumber(float v) {
    // %g prints at most six significant digits, so even a negative value with an exponent fits in
    // 16 characters.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// The first of the offered values above the current one, or the first of all.
template <size_t N>
float nextOf(const float (&values)[N], float current) {
    // The values must be listed in ascending order. The small margin keeps a stored value that
    // differs by a rounding error from being offered again. With 1, 1.5 and 2 on offer, 1 leads to
    // 1.5 and 2 leads back to 1.
    for (float v : values)
        if (v > current + 1e-4f) return v;
    return values[0];
}

// An operation takes no argument, so each action gets its own instance of Rebind with the number
// built in. Rebind07, for example, rebinds action 7, "Gate low middle".
template <size_t... I>
void addRebinds(TypeBuilder<SettingsMenu>& b, std::index_sequence<I...>) {
    auto name = [](size_t i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Rebind%02zu", i);
        return std::string(buf);
    };
    (b.op(name(I), &SettingsMenu::Rebind<static_cast<int>(I)>), ...);
}

}  // namespace

// The value is used as an index without a check, so it must be a real action below kActionCount.
const char* SettingsMenu::actionLabel(Action a) { return kActionLabels[static_cast<size_t>(a)]; }
const char* SettingsMenu::padButtonLabel(PadButton b) { return kPadButtonLabels[static_cast<size_t>(b)]; }

// Finds a row by its two-digit name, such as Rows/Row07 for action 7. A missing screen, row or
// label gives null, and refresh then skips that row.
TextLabel* SettingsMenu::rowLabel(int action) const {
    if (!Screen) return nullptr;
    char path[24];
    std::snprintf(path, sizeof path, "Rows/Row%02d", action);
    GameObject* row = Screen->findDescendant(path);
    return row ? row->getComponent<TextLabel>() : nullptr;
}

// Rewrites the whole panel from the world's Settings, so no text can lag behind a change. The only
// thing shown that is not a setting is the prompt in the waiting row.
void SettingsMenu::refresh() {
    const Settings& s = world().global<Settings>();
    for (int a = 0; a < static_cast<int>(kActionCount); ++a) {
        if (TextLabel* t = rowLabel(a)) {
            const size_t i = static_cast<size_t>(a);
            t->text = std::string(kActionLabels[a]) + ": " +
                      (a == waiting ? std::string("press a key or pad button") : bindingsText(world().input(), s.keys[i], s.pads[i]));
        }
    }
    auto label = [](TextLabel* t, const std::string& text) {
        if (t) t->text = text;
    };
    label(ClutchText, std::string("Clutch key: ") + keyModeName(s.clutchMode));
    label(HandThrottleText, std::string("Hand throttle keys: ") + keyModeName(s.handThrottleMode));
    label(PadShiftText, std::string("Pad shifts with: ") + (s.padShift == PadShift::stick ? "right stick" : "buttons"));
    label(FullscreenText, std::string("Fullscreen: ") + (s.fullscreen ? "on" : "off"));
    label(UiScaleText, "UI scale: " + shortNumber(s.uiScale));
    // A smoothing time of 0 is worded as a camera fixed to the truck instead of a lag of 0 s.
    label(CameraText, s.cameraSmoothSeconds > 0.0f ? "Camera lag: " + shortNumber(s.cameraSmoothSeconds) + " s"
                                                   : std::string("Camera: fixed to the truck"));
    label(LookAheadText, std::string("Look ahead with speed: ") + (s.lookAhead ? "on" : "off"));
    label(ClutchPedalText, std::string("Clutch pedal: ") + (s.clutchPedalLatch ? "stays where let go" : "springs back"));
    // Set without notifying, so that filling the sliders does not count as the player moving them
    // and lead back through VolumeChanged into another redraw.
    if (MasterSlider) MasterSlider->setValueWithoutNotify(s.masterVolume);
    if (EngineSlider) EngineSlider->setValueWithoutNotify(s.engineVolume);
}

// The one way a changed setting takes effect. The redraw comes last because refresh reads the
// world's Settings and not the copy passed in. Saving is skipped when no sink has been set.
void SettingsMenu::keep(const Settings& s) {
    applySettings(world(), s);
    if (const auto& save = world().global<SettingsSink>().save) save(s);
    refresh();
}

// The cab and the drive's buttons would draw over the panel: they step aside while it shows.
void SettingsMenu::showDrive(bool shown) {
    if (DriveScreen) DriveScreen->setActive(shown);
    if (!shown) {
        // hiddenCab remembers only a cab that was switched off here. One that was already inactive
        // is not recorded, so closing the panel does not switch it on.
        hiddenCab = nullptr;
        if (RigidBody* rb = world().global<GameCtlState>().TRKActiveRb) {
            GameObject& body = rb->gameObject();
            GameObject* cab = body.findChild("Cab");
            // The cab may hang under the truck's body or beside it under the same parent, so both
            // places are searched.
            if (!cab && body.parent()) cab = body.parent()->findChild("Cab");
            if (cab && cab->activeSelf()) {
                cab->setActive(false);
                hiddenCab = cab;
            }
        }
    } else if (hiddenCab) {
        hiddenCab->setActive(true);
        hiddenCab = nullptr;
    }
}

// Ends the wait for a press; -1 means that no row is waiting. The capture flags are released with
// it, or the keys and pad would stay reserved for a row that no longer listens.
void SettingsMenu::stopWaiting() {
    waiting = -1;
    world().input().padCaptured = false;
    world().input().keysCaptured = false;
}

// An unfinished wait is dropped before the redraw, so no row opens with the prompt still in it.
void SettingsMenu::Open() {
    stopWaiting();
    if (PauseScreen) PauseScreen->setActive(false);
    showDrive(false);
    if (Screen) Screen->setActive(true);
    refresh();
}

// Undoes Open and returns to the pause screen. A row still waiting is given up without changing
// its binding.
void SettingsMenu::Close() {
    stopWaiting();
    if (Screen) Screen->setActive(false);
    showDrive(true);
    if (PauseScreen) PauseScreen->setActive(true);
}

void SettingsMenu::rebind(int action) {
    Input& in = world().input();
    // A second click on the waiting row calls the wait off, while a click on another row moves the
    // wait there.
    waiting = waiting == action ? -1 : action;
    // Keys and buttons already down when the row was clicked (the pad's A that clicked it) do
    // not count: only a new press binds. Meanwhile the pad's presses are the row's, not the
    // menus' focus.
    heldWhenArmed = in.held;
    padHeldWhenArmed = in.pad.buttons;
    in.padCaptured = waiting >= 0;
    in.keysCaptured = waiting >= 0;
    refresh();
}

// Takes the first new press after rebind, looking at the keys before the pad buttons. A press that
// binds or cancels ends the pass at once, so a single wait binds one input at most.
void SettingsMenu::lateUpdate() {
    const Input& in = world().input();
    if (waiting < 0) {
        heldWhenArmed.clear();
        return;
    }
    auto cancel = [this] {
        stopWaiting();
        refresh();
    };
    for (Key k : in.held) {
        // Still down since the click. It counts again only after the loop at the end of this
        // method has seen it released.
        if (heldWhenArmed.count(k)) continue;
        // Escape (the pause) and F11 (fullscreen) belong to the window: Escape leaves the row
        // as it was, F11 is not taken.
        if (k == Key::F11) continue;
        if (k == Key::Escape) return cancel();
        Settings s = world().global<Settings>();
        // A key does one thing: it leaves any other action it was bound to.
        for (auto& keys : s.keys) std::erase(keys, k);
        // Replaces all the action's keys with this one and leaves its pad buttons alone. It must
        // follow the removal above, which would otherwise delete the new binding as well.
        s.keys[static_cast<size_t>(waiting)] = {k};
        stopWaiting();
        keep(s);
        return;
    }
    for (size_t i = 0; i < kPadButtonCount; ++i) {
        // A release clears the button's mark, so its next press counts. If A clicked the row, it
        // is skipped while held, unmarked when let go, and bound when pressed again.
        if (!in.pad.buttons[i]) padHeldWhenArmed[i] = false;
        if (!in.pad.buttons[i] || padHeldWhenArmed[i]) continue;
        const auto b = static_cast<PadButton>(i);
        // The pad's Guide is often the system's own: it leaves the row as it was.
        if (b == PadButton::Guide) return cancel();
        Settings s = world().global<Settings>();
        // As with the keys, the button is first taken from whichever action had it, then given to
        // the waiting one, whose keys stay as they are.
        for (auto& pads : s.pads) std::erase(pads, b);
        s.pads[static_cast<size_t>(waiting)] = {b};
        stopWaiting();
        keep(s);
        return;
    }
    // Let go of keys held at the click, so that pressing one of them again binds it.
    for (auto it = heldWhenArmed.begin(); it != heldWhenArmed.end();)
        it = in.key(*it) ? std::next(it) : heldWhenArmed.erase(it);
}

// Goes round hold, toggle, latch and back to hold.
void SettingsMenu::ClutchModeNext() {
    Settings s = world().global<Settings>();
    s.clutchMode = s.clutchMode == KeyMode::hold ? KeyMode::toggle
                   : s.clutchMode == KeyMode::toggle ? KeyMode::latch
                                                     : KeyMode::hold;
    keep(s);
}

// Only hold and toggle are offered here; any mode other than hold goes back to hold.
void SettingsMenu::HandThrottleModeNext() {
    Settings s = world().global<Settings>();
    s.handThrottleMode = s.handThrottleMode == KeyMode::hold ? KeyMode::toggle : KeyMode::hold;
    keep(s);
}

void SettingsMenu::PadShiftNext() {
    Settings s = world().global<Settings>();
    s.padShift = s.padShift == PadShift::buttons ? PadShift::stick : PadShift::buttons;
    keep(s);
}

void SettingsMenu::FullscreenToggle() {
    Settings s = world().global<Settings>();
    s.fullscreen = !s.fullscreen;
    keep(s);
}

// Steps through the scales in kUiScales and returns to the first after the last.
void SettingsMenu::UiScaleNext() {
    Settings s = world().global<Settings>();
    s.uiScale = nextOf(kUiScales, s.uiScale);
    keep(s);
}

// Steps through kCameraSmoothing in the same way; the value is a time in seconds.
void SettingsMenu::CameraSmoothNext() {
    Settings s = world().global<Settings>();
    s.cameraSmoothSeconds = nextOf(kCameraSmoothing, s.cameraSmoothSeconds);
    keep(s);
}

void SettingsMenu::LookAheadToggle() {
    Settings s = world().global<Settings>();
    s.lookAhead = !s.lookAhead;
    keep(s);
}

void SettingsMenu::ClutchPedalToggle() {
    Settings s = world().global<Settings>();
    s.clutchPedalLatch = !s.clutchPedalLatch;
    keep(s);
}

// Resets the bindings only; volumes, modes and display settings stay. The wait is ended before
// keep, whose redraw would otherwise still show the prompt in the waiting row.
void SettingsMenu::DefaultKeys() {
    Settings s = world().global<Settings>();
    s.keys = Settings::defaultKeys();
    s.pads = Settings::defaultPadButtons();
    stopWaiting();
    keep(s);
}

// Reads both sliders whichever one moved, and a missing slider leaves its volume as it was. When
// nothing differs from the current settings it stops, which avoids applying and saving the same
// values again.
void SettingsMenu::VolumeChanged() {
    Settings s = world().global<Settings>();
    if (MasterSlider) s.masterVolume = MasterSlider->value();
    if (EngineSlider) s.engineVolume = EngineSlider->value();
    if (s == world().global<Settings>()) return;
    keep(s);
}

// Makes the component known by name, with the objects it shows and the operations that buttons and
// sliders can call.
void registerSettingsMenu(ComponentRegistry& registry) {
    registry.add<SettingsMenu>("SettingsMenu", [](TypeBuilder<SettingsMenu>& b) {
        b.field("Screen", &SettingsMenu::Screen)
            .field("PauseScreen", &SettingsMenu::PauseScreen)
            .field("DriveScreen", &SettingsMenu::DriveScreen)
            .field("MasterSlider", &SettingsMenu::MasterSlider)
            .field("EngineSlider", &SettingsMenu::EngineSlider)
            .field("ClutchText", &SettingsMenu::ClutchText)
            .field("HandThrottleText", &SettingsMenu::HandThrottleText)
            .field("PadShiftText", &SettingsMenu::PadShiftText)
            .field("FullscreenText", &SettingsMenu::FullscreenText)
            .field("UiScaleText", &SettingsMenu::UiScaleText)
            .field("CameraText", &SettingsMenu::CameraText)
            .field("LookAheadText", &SettingsMenu::LookAheadText)
            .field("ClutchPedalText", &SettingsMenu::ClutchPedalText)
            .op("Open", &SettingsMenu::Open)
            .op("Close", &SettingsMenu::Close)
            .op("ClutchModeNext", &SettingsMenu::ClutchModeNext)
            .op("HandThrottleModeNext", &SettingsMenu::HandThrottleModeNext)
            .op("PadShiftNext", &SettingsMenu::PadShiftNext)
            .op("FullscreenToggle", &SettingsMenu::FullscreenToggle)
            .op("UiScaleNext", &SettingsMenu::UiScaleNext)
            .op("CameraSmoothNext", &SettingsMenu::CameraSmoothNext)
            .op("LookAheadToggle", &SettingsMenu::LookAheadToggle)
            .op("ClutchPedalToggle", &SettingsMenu::ClutchPedalToggle)
            .op("DefaultKeys", &SettingsMenu::DefaultKeys)
            .op("VolumeChanged", &SettingsMenu::VolumeChanged);
        // Adds one rebind operation per action, so the set grows with kActionCount. Each further
        // action also needs a label and a row in the panel.
        addRebinds(b, std::make_index_sequence<kActionCount>{});
    });
}

}  // namespace sl
