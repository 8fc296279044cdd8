#include "menus/SettingsMenu.h"

#include <cstdio>
#include <utility>

#include "platform/ComponentType.h"
#include "platform/Physics.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "shared/GameCtlState.h"

namespace sl {

namespace {

constexpr const char* kActionLabels[kActionCount] = {
    "Throttle", "Brake", "Clutch", "Gear slot centre", "Gear slot 1", "Gear slot 2", "Gear slot 3",
    "Gear slot 4", "Gear slot 5", "Gear slot 6", "Transfer upper", "Transfer lower", "Front drive upper",
    "Front drive lower", "Ignition", "Starter", "Handbrake", "Hand throttle up", "Hand throttle down",
};

std::string keysText(const std::vector<Key>& keys) {
    if (keys.empty()) return "none";
    std::string t;
    for (Key k : keys) t += (t.empty() ? "" : " ") + std::string(keyName(k));
    return t;
}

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

const char* SettingsMenu::actionLabel(Action a) { return kActionLabels[static_cast<size_t>(a)]; }

TextLabel* SettingsMenu::rowLabel(int action) const {
    if (!Screen) return nullptr;
    char path[24];
    std::snprintf(path, sizeof path, "Rows/Row%02d", action);
    GameObject* row = Screen->findDescendant(path);
    return row ? row->getComponent<TextLabel>() : nullptr;
}

void SettingsMenu::refresh() {
    const Settings& s = world().global<Settings>();
    for (int a = 0; a < static_cast<int>(kActionCount); ++a) {
        if (TextLabel* t = rowLabel(a)) {
            t->text = std::string(kActionLabels[a]) + ": " +
                      (a == waiting ? std::string("press a key") : keysText(s.keys[static_cast<size_t>(a)]));
        }
    }
    if (ClutchText) ClutchText->text = std::string("Clutch key: ") + keyModeName(s.clutchMode);
    if (MasterSlider) MasterSlider->setValueWithoutNotify(s.masterVolume);
    if (EngineSlider) EngineSlider->setValueWithoutNotify(s.engineVolume);
}

void SettingsMenu::keep(const Settings& s) {
    applySettings(world(), s);
    if (const auto& save = world().global<SettingsSink>().save) save(s);
    refresh();
}

// The cab and the drive's buttons would draw over the panel: they step aside while it shows.
void SettingsMenu::showDrive(bool shown) {
    if (DriveScreen) DriveScreen->setActive(shown);
    if (!shown) {
        hiddenCab = nullptr;
        if (RigidBody* rb = world().global<GameCtlState>().TRKActiveRb) {
            GameObject& body = rb->gameObject();
            GameObject* cab = body.findChild("Cab");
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

void SettingsMenu::Open() {
    waiting = -1;
    if (PauseScreen) PauseScreen->setActive(false);
    showDrive(false);
    if (Screen) Screen->setActive(true);
    refresh();
}

void SettingsMenu::Close() {
    waiting = -1;
    if (Screen) Screen->setActive(false);
    showDrive(true);
    if (PauseScreen) PauseScreen->setActive(true);
}

void SettingsMenu::rebind(int action) {
    waiting = waiting == action ? -1 : action;
    // Keys already down when the row was clicked do not count: only a new press binds.
    heldWhenArmed = world().input().held;
    refresh();
}

void SettingsMenu::lateUpdate() {
    const Input& in = world().input();
    if (waiting < 0) {
        heldWhenArmed.clear();
        return;
    }
    for (Key k : in.held) {
        if (heldWhenArmed.count(k)) continue;
        // Escape (the pause) and F11 (fullscreen) belong to the window: Escape leaves the row
        // as it was, F11 is not taken.
        if (k == Key::F11) continue;
        if (k == Key::Escape) {
            waiting = -1;
            refresh();
            return;
        }
        Settings s = world().global<Settings>();
        // A key does one thing: it leaves any other action it was bound to.
        for (auto& keys : s.keys) std::erase(keys, k);
        s.keys[static_cast<size_t>(waiting)] = {k};
        waiting = -1;
        keep(s);
        return;
    }
    // Let go of keys held at the click, so that pressing one of them again binds it.
    for (auto it = heldWhenArmed.begin(); it != heldWhenArmed.end();)
        it = in.key(*it) ? std::next(it) : heldWhenArmed.erase(it);
}

void SettingsMenu::ClutchModeNext() {
    Settings s = world().global<Settings>();
    s.clutchMode = s.clutchMode == KeyMode::hold ? KeyMode::toggle
                   : s.clutchMode == KeyMode::toggle ? KeyMode::latch
                                                     : KeyMode::hold;
    keep(s);
}

void SettingsMenu::DefaultKeys() {
    Settings s = world().global<Settings>();
    s.keys = Settings::defaultKeys();
    waiting = -1;
    keep(s);
}

void SettingsMenu::VolumeChanged() {
    Settings s = world().global<Settings>();
    if (MasterSlider) s.masterVolume = MasterSlider->value();
    if (EngineSlider) s.engineVolume = EngineSlider->value();
    if (s == world().global<Settings>()) return;
    keep(s);
}

void registerSettingsMenu(ComponentRegistry& registry) {
    registry.add<SettingsMenu>("SettingsMenu", [](TypeBuilder<SettingsMenu>& b) {
        b.field("Screen", &SettingsMenu::Screen)
            .field("PauseScreen", &SettingsMenu::PauseScreen)
            .field("DriveScreen", &SettingsMenu::DriveScreen)
            .field("MasterSlider", &SettingsMenu::MasterSlider)
            .field("EngineSlider", &SettingsMenu::EngineSlider)
            .field("ClutchText", &SettingsMenu::ClutchText)
            .op("Open", &SettingsMenu::Open)
            .op("Close", &SettingsMenu::Close)
            .op("ClutchModeNext", &SettingsMenu::ClutchModeNext)
            .op("DefaultKeys", &SettingsMenu::DefaultKeys)
            .op("VolumeChanged", &SettingsMenu::VolumeChanged);
        addRebinds(b, std::make_index_sequence<kActionCount>{});
    });
}

}  // namespace sl
