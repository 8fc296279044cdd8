#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <cstdio>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/System.h"
#include "platform/world/World.h"

namespace sl {

namespace {
std::string joinError(const std::string& file, const std::string& place, const std::string& reason) {
    return place.empty() ? file + ": " + reason : file + ": " + place + ": " + reason;
}
}  // namespace

SceneError::SceneError(std::string file, std::string place, std::string reason)
    : std::runtime_error(joinError(file, place, reason)),
      fileName(std::move(file)),
      where(std::move(place)),
      why(std::move(reason)) {}

namespace {

using json = nlohmann::json;

/// A text cut to at most n bytes for a message: a refused key or value may be megabytes long.
std::string clip(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(0, n - 3) + "..."; }


/// Where a piece of the scene was written: file, JSON path and the chain of template
/// instances it was expanded through.
struct Where {
    Where() = default;
    Where(const std::string& file, std::string path) : filePtr(std::make_shared<const std::string>(file)), path(std::move(path)) {}

    // The file and the template chain are shared by every place below them: a place is kept for
    // every field of every component, and copying two paths each time made up a fifth of loading.
    std::shared_ptr<const std::string> filePtr;
    std::string path = "$";
    std::shared_ptr<const std::string> viaPtr;

    static const std::string& text(const std::shared_ptr<const std::string>& p) {
        static const std::string none;
        return p ? *p : none;
    }
    const std::string& file() const { return text(filePtr); }
    const std::string& via() const { return text(viaPtr); }
    std::string place() const { return via().empty() ? path : path + " (in " + via() + ")"; }
    Where key(const std::string& k) const {
        Where w = *this;
        bool plain = !k.empty() && !std::isdigit(static_cast<unsigned char>(k[0]));
        for (char ch : k)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') plain = false;
        w.path += plain ? "." + k : "[" + json(clip(k, 200)).dump(-1, ' ', false, json::error_handler_t::replace) + "]";
        return w;
    }
    Where index(size_t i) const {
        Where w = *this;
        w.path += "[" + std::to_string(i) + "]";
        return w;
    }
};

[[noreturn]] void fail(const Where& w, const std::string& reason) {
    throw SceneError(w.file(), clip(w.place(), 400), clip(reason, 1000));
}

void shownInto(const json& v, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (v.is_array() || v.is_object()) {
        out += v.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
            if (!first) out += ", ";
            first = false;
            if (v.is_object()) out += json(clip(it.key(), limit)).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
            shownInto(*it, out, limit);
        }
        out += v.is_array() ? ']' : '}';
    } else if (v.is_string()) {
        out += json(clip(v.get_ref<const std::string&>(), limit)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += v.dump();
    }
}

/// A value as JSON text for a message, cut short after 80 bytes.
std::string shown(const json& v) {
    std::string out;
    shownInto(v, out, 80);
    return clip(out, 80);
}

/// Reads a scene file whole: a regular file of at most kSceneMaxFileBytes.
std::string readSceneFile(const std::string& path, std::string& text) {
    return readRegularFile(path, kSceneMaxFileBytes, text);
}

/// "line L, column C" of a byte offset, counted as the JSON library counts.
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

/// What the JSON library lets through in text it parsed: nesting deeper than
/// kSceneMaxJsonDepth, and a key written twice in one object (the library keeps the last one
/// silently). Throws SceneError at the place.
void checkStructure(const std::string& text, const std::string& file) {
    struct Level {
        bool object = false;
        bool expectKey = false;
        std::map<std::string, size_t> keys;  // key as written -> where
    };
    std::vector<Level> open;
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
            if (open.empty() || !open.back().object || !open.back().expectKey) continue;
            open.back().expectKey = false;
            std::string key = text.substr(start, i + 1 - start);
            if (key.find('\\') != std::string::npos) key = json::parse(key).get<std::string>();
            const auto [it, fresh] = open.back().keys.emplace(key, start);
            if (!fresh)
                throw SceneError(file, lineColumn(text, start),
                                 "key " + clip(key, 80) + " is written twice in one object (first at " +
                                     lineColumn(text, it->second) + ")");
        } else if (ch == '{' || ch == '[') {
            if (open.size() >= kSceneMaxJsonDepth)
                throw SceneError(file, lineColumn(text, i),
                                 "arrays and objects nested deeper than " + std::to_string(kSceneMaxJsonDepth) + " levels");
            open.push_back(Level{ch == '{', ch == '{', {}});
        } else if ((ch == '}' || ch == ']') && !open.empty()) {
            open.pop_back();
        } else if (ch == ',' && !open.empty() && open.back().object) {
            open.back().expectKey = true;
        }
    }
}

std::string got(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number with a fraction";
        default: return "a number";
    }
}

struct Node;

/// A field value as written, set once the objects exist.
struct FieldSpec {
    const FieldDesc* desc = nullptr;
    const json* value = nullptr;
    Where where;
    const Node* scope = nullptr;  // the template instance whose text holds the value; null: scene root
};

