/*
 * Turns preference values into text and back. The text is a first line with the magic and a
 * version, one line per entry such as i "lives" 3 or f "volume" 0.5, and a closing line such as
 * end 2. parsePrefFile gives up only on an empty text or a bad first line; other troubles are
 * listed as faults while the entries that parse still go into the map. The writing and reading
 * helpers mirror each other, so a change to one side's spelling needs the same change on the
 * other.
 */
#include "platform/storage/PrefFormat.h"

#include <cmath>
#include <cstring>

#include "platform/core/CharConv.h"
#include "platform/storage/PrefStore.h"

namespace sl {

namespace {

const char hexDigits[] = "0123456789abcdef";

// Keys are written between double quotes; the quote, the backslash and every byte outside
// printable ASCII become escapes, so any byte string survives and the file stays one key a line.
void appendKey(std::string& out, const std::string& key) {
    // A key made of a, a double quote and a line feed is written as "a\"\x0a".
    out += '"';
    // Unsigned, so that the shift below gives 0 to 15 for bytes of 0x80 and up instead of a
    // negative index.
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

// Takes capitals too, though the writer uses small letters; -1 marks anything that is not a hex
// digit.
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
    // The number has to use up the whole text, so "12x" is refused instead of being read as 12.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::optional<float> parseFloat(std::string_view text) {
    // A NaN is kept as its eight hex digits of bits, since a plain "nan" would lose its sign and
    // payload.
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
        // Only NaNs may be spelled this way: "nan:3f800000" holds the bits of 1.0 and is refused.
        if (!std::isnan(value)) return std::nullopt;
        return value;
    }
    float value = 0;
    if (!parseWhole(text, value)) return std::nullopt;
    return value;
}

// Parses one entry line: T "key" value.
std::optional<PrefParseError> parseEntry(std::string_view line, int number, PrefValues& into) {
    if (line.size() < 2 || (line[0] != 'i' && line[0] != 'f') || line[1] != ' ') {
        return PrefParseError{number, "expected 'i' or 'f', a key and a value, found " + prefQuoted(line)};
    }
    if (line.size() < 3 || line[2] != '"') return PrefParseError{number, "the key does not start with '\"'"};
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
            // A backslash that ends the line leaves closed false, so it is reported as a missing
            // closing quote.
            if (pos + 1 >= line.size()) break;
            char e = line[pos + 1];
            // Both characters are consumed together, so an escaped quote never reaches the test
            // that closes the key.
            if (e == '"' || e == '\\') {
                key += e;
                pos += 2;
            } else if (e == 'x' && pos + 3 < line.size() && hexValue(line[pos + 2]) >= 0 &&
                       hexValue(line[pos + 3]) >= 0) {
                // "\x0a" gives 0 * 16 + 10 = 10, a line feed.
                key += static_cast<char>(hexValue(line[pos + 2]) * 16 + hexValue(line[pos + 3]));
                pos += 4;
            } else {
                return PrefParseError{number, "bad escape in the key"};
            }
            continue;
        }
        // Other bytes are taken as they stand, even those the writer would have escaped.
        key += c;
        ++pos;
    }
    if (!closed) return PrefParseError{number, "the key has no closing '\"'"};
    if (pos >= line.size() || line[pos] != ' ') return PrefParseError{number, "no value after the key"};
    std::string_view value = line.substr(pos + 1);
    // Looked up before the value is parsed, so a repeated key is reported as such even if its
    // value is bad. Keys already in the map when parsing starts count as well, so a caller should
    // pass an empty one.
    if (into.count(key)) return PrefParseError{number, "key " + prefQuoted(key) + " appears twice (the first is kept)"};
    if (line[0] == 'i') {
        int32_t v = 0;
        if (!parseWhole(value, v)) {
            return PrefParseError{number, "bad integer " + prefQuoted(value) + " for key " + prefQuoted(key)};
        }
        into.emplace(std::move(key), v);
    } else {
        std::optional<float> v = parseFloat(value);
        if (!v) return PrefParseError{number, "bad float " + prefQuoted(value) + " for key " + prefQuoted(key)};
        into.emplace(std::move(key), *v);
    }
    return std::nullopt;
}

}  // namespace

