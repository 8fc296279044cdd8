/*
 * Reads and writes the player's settings as "name = value" lines under a first line that carries a
 * format version. Tables tie names in the file to members of Settings, and both parseLine() and
 * settingsText() walk them, which keeps reading and writing in step. open() starts from defaults
 * and lays the file's sound lines over them; save() writes the whole file again. What open() found
 * limits save(): blocked stops writing until another open(), and text in damagedOriginal must
 * first be copied aside.
 */
#include "platform/storage/SettingsFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/core/System.h"
#include "platform/storage/DurableFile.h"

namespace sl {

namespace {

// A float setting: its name in the file, the member it fills, and the range accepted, both ends
// included. The pointer to member lets one loop serve each row.
struct NumberSetting {
    const char* name;
    float Settings::*field;
    float lo, hi;
};

// A row here is enough for a setting to be both read and written. With the ui_scale row, 0.5 and 2
// are accepted, while 2.5 is dropped with a message and the value held before stays.
constexpr NumberSetting kNumbers[] = {
    {"master_volume", &Settings::masterVolume, 0.0f, 1.0f},
    {"engine_volume", &Settings::engineVolume, 0.0f, 1.0f},
    {"ui_scale", &Settings::uiScale, 0.5f, 2.0f},
    {"clutch_return_seconds", &Settings::clutchReturnSeconds, 0.0f, 3.0f},
    {"camera_smooth_seconds", &Settings::cameraSmoothSeconds, 0.0f, 2.0f},
};

// latchAllowed decides whether "latch" is accepted: clutch_key takes it, hand_throttle_key reports
// it as an error. Writing does not check it.
struct ModeSetting {
    const char* name;
    KeyMode Settings::*field;
    bool latchAllowed;
};

constexpr ModeSetting kModes[] = {
    {"clutch_key", &Settings::clutchMode, true},
    {"hand_throttle_key", &Settings::handThrottleMode, false},
};

struct YesNoSetting {
    const char* name;
    bool Settings::*field;
};

constexpr YesNoSetting kYesNo[] = {
    {"fullscreen", &Settings::fullscreen},
    {"look_ahead", &Settings::lookAhead},
    {"clutch_pedal_latch", &Settings::clutchPedalLatch},
};

// 1,048,576 bytes, the size limit open() hands to readRegularFile().
constexpr size_t kMaxBytes = 1u << 20;
constexpr const char* kPadShift = "pad_shift";
constexpr std::string_view kKeyPrefix = "key.";
constexpr std::string_view kPadPrefix = "pad.";

// A carriage return counts as blank, so "yes\r" from a file with CRLF line ends becomes "yes". The
// result points into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string shown(std::string_view s) {
    std::string out(s.substr(0, 40));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return "'" + out + (s.size() > 40 ? "...'" : "'");
}

std::string number(float v) {
    char buf[32];
    auto res = sl::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The keys or pad buttons of one action ("key.clutch = Space", "pad.clutch = LeftShoulder").
template <class T, class FromName>
std::string parseBindings(std::string_view name, std::string_view action, std::string_view value, const char* what,
                          FromName fromName, std::array<std::vector<T>, kActionCount>& bindings) {
    const auto a = actionFromName(std::string(action));
    if (!a) return "no action called " + shown(action) + " to bind " + what + "s to";
    // Names are gathered here and stored only after the last one is recognised, so one unknown
    // name leaves the action's bindings as they were.
    std::vector<T> found;
    if (value != "none") {
        size_t start = 0;
        while (start < value.size()) {
            // Only a space separates names; a tab between two of them stays part of the word.
            size_t end = value.find(' ', start);
            if (end == std::string_view::npos) end = value.size();
            const std::string_view word = value.substr(start, end - start);
            // After the last word end is value.size(), so start passes the size and the loop ends.
            start = end + 1;
            // Two spaces in a row give an empty word, which is skipped.
            if (word.empty()) continue;
            const auto b = fromName(std::string(word));
            if (!b) return std::string(name) + ": no " + what + " called " + shown(word);
            found.push_back(*b);
        }
        // Reached for an empty value, as in "key.clutch =". Only the word none clears an action's
        // list.
        if (found.empty()) return std::string(name) + " names no " + what + " (write none for no " + what + ")";
    }
    // Replaces the action's list and does not add to it, so a default binding that the line leaves
    // out is gone.
    bindings[static_cast<size_t>(*a)] = std::move(found);
    return {};
}

template <class T, class Name>
void writeBindings(std::string& t, std::string_view prefix, const std::array<std::vector<T>, kActionCount>& bindings,
                   Name name) {
    for (size_t a = 0; a < kActionCount; ++a) {
        t += std::string(prefix) + actionName(static_cast<Action>(a)) + " =";
        // An empty list has to be written as none: parseBindings() refuses an empty value, and the
        // action would get its default bindings back at the next start.
        if (bindings[a].empty()) t += " none";
        for (T b : bindings[a]) t += std::string(" ") + name(b);
        t += "\n";
    }
}

// One "name = value" line; "" or why it cannot be read.
std::string parseLine(std::string_view name, std::string_view value, Settings& out) {
    for (const NumberSetting& n : kNumbers) {
        if (name != n.name) continue;
        float v = 0.0f;
        auto res = sl::fromChars(value.data(), value.data() + value.size(), v);
        // The number must use up the whole value: "0.5x" stops at the x and is refused.
        if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size())
            return std::string(n.name) + " must be a number, not " + shown(value);
        // Written as a negated "inside the range" test so that NaN, for which both comparisons are
        // false, is refused too.
        if (!(v >= n.lo && v <= n.hi))
            return std::string(n.name) + " must lie between " + number(n.lo) + " and " + number(n.hi) + ", not " +
                   shown(value);
        out.*n.field = v;
        return {};
    }
    for (const ModeSetting& m : kModes) {
        if (name != m.name) continue;
        if (value == "hold") out.*m.field = KeyMode::hold;
        else if (value == "toggle") out.*m.field = KeyMode::toggle;
        else if (value == "latch" && m.latchAllowed) out.*m.field = KeyMode::latch;
        else return std::string(m.name) + " must be " + (m.latchAllowed ? "hold, toggle or latch" : "hold or toggle") +
                    ", not " + shown(value);
        return {};
    }
    if (name == kPadShift) {
        if (value == "buttons") out.padShift = PadShift::buttons;
        else if (value == "stick") out.padShift = PadShift::stick;
        else return std::string(kPadShift) + " must be buttons or stick, not " + shown(value);
        return {};
    }
    for (const YesNoSetting& b : kYesNo) {
        if (name != b.name) continue;
        if (value == "yes") out.*b.field = true;
        else if (value == "no") out.*b.field = false;
        else return std::string(b.name) + " must be yes or no, not " + shown(value);
        return {};
    }
    // substr() from 0 only shortens when the name is shorter than the prefix, so a short name
    // simply does not match. For "key.clutch" the action passed on is "clutch".
    if (name.substr(0, kKeyPrefix.size()) == kKeyPrefix)
        return parseBindings(name, name.substr(kKeyPrefix.size()), value, "key", keyFromName, out.keys);
    if (name.substr(0, kPadPrefix.size()) == kPadPrefix)
        return parseBindings(name, name.substr(kPadPrefix.size()), value, "pad button", padButtonFromName, out.pads);
    return "no setting called " + shown(name);
}

}  // namespace

