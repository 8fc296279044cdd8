#pragma once
// Data tables of the content: JSON files of rows (comments allowed) that the game reads as data
// rather than as scene objects, such as the vehicle catalogue. A table is read whole and checked
// while it is read (syntax, a key written twice in one object, nesting, size); every value knows
// the file and the JSON path it was written at, so whatever refuses it names both. Refusals are
// SceneError, "FILE: PLACE: REASON", as for scene files.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"

namespace sl {

struct DataDocument;

/// One value of a data table, with the place it was written at. Cheap to copy: it shares the
/// document it belongs to.
class DataNode {
public:
    /// The kinds of JSON value.
    enum class Kind { Null, Bool, Number, String, Array, Object };

    /// The value's kind.
    Kind kind() const;
    /// The file the value was read from.
    const std::string& file() const;
    /// Its JSON path in that file ("$.trucks[2].models[0].price").
    const std::string& place() const { return path; }
    /// Throws the SceneError naming this value's file and place and the reason.
    [[noreturn]] void fail(const std::string& reason) const;

    /// Whether the value is an object holding key.
    bool has(const std::string& key) const;
    /// The value under key of an object; refused when the value is no object or has no such key.
    DataNode operator[](const std::string& key) const;
    /// The value under key of an object, if it has one (refused when the value is no object).
    std::optional<DataNode> find(const std::string& key) const;
    /// An object's keys in the order they were written.
    std::vector<std::string> keys() const;
    /// Refuses an object holding a key not among allowed (a misspelt key is caught, not ignored).
    void allowOnly(std::initializer_list<const char*> allowed) const;

    /// The number of elements of an array (refused for any other kind).
    size_t size() const;
    /// Element i of an array.
    DataNode operator[](size_t i) const;

    /// A boolean.
    bool asBool() const;
    /// A number within float range.
    float asFloat() const;
    /// A whole number within 32-bit range (3.0 is one, 2.5 is not).
    int32_t asInt() const;
    /// A string.
    const std::string& asString() const;
    /// An array of numbers within float range.
    std::vector<float> asFloats() const;
    /// An array of whole numbers within 32-bit range.
    std::vector<int32_t> asInts() const;
    /// The value as JSON text (one line), cut short for messages after about 80 bytes.
    std::string shown() const;

private:
    friend DataNode parseDataText(const std::string& text, const std::string& file);
    DataNode(std::shared_ptr<const DataDocument> doc, const void* value, std::string path);
    const void* need(Kind k, const char* what) const;

    std::shared_ptr<const DataDocument> doc;
    const void* value = nullptr;  // the JSON value inside doc
    std::string path;
};

/// The largest data table read, in bytes.
constexpr size_t kDataMaxFileBytes = 4u << 20;
/// The deepest nesting of arrays and objects in a data table.
constexpr size_t kDataMaxDepth = 64;

/// Parses a data table's text; file names it in messages. Throws SceneError.
DataNode parseDataText(const std::string& text, const std::string& file);
/// A text as a JSON string literal, quoted and escaped (for writing scene text from a table).
std::string jsonQuoted(const std::string& text);
/// A number as JSON text that reads back as the same float.
std::string jsonNumber(float value);

/// Reads and parses the data table at path (a regular file of at most kDataMaxFileBytes).
/// Throws SceneError.
DataNode readDataFile(const std::string& path);

}  // namespace sl
