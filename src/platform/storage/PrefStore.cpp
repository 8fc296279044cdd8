#include "platform/storage/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/System.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/PrefFormat.h"

// The store itself: the values, opening a file and writing it. The file's text is
// PrefFormat's, the lock PrefLock's, and what becomes of a damaged file PrefRecovery's.

namespace sl {

namespace {

// Whether a file's text begins as a save file of this game does (or is empty): only such a file
// is set aside as a damaged save when the player names it.
bool looksLikeOurs(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::string_view magic(PrefStore::fileMagic);
    return text.empty() || text.substr(0, magic.size()) == magic;
}

// The first bytes of a file too large (or otherwise unfit) to be read whole; false when it
// cannot be opened.
bool firstBytes(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n < 0) return false;
    out.assign(buf, static_cast<size_t>(n));
    return true;
}

std::string firstLineShown(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const size_t end = text.find_first_of("\r\n");
    return prefQuoted(std::string(text.substr(0, end)));
}

}  // namespace

std::string PrefStore::open(const std::string& path, Log& logTo, bool namedByPlayer) {
    values.clear();
    filePath = path;
    log = &logTo;
    isDirty = false;
    recovery.reset();
    lastWriteFailed = false;
    problem.clear();
    lockedOut = false;
    refused = false;
    dropLock();

    // Only a regular file is read, set aside or replaced: a folder, a device or a pipe given
    // as the save file is refused before anything touches it.
    struct stat st {};
    bool missing = false;
    if (::stat(path.c_str(), &st) != 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
    } else if (std::string kind = notRegularFile(path); !kind.empty()) {
        refused = true;
        return kind + "; it is neither read nor replaced";
    }
    // One game per save file, from before it is read: a second game would otherwise play on a
    // copy and write it over the first one's progress (or the first over the second's).
    std::string dirError, obstacle;
    makeFolders(parentDir(filePath), dirError);
    if (!takeLock(&obstacle)) {
        // Held elsewhere: read as it is, never written, moved or copied (the game refuses to
        // start on it, Session.h; heldElsewhere() tells).
        if (!obstacle.empty()) {
            refused = true;
            return obstacle;
        }
        // The folder cannot be written (read-only, not made): tried again at each write.
    }
    if (missing) return "";
    std::string text;
    std::string why = readRegularFile(path, kMaxPrefFileBytes, text);
    if (why == "cannot read the file: " + std::string(std::strerror(ENOENT))) return "";  // gone since
    if (why.find("not a regular file") != std::string::npos) {
        refused = true;
        dropLock();
        return why + "; it is neither read nor replaced";
    }
    if (namedByPlayer) {
        // A file the player named that is no save of this game (a scene, a note) is theirs:
        // refused and left where it is, never moved aside.
        std::string start = why.empty() ? text : std::string();
        const bool readable = why.empty() || firstBytes(path, start);
        if (!readable || !looksLikeOurs(start)) {
            refused = true;
            dropLock();
            return (readable ? "not a save file of this game (the first line is " + firstLineShown(start) + ")"
                             : why) +
                   "; it is left as it is";
        }
    }
    PrefParseReport report;
    if (why.empty()) {
        report = parsePrefFile(text, values);
        if (report.fatal)
            why = (report.fatal->line > 0 ? "line " + std::to_string(report.fatal->line) + ": " : std::string()) +
                  report.fatal->reason;
    }
    if (!why.empty()) {
        values.clear();
        if (lockedOut) {
            // Another game process has the file: it is its to set aside, not this one's.
            note("prefs: " + filePath + ": " + why + "; another game is using the file, so it is left as it is");
            return "";
        }
        recovery.unreadable(filePath, why, log);
        return "";
    }
    if (report.faults.empty()) return "";
    for (const PrefParseError& f : report.faults)
        note("prefs: " + filePath + ": line " + std::to_string(f.line) + ": " + f.reason +
             "; the line is left out, so its key reads as missing");
    if (lockedOut) {
        note("prefs: " + filePath + ": read " + std::to_string(values.size()) +
             " keys; another game is using the file, so it is left as it is");
        return "";
    }
    recovery.damaged(filePath, text, values.size(), log);
    isDirty = true;
    return "";
}

bool PrefStore::takeLock(std::string* obstacle) {
    switch (lock.take(filePath, obstacle)) {
        case PrefLock::Taken::yes:
            lockedOut = false;
            return true;
        case PrefLock::Taken::elsewhere:
            if (!lockedOut) {
                lockedOut = true;
                note("prefs: " + filePath + ": another game is using this save file, so this one does not save");
            }
            return false;
        case PrefLock::Taken::notYet: break;
    }
    return false;
}

