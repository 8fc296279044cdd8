#pragma once
// The preference store: 32-bit integers and floats under text keys, kept in a versioned text
// file and written durably (temp file, fsync, rename, fsync of the directory), by one game
// process at a time (an advisory lock on a lock file beside it). See docs/save-format.md.
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <variant>

#include "platform/storage/PrefLock.h"
#include "platform/storage/PrefRecovery.h"

namespace sl {

class Log;

/// Key-value store of the saved progress and settings.
class PrefStore {
public:
    /// An in-memory store with no file (nothing is written).
    PrefStore() = default;
    /// Reads the file at path (a missing file is an empty store) line by line: a line that is
    /// not sound is dropped with a log line naming it and the original is copied aside; a file
    /// that is not a preference file at all (or of a newer version) is moved aside whole and
    /// the store starts empty. Writes go to path. One game at a time keeps a save file: the
    /// lock beside it (PATH.lock, its folder made as needed) is taken before the file is read
    /// and held while the store lives; when another store (another game process) holds it,
    /// this one reads the file and never writes, moves or copies it (heldElsewhere()). Returns
    /// "" or why the file is refused, and then nothing is read, moved or written and the store
    /// stays empty and in memory only: path names something other than a regular file (a
    /// folder, a device, a pipe); something at PATH.lock cannot be replaced; or,
    /// named by the player (--prefs), the file is not recognisably a save of this game (its
    /// first line, or a file it cannot read), which is then left as it is.
    std::string open(const std::string& path, Log& log, bool namedByPlayer = false);
    /// The default file: $XDG_DATA_HOME/<game>/prefs.txt, else ~/.local/share/<game>/prefs.txt.
    static std::string defaultPath(const std::string& game);

    /// The integer under key; 0 when missing (a float stored there is truncated and clamped).
    int32_t getInt(const std::string& key) const;
    /// The float under key; 0 when missing.
    float getFloat(const std::string& key) const;
    /// The float under key as progress is loaded: a NaN or an infinity (which would stick for
    /// ever) reads as 0, the value of a missing key, with a log line.
    float loadFloat(const std::string& key) const;
    /// Whether the key exists.
    bool hasKey(const std::string& key) const;
    /// Sets an integer (written at the next flush).
    void setInt(const std::string& key, int32_t value);
    /// Sets a float (written at the next flush).
    void setFloat(const std::string& key, float value);
    /// Number of keys.
    size_t size() const { return values.size(); }

    /// Whether there are changes not yet written.
    bool dirty() const { return isDirty; }
    /// Writes all keys once if anything changed; false (logged, old file kept) on failure.
    bool flush();
    /// Number of file writes so far (for tests and benchmarks).
    int writeCount() const { return writes; }
    /// The file path ("" for an in-memory store).
    const std::string& path() const { return filePath; }
    /// Whether another store holds the file, so this one does not write it.
    bool heldElsewhere() const { return lockedOut; }
    /// The process id of the game holding the file (as its lock file names it), or 0.
    long holder() const { return PrefLock::holder(filePath); }
    /// Why the changes could not be written, in a player's words ("the disk is full"), from
    /// the first failed write until one succeeds; "" while everything is saved.
    const std::string& saveProblem() const { return problem; }
    /// Writes what is not written yet now, without waiting out the pause between retries (at
    /// the end of a run); false when it could not be written.
    bool saveNow();

    /// First word of the file's first line.
    static constexpr const char* fileMagic = "supplylines-prefs";
    /// The format version this build writes and the newest it reads.
    static constexpr int formatVersion = 1;

private:
    using Value = std::variant<int32_t, float>;

    void setValue(const std::string& key, Value value);
    bool takeLock(std::string* obstacle = nullptr);
    void dropLock();
    bool write(std::chrono::steady_clock::time_point now);
    bool writeFile(std::string& error, int& code) const;
    void note(const std::string& text);

    std::map<std::string, Value> values;
    std::string filePath;
    Log* log = nullptr;
    bool isDirty = false;
    int writes = 0;
    // A damaged file set aside, or waiting to be (PrefRecovery.h).
    PrefRecovery recovery;
    // The lock while this store holds it (not yet: the folder may not exist); lockedOut when
    // another store holds it.
    PrefLock lock;
    bool lockedOut = false;
    bool refused = false;  // the path is not a regular file: memory only
    // After a failed write, retry when something new is set or a second has passed, so a
    // broken disk does not cost a write attempt (and a log line) every frame.
    bool lastWriteFailed = false;
    std::string problem;  // saveProblem()
    bool changedSinceFailure = false;
    std::chrono::steady_clock::time_point failedAt{};
};

}  // namespace sl