// Builds the file from the settings alone. Comments and unknown lines that a player added to the
// old file are not carried over.
std::string settingsText(const Settings& s) {
    std::string t = std::string(SettingsFile::fileMagic) + " " + std::to_string(SettingsFile::formatVersion) + "\n";
    t += "# Supply Lines settings: name = value. A file the game cannot read is set aside.\n";
    for (const NumberSetting& n : kNumbers) t += std::string(n.name) + " = " + number(s.*n.field) + "\n";
    for (const YesNoSetting& b : kYesNo) t += std::string(b.name) + " = " + (s.*b.field ? "yes" : "no") + "\n";
    for (const ModeSetting& m : kModes) t += std::string(m.name) + " = " + keyModeName(s.*m.field) + "\n";
    t += std::string(kPadShift) + " = " + (s.padShift == PadShift::stick ? "stick" : "buttons") + "\n";
    t += "# Keys of each action, separated by spaces (none: no key).\n";
    writeBindings(t, kKeyPrefix, s.keys, keyName);
    t += "# Gamepad buttons of each action, separated by spaces (none: no button).\n";
    writeBindings(t, kPadPrefix, s.pads, padButtonName);
    return t;
}

// Two grades of failure: unreadable rejects the whole text and leaves out untouched, while a
// faulty line is only listed in dropped and the rest still counts.
SettingsRead parseSettings(const std::string& raw, Settings& out) {
    SettingsRead result;
    std::string_view text(raw);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty()) {
        result.unreadable = "the file is empty";
        return result;
    }
    // Works on a copy that reaches out only at the end. It starts from out's values, so a setting
    // the text does not mention keeps what the caller put there.
    Settings read = out;
    std::set<std::string> seen;
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        // Blank and comment lines are counted too, so the number in a message matches what an
        // editor shows.
        ++number;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        const std::string at = "line " + std::to_string(number) + ": ";
        if (number == 1) {
            const std::string_view magic(SettingsFile::fileMagic);
            int version = 0;
            // What follows the magic word and one separator, "1" for example. The length test
            // keeps substr() from throwing on a shorter line.
            const std::string_view v = line.size() > magic.size() ? line.substr(magic.size() + 1) : std::string_view{};
            auto res = sl::fromChars(v.data(), v.data() + v.size(), version);
            // The magic word must be followed by a space and a whole number of at least 1, with
            // nothing after it; "1x" and "0" are both refused.
            if (line.substr(0, magic.size()) != magic || line.size() <= magic.size() || line[magic.size()] != ' ' ||
                res.ec != std::errc() || res.ptr != v.data() + v.size() || version < 1) {
                result.unreadable = at + "not a settings file (the first line is " + shown(line) + ")";
                return result;
            }
            if (version > SettingsFile::formatVersion) {
                result.unreadable = at + "format version " + std::to_string(version) +
                                    " is newer than this game reads (" + std::to_string(SettingsFile::formatVersion) + ")";
                return result;
            }
            continue;
        }
        // A # starts a comment only at the beginning of a line. In "ui_scale = 1 # big" the value
        // is "1 # big", which is not a number, so the line is dropped.
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            result.dropped.push_back(at + "expected name = value, found " + shown(line));
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (seen.count(std::string(name))) {
            result.dropped.push_back(at + shown(name) + " appears twice (the first is kept)");
            continue;
        }
        // A line that cannot be read changes nothing (parseLine sets a value only once it is
        // read whole), so its setting keeps the value it had.
        if (std::string why = parseLine(name, value, read); !why.empty()) {
            result.dropped.push_back(at + why);
            continue;
        }
        // Recorded only after a sound line, so a bad line does not use up its name: "ui_scale = 9"
        // followed by "ui_scale = 1" gives 1.
        seen.insert(std::string(name));
    }
    out = std::move(read);
    return result;
}

