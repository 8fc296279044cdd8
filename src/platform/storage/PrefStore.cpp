#include "platform/storage/PrefStore.h"

#include <sys/stat.h>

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

std::string PrefStore::open(const std::string& path, Log& logTo) {
    values.clear();
    filePath = path;
    log = &logTo;
    isDirty = false;
    recovery.reset();
    lastWriteFailed = false;
    lockedOut = false;
    refused = false;
    dropLock();

    // Only a regular file is read, set aside or replaced: a folder, a device or a pipe given
    // as the save file is refused before anything touches it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "";
    } else if (std::string kind = notRegularFile(path); !kind.empty()) {
        refused = true;
        return kind + "; it is neither read nor replaced";
    }
    std::string text;
    std::string why = readRegularFile(path, kMaxPrefFileBytes, text);
    if (why == "cannot read the file: " + std::string(std::strerror(ENOENT))) return "";  // gone since
    if (why.find("not a regular file") != std::string::npos) {
        refused = true;
        return why + "; it is neither read nor replaced";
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
        if (!takeLock()) {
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
    if (!takeLock()) {
        note("prefs: " + filePath + ": read " + std::to_string(values.size()) +
             " keys; another game is using the file, so it is left as it is");
        return "";
    }
    recovery.damaged(filePath, text, values.size(), log);
    isDirty = true;
    return "";
}

bool PrefStore::takeLock() {
    switch (lock.take(filePath)) {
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

    std::string error;
    bool ok = true;
    if (!lock.held()) {
        std::string dirError;
        makeFolders(parentDir(filePath), dirError);
        if (!takeLock()) {
            if (lockedOut) return false;
            if (dirError.empty()) error = "cannot lock " + filePath + ".lock: " + std::strerror(errno);
            ok = false;
            if (!dirError.empty()) error = dirError;
        }
    }
    if (ok && !recovery.beforeWrite(filePath, lastWriteFailed, error, log)) ok = false;
    if (ok && !writeFile(error)) ok = false;
    if (!ok && !error.empty()) {
        if (!lastWriteFailed) {
            note("prefs: cannot write " + filePath + ": " + error +
                 "; the previous file is kept and the changes stay in memory until a write succeeds");
        }
    }
    if (!ok) {
        lastWriteFailed = true;
        changedSinceFailure = false;
        failedAt = now;
        return false;
    }
    if (lastWriteFailed) note("prefs: " + filePath + " written again");
    lastWriteFailed = false;
    isDirty = false;
    ++writes;
    return true;
}

bool PrefStore::writeFile(std::string& error) const { return writeFileDurably(filePath, prefFileText(values), error); }

}  // namespace sl
