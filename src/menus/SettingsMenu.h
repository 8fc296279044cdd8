#pragma once
// The settings screen, opened from the pause menu: every cab action's keys and gamepad buttons (a
// row clicked, then the next key or pad button pressed binds it), the clutch and hand-throttle
// keys' modes, the pad's shifting, fullscreen, the UI scale, the camera's smoothing and look-ahead,
// the clutch pedal's latch, the master
// and engine volume, and the default bindings back. Changes take effect at once and are kept
// through the world's SettingsSink.
#include <array>
#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Settings.h"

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
    TextLabel* ClutchText = nullptr;        ///< the clutch key's mode
    TextLabel* HandThrottleText = nullptr;  ///< the hand-throttle keys' mode
    TextLabel* PadShiftText = nullptr;      ///< how the pad shifts
    TextLabel* FullscreenText = nullptr;    ///< fullscreen or not
    TextLabel* UiScaleText = nullptr;       ///< the UI scale
    TextLabel* CameraText = nullptr;        ///< the camera's smoothing
    TextLabel* LookAheadText = nullptr;     ///< whether the camera looks ahead with speed
    TextLabel* ClutchPedalText = nullptr;   ///< whether the on-screen clutch pedal latches

    /// Shows the settings in place of the pause menu.
    void Open();
    /// Back to the pause menu.
    void Close();
    /// Row I clicked: the next key or pad button pressed binds action I (clicked again, Escape or
    /// the pad's Guide: left as it was).
    template <int I>
    void Rebind() {
        rebind(I);
    }
    /// The clutch key's next mode: hold, toggle, latch.
    void ClutchModeNext();
    /// The hand-throttle keys' other mode: hold, toggle.
    void HandThrottleModeNext();
    /// The pad's other way of shifting: the buttons, the right stick.
    void PadShiftNext();
    /// Fullscreen on or off (the window follows the setting).
    void FullscreenToggle();
    /// The next UI scale of kUiScales.
    void UiScaleNext();
    /// The next camera smoothing of kCameraSmoothing.
    void CameraSmoothNext();
    /// The camera's look-ahead on or off.
    void LookAheadToggle();
    /// The on-screen clutch pedal's latch on or off.
    void ClutchPedalToggle();
    /// Every action back to its default keys and pad buttons.
    void DefaultKeys();
    /// A volume slider moved.
    void VolumeChanged();

    void lateUpdate() override;

    /// The label of an action on its row ("Throttle", "Gear button 1", ...).
    static const char* actionLabel(Action a);
    /// A pad button as the rows show it ("LB", "D-pad up", ...).
    static const char* padButtonLabel(PadButton b);
    /// The UI scales the screen offers, in order.
    static constexpr float kUiScales[] = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
    /// The camera smoothings the screen offers (seconds, 0: fixed to the truck), in order.
    static constexpr float kCameraSmoothing[] = {0.0f, 0.1f, 0.25f, 0.5f, 1.0f};

private:
    void rebind(int action);
    void showDrive(bool shown);
    GameObject* hiddenCab = nullptr;
    void refresh();
    void keep(const Settings& s);
    TextLabel* rowLabel(int action) const;
    void stopWaiting();
    int waiting = -1;  ///< the action waiting for a key or pad button, or -1
    std::set<Key> heldWhenArmed;
    std::array<bool, kPadButtonCount> padHeldWhenArmed{};
};

class ComponentRegistry;
/// Registers SettingsMenu.
void registerSettingsMenu(ComponentRegistry& registry);

}  // namespace sl