std::string SettingsFile::defaultPath(const std::string& game) { return userConfigDir(game) + "/settings.txt"; }

std::string SettingsFile::open(const std::string& path, Log& logTo) {
    filePath = path;
    log = &logTo;
    current = Settings{};
    blocked = false;
    damagedOriginal.clear();
    struct stat st {};
    // With no file there yet the defaults stand and blocked stays false, so the first save() can
    // create it.
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return "";
    // A folder, a pipe or a device given as the settings file is neither read (a pipe would
    // hold up the start-up) nor moved nor written over.
    if (std::string kind = notRegularFile(path); !kind.empty()) {
        blocked = true;
        log->line("settings: " + path + ": " + kind + "; it is neither read nor replaced, and the settings are not saved");
        return kind;
    }
    std::string text;
    std::string why = readRegularFile(path, kMaxBytes, text);
    // This relies on the wording of readRegularFile()'s message. If that wording changed, the path
    // would fall through to moveFileAside() below.
    if (why.find("not a regular file") != std::string::npos) {  // put there since the check
        blocked = true;
        log->line("settings: " + path + ": " + why + "; it is neither read nor replaced, and the settings are not saved");
        return why;
    }
    SettingsRead read;
    if (why.empty()) {
        read = parseSettings(text, current);
        why = read.unreadable;
    }
    if (why.empty()) {
        for (const std::string& line : read.dropped)
            log->line("settings: " + path + ": " + line + "; the line is left out, so its setting keeps its default");
        // Only remembered here. The copy is made by save(), so a file that is read and never saved
        // over gets no copy beside it.
        if (!read.dropped.empty()) damagedOriginal = text;
        return "";
    }
    current = Settings{};
    // Once the file has moved, blocked is still false and the next save() writes a new file at
    // path.
    const SetAside moved = moveFileAside(path);
    if (!moved.target.empty()) {
        log->line("settings: " + path + ": " + why + "; moved it to " + moved.target + " and started from defaults");
        return "";
    }
    blocked = true;
    log->line("settings: " + path + ": " + why + "; cannot move it aside (" +
              (moved.tooMany ? std::string("too many set-aside files next to it") : moved.error) +
              "), so it is left as it is and the defaults are used without saving");
    // Still "": a non-empty result is kept for a path that is not a regular file. A caller learns
    // of this case from the log, or from save() returning false.
    return "";
}

bool SettingsFile::save(const Settings& s) {
    // Taken over before the checks, so current holds the new settings even when they cannot be
    // written.
    current = s;
    if (filePath.empty() || blocked) return false;
    if (!damagedOriginal.empty()) {
        // The lines left out are the player's: kept in a copy before the file is written whole.
        const std::string copy = copyFileAside(filePath, damagedOriginal);
        // damagedOriginal is kept, so the next save() tries the copy again.
        if (copy.empty()) {
            if (log) log->line("settings: cannot copy " + filePath + " aside before writing over it; the file is kept as it is and the settings are not saved");
            return false;
        }
        if (log) log->line("settings: " + filePath + ": the original, with the lines left out, is copied to " + copy);
        // Cleared before the write: if that fails, a later save() does not copy the same text
        // twice.
        damagedOriginal.clear();
    }
    std::string error;
    if (writeFileDurably(filePath, settingsText(s), error)) return true;
    if (log) log->line("settings: cannot write " + filePath + ": " + error + "; the previous file is kept");
    return false;
}

}  // namespace sl
