#include "platform/storage/PrefStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/core/System.h"
#include "platform/storage/DurableFile.h"

namespace sl {

namespace {

const char hexDigits[] = "0123456789abcdef";

// Keys are written between double quotes; the quote, the backslash and every byte outside
// printable ASCII become escapes, so any byte string survives and the file stays one key a line.
void appendKey(std::string& out, const std::string& key) {
    out += '"';
    for (unsigned char c : key) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hexDigits[c >> 4];
            out += hexDigits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Shortest decimal text that reads back to the same float; NaN keeps its bit pattern.
void appendFloat(std::string& out, float value) {
    char buf[32];
    if (std::isnan(value)) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        out += "nan:";
        for (int shift = 28; shift >= 0; shift -= 4) out += hexDigits[(bits >> shift) & 15];
        return;
    }
    auto res = sl::toChars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <typename T>
bool parseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto res = sl::fromChars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::optional<float> parseFloat(std::string_view text) {
    if (text.substr(0, 4) == "nan:") {
        std::string_view digits = text.substr(4);
        if (digits.size() != 8) return std::nullopt;
        uint32_t bits = 0;
        for (char c : digits) {
            int v = hexValue(c);
            if (v < 0) return std::nullopt;
            bits = (bits << 4) | static_cast<uint32_t>(v);
        }
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isnan(value)) return std::nullopt;
        return value;
    }
    float value = 0;
    if (!parseWhole(text, value)) return std::nullopt;
    return value;
}

// Why a file or a line of it could not be read, and where.
struct ParseError {
    int line = 0;  // 0 when the fault is not on one line
    std::string reason;
};

// The largest save file read (a whole save is a few kilobytes).
constexpr size_t kMaxFileBytes = 16u << 20;

std::string inQuotes(std::string_view text) {
    std::string out;
    appendKey(out, std::string(text));
    if (out.size() > 60) out = out.substr(0, 57) + "...";
    return out;
}

// Parses one entry line: T "key" value.
std::optional<ParseError> parseEntry(std::string_view line, int number,
                                     std::map<std::string, std::variant<int32_t, float>>& into) {
    if (line.size() < 2 || (line[0] != 'i' && line[0] != 'f') || line[1] != ' ') {
        return ParseError{number, "expected 'i' or 'f', a key and a value, found " + inQuotes(line)};
    }
    if (line.size() < 3 || line[2] != '"') return ParseError{number, "the key does not start with '\"'"};
    std::string key;
    size_t pos = 3;
    bool closed = false;
    while (pos < line.size()) {
        char c = line[pos];
        if (c == '"') {
            closed = true;
            ++pos;
            break;
        }
        if (c == '\\') {
            if (pos + 1 >= line.size()) break;
            char e = line[pos + 1];
            if (e == '"' || e == '\\') {
                key += e;
                pos += 2;
            } else if (e == 'x' && pos + 3 < line.size() && hexValue(line[pos + 2]) >= 0 &&
                       hexValue(line[pos + 3]) >= 0) {
                key += static_cast<char>(hexValue(line[pos + 2]) * 16 + hexValue(line[pos + 3]));
                pos += 4;
            } else {
                return ParseError{number, "bad escape in the key"};
            }
            continue;
        }
        key += c;
        ++pos;
    }
    if (!closed) return ParseError{number, "the key has no closing '\"'"};
    if (pos >= line.size() || line[pos] != ' ') return ParseError{number, "no value after the key"};
    std::string_view value = line.substr(pos + 1);
    if (into.count(key)) return ParseError{number, "key " + inQuotes(key) + " appears twice (the first is kept)"};
    if (line[0] == 'i') {
        int32_t v = 0;
        if (!parseWhole(value, v)) {
            return ParseError{number, "bad integer " + inQuotes(value) + " for key " + inQuotes(key)};
        }
        into.emplace(std::move(key), v);
    } else {
        std::optional<float> v = parseFloat(value);
        if (!v) return ParseError{number, "bad float " + inQuotes(value) + " for key " + inQuotes(key)};
        into.emplace(std::move(key), *v);
    }
    return std::nullopt;
}

// What reading a file found: a fault that makes it no preference file at all, or the lines
// (and faults of the whole) that were left out while the rest was read.
struct ParseReport {
    std::optional<ParseError> fatal;
    std::vector<ParseError> faults;
};

// Reads the file line by line, keeping every sound entry. Accepted as editors write them: a
// UTF-8 byte-order mark, CRLF line ends, blank lines, an end line without a line feed.
ParseReport parseFile(const std::string& raw, std::map<std::string, std::variant<int32_t, float>>& into) {
    ParseReport report;
    std::string_view text(raw);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty()) {
        report.fatal = ParseError{0, "the file is empty"};
        return report;
    }
    int number = 0, endLine = 0;
    size_t endCount = 0, entryLines = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++number;
        const size_t end = text.find('\n', start);
        const bool cut = end == std::string_view::npos;
        std::string_view line = text.substr(start, cut ? std::string_view::npos : end - start);
        start = cut ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            std::string_view magic(PrefStore::fileMagic);
            int version = 0;
            if (line.substr(0, magic.size()) != magic || line.size() <= magic.size() ||
                line[magic.size()] != ' ' || !parseWhole(line.substr(magic.size() + 1), version) ||
                version < 1) {
                report.fatal = ParseError{1, "not a preference file (the first line is " + inQuotes(line) + ")"};
                return report;
            }
            if (version > PrefStore::formatVersion) {
                report.fatal = ParseError{1, "format version " + std::to_string(version) +
                                                 " is newer than this game reads (" +
                                                 std::to_string(PrefStore::formatVersion) + ")"};
                return report;
            }
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.substr(0, 4) == "end ") {
            size_t count = 0;
            if (!parseWhole(line.substr(4), count)) {
                report.faults.push_back({number, "bad end line " + inQuotes(line)});
            } else if (endLine) {
                report.faults.push_back({number, "a second end line"});
            } else {
                endLine = number;
                endCount = count;
            }
            continue;
        }
        ++entryLines;
        if (cut) {
            report.faults.push_back({number, "the last line " + inQuotes(line) + " has no line end, so it may be cut short"});
            continue;
        }
        if (auto err = parseEntry(line, number, into)) report.faults.push_back(*err);
    }
    if (!endLine) report.faults.push_back({number + 1, "no end line, so the file may be cut short"});
    else if (endCount != entryLines)
        report.faults.push_back({endLine, "the end line counts " + std::to_string(endCount) + " keys but the file holds " +
                                              std::to_string(entryLines)});
    return report;
}

}  // namespace

