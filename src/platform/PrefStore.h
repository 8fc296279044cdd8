#pragma once
// The preference store: 32-bit integers and floats under text keys, kept in a versioned text
// file and written durably (temp file, fsync, rename, fsync of the directory).
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sl {

class Log;

/// Key-value store of the saved progress and settings.
class PrefStore {
public:
    /// An in-memory store with no file (nothing is written).
    PrefStore() = default;
    /// Reads the file at path (a missing file is an empty store). A file that cannot be read
    /// is moved aside under a new name, logged, and the store starts empty. Writes go to path.
    void open(const std::string& path, Log& log);
    /// The default file: $XDG_DATA_HOME/<game>/prefs.txt, else ~/.local/share/<game>/prefs.txt.
    static std::string defaultPath(const std::string& game);

    /// The integer under key; 0 when missing (a float stored there is truncated and clamped).
    int32_t getInt(const std::string& key) const;
    /// The float under key; 0 when missing.
    float getFloat(const std::string& key) const;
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

    /// First word of the file's first line.
    static constexpr const char* fileMagic = "supplylines-prefs";
    /// The format version this build writes and the newest it reads.
    static constexpr int formatVersion = 1;

private:
    using Value = std::variant<int32_t, float>;

    void setValue(const std::string& key, Value value);
    bool setAside(const std::string& why, bool reportFailure);
    bool writeFile(std::string& error) const;
    void note(const std::string& text);

    std::map<std::string, Value> values;
    std::string filePath;
    Log* log = nullptr;
    bool isDirty = false;
    int writes = 0;
    // An unreadable file that could not be moved aside yet: never write over it.
    bool blockedByUnreadable = false;
    std::string unreadableReason;
    // After a failed write, retry when something new is set or a second has passed, so a
    // broken disk does not cost a write attempt (and a log line) every frame.
    bool lastWriteFailed = false;
    bool changedSinceFailure = false;
    std::chrono::steady_clock::time_point failedAt{};
};

}  // namespace sl
