#pragma once
// The settings file: the player's Settings as "name = value" lines under a versioned first
// line, in the user's config folder and apart from the saved progress. Written durably like
// the save file; a file that cannot be read is moved aside with a log line and the game goes
// on with the defaults.
#include <string>

#include "platform/ui/Settings.h"

namespace sl {

class Log;

/// The settings as the file writes them.
std::string settingsText(const Settings& settings);
/// Reads a settings file's text into out (names it lacks keep out's values); "" or why not,
/// as "line N: reason".
std::string parseSettings(const std::string& text, Settings& out);

/// One settings file.
class SettingsFile {
public:
    /// Reads the file at path (missing: the defaults). An unreadable one is moved aside under a
    /// new name, logged, and the defaults are used. Saves go to path.
    void open(const std::string& path, Log& log);
    /// The default file: $XDG_CONFIG_HOME/<game>/settings.txt, else ~/.config/<game>/settings.txt.
    static std::string defaultPath(const std::string& game);

    /// The settings read (or last saved).
    const Settings& settings() const { return current; }
    /// Keeps and writes new settings; false (logged, the old file kept) when they cannot be written.
    bool save(const Settings& settings);
    /// The file's path ("" before open).
    const std::string& path() const { return filePath; }

    /// First word of the file's first line.
    static constexpr const char* fileMagic = "supplylines-settings";
    /// The format version this build writes and the newest it reads (2 added the gamepad's
    /// buttons, pad.ACTION, and the transfer_other, front_other and screen_buttons actions; 3
    /// the gears by number, the screen buttons' keys, look_ahead and clutch_pedal_latch, and keys
    /// named by their place on the keyboard).
    static constexpr int formatVersion = 3;

private:
    Settings current;
    std::string filePath;
    Log* log = nullptr;
    bool blocked = false;  ///< an unreadable file that could not be moved aside: never written over
};

}  // namespace sl
