/*
 * Turns JSON text into a tree of DataValue nodes, each knowing its file and JSON path.
 * readDataFile loads the text under a size limit and hands it to readDataText, which parses it and
 * then copies the result node by node through DataBuilder. While the library parses,
 * StructureCheck follows along by callback and keeps its own stack of open arrays and objects,
 * because repeated keys can no longer be seen in the finished tree. Failures of reading, syntax
 * and structure all leave as DataError.
 */
#include "platform/scene/DataFile.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/System.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/SceneLoader.h"

namespace sl {

namespace {

// In the file's order: a table's rows and places keep the order they are written in.
using json = nlohmann::ordered_json;

// An empty place is left out together with its colon, for errors that concern the file as a whole.
std::string joined(const std::string& file, const std::string& place, const std::string& reason) {
    return place.empty() ? file + ": " + reason : file + ": " + place + ": " + reason;
}

using scene::clip;

/// The JSON path of a member or an element below a place.
std::string keyPath(const std::string& at, const std::string& key) { return at + "." + key; }
std::string indexPath(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }

/// What the JSON library lets through: a key written twice in one object (it keeps the last one
/// unseen) and nesting deeper than a scene file may nest. Followed while parsing, with the path.
class StructureCheck {
public:
    // Keeps a reference to the file name, so the string must outlive the check; in parse() it is
    // the caller's argument.
    explicit StructureCheck(const std::string& file) : file(file) {}

    // Returns true throughout, since false would make the library drop the value from the result.
    // A refusal is a thrown DataError, which is no json::exception and so passes through the catch
    // in parse() with its place intact.
    bool operator()(int depth, json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The root container arrives with depth 0, so exactly kSceneMaxJsonDepth levels
                // pass: with a limit of 3, depths 0 to 2 are accepted and depth 3 is refused. No
                // frame has been pushed yet, so path() names the container that is one too deep.
                if (static_cast<size_t>(depth) >= kSceneMaxJsonDepth)
                    throw DataError(file, path(), "arrays and objects nested deeper than " +
                                                      std::to_string(kSceneMaxJsonDepth) + " levels");
                frames.push_back(Frame{event == json::parse_event_t::array_start, 0, {}, {}});
                break;
            case json::parse_event_t::key: {
                Frame& f = frames.back();
                f.key = parsed.get<std::string>();
                // f.key is already set here, so path() ends in the repeated key itself. The set
                // belongs to one frame, so the same key in another object is no clash.
                if (!f.keys.insert(f.key).second)
                    throw DataError(file, path(), "key \"" + clip(f.key, 80) + "\" is written twice in one object");
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames.pop_back();
                // Must follow the pop: the closed container counts as an element of the array
                // around it. In [[5], 7] the end of [5] moves the outer index from 0 to 1, so 7 is
                // at "$[1]".
                next();
                break;
            case json::parse_event_t::value:
                next();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    // An element of an array is done: the next one has the next index.
    void next() {
        if (!frames.empty() && frames.back().array) ++frames.back().index;
    }
    std::string path() const {
        std::string at = "$";
        // An object whose first key has not been read yet adds nothing, so the path stops at the
        // object.
        for (const Frame& f : frames) at = f.array ? indexPath(at, f.index) : (f.key.empty() ? at : keyPath(at, f.key));
        return at;
    }

    const std::string& file;
    std::vector<Frame> frames;
};

json parse(const std::string& text, const std::string& file) {
    try {
        StructureCheck check(file);
        return json::parse(
            text, [&check](int depth, json::parse_event_t event, json& parsed) { return check(depth, event, parsed); },
            true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        // The library's own errors, syntax errors among them, become a DataError with a place
        // worked out from the text; a number overflow gets a message that quotes the number, cut
        // to 40 bytes.
        const scene::JsonFailure f = scene::jsonFailure(e, text);
        throw DataError(file, f.place, f.overflow ? "number overflow parsing '" + scene::clip(f.number, 40) + "'" : f.reason);
    }
}

}  // namespace

DataError::DataError(const std::string& file, const std::string& place, const std::string& reason)
    : std::runtime_error(joined(file, place, reason)) {}

// A linear search. Parsing refuses repeated keys, so the first match is the only one; a value that
// is no object has no fields and gives nullptr.
const DataValue* DataValue::find(const std::string& key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string DataValue::described() const {
    switch (type) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return integer ? "a whole number" : "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "a value";
}

void DataValue::fail(const std::string& reason) const { throw DataError(fileName, where, reason); }

/// Builds the tree of plain values from the parsed JSON.
struct DataBuilder {
    // Recurses once per nesting level, which is bounded because parse() has already refused deeper
    // input. Every node gets its own copy of the file name and path, so it can still report its
    // place when copied out of the tree.
    static DataValue build(const json& j, const std::string& file, const std::string& at) {
        DataValue v;
        v.fileName = file;
        v.where = at;
        switch (j.type()) {
            case json::value_t::boolean:
                v.type = DataValue::Kind::Bool;
                v.flag = j.get<bool>();
                break;
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
                v.type = DataValue::Kind::Number;
                // Follows how the number is written, not its value: 2 is whole, while 2.0 and 2e0
                // parse as floats and leave this false.
                v.integer = true;
                v.value = j.get<double>();
                break;
            case json::value_t::number_float:
                v.type = DataValue::Kind::Number;
                v.value = j.get<double>();
                break;
            case json::value_t::string:
                v.type = DataValue::Kind::String;
                v.text = j.get<std::string>();
                break;
            case json::value_t::array:
                v.type = DataValue::Kind::Array;
                for (size_t i = 0; i < j.size(); ++i) v.elements.push_back(build(j[i], file, indexPath(at, i)));
                break;
            case json::value_t::object: {
                v.type = DataValue::Kind::Object;
                for (const auto& [k, e] : j.items()) v.fields.emplace_back(k, build(e, file, keyPath(at, k)));
                break;
            }
            // A null keeps the defaults, Kind::Null among them.
            default: break;
        }
        return v;
    }
};

DataValue readDataText(const std::string& text, const std::string& name) {
    return DataBuilder::build(parse(text, name), name, "$");
}

DataValue readDataFile(const std::string& path) {
    std::string text;
    // The reader returns the reason as text, and an empty one means success.
    if (const std::string why = readRegularFile(path, kSceneMaxFileBytes, text); !why.empty())
        throw DataError(path, "", why);
    return readDataText(text, path);
}

}  // namespace sl
