#include "platform/ui/MenuKeys.h"

#include <algorithm>

#include "platform/ui/Settings.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

bool boundToCab(const Settings& s, Key k) {
    for (size_t a = 0; a < kActionCount; ++a) {
        if (isScreenButtonAction(static_cast<Action>(a))) continue;
        const std::vector<Key>& keys = s.keys[a];
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return true;
    }
    return false;
}

bool isArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

}  // namespace

bool driveRunning(const World& world) {
    return world.input().padDrives && world.time().timeScale != 0.0f;
}

KeyUse menuKeyDown(World& world, Key key) {
    const Input& in = world.input();
    if (in.keysCaptured || world.ads().screen()) return KeyUse::None;
    UiSystem& ui = world.ui();
    const Settings& settings = world.global<Settings>();
    const bool driving = driveRunning(world);
    if (key == Key::Escape) return ui.clickShortcut("cancel") ? KeyUse::Taken : KeyUse::Pause;
    // The screen's buttons of a drive, by their actions' keys.
    if (driving) {
        for (size_t a = 0; a < kActionCount; ++a) {
            const auto action = static_cast<Action>(a);
            if (!isScreenButtonAction(action)) continue;
            const std::vector<Key>& keys = settings.keys[a];
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
            if (ui.clickShortcut(actionName(action))) return KeyUse::Taken;
        }
        // A key the cab uses stays the cab's, and the arrows are the pedals' and the crane's.
        if (boundToCab(settings, key) || isArrow(key)) return KeyUse::None;
    }
    switch (key) {
        case Key::Tab:
            ui.stepFocus(!(in.key(Key::LeftShift) || in.key(Key::RightShift)));
            return KeyUse::Taken;
        case Key::Enter: {
            // The first Enter shows where the focus is; the next clicks it.
            const std::vector<Button*> reachable = ui.reachableButtons();
            if (std::find(reachable.begin(), reachable.end(), ui.focus()) != reachable.end() && ui.clickFocus())
                return KeyUse::Taken;
            // Without a focus on the screen Enter clicks its default button (the way on), if
            // it has one; else it shows where the focus starts.
            if (ui.clickShortcut("default")) return KeyUse::Taken;
            ui.moveFocus({0.0f, 0.0f});
            return KeyUse::Taken;
        }
        case Key::Left: ui.moveFocus({-1.0f, 0.0f}); return KeyUse::Taken;
        case Key::Right: ui.moveFocus({1.0f, 0.0f}); return KeyUse::Taken;
        case Key::Up: ui.moveFocus({0.0f, 1.0f}); return KeyUse::Taken;
        case Key::Down: ui.moveFocus({0.0f, -1.0f}); return KeyUse::Taken;
        default: return KeyUse::None;
    }
}

}  // namespace sl
