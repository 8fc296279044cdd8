/*
 * Keeps integer and float preferences in a sorted map and saves them as text: a first line with a
 * magic word and version, one line per key, and an end line with the key count. open() replaces
 * the map with what parseFile accepts and tries to move a file it cannot accept out of the way.
 * The setters change memory and mark the store dirty; flush() then rewrites the whole file from
 * the map. A failed flush() leaves the store dirty, so a later call tries again. The helpers in
 * the unnamed namespace hold the text format, and what appendKey and appendFloat write must stay
 * readable by parseEntry and parseFloat.
 */
#include "platform/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/DurableFile.h"
#include "platform/Log.h"
#include "platform/System.h"

namespace sl {

namespace {

const char hexDigits[] = "0123456789abcdef";

// Keys are written between double quotes; the quote, the backslash and every byte outside
// printable ASCII become escapes, so any byte string survives and the file stays one key a line.
void appendKey(std::string& out, const std::string& key) {
    out += '"';
    // The bytes must be unsigned: as a signed char, 0xc3 would be negative, pass the test for
    // control characters and index hexDigits out of range after the shift.
    for (unsigned char c : key) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // The escape has exactly two digits, so a digit that follows it stays part of the key:
            // a newline and then '1' becomes \x0a1, which parseEntry splits back the same way.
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
        // The bits go through memcpy because a NaN has no decimal text that keeps its payload. A
        // NaN with bits 0x7fc00000 is written as nan:7fc00000, highest digit first.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        out += "nan:";
        for (int shift = 28; shift >= 0; shift -= 4) out += hexDigits[(bits >> shift) & 15];
        return;
    }
    // With no precision given, to_chars picks the shortest round-trip text. 32 bytes hold that for
    // every float, so the error code needs no check.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Returns -1 for anything that is not a hex digit. Upper case is accepted too, although the writer
// produces lower case.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Succeeds only if from_chars consumes the whole text, so "12x", " 12" and "+12" all fail. A
// number that does not fit T, such as 2147483648 for int32_t, fails as well.
template <typename T>
bool parseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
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
        // The nan: form is for NaN patterns alone; nan:3f800000 would be 1.0 and is refused.
        if (!std::isnan(value)) return std::nullopt;
        return value;
    }
    float value = 0;
    if (!parseWhole(text, value)) return std::nullopt;
    return value;
}

// Why a file could not be read, and where.
struct ParseError {
    int line = 0;  // 0 when the fault is not on one line
    std::string reason;
};

// Escapes and shortens file content for a log message, so a binary or very long line still gives
// one short readable text of at most 60 characters (57 and three dots).
std::string quoted(std::string_view text) {
    std::string out;
    appendKey(out, std::string(text));
    if (out.size() > 60) out = out.substr(0, 57) + "...";
    return out;
}

