#pragma once
// The settings screen, opened from the pause menu: every cab action's keys (a row clicked, then
// the next key pressed binds it), the clutch key's mode, the master and engine volume, and the
// default keys back. Changes take effect at once and are kept through the world's SettingsSink.
#include <set>
#include <string>

#include "platform/Component.h"
#include "platform/Settings.h"

namespace sl {

class GameObject;
class Slider;
class TextLabel;

/// The settings screen's controller, on an always-active object above the screen it shows.
class SettingsMenu : public Component {
public:
    GameObject* Screen = nullptr;       ///< the settings panel, shown by Open
    GameObject* PauseScreen = nullptr;  ///< hidden while the settings are shown, back on Close
    GameObject* DriveScreen = nullptr;  ///< the drive's own buttons, hidden with the cab meanwhile
    Slider* MasterSlider = nullptr;     ///< master volume, 0..1
    Slider* EngineSlider = nullptr;     ///< engine volume, 0..1
    TextLabel* ClutchText = nullptr;    ///< the clutch key's mode

    /// Shows the settings in place of the pause menu.
    void Open();
    /// Back to the pause menu.
    void Close();
    /// Row I clicked: the next key pressed binds action I (clicked again: left as it was).
    template <int I>
    void Rebind() {
        rebind(I);
    }
    /// The clutch key's next mode: hold, toggle, latch.
    void ClutchModeNext();
    /// Every action back to its default keys.
    void DefaultKeys();
    /// A volume slider moved.
    void VolumeChanged();

    void lateUpdate() override;

    /// The label of an action on its row ("Throttle", "Gear button 1", ...).
    static const char* actionLabel(Action a);

private:
    void rebind(int action);
    void showDrive(bool shown);
    GameObject* hiddenCab = nullptr;
    void refresh();
    void keep(const Settings& s);
    TextLabel* rowLabel(int action) const;
    int waiting = -1;  ///< the action waiting for a key, or -1
    std::set<Key> heldWhenArmed;
};

class ComponentRegistry;
/// Registers SettingsMenu.
void registerSettingsMenu(ComponentRegistry& registry);

}  // namespace sl
