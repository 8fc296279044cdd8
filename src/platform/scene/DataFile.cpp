#include "platform/scene/DataFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/System.h"

namespace sl {

namespace {

// Objects keep their keys in the order they were written, for messages and for tables whose
// rows are keyed.
using json = nlohmann::ordered_json;

std::string clip(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(0, n - 3) + "..."; }

// ".key" for a plain key, ["key"] for any other.
std::string keyStep(const std::string& k) {
    bool plain = !k.empty() && !std::isdigit(static_cast<unsigned char>(k[0]));
    for (char ch : k)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') plain = false;
    return plain ? "." + k : "[" + json(clip(k, 200)).dump(-1, ' ', false, json::error_handler_t::replace) + "]";
}

const char* kindName(DataNode::Kind k) {
    switch (k) {
    case DataNode::Kind::Null: return "null";
    case DataNode::Kind::Bool: return "a boolean";
    case DataNode::Kind::Number: return "a number";
    case DataNode::Kind::String: return "a string";
    case DataNode::Kind::Array: return "an array";
    case DataNode::Kind::Object: return "an object";
    }
    return "a value";
}

DataNode::Kind kindOf(const json& v) {
    if (v.is_null()) return DataNode::Kind::Null;
    if (v.is_boolean()) return DataNode::Kind::Bool;
    if (v.is_number()) return DataNode::Kind::Number;
    if (v.is_string()) return DataNode::Kind::String;
    if (v.is_array()) return DataNode::Kind::Array;
    return DataNode::Kind::Object;
}

// Where the parser stands while it reads: one frame per open array or object, so that a key
// written twice can be named by its path.
struct Frame {
    bool object = false;
    size_t index = 0;       // elements of an array read so far
    std::string key;        // the object's current key
    std::set<std::string> keys;
};

std::string framePath(const std::vector<Frame>& frames) {
    std::string p = "$";
    for (const Frame& f : frames) p += f.object ? keyStep(f.key) : "[" + std::to_string(f.index) + "]";
    return p;
}

}  // namespace

struct DataDocument {
    std::string file;
    json root;
};

DataNode::DataNode(std::shared_ptr<const DataDocument> d, const void* v, std::string p)
    : doc(std::move(d)), value(v), path(std::move(p)) {}

DataNode::Kind DataNode::kind() const { return kindOf(*static_cast<const json*>(value)); }

const std::string& DataNode::file() const { return doc->file; }

void DataNode::fail(const std::string& reason) const { throw SceneError(doc->file, clip(path, 400), clip(reason, 1000)); }

const void* DataNode::need(Kind k, const char* what) const {
    if (kind() != k) fail(std::string("expected ") + what + ", got " + kindName(kind()));
    return value;
}

bool DataNode::has(const std::string& key) const {
    const auto& v = *static_cast<const json*>(value);
    return v.is_object() && v.contains(key);
}

std::optional<DataNode> DataNode::find(const std::string& key) const {
    const auto& v = *static_cast<const json*>(need(Kind::Object, "an object"));
    const auto it = v.find(key);
    if (it == v.end()) return std::nullopt;
    return DataNode(doc, &*it, path + keyStep(key));
}

DataNode DataNode::operator[](const std::string& key) const {
    std::optional<DataNode> n = find(key);
    if (!n) fail("missing key '" + clip(key, 200) + "'");
    return *n;
}

std::vector<std::string> DataNode::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : static_cast<const json*>(need(Kind::Object, "an object"))->items()) out.push_back(k);
    return out;
}

void DataNode::allowOnly(std::initializer_list<const char*> allowed) const {
    for (const std::string& k : keys()) {
        bool known = false;
        for (const char* a : allowed) known = known || k == a;
        if (!known) {
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            DataNode(doc, value, path + keyStep(k)).fail("unknown key '" + clip(k, 200) + "' (known: " + list + ")");
        }
    }
}

size_t DataNode::size() const { return static_cast<const json*>(need(Kind::Array, "an array"))->size(); }

DataNode DataNode::operator[](size_t i) const {
    const auto& v = *static_cast<const json*>(need(Kind::Array, "an array"));
    if (i >= v.size()) fail("no element " + std::to_string(i) + " (the array holds " + std::to_string(v.size()) + ")");
    return DataNode(doc, &v[i], path + "[" + std::to_string(i) + "]");
}