// Parses one entry line: T "key" value.
std::optional<ParseError> parseEntry(std::string_view line, int number,
                                     std::map<std::string, std::variant<int32_t, float>>& into) {
    // The size test comes first so that the two indexed characters exist.
    if (line.size() < 2 || (line[0] != 'i' && line[0] != 'f') || line[1] != ' ') {
        return ParseError{number, "expected 'i' or 'f', a key and a value, found " + quoted(line)};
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
            // A lone backslash at the end of the line leaves closed false, so it is reported as a
            // missing closing quote.
            if (pos + 1 >= line.size()) break;
            char e = line[pos + 1];
            if (e == '"' || e == '\\') {
                key += e;
                pos += 2;
            } else if (e == 'x' && pos + 3 < line.size() && hexValue(line[pos + 2]) >= 0 &&
                       hexValue(line[pos + 3]) >= 0) {
                // For example, \x41 gives 4 * 16 + 1 = 65, the letter A.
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
    // Exactly one space separates key and value. A second space would become part of the value,
    // which parseWhole then rejects.
    if (pos >= line.size() || line[pos] != ' ') return ParseError{number, "no value after the key"};
    std::string_view value = line.substr(pos + 1);
    // The check uses the unescaped key, so "A" and "\x41" count as the same key. Refusing
    // duplicates also keeps the map size equal to the number of entry lines, which the end line
    // relies on.
    if (into.count(key)) return ParseError{number, "key " + quoted(key) + " appears twice"};
    if (line[0] == 'i') {
        int32_t v = 0;
        if (!parseWhole(value, v)) {
            return ParseError{number, "bad integer " + quoted(value) + " for key " + quoted(key)};
        }
        into.emplace(std::move(key), v);
    } else {
        std::optional<float> v = parseFloat(value);
        if (!v) return ParseError{number, "bad float " + quoted(value) + " for key " + quoted(key)};
        into.emplace(std::move(key), *v);
    }
    return std::nullopt;
}

std::optional<ParseError> parseFile(const std::string& text,
                                    std::map<std::string, std::variant<int32_t, float>>& into) {
    if (text.empty()) return ParseError{0, "the file is empty"};
    int number = 0;
    bool ended = false;
    size_t start = 0;
    while (start < text.size()) {
        ++number;
        size_t end = text.find('\n', start);
        // Every line must end in a newline. Without this rule a file cut inside i "a" 123 could
        // load as the valid but wrong value 12.
        if (end == std::string::npos) return ParseError{number, "truncated: the last line has no end"};
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (ended) return ParseError{number, "text after the end line"};
        if (number == 1) {
            // The length is checked before the character after the magic word is read. A good
            // first line is the magic word, one space and a whole number of at least 1.
            std::string_view magic(PrefStore::fileMagic);
            int version = 0;
            if (line.substr(0, magic.size()) != magic || line.size() <= magic.size() ||
                line[magic.size()] != ' ' || !parseWhole(line.substr(magic.size() + 1), version) ||
                version < 1) {
                return ParseError{1, "not a preference file (the first line is " + quoted(line) + ")"};
            }
            if (version > PrefStore::formatVersion) {
                return ParseError{1, "format version " + std::to_string(version) +
                                         " is newer than this game reads (" +
                                         std::to_string(PrefStore::formatVersion) + ")"};
            }
            continue;
        }
        // This cannot be mistaken for an entry, because entries start with i or f.
        if (line.substr(0, 4) == "end ") {
            size_t count = 0;
            if (!parseWhole(line.substr(4), count)) return ParseError{number, "bad end line"};
            // The count catches lines that were lost or added whole, which parse without error one
            // by one.
            if (count != into.size()) {
                return ParseError{number, "the end line counts " + std::to_string(count) +
                                              " keys but the file holds " +
                                              std::to_string(into.size())};
            }
            ended = true;
            continue;
        }
        // On an error the entries of earlier lines remain in the map; open() clears them.
        if (auto err = parseEntry(line, number, into)) return err;
    }
    // Reached when the file stops cleanly between two lines. The number given is that of the line
    // where more text was expected.
    if (!ended) return ParseError{number + 1, "truncated: no end line"};
    return std::nullopt;
}

}  // namespace

// May be called again: it drops the old values, including unsaved changes, and resets the failure
// state, but the write count carries on. The log is kept by pointer and must outlive its use by
// the store.
void PrefStore::open(const std::string& path, Log& logTo) {
    values.clear();
    filePath = path;
    log = &logTo;
    isDirty = false;
    blockedByUnreadable = false;
    lastWriteFailed = false;

    std::string text;
    std::string error;
    ReadResult read = readWholeFile(path, text, error);
    if (read == ReadResult::missing) return;
    std::string why;
    if (read == ReadResult::failed) {
        why = error;
    } else if (auto err = parseFile(text, values)) {
        why = (err->line > 0 ? "line " + std::to_string(err->line) + ": " : std::string()) + err->reason;
    }
    if (why.empty()) return;
    // Drops the entries read before the fault, so a damaged file never gives a half-loaded store.
    values.clear();
    // If the file stays where it is, flush() must not replace it, so the reason is kept and the
    // move is tried again there.
    if (!setAside(why, true)) {
        blockedByUnreadable = true;
        unreadableReason = why;
    }
}

// Returns true once the file has been moved, which means the path is free to be written. The
// reason in why goes into the log line.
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
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(f);
}

float PrefStore::getFloat(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0.0f;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    // Integers beyond 24 bits can lose precision here: 16777217 reads back as 16777216.
    return static_cast<float>(std::get<int32_t>(it->second));
}

bool PrefStore::hasKey(const std::string& key) const { return values.count(key) != 0; }

void PrefStore::setValue(const std::string& key, Value value) {
    auto it = values.find(key);
    // A change of type always counts as a change, so integer 1 over float 1.0 is stored and marks
    // the store dirty.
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
    // Lets the next flush() try at once, even within the one-second wait after a failure.
    changedSinceFailure = true;
}

void PrefStore::setInt(const std::string& key, int32_t v) { setValue(key, v); }

void PrefStore::setFloat(const std::string& key, float v) { setValue(key, v); }

void PrefStore::note(const std::string& text) {
    if (log) log->line(text);
}

bool PrefStore::flush() {
    if (!isDirty) return true;
    // With no path there is nothing to write, so the changes count as handled and writeCount()
    // stays as it is.
    if (filePath.empty()) {
        isDirty = false;
        return true;
    }
    auto now = std::chrono::steady_clock::now();
    // The file is left alone here only if the last try failed, nothing new was set since, and less
    // than a second has passed.
    if (lastWriteFailed && !changedSinceFailure && now - failedAt < std::chrono::seconds(1)) return false;

    std::string error;
    bool ok = true;
    // The unreadable file has to be out of the way before writeFile, which would otherwise replace
    // it. Once moved, the block stays lifted even if the write below fails.
    if (blockedByUnreadable) {
        // setAside logs for itself.
        if (setAside(unreadableReason, !lastWriteFailed)) {
            blockedByUnreadable = false;
        } else {
            ok = false;
        }
    }
    if (ok && !writeFile(error)) {
        ok = false;
        if (!lastWriteFailed) {
            note("prefs: cannot write " + filePath + ": " + error +
                 "; the previous file is kept and the changes stay in memory until a write succeeds");
        }
    }
    // The store stays dirty, and the wait starts from the time taken before this attempt. Clearing
    // changedSinceFailure here means only a later setValue can cut the wait short.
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
    // The map iterates in key order, so the same contents always give the same text.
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
    // parseFile compares this count with the number of keys it read.
    text += "end " + std::to_string(values.size()) + "\n";

    return writeFileDurably(filePath, text, error);
}

}  // namespace sl