void PrefStore::dropLock() { lock.release(); }

std::string PrefStore::defaultPath(const std::string& game) { return userDataDir(game) + "/prefs.txt"; }

int32_t PrefStore::getInt(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    float f = std::get<float>(it->second);
    if (std::isnan(f)) return 0;
    // Converting an out-of-range float to int is undefined: clamp first.
    if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

float PrefStore::getFloat(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0.0f;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return static_cast<float>(std::get<int32_t>(it->second));
}

float PrefStore::loadFloat(const std::string& key) const {
    const float f = getFloat(key);
    if (std::isfinite(f)) return f;
    std::string text;
    appendPrefFloat(text, f);
    if (log) log->line("prefs: " + filePath + ": key " + prefQuoted(key) + " holds " + text + ", not a usable number; it reads as 0, as a missing key does");
    return 0.0f;
}

bool PrefStore::hasKey(const std::string& key) const { return values.count(key) != 0; }

void PrefStore::setValue(const std::string& key, Value value) {
    auto it = values.find(key);
    if (it != values.end() && it->second.index() == value.index()) {
        // Compare bits, so -0 over 0 or one NaN over another still counts as a change.
        bool same = false;
        if (auto* i = std::get_if<int32_t>(&value)) {
            same = std::get<int32_t>(it->second) == *i;
        } else {
            same = std::memcmp(&std::get<float>(it->second), &std::get<float>(value), sizeof(float)) == 0;
        }
        if (same) return;
    }
    values[key] = value;
    isDirty = true;
    changedSinceFailure = true;
}

void PrefStore::setInt(const std::string& key, int32_t v) { setValue(key, v); }

void PrefStore::setFloat(const std::string& key, float v) { setValue(key, v); }

void PrefStore::note(const std::string& text) {
    if (log) log->line(text);
}

bool PrefStore::flush() {
    if (!isDirty) return true;
    if (filePath.empty()) {
        isDirty = false;
        return true;
    }
    // A refused path, or a file another game process holds: memory only.
    if (refused || lockedOut) return false;
    auto now = std::chrono::steady_clock::now();
    if (lastWriteFailed && !changedSinceFailure && now - failedAt < std::chrono::seconds(1)) return false;
    return write(now);
}

bool PrefStore::saveNow() {
    if (!isDirty || filePath.empty()) return flush();
    if (refused || lockedOut) return false;
    return write(std::chrono::steady_clock::now());
}

bool PrefStore::write(std::chrono::steady_clock::time_point now) {
    std::string error;
    int code = 0;
    bool ok = true;
    if (!lock.held()) {
        std::string dirError, obstacle;
        makeFolders(parentDir(filePath), dirError);
        if (!takeLock(&obstacle)) {
            ok = false;
            code = errno;
            if (lockedOut) error = "another game is using this save file";
            else if (!obstacle.empty()) error = obstacle;
            else if (!dirError.empty()) error = dirError;
            else error = "cannot lock " + filePath + ".lock: " + std::strerror(code);
        }
    }
    if (ok && !recovery.beforeWrite(filePath, lastWriteFailed, error, log)) {
        ok = false;
        code = errno;
        if (error.empty()) error = "the damaged save cannot be set aside";
    }
    if (ok && !writeFile(error, code)) ok = false;
    if (!ok) {
        const std::string words =
            lockedOut ? "another game is using this save file"
            : !lock.held() && error.find("remove it") != std::string::npos ? "remove " + filePath + ".lock, which is in the way"
            : error.find("(remove it") != std::string::npos ? "remove " + filePath + ".tmp, which is in the way"
                                                            : writeFailureInWords(code);
        if (!lastWriteFailed || words != problem)
            note("prefs: cannot write " + filePath + ": " + error +
                 "; the previous file is kept and the changes stay in memory until a write succeeds");
        problem = words;
        lastWriteFailed = true;
        changedSinceFailure = false;
        failedAt = now;
        return false;
    }
    if (lastWriteFailed) note("prefs: " + filePath + " written again");
    lastWriteFailed = false;
    problem.clear();
    isDirty = false;
    ++writes;
    return true;
}

bool PrefStore::writeFile(std::string& error, int& code) const {
    return writeFileDurably(filePath, prefFileText(values), error, &code);
}

}  // namespace sl