bool DataNode::asBool() const { return static_cast<const json*>(need(Kind::Bool, "true or false"))->get<bool>(); }

float DataNode::asFloat() const {
    const double d = static_cast<const json*>(need(Kind::Number, "a number"))->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        fail("the number " + shown() + " lies outside float range");
    return static_cast<float>(d);
}

int32_t DataNode::asInt() const {
    const double d = static_cast<const json*>(need(Kind::Number, "a whole number"))->get<double>();
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        fail("expected a whole number in 32-bit range, got " + shown());
    return static_cast<int32_t>(d);
}

const std::string& DataNode::asString() const {
    return static_cast<const json*>(need(Kind::String, "a string"))->get_ref<const std::string&>();
}

std::vector<float> DataNode::asFloats() const {
    std::vector<float> out;
    for (size_t i = 0, n = size(); i < n; ++i) out.push_back((*this)[i].asFloat());
    return out;
}

std::vector<int32_t> DataNode::asInts() const {
    std::vector<int32_t> out;
    for (size_t i = 0, n = size(); i < n; ++i) out.push_back((*this)[i].asInt());
    return out;
}

std::string DataNode::shown() const {
    return clip(static_cast<const json*>(value)->dump(-1, ' ', false, json::error_handler_t::replace), 80);
}

DataNode parseDataText(const std::string& text, const std::string& file) {
    auto doc = std::make_shared<DataDocument>();
    doc->file = file;
    std::vector<Frame> frames;
    // The parser reports each step; a key written twice (which JSON would let the later one win
    // unseen) and nesting past the bound stop it there.
    const json::parser_callback_t watch = [&frames, &file](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (static_cast<size_t>(depth) >= kDataMaxDepth) {
                throw SceneError(file, clip(framePath(frames), 400),
                                 "arrays and objects nest deeper than " + std::to_string(kDataMaxDepth));
            }
            frames.emplace_back();
            frames.back().object = event == json::parse_event_t::object_start;
            break;
        case json::parse_event_t::key: {
            Frame& top = frames.back();
            const std::string k = parsed.get<std::string>();
            if (!top.keys.insert(k).second) {
                top.key = k;
                throw SceneError(file, clip(framePath(frames), 400),
                                 "the key '" + clip(k, 200) + "' is written twice in one object");
            }
            top.key = k;
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            frames.pop_back();
            if (!frames.empty() && !frames.back().object) ++frames.back().index;
            break;
        case json::parse_event_t::value:
            if (!frames.empty() && !frames.back().object) ++frames.back().index;
            break;
        }
        return true;
    };
    try {
        doc->root = json::parse(text, watch, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: why"
        const std::string msg = e.what();
        unsigned line = 0, column = 0;
        int used = 0;
        const size_t at = msg.find("at line ");
        if (at != std::string::npos &&
            std::sscanf(msg.c_str() + at, "at line %u, column %u: %n", &line, &column, &used) == 2 && used > 0)
            throw SceneError(file, "line " + std::to_string(line) + ", column " + std::to_string(column),
                             clip(msg.substr(at + static_cast<size_t>(used)), 1000));
        throw SceneError(file, "byte " + std::to_string(e.byte), clip(msg, 1000));
    } catch (const json::exception& e) {
        std::string why = e.what();
        if (const size_t end = why.find("] "); why.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            why = why.substr(end + 2);
        throw SceneError(file, "$", clip(why, 1000));
    }
    std::shared_ptr<const DataDocument> shared = std::move(doc);
    return DataNode(shared, &shared->root, "$");
}

std::string jsonQuoted(const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); }

std::string jsonNumber(float value) {
    if (!std::isfinite(value)) return "0";
    // The shortest text that reads back as the same float ("1.15", not "1.14999998").
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

DataNode readDataFile(const std::string& path) {
    std::string text;
    const std::string why = readRegularFile(path, kDataMaxFileBytes, text);
    if (!why.empty()) throw SceneError(path, "", why);
    return parseDataText(text, path);
}

}  // namespace sl