PrefStore::LockFile& PrefStore::LockFile::operator=(LockFile&& o) noexcept {
    if (this != &o) {
        close();
        fd = std::exchange(o.fd, -1);
    }
    return *this;
}

void PrefStore::LockFile::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string PrefStore::open(const std::string& path, Log& logTo) {
    values.clear();
    filePath = path;
    log = &logTo;
    isDirty = false;
    blockedByUnreadable = false;
    lastWriteFailed = false;
    lockedOut = false;
    refused = false;
    damagedOriginal.clear();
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
    std::string why = readRegularFile(path, kMaxFileBytes, text);
    if (why == "cannot read the file: " + std::string(std::strerror(ENOENT))) return "";  // gone since
    if (why.find("not a regular file") != std::string::npos) {
        refused = true;
        return why + "; it is neither read nor replaced";
    }
    ParseReport report;
    if (why.empty()) {
        report = parseFile(text, values);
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
        if (!setAside(why, true)) {
            blockedByUnreadable = true;
            unreadableReason = why;
        }
        return "";
    }
    if (report.faults.empty()) return "";
    for (const ParseError& f : report.faults)
        note("prefs: " + filePath + ": line " + std::to_string(f.line) + ": " + f.reason +
             "; the line is left out, so its key reads as missing");
    if (!takeLock()) {
        note("prefs: " + filePath + ": read " + std::to_string(values.size()) +
             " keys; another game is using the file, so it is left as it is");
        return "";
    }
    const std::string copy = copyAside(text);
    if (copy.empty()) {
        damagedOriginal = text;  // copied before the next write, or that write fails
        note("prefs: " + filePath + ": read " + std::to_string(values.size()) +
             " keys; the original cannot be copied aside yet, so nothing is written over it until it is");
    } else {
        note("prefs: " + filePath + ": read " + std::to_string(values.size()) + " keys; the original is copied to " +
             copy + " and the next save writes the file whole again");
    }
    isDirty = true;
    return "";
}

bool PrefStore::takeLock() {
    if (lock.fd >= 0) return true;
    const std::string lockPath = filePath + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;  // the folder is not made yet, or not writable: tried again at the next write
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (held && !lockedOut) {
            lockedOut = true;
            note("prefs: " + filePath + ": another game is using this save file, so this one does not save");
        }
        return false;
    }
    lock.fd = fd;
    lockedOut = false;
    return true;
}

void PrefStore::dropLock() { lock.close(); }

std::string PrefStore::copyAside(const std::string& text) { return copyFileAside(filePath, text); }

bool PrefStore::setAside(const std::string& why, bool reportFailure) {
    const SetAside moved = moveFileAside(filePath);
    if (moved.tooMany) {
        note("prefs: " + filePath + ": " + why + "; too many set-aside files next to it");
        return false;
    }
    if (moved.target.empty()) {
        if (reportFailure) note("prefs: " + filePath + ": " + why + "; cannot move it aside (" + moved.error +
             "), so it is left as it is and changes are kept in memory only");
        return false;
    }
    note("prefs: " + filePath + ": " + why + "; moved it to " + moved.target + " and started from defaults");
    return true;
}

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
    appendFloat(text, f);
    if (log) log->line("prefs: " + filePath + ": key " + inQuotes(key) + " holds " + text + ", not a usable number; it reads as 0, as a missing key does");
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
    if (lock.fd < 0) {
        std::string dirError;
        makeFolders(parentDir(filePath), dirError);
        if (!takeLock()) {
            if (lockedOut) return false;
            if (dirError.empty()) error = "cannot lock " + filePath + ".lock: " + std::strerror(errno);
            ok = false;
            if (!dirError.empty()) error = dirError;
        }
    }
    if (ok && !damagedOriginal.empty()) {
        const std::string copy = copyAside(damagedOriginal);
        if (copy.empty()) {
            ok = false;
            error = "the damaged original cannot be copied aside";
        } else {
            note("prefs: " + filePath + ": the original is copied to " + copy);
            damagedOriginal.clear();
        }
    }
    if (ok && blockedByUnreadable) {
        // setAside logs for itself.
        if (setAside(unreadableReason, !lastWriteFailed)) {
            blockedByUnreadable = false;
        } else {
            ok = false;
        }
    }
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

bool PrefStore::writeFile(std::string& error) const {
    std::string text;
    text.reserve(64 + values.size() * 32);
    text += fileMagic;
    text += ' ';
    text += std::to_string(formatVersion);
    text += '\n';
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) {
            text += "i ";
            appendKey(text, key);
            text += ' ';
            text += std::to_string(*i);
        } else {
            text += "f ";
            appendKey(text, key);
            text += ' ';
            appendFloat(text, std::get<float>(value));
        }
        text += '\n';
    }
    text += "end " + std::to_string(values.size()) + "\n";

    return writeFileDurably(filePath, text, error);
}

}  // namespace sl
