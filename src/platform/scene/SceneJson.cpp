#include "platform/scene/SceneJson.h"

#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/System.h"
#include "platform/scene/SceneLoader.h"

namespace sl::scene {

std::string readSceneFile(const std::string& path, std::string& text) {
    return readRegularFile(path, kSceneMaxFileBytes, text);
}

std::string lineColumn(const std::string& text, size_t at) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

JsonFailure jsonFailure(const json::exception& e, const std::string& text) {
    const std::string msg = e.what();
    if (dynamic_cast<const json::out_of_range*>(&e)) {
        // A number too large for a double: "... number overflow parsing '1e400'".
        JsonFailure f{"$", msg, true, ""};
        const size_t q = msg.find('\'');
        f.number = q == std::string::npos ? "" : msg.substr(q + 1, msg.rfind('\'') - q - 1);
        const size_t at = f.number.empty() ? std::string::npos : text.find(f.number);
        if (at != std::string::npos) f.place = lineColumn(text, at);
        return f;
    }
    if (const auto* parse = dynamic_cast<const json::parse_error*>(&e)) {
        // nlohmann's message: "[json.exception.parse_error.101] parse error at line 3, column 7: why"
        unsigned line = 0, column = 0;
        int used = 0;
        const size_t at = msg.find("at line ");
        if (at != std::string::npos &&
            std::sscanf(msg.c_str() + at, "at line %u, column %u: %n", &line, &column, &used) == 2 && used > 0)
            return {"line " + std::to_string(line) + ", column " + std::to_string(column),
                    msg.substr(at + static_cast<size_t>(used)), false, ""};
        return {"byte " + std::to_string(parse->byte), msg, false, ""};
    }
    return {"$", msg, false, ""};
}

namespace {

/// The keys of one object as written (an escaped one decoded), each with where it stands: a few
/// looked through in turn, many in a table.
class KeysSeen {
public:
    void clear() {
        few.clear();
        many.clear();
    }
    /// Where key was written before in this object, or npos (and then it is noted at at).
    size_t note(std::string_view key, size_t at) {
        if (many.empty()) {
            for (const auto& [k, where] : few)
                if (k == key) return where;
            few.emplace_back(key, at);
            if (few.size() < kFew) return std::string::npos;
            for (const auto& [k, where] : few) many.emplace(k, where);
            few.clear();
            return std::string::npos;
        }
        const auto [it, fresh] = many.emplace(key, at);
        return fresh ? std::string::npos : it->second;
    }

private:
    static constexpr size_t kFew = 16;
    std::vector<std::pair<std::string_view, size_t>> few;
    std::unordered_map<std::string_view, size_t> many;
};

/// What the JSON library lets through in text it parsed: nesting deeper than
/// kSceneMaxJsonDepth, and a key written twice in one object (the library keeps the last one
/// silently). Throws SceneError at the place.
void checkStructure(const std::string& text, const std::string& file) {
    struct Level {
        bool object = false;
        bool expectKey = false;
        KeysSeen keys;  // key as written -> where
    };
    // The levels open; those past depth are kept, emptied, for the next objects.
    std::vector<Level> levels;
    size_t depth = 0;
    std::deque<std::string> decoded;  // the escaped keys, decoded
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) return;
        } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) return;
            ++i;
        } else if (ch == '"') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (depth == 0 || !levels[depth - 1].object || !levels[depth - 1].expectKey) continue;
            Level& level = levels[depth - 1];
            level.expectKey = false;
            std::string_view key(text.data() + start, i + 1 - start);
            if (key.find('\\') != std::string::npos) key = decoded.emplace_back(json::parse(key).get<std::string>());
            if (const size_t first = level.keys.note(key, start); first != std::string::npos)
                throw SceneError(file, lineColumn(text, start),
                                 "key " + clip(std::string(key), 80) + " is written twice in one object (first at " +
                                     lineColumn(text, first) + ")");
        } else if (ch == '{' || ch == '[') {
            if (depth >= kSceneMaxJsonDepth)
                throw SceneError(file, lineColumn(text, i),
                                 "arrays and objects nested deeper than " + std::to_string(kSceneMaxJsonDepth) + " levels");
            if (levels.size() == depth) levels.emplace_back();
            Level& level = levels[depth++];
            level.object = level.expectKey = ch == '{';
            level.keys.clear();
        } else if ((ch == '}' || ch == ']') && depth > 0) {
            --depth;
        } else if (ch == ',' && depth > 0 && levels[depth - 1].object) {
            levels[depth - 1].expectKey = true;
        }
    }
}

}  // namespace

json parseSceneJson(const std::string& text, const std::string& file) {
    json parsed;
    try {
        parsed = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        const JsonFailure f = jsonFailure(e, text);
        throw SceneError(file, f.place,
                         f.overflow ? "number out of range" + (f.number.empty() ? std::string() : " (" + clip(f.number, 40) + ")")
                                    : f.reason);
    }
    checkStructure(text, file);
    return parsed;
}

}  // namespace sl::scene
