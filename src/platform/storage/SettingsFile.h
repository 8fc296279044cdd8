#pragma once
// The settings file: the player's Settings as "name = value" lines under a versioned first
// line, in the user's config folder and apart from the saved progress. Written durably like
// the save file; a file that cannot be read is moved aside with a log line and the game goes
// on with the defaults.
#include <string>
#include <vector>

#include "platform/ui/Settings.h"

namespace sl {

class Log;

/// The settings as the file writes them.
std::string settingsText(const Settings& settings);

/// What reading a settings file's text found.
struct SettingsRead {
    /// Why the text is no settings file this game reads at all ("" when it is one): empty,
    /// another first line, a newer version. Then nothing of it is used.
    std::string unreadable;
    /// The lines left out, each "line N: reason"; every other line was read.
    std::vector<std::string> dropped;
};
/// Reads a settings file's text into out, line by line: names it lacks keep out's values, a
/// line that cannot be read is left out (its setting keeps out's value) and named. Accepted as
/// editors write them: a UTF-8 byte-order mark, CRLF line ends, blank lines.
SettingsRead parseSettings(const std::string& text, Settings& out);

/// One settings file.
class SettingsFile {
public:
    /// Reads the file at path (missing: the defaults). A line that cannot be read is left out
    /// with a log line naming it, and the original is copied aside before the first save
    /// writes over it; a file that is no settings file at all is moved aside under a new name,
    /// logged, and the defaults are used. Saves go to path. Only a regular file is read or
    /// moved: a folder, a pipe or a device there is left alone, logged, and the settings are
    /// kept in memory only; the reason is returned ("" otherwise).
    std::string open(const std::string& path, Log& log);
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
    bool blocked = false;  ///< an unreadable file that could not be moved aside, or no regular file: never written over
    std::string damagedOriginal;  ///< a file read with lines left out: copied aside before it is written over
};

}  // namespace sl