/// A component as written.
struct CompSpec {
    const ComponentType* type = nullptr;
    std::vector<FieldSpec> fields;
    std::optional<bool> enabled;
    Where where;
    Component* made = nullptr;

    void setField(FieldSpec f) {
        for (FieldSpec& old : fields)
            if (old.desc == f.desc) {
                old = std::move(f);
                return;
            }
        fields.push_back(std::move(f));
    }
};

/// An object as expanded from the file (templates applied), before it is built.
struct Node {
    std::string name;
    Where where;
    Vec3 position;
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    bool active = true;
    std::string layer = "Default";
    std::vector<std::unique_ptr<Node>> children;
    std::vector<CompSpec> comps;
    GameObject* obj = nullptr;

    Node* child(const std::string& n) const {
        for (const auto& c : children)
            if (c->name == n) return c.get();
        return nullptr;
    }
};

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

double number(const json& v, const Where& w, const char* what = "a number") {
    if (!v.is_number()) fail(w, std::string("expected ") + what + ", got " + got(v));
    return v.get<double>();
}

float toFloat(const json& v, const Where& w) {
    const double d = number(v, w);
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) fail(w, "number out of range for a float");
    return static_cast<float>(d);
}

int32_t toInt(const json& v, const Where& w) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            fail(w, "number out of range for an int");
        return static_cast<int32_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            fail(w, "number out of range for an int");
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::floor(d) != d) fail(w, "expected an int, got " + shown(v));
        if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            fail(w, "number out of range for an int");
        return static_cast<int32_t>(d);
    }
    fail(w, "expected an int, got " + got(v));
}

const json& array(const json& v, const Where& w, const char* what) {
    if (!v.is_array()) fail(w, std::string("expected ") + what + ", got " + got(v));
    return v;
}

Vec2 toVec2(const json& v, const Where& w) {
    if (!v.is_array() || v.size() != 2) fail(w, "expected [x, y], got " + (v.is_array() ? shown(v) : got(v)));
    return {toFloat(v[0], w.index(0)), toFloat(v[1], w.index(1))};
}

Vec3 toVec3(const json& v, const Where& w) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3))
        fail(w, "expected [x, y] or [x, y, z], got " + (v.is_array() ? shown(v) : got(v)));
    return {toFloat(v[0], w.index(0)), toFloat(v[1], w.index(1)), v.size() == 3 ? toFloat(v[2], w.index(2)) : 0.0f};
}

