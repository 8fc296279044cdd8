#pragma once
// The keyboard on the screen's buttons, the same in the window and in a headless run's script:
// Tab and Shift+Tab step the focus through the buttons in reading order, the arrow keys move it
// by direction (out of a running drive, where they are the cab's), Enter clicks it (without a
// focus, the screen's default button: the button whose shortcuts name "default"), Escape clicks
// the screen's cancel button (the button whose shortcuts name "cancel": Back, Resume, Exit
// loading, the drive's pause), and while a drive runs a key bound to a screen-button action
// (Settings: load_cargo ... unload) clicks the shown button whose shortcuts name that action.

namespace sl {

class World;
enum class Key;

/// What a key going down did on the screen's buttons.
enum class KeyUse {
    None,   ///< nothing: the key is the cab's (or nobody's), held as usual
    Taken,  ///< it moved the focus or clicked a button: the caller does not hold it
    Pause,  ///< Escape with no cancel button shown: the player's pause
};

/// A key went down (not an auto-repeat); what the screen's buttons made of it. While a settings
/// row waits for a key (Input::keysCaptured), or an advert fills the screen, nothing.
KeyUse menuKeyDown(World& world, Key key);

/// Whether a drive is running (the cab drives and time goes on): the d-pad and the arrow keys
/// are then the cab's, not the focus's.
bool driveRunning(const World& world);

}  // namespace sl