void appendPrefFloat(std::string& out, float value) {
    char buf[32];
    if (std::isnan(value)) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        out += "nan:";
        // Highest four bits first, eight digits in all: bits 0x7fc00000 become "nan:7fc00000".
        for (int shift = 28; shift >= 0; shift -= 4) out += hexDigits[(bits >> shift) & 15];
        return;
    }
    auto res = sl::toChars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// For messages: escaping keeps odd bytes from breaking the line. Long text is cut to 57 characters
// plus "...", 60 in all, and so loses its closing quote.
std::string prefQuoted(std::string_view text) {
    std::string out;
    appendKey(out, std::string(text));
    if (out.size() > 60) out = out.substr(0, 57) + "...";
    return out;
}

PrefParseReport parsePrefFile(const std::string& raw, PrefValues& into) {
    PrefParseReport report;
    std::string_view text(raw);
    // Drops the UTF-8 byte order mark that some editors put in front; a file holding nothing else
    // then counts as empty.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty()) {
        report.fatal = PrefParseError{0, "the file is empty"};
        return report;
    }
    // Lines count from 1, so an endLine of 0 means that no end line has been seen.
    int number = 0, endLine = 0;
    size_t endCount = 0, entryLines = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++number;
        const size_t end = text.find('\n', start);
        // True only for a last line without a line feed. In "ab\ncd", "ab" is whole and "cd" is
        // cut.
        const bool cut = end == std::string_view::npos;
        std::string_view line = text.substr(start, cut ? std::string_view::npos : end - start);
        start = cut ? text.size() : end + 1;
        // Accepts files saved with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            std::string_view magic(PrefStore::fileMagic);
            int version = 0;
            // The length is tested before the character after the magic is looked at, so a line
            // holding only the magic is refused without reading past its end.
            if (line.substr(0, magic.size()) != magic || line.size() <= magic.size() ||
                line[magic.size()] != ' ' || !parseWhole(line.substr(magic.size() + 1), version) ||
                version < 1) {
                report.fatal = PrefParseError{1, "not a preference file (the first line is " + prefQuoted(line) + ")"};
                return report;
            }
            // Older versions, from 1 up, are read by the same rules as the current one.
            if (version > PrefStore::formatVersion) {
                report.fatal = PrefParseError{1, "format version " + std::to_string(version) +
                                                 " is newer than this game reads (" +
                                                 std::to_string(PrefStore::formatVersion) + ")"};
                return report;
            }
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        // Cannot be mistaken for an entry, which starts with i or f. A missing line feed is
        // allowed here: if "end 12" was cut to "end 1", the count check after the loop notices the
        // difference.
        if (line.substr(0, 4) == "end ") {
            size_t count = 0;
            if (!parseWhole(line.substr(4), count)) {
                report.faults.push_back({number, "bad end line " + prefQuoted(line)});
            } else if (endLine) {
                report.faults.push_back({number, "a second end line"});
            } else {
                endLine = number;
                endCount = count;
            }
            continue;
        }
        // Counted before parsing, so a bad line still counts: three entries with one bad and "end
        // 3" give one fault, not two.
        ++entryLines;
        if (cut) {
            // The entry is not stored even if it would parse, since a value of 12 may be the start
            // of 125.
            report.faults.push_back({number, "the last line " + prefQuoted(line) + " has no line end, so it may be cut short"});
            continue;
        }
        if (auto err = parseEntry(line, number, into)) report.faults.push_back(*err);
    }
    // The missing end line is reported one past the last line read. When there is one, its count
    // shows whether entry lines were lost or added.
    if (!endLine) report.faults.push_back({number + 1, "no end line, so the file may be cut short"});
    else if (endCount != entryLines)
        report.faults.push_back({endLine, "the end line counts " + std::to_string(endCount) + " keys but the file holds " +
                                              std::to_string(entryLines)});
    return report;
}

std::string prefFileText(const PrefValues& values) {
    std::string text;
    // Only a guess at the size to save regrowth; longer text still fits.
    text.reserve(64 + values.size() * 32);
    text += PrefStore::fileMagic;
    text += ' ';
    text += std::to_string(PrefStore::formatVersion);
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
            appendPrefFloat(text, std::get<float>(value));
        }
        text += '\n';
    }
    // The count equals the number of entry lines, because each value writes exactly one and a line
    // feed inside a key is escaped.
    text += "end " + std::to_string(values.size()) + "\n";
    return text;
}

}  // namespace sl