Color toColor(const json& v, const Where& w) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
        if (!hex) fail(w, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        auto channel = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        return {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        fail(w, "expected a colour \"#rrggbb\" or [r, g, b, a], got " + (v.is_array() ? shown(v) : got(v)));
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < v.size(); ++i) {
        ch[i] = toFloat(v[i], w.index(i));
        if (ch[i] < 0.0f || ch[i] > 1.0f) fail(w.index(i), "colour channels lie in 0..1");
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

bool isTransformKey(const std::string& k) {
    return k == "position" || k == "rotation" || k == "scale" || k == "active" || k == "layer" || k == "name";
}

/// Builds one scene file (and what it includes) into a world, all or nothing.
class Loader {
public:
    Loader(World& w, const std::string& file, const std::vector<std::string>& contentFolders)
        : world(w), reg(w.registry()) {
        // The scene's own folder and the ones beside it: a scene's parts may sit in a sibling.
        std::error_code ec;
        const std::filesystem::path own = std::filesystem::weakly_canonical(
            std::filesystem::path(file).parent_path().empty() ? "." : std::filesystem::path(file).parent_path(), ec);
        addFolder(own.has_parent_path() ? own.parent_path().string() : own.string());
        for (const std::string& f : contentFolders) addFolder(f);
#ifdef SL_CONTENT_DIR
        addFolder(SL_CONTENT_DIR);
#endif
    }

    void run(const std::string& text, const std::string& file) {
        if (world.activated()) throw std::logic_error("a scene is loaded before the world is activated");
        try {
            readDocument(text, file);
            for (const auto& [j, w] : objectDefs) roots.push_back(expand(*j, w, nullptr, false, "", 1));
            checkSiblings(roots);
            build();
        } catch (const json::exception& e) {
            // Nothing above should reach the JSON library's own errors; should one slip through,
            // it is still a refusal of this file, not a crash.
            std::string why = e.what();
            if (const size_t end = why.find("] "); why.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
                why = why.substr(end + 2);
            throw SceneError(file, "$", clip(why, 1000));
        }
    }

private:
    struct Template {
        const json* def = nullptr;
        Where where;
    };
    struct Deferred {
        Component* comp;
        const FieldDesc* desc;
        FieldValue value;
    };

    // ---- reading files ----

    static std::string readFile(const std::string& path, const Where& from) {
        std::string text;
        const std::string why = readSceneFile(path, text);
        if (!why.empty()) fail(from, "'" + path + "': " + why);
        return text;
    }

    void addFolder(const std::string& f) {
        std::error_code ec;
        const std::filesystem::path canon = std::filesystem::weakly_canonical(f.empty() ? "." : f, ec);
        if (!ec) folders.push_back(canon.string());
    }

    /// Whether path lies in one of the content folders (links followed).
    bool inContentFolders(const std::string& path) const {
        std::error_code ec;
        const std::filesystem::path canon = std::filesystem::weakly_canonical(path, ec);
        if (ec) return false;
        for (const std::string& f : folders) {
            const std::filesystem::path rel = canon.lexically_relative(f);
            if (!rel.empty() && *rel.begin() != "..") return true;
        }
        return false;
    }

    void readDocument(const std::string& text, const std::string& file) {
        json& parsed = docs.emplace_back();
        try {
            parsed = json::parse(text, nullptr, true, /*ignore_comments=*/true);
        } catch (const json::out_of_range& e) {
            // A number too large for a double: "... number overflow parsing '1e400'".
            const std::string msg = e.what();
            const size_t q = msg.find('\'');
            const std::string token = q == std::string::npos ? "" : msg.substr(q + 1, msg.rfind('\'') - q - 1);
            const size_t at = token.empty() ? std::string::npos : text.find(token);
            throw SceneError(file, at == std::string::npos ? "$" : lineColumn(text, at),
                             "number out of range" + (token.empty() ? std::string() : " (" + clip(token, 40) + ")"));
        } catch (const json::parse_error& e) {
            // nlohmann's message: "[json.exception.parse_error.101] parse error at line 3, column 7: why"
            const std::string msg = e.what();
            unsigned line = 0, column = 0;
            int used = 0;
            const size_t at = msg.find("at line ");
            if (at != std::string::npos &&
                std::sscanf(msg.c_str() + at, "at line %u, column %u: %n", &line, &column, &used) == 2 && used > 0)
                throw SceneError(file, "line " + std::to_string(line) + ", column " + std::to_string(column),
                                 msg.substr(at + static_cast<size_t>(used)));
            throw SceneError(file, "byte " + std::to_string(e.byte), msg);
        } catch (const json::exception& e) {
            throw SceneError(file, "$", e.what());
        }
        checkStructure(text, file);
        const json& root = parsed;
        Where w{file, "$"};
        if (!root.is_object()) fail(w, "a scene file holds a JSON object, got " + got(root));
        if (root.contains("table")) return readTable(root, text, file, w);
        for (const auto& [k, v] : root.items()) {
            if (k != "version" && k != "fixedDeltaTime" && k != "gravity" && k != "layers" && k != "include" &&
                k != "templates" && k != "objects")
                fail(w.key(k), "unknown key '" + k + "'");
        }
        if (root.contains("version")) {
            const int32_t v = toInt(root["version"], w.key("version"));
            if (v > kSceneFormatVersion)
                fail(w.key("version"), "format version " + std::to_string(v) + " is newer than this game reads (" +
                                           std::to_string(kSceneFormatVersion) + ")");
            if (v < 1) fail(w.key("version"), "format versions start at 1");
        }
        readFiles.insert(std::filesystem::path(file).lexically_normal().string());
        if (root.contains("include")) {
            const Where iw = w.key("include");
            const json& list = array(root["include"], iw, "an array of file names");
            includeStack.push_back(file);
            for (size_t i = 0; i < list.size(); ++i) {
                const Where ew = iw.index(i);
                if (!list[i].is_string() || list[i].get<std::string>().empty())
                    fail(ew, "expected a file name, got " + got(list[i]));
                const std::string& named = list[i].get_ref<const std::string&>();
                if (named.find('\0') != std::string::npos) fail(ew, "a file name has no NUL byte");
                const std::string inc =
                    (std::filesystem::path(file).parent_path() / named).lexically_normal().string();
                // A relative name stays inside the content folders: "../" does not climb out of them.
                // A name from the root is the author's explicit choice (tests and tools include
                // shared pieces so); either way only a regular file is read.
                if (named.front() != '/' && !inContentFolders(inc))
                    fail(ew, "'" + named + "' lies outside the content folders");
                if (named.front() == '/') addFolder(std::filesystem::path(inc).parent_path().string());
                for (const std::string& open : includeStack)
                    if (std::filesystem::path(open).lexically_normal() == std::filesystem::path(inc)) {
                        std::string chain;
                        for (const std::string& s : includeStack) chain += s + " -> ";
                        fail(ew, "include cycle: " + chain + inc);
                    }
                // Shared pieces are included by every part that uses them: each file is read once.
                if (!readFiles.insert(inc).second) continue;
                readDocument(readFile(inc, ew), inc);
            }
            includeStack.pop_back();
        }
        if (root.contains("fixedDeltaTime")) {
            const Where fw = w.key("fixedDeltaTime");
            const float dt = toFloat(root["fixedDeltaTime"], fw);
            if (!(dt >= kSceneMinFixedDeltaTime) || dt > 1.0f)
                fail(fw, "fixedDeltaTime must lie in (0, 1] seconds and be at least 0.0001 (10000 steps a second), got " +
                             shown(root["fixedDeltaTime"]));
            fixedDt = dt;
        }
        if (root.contains("gravity")) gravity = toVec2(root["gravity"], w.key("gravity"));
        if (root.contains("layers")) {
            const Where lw = w.key("layers");
            const json& list = array(root["layers"], lw, "an array of layer names");
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_string() || list[i].get<std::string>().empty())
                    fail(lw.index(i), "expected a layer name, got " + got(list[i]));
                const std::string name = list[i].get<std::string>();
                if (std::find(layers.begin(), layers.end(), name) == layers.end()) layers.push_back(name);
                if (layers.size() > 31) fail(lw.index(i), "at most 31 layers besides \"Default\"");
            }
        }
        if (root.contains("templates")) {
            const Where tw = w.key("templates");
            const json& t = root["templates"];
            if (!t.is_object()) fail(tw, "expected an object of templates by name, got " + got(t));
            for (const auto& [name, def] : t.items()) {
                const Where dw = tw.key(name);
                if (!def.is_object()) fail(dw, "a template is an object, got " + got(def));
                if (auto it = templates.find(name); it != templates.end())
                    fail(dw, "template '" + name + "' is defined twice (first at " + it->second.where.file() + " " +
                                 it->second.where.path + ")");
                templates[name] = Template{&def, dw};
            }
        }
        if (root.contains("objects")) {
            const Where ow = w.key("objects");
            const json& list = array(root["objects"], ow, "an array of objects");
            for (size_t i = 0; i < list.size(); ++i) objectDefs.emplace_back(&list[i], ow.index(i));
        }
    }

    // ---- expanding objects and templates ----

    void checkKeys(const json& j, const Where& w) const {
        for (const auto& [k, v] : j.items())
            if (!isTransformKey(k) && k != "template" && k != "args" && k != "overrides" && k != "children" &&
                k != "components")
                fail(w.key(k), "unknown key '" + k + "'");
    }

    void setLayer(Node& n, const json& v, const Where& w) const {
        if (!v.is_string()) fail(w, "expected a layer name, got " + got(v));
        const std::string name = v.get<std::string>();
        if (name != "Default" && std::find(layers.begin(), layers.end(), name) == layers.end())
            fail(w, "layer '" + name + "' is not declared in \"layers\"");
        n.layer = name;
    }

    static std::string objectName(const json& v, const Where& w) {
        if (!v.is_string()) fail(w, "expected a name, got " + got(v));
        const std::string name = v.get<std::string>();
        if (name.empty() || name.find('/') != std::string::npos) fail(w, "a name is not empty and has no '/'");
        return name;
    }

    /// Sets one transform-like property of a node (position, rotation, scale, active, layer, name).
    void setProperty(Node& n, const std::string& k, const json& v, const Where& w) const {
        if (k == "position") n.position = toVec3(v, w);
        else if (k == "rotation") n.rotation = toFloat(v, w);
        else if (k == "scale") n.scale = toVec2(v, w);
        else if (k == "layer") setLayer(n, v, w);
        else if (k == "name") n.name = objectName(v, w);
        else if (k == "active") {
            if (!v.is_boolean()) fail(w, "expected true or false, got " + got(v));
            n.active = v.get<bool>();
        }
    }

    /// Refuses two siblings of one name: an object path would not tell them apart.
    static void checkSiblings(const std::vector<std::unique_ptr<Node>>& list) {
        std::map<std::string, const Node*> seen;
        for (const auto& n : list) {
            const auto [it, fresh] = seen.emplace(n->name, n.get());
            if (!fresh)
                fail(n->where, "two objects side by side are named '" + n->name + "' (the other at " +
                                   it->second->where.place() + "); object paths would not tell them apart");
        }
    }

    std::unique_ptr<Node> expand(const json& j, const Where& w, const Node* scope, bool ownScope,
                                 const std::string& defaultName, size_t depth) {
        if (!j.is_object()) fail(w, "an object is a JSON object, got " + got(j));
        if (depth > kSceneMaxObjectDepth)
            fail(w, "objects nested deeper than " + std::to_string(kSceneMaxObjectDepth) + " levels");
        if (++objectCount > kSceneMaxObjects)
            fail(w, "more than " + std::to_string(kSceneMaxObjects) + " objects (templates expanded)");
        checkKeys(j, w);
        std::unique_ptr<Node> node;
        if (j.contains("template")) {
            const json* args = nullptr;
            if (j.contains("args")) {
                args = &j["args"];
                if (!args->is_object()) fail(w.key("args"), "expected an object of arguments by name, got " + got(*args));
            }
            node = instantiate(j["template"], w.key("template"), w, args, depth);
        } else {
            if (j.contains("overrides")) fail(w.key("overrides"), "overrides need a \"template\"");
            if (j.contains("args")) fail(w.key("args"), "args need a \"template\"");
            node = std::make_unique<Node>();
            node->where = w;
            if (!j.contains("name") && defaultName.empty()) fail(w, "an object needs a \"name\"");
        }
        if (!j.contains("name") && !defaultName.empty()) node->name = defaultName;
        // References written in a template, or where one is instantiated, start at that instance.
        const Node* inner = ownScope || j.contains("template") ? node.get() : scope;
        for (const auto& [k, v] : j.items())
            if (isTransformKey(k)) setProperty(*node, k, v, w.key(k));
        if (j.contains("children")) {
            const Where cw = w.key("children");
            const json& list = array(j["children"], cw, "an array of objects");
            for (size_t i = 0; i < list.size(); ++i)
                node->children.push_back(expand(list[i], cw.index(i), inner, false, "", depth + 1));
        }
        if (j.contains("components")) {
            const Where cw = w.key("components");
            const json& list = array(j["components"], cw, "an array of components");
            for (size_t i = 0; i < list.size(); ++i) {
                if (++componentCount > kSceneMaxComponents)
                    fail(cw.index(i), "more than " + std::to_string(kSceneMaxComponents) + " components (templates expanded)");
                node->comps.push_back(component(list[i], cw.index(i), inner));
            }
        }
        if (j.contains("overrides")) {
            const Where ow = w.key("overrides");
            const json& o = j["overrides"];
            if (!o.is_object()) fail(ow, "expected an object of overrides, got " + got(o));
            for (const auto& [k, v] : o.items()) override(*node, k, v, ow.key(k), inner);
        }
        checkSiblings(node->children);
        return node;
    }

    /// Replaces every "$name" string in v by that parameter's value.
    void substitute(json& v, const json& values, const std::string& templateName, const Where& w) {
        if (++templateValues > kSceneMaxTemplateValues)
            fail(w, "template instances copy more than " + std::to_string(kSceneMaxTemplateValues) + " values");
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if (s.size() < 2 || s[0] != '$' || std::isdigit(static_cast<unsigned char>(s[1]))) return;
            for (size_t i = 1; i < s.size(); ++i)
                if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '_') return;
            const std::string name = s.substr(1);
            if (!values.contains(name)) fail(w, "template '" + templateName + "' has no parameter '" + name + "'");
            v = values[name];
        } else if (v.is_object()) {
            for (auto& [k, x] : v.items()) substitute(x, values, templateName, w.key(k));
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) substitute(v[i], values, templateName, w.index(i));
        }
    }

    /// The definition of a template as instantiated with arguments: the parameters it declares
    /// take their values (the "$name" strings replaced); arguments it does not declare pass on
    /// to the template it is itself an instance of, over its own.
    const json& withArguments(const std::string& name, const json& def, const Where& inside, const json* args,
                              const Where& site) {
        const bool none = !args || args->empty();
        if (none && !def.contains("params")) return def;
        const json declared = def.contains("params") ? def["params"] : json::object();
        if (!declared.is_object())
            fail(inside.key("params"), "expected an object of parameters with their defaults, got " + got(declared));
        json values = declared, passOn = json::object();
        if (!none)
            for (const auto& [k, v] : args->items()) {
                if (declared.contains(k)) values[k] = v;
                else if (def.contains("template")) passOn[k] = v;
                else fail(site.key("args").key(k), "template '" + name + "' has no parameter '" + k + "'");
            }
        for (const auto& [k, v] : declared.items())
            if (v.is_null() && (none || !args->contains(k)))
                fail(site, "template '" + name + "' needs parameter '" + k + "' (declared without a default)");
        json copy = def;
        copy.erase("params");
        substitute(copy, values, name, inside);
        if (!passOn.empty()) {
            json& own = copy["args"];
            if (own.is_null()) own = json::object();
            if (!own.is_object()) fail(inside.key("args"), "expected an object of arguments by name, got " + got(own));
            for (const auto& [k, v] : passOn.items()) own[k] = v;
        }
        return docs.emplace_back(std::move(copy));
    }

    std::unique_ptr<Node> instantiate(const json& nameValue, const Where& tw, const Where& site, const json* args,
                                      size_t depth) {
        if (!nameValue.is_string()) fail(tw, "expected a template name, got " + got(nameValue));
        const std::string name = nameValue.get<std::string>();
        const auto it = templates.find(name);
        if (it == templates.end()) fail(tw, "unknown template '" + name + "'");
        if (std::find(templateStack.begin(), templateStack.end(), name) != templateStack.end()) {
            std::string chain;
            for (const std::string& s : templateStack) chain += s + " -> ";
            fail(tw, "template cycle: " + chain + name);
        }
        if (templateStack.size() >= kSceneMaxTemplateDepth)
            fail(tw, "template instances nested deeper than " + std::to_string(kSceneMaxTemplateDepth) + " levels");
        templateStack.push_back(name);
        Where inside = it->second.where;
        const std::string here = site.file() == inside.file() ? site.path : site.file() + " " + site.path;
        inside.viaPtr = std::make_shared<const std::string>(site.via().empty() ? here : site.via() + " > " + here);
        auto node = expand(withArguments(name, *it->second.def, inside, args, site), inside, nullptr, true, name, depth);
        --objectCount;  // the instance is the object that named the template, counted once
        templateStack.pop_back();
        return node;
    }

    CompSpec component(const json& j, const Where& w, const Node* scope) const {
        if (!j.is_object()) fail(w, "a component is a JSON object, got " + got(j));
        if (!j.contains("type")) fail(w, "a component needs a \"type\"");
        if (!j["type"].is_string()) fail(w.key("type"), "expected a component type name, got " + got(j["type"]));
        CompSpec c;
        c.where = w;
        const std::string typeName = j["type"].get<std::string>();
        c.type = reg.find(typeName);
        if (!c.type) fail(w.key("type"), "unknown component type '" + typeName + "'");
        for (const auto& [k, v] : j.items()) {
            if (k == "type") continue;
            setComponentKey(c, k, v, w.key(k), scope);
        }
        return c;
    }

    void setComponentKey(CompSpec& c, const std::string& k, const json& v, const Where& w, const Node* scope) const {
        const FieldDesc* d = c.type->field(k);
        if (!d && k == "enabled") {
            if (!v.is_boolean()) fail(w, "expected true or false, got " + got(v));
            c.enabled = v.get<bool>();
            return;
        }
        if (!d) fail(w, "unknown field '" + k + "' of " + c.type->name);
        if (d->readOnly || !d->set) fail(w, "field '" + k + "' of " + c.type->name + " is read-only");
        c.setField(FieldSpec{d, &v, w, scope});
    }

    /// Applies one override "OBJECT.property", "OBJECT.Type.field", "property" or "Type.field".
    void override(Node& root, const std::string& key, const json& v, const Where& w, const Node* scope) {
        const std::vector<std::string> seg = split(key, '.');
        std::string path, typeName, prop;
        if (seg.size() == 1) {
            prop = seg[0];
        } else if (seg.size() == 2 && isTransformKey(seg[1])) {
            path = seg[0];
            prop = seg[1];
        } else if (seg.size() == 2) {
            typeName = seg[0];
            prop = seg[1];
        } else if (seg.size() == 3) {
            path = seg[0];
            typeName = seg[1];
            prop = seg[2];
        } else {
            fail(w, "an override is OBJECT.property or OBJECT.Type.field");
        }
        Node* target = &root;
        if (!path.empty())
            for (const std::string& part : split(path, '/')) {
                Node* next = part.empty() ? nullptr : target->child(part);
                if (!next) fail(w, "no object '" + path + "' in this template instance");
                target = next;
            }
        if (typeName.empty()) {
            if (!isTransformKey(prop))
                fail(w, "'" + prop + "' is not an object property (position, rotation, scale, active, layer, name)");
            setProperty(*target, prop, v, w);
            return;
        }
        // "Type[i]": the i-th (from 0) component of that type; plain "Type" the first.
        size_t wantedIndex = 0;
        if (const size_t open = typeName.find('['); open != std::string::npos) {
            const std::string digits = typeName.substr(open + 1, typeName.size() - open - 2);
            if (typeName.back() != ']' || digits.empty() || digits.size() > 4 ||
                !std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
                fail(w, "a component index is written Type[i], with i a whole number from 0");
            wantedIndex = static_cast<size_t>(std::stoi(digits));
            typeName = typeName.substr(0, open);
        }
        const ComponentType* t = reg.find(typeName);
        if (!t) fail(w, "unknown component type '" + typeName + "'");
        size_t seen = 0;
        for (CompSpec& c : target->comps) {
            // The components of that type or one derived from it, in order.
            if (c.type != t) {
                const std::unique_ptr<Component> probe = c.type->make();
                if (!t->isA(*probe)) continue;
            }
            if (seen++ < wantedIndex) continue;
            setComponentKey(c, prop, v, w, scope);
            return;
        }
        const std::string owner = "object '" + (path.empty() ? root.name : path) + "' has ";
        if (seen > 0)
            fail(w, owner + std::to_string(seen) + " " + typeName + " component" + (seen == 1 ? "" : "s") + ", no [" +
                        std::to_string(wantedIndex) + "]");
        fail(w, owner + "no " + typeName + " component");
    }

    /// A data table stands in for the scene piece its kind makes of it (ComponentRegistry::addTable);
    /// what the world takes from the table waits until the whole scene is accepted.
    void readTable(const json& root, const std::string& text, const std::string& file, const Where& w) {
        const json& kind = root["table"];
        if (!kind.is_string()) fail(w.key("table"), "expected the kind of table, a string, got " + got(kind));
        const TableReader* read = reg.table(kind.get<std::string>());
        if (!read) {
            std::string known;
            for (const std::string& k : reg.tableKinds()) known += (known.empty() ? "" : ", ") + k;
            fail(w.key("table"), "no kind of table '" + clip(kind.get<std::string>(), 200) + "' (known: " +
                                     (known.empty() ? "none" : known) + ")");
        }
        ScenePiece piece = (*read)(text, file);
        if (piece.accept) accepts.push_back(std::move(piece.accept));
        // Read under a name of its own beside the table, so that its includes are the table's
        // neighbours and its places are not taken for the table's.
        readDocument(piece.text, file + " (its scene piece)");
    }

    // ---- building ----

    void build() {
        const size_t firstRoot = world.rootCount();
        std::vector<Deferred> deferred;
        try {
            for (const std::string& l : layers) world.layer(l);
            for (auto& n : roots) create(*n, nullptr);
            for (auto& n : roots) fill(*n, deferred);
            for (auto& n : roots) validate(*n);
        } catch (...) {
            world.removeRootsFrom(firstRoot);
            throw;
        }
        for (Deferred& d : deferred) d.desc->set(*d.comp, d.value);
        if (fixedDt) world.time().fixedDeltaTime = *fixedDt;
        if (gravity) world.physics().setGravity(*gravity);
        for (const auto& accept : accepts) accept(world);
    }

    void create(Node& n, GameObject* parent) {
        GameObject& o = world.createObject(n.name, parent);
        n.obj = &o;
        o.setLocalPosition(n.position);
        o.setLocalRotation(n.rotation);
        o.setLocalScale(n.scale);
        o.setLayer(world.layer(n.layer));
        for (CompSpec& c : n.comps) {
            c.made = &o.addComponent(*c.type);
            if (c.enabled) c.made->setEnabled(*c.enabled);
        }
        for (auto& ch : n.children) create(*ch, &o);
        o.setActive(n.active);
    }

    void fill(Node& n, std::vector<Deferred>& deferred) {
        for (CompSpec& c : n.comps)
            for (const FieldSpec& f : c.fields) {
                FieldValue v = value(f);
                if (f.desc->classWide) {
                    deferred.push_back({c.made, f.desc, std::move(v)});
                    continue;
                }
                const std::string why = f.desc->set(*c.made, v);
                if (!why.empty()) fail(f.where, why);
            }
        for (auto& ch : n.children) fill(*ch, deferred);
    }

    void validate(const Node& n) const {
        for (const CompSpec& c : n.comps) {
            const std::string why = c.made->validate();
            if (why.empty()) continue;
            // A reason that starts with a field's name points at where that field was written.
            const std::string first = why.substr(0, why.find_first_of(" :"));
            Where w = c.where;
            if (c.type->field(first)) {
                w = c.where.key(first);
                for (const FieldSpec& f : c.fields)
                    if (f.desc->name == first) w = f.where;
            }
            fail(w, why);
        }
        for (const auto& ch : n.children) validate(*ch);
    }

    // ---- values and references ----

    GameObject* findObject(const std::string& path, const Node* scope, const Where& w) const {
        std::string rest = path;
        const bool absolute = !rest.empty() && rest[0] == '/';
        if (absolute) rest = rest.substr(1);
        if (rest.size() > 1 && rest.back() == '/') rest.pop_back();  // "../.Type": the parent's component
        if (!absolute && scope && (rest.empty() || rest == ".")) return scope->obj;
        if (rest.empty()) fail(w, "an object path is not empty");
        const std::vector<std::string> parts = split(rest, '/');
        for (const std::string& p : parts)
            if (p.empty()) fail(w, "bad object path '" + path + "'");
        GameObject* cur = nullptr;
        size_t i = 0;
        if (!absolute && scope) {
            cur = scope->obj;
        } else {
            for (const auto& r : roots)
                if (r->name == parts[0]) {
                    cur = r->obj;
                    break;
                }
            if (!cur) {
                // Objects loaded by an earlier file.
                if (GameObject* o = world.findPathAny(rest)) return o;
                fail(w, "no object '" + path + "'");
            }
            i = 1;
        }
        for (; i < parts.size(); ++i) {
            if (parts[i] == ".") continue;
            cur = parts[i] == ".." ? cur->parent() : cur->findChild(parts[i]);
            if (!cur) fail(w, "no object '" + path + "'" + (!absolute && scope ? " in this template instance" : ""));
        }
        return cur;
    }

    Component* findComponent(const std::string& ref, const Node* scope, const Where& w, const std::string& wanted) const {
        const size_t dot = ref.rfind('.');
        if (dot == std::string::npos) fail(w, "a component reference is OBJECT.Type, got '" + ref + "'");
        const std::string typeName = ref.substr(dot + 1);
        const ComponentType* t = reg.find(typeName);
        if (!t) fail(w, "unknown component type '" + typeName + "'");
        GameObject* o = findObject(ref.substr(0, dot), scope, w);
        Component* found = nullptr;
        for (const auto& c : o->components())
            if (t->isA(*c)) {
                found = c.get();
                break;
            }
        if (!found) fail(w, "object '" + o->path() + "' has no " + typeName + " component");
        if (!wanted.empty()) {
            const ComponentType* wt = reg.find(wanted);
            if (wt && !wt->isA(*found)) fail(w, "'" + ref + "' is a " + found->type().name + ", not a " + wanted);
        }
        return found;
    }

    Component* componentRef(const json& v, const FieldSpec& f, const Where& w) const {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) fail(w, "expected a component reference \"OBJECT.Type\", got " + got(v));
        return findComponent(v.get<std::string>(), f.scope, w, f.desc->refType);
    }

    GameObject* objectRef(const json& v, const FieldSpec& f, const Where& w) const {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) fail(w, "expected an object path, got " + got(v));
        return findObject(v.get<std::string>(), f.scope, w);
    }

    FieldValue value(const FieldSpec& f) const {
        const json& v = *f.value;
        const Where& w = f.where;
        switch (f.desc->kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) fail(w, "expected true or false, got " + got(v));
                return v.get<bool>();
            case FieldKind::Int: return toInt(v, w);
            case FieldKind::Float: return toFloat(v, w);
            case FieldKind::String:
                if (!v.is_string()) fail(w, "expected a string, got " + got(v));
                return v.get<std::string>();
            case FieldKind::FloatArray: {
                std::vector<float> out;
                const json& a = array(v, w, "an array of numbers");
                for (size_t i = 0; i < a.size(); ++i) out.push_back(toFloat(a[i], w.index(i)));
                return out;
            }
            case FieldKind::IntArray: {
                std::vector<int32_t> out;
                const json& a = array(v, w, "an array of ints");
                for (size_t i = 0; i < a.size(); ++i) out.push_back(toInt(a[i], w.index(i)));
                return out;
            }
            case FieldKind::Vec2: return toVec2(v, w);
            case FieldKind::Vec3: return toVec3(v, w);
            case FieldKind::Color: return toColor(v, w);
            case FieldKind::Curve: {
                std::vector<CurveKey> keys;
                const json& a = array(v, w, "a curve [[t, v], ...]");
                for (size_t i = 0; i < a.size(); ++i) {
                    if (!a[i].is_array() || a[i].size() != 2) fail(w.index(i), "a curve key is [t, v], got " + shown(a[i]));
                    keys.push_back({toFloat(a[i][0], w.index(i).index(0)), toFloat(a[i][1], w.index(i).index(1))});
                }
                return Curve(std::move(keys));
            }
            case FieldKind::Object: return objectRef(v, f, w);
            case FieldKind::ObjectArray: {
                std::vector<GameObject*> out;
                const json& a = array(v, w, "an array of object paths");
                for (size_t i = 0; i < a.size(); ++i) out.push_back(objectRef(a[i], f, w.index(i)));
                return out;
            }
            case FieldKind::ComponentRef: return componentRef(v, f, w);
            case FieldKind::ComponentArray: {
                std::vector<Component*> out;
                const json& a = array(v, w, "an array of component references");
                for (size_t i = 0; i < a.size(); ++i) out.push_back(componentRef(a[i], f, w.index(i)));
                return out;
            }
            case FieldKind::Bindings: {
                std::vector<Binding> out;
                const json& a = array(v, w, "an array of bindings [{\"target\": ..., \"op\": ...}]");
                for (size_t i = 0; i < a.size(); ++i) {
                    const Where bw = w.index(i);
                    const json& b = a[i];
                    if (!b.is_object()) fail(bw, "a binding is {\"target\": \"OBJECT.Type\", \"op\": \"Name\"}");
                    for (const auto& [k, x] : b.items())
                        if (k != "target" && k != "op") fail(bw.key(k), "unknown key '" + k + "'");
                    if (!b.contains("target") || !b.contains("op"))
                        fail(bw, "a binding needs a \"target\" and an \"op\"");
                    if (!b["target"].is_string()) fail(bw.key("target"), "expected a component reference, got " + got(b["target"]));
                    Component* target = findComponent(b["target"].get<std::string>(), f.scope, bw.key("target"), "");
                    if (!b["op"].is_string()) fail(bw.key("op"), "expected an operation name, got " + got(b["op"]));
                    const std::string op = b["op"].get<std::string>();
                    if (!target->type().operation(op))
                        fail(bw.key("op"), target->type().name + " has no operation '" + op + "'");
                    out.push_back({target, op});
                }
                return out;
            }
        }
        fail(w, "unsupported field kind");
    }

    World& world;
    const ComponentRegistry& reg;
    std::deque<json> docs;  // stable addresses: templates and specs point into them
    std::map<std::string, Template> templates;
    std::vector<std::string> layers;
    std::vector<std::pair<const json*, Where>> objectDefs;
    std::vector<std::unique_ptr<Node>> roots;
    std::optional<float> fixedDt;
    std::optional<Vec2> gravity;
    std::vector<std::string> includeStack;
    std::vector<std::function<void(World&)>> accepts;  // what the tables read hand the world
    std::set<std::string> readFiles;
    std::vector<std::string> templateStack;
    std::vector<std::string> folders;  // included files come from these (canonical)
    size_t objectCount = 0;
    size_t componentCount = 0;
    size_t templateValues = 0;
};

}  // namespace

void loadScene(World& world, const std::string& path, const std::vector<std::string>& contentFolders) {
    std::string text;
    const std::string why = readSceneFile(path, text);
    if (!why.empty()) throw SceneError(path, "", why);
    loadSceneText(world, text, path, contentFolders);
}

void loadSceneText(World& world, const std::string& text, const std::string& name,
                   const std::vector<std::string>& contentFolders) {
    Loader(world, name, contentFolders).run(text, name);
}

}  // namespace sl
