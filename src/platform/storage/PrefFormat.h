#pragma once
// The preference file's text (docs/save-format.md): a first line "supplylines-prefs VERSION",
// one key a line ("i" or "f", the key in double quotes with escapes, the value), and an end line
// counting the keys. Written whole; read line by line, each sound line kept.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl {

/// What the file holds: a value by key.
using PrefValues = std::map<std::string, std::variant<int32_t, float>>;

/// The largest save file read (a whole save is a few kilobytes).
constexpr size_t kMaxPrefFileBytes = 16u << 20;

/// Why a file or a line of it could not be read, and where.
struct PrefParseError {
    int line = 0;  // 0 when the fault is not on one line
    std::string reason;
};

/// What reading a file found: a fault that makes it no preference file at all, or the lines
/// (and faults of the whole) that were left out while the rest was read.
struct PrefParseReport {
    std::optional<PrefParseError> fatal;
    std::vector<PrefParseError> faults;
};

/// Reads a file's text line by line into into, keeping every sound entry. Accepted as editors
/// write them: a UTF-8 byte-order mark, CRLF line ends, blank lines, an end line without a line feed.
PrefParseReport parsePrefFile(const std::string& raw, PrefValues& into);

/// The whole file's text for values.
std::string prefFileText(const PrefValues& values);

/// A float as the file writes it: the shortest decimal text that reads back to the same float;
/// NaN as "nan:" and its bit pattern.
void appendPrefFloat(std::string& out, float value);

/// A key (or any text) in double quotes as the file writes keys, cut to 60 bytes, for messages.
std::string prefQuoted(std::string_view text);

}  // namespace sl
