#pragma once
// Data files: JSON tables of game data (comments `//` and `/* */` allowed), read whole into a tree
// of plain values that names every value's place, so that whoever reads a table can refuse a
// value with the file, its JSON path and the reason. The same checks as a scene file's: a regular
// file of at most kSceneMaxFileBytes, no key written twice in one object, no nesting deeper than
// kSceneMaxJsonDepth.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sl {

/// A data file that cannot be read or holds a value its reader refuses: what() is
/// "FILE: PLACE: REASON".
class DataError : public std::runtime_error {
public:
    /// An error at a place (a JSON path like "$.routes[2].pounds", or a line and column) of a file.
    DataError(const std::string& file, const std::string& place, const std::string& reason);
};

/// One value of a data file, with its place ("$.routes[2].pounds.Fuel").
class DataValue {
public:
    /// What the value is.
    enum class Kind { Null, Bool, Number, String, Array, Object };

    /// The kind of value.
    Kind kind() const { return type; }
    /// The file it comes from.
    const std::string& file() const { return fileName; }
    /// Its JSON path in the file.
    const std::string& place() const { return where; }
    /// Whether it is a number.
    bool isNumber() const { return type == Kind::Number; }
    /// Whether it is a whole number (written without a fraction).
    bool isInteger() const { return type == Kind::Number && integer; }
    /// Whether it is a string.
    bool isString() const { return type == Kind::String; }
    /// Whether it is an array.
    bool isArray() const { return type == Kind::Array; }
    /// Whether it is an object.
    bool isObject() const { return type == Kind::Object; }

    /// The boolean (false unless a boolean).
    bool boolean() const { return flag; }
    /// The number (0 unless a number).
    double number() const { return value; }
    /// The string (empty unless a string).
    const std::string& string() const { return text; }
    /// An array's elements (none unless an array).
    const std::vector<DataValue>& items() const { return elements; }
    /// An object's members in the file's order (none unless an object).
    const std::vector<std::pair<std::string, DataValue>>& members() const { return fields; }
    /// An object's member of that name, or nullptr.
    const DataValue* find(const std::string& key) const;

    /// "a number", "a string", ...: what the value is, for a message.
    std::string described() const;
    /// Throws DataError at this value's place.
    [[noreturn]] void fail(const std::string& reason) const;

private:
    friend struct DataBuilder;
    Kind type = Kind::Null;
    bool flag = false;
    bool integer = false;
    double value = 0.0;
    std::string text;
    std::vector<DataValue> elements;
    std::vector<std::pair<std::string, DataValue>> fields;
    std::string fileName;
    std::string where = "$";
};

/// Reads a data file; throws DataError when it cannot be read or is not well-formed JSON.
DataValue readDataFile(const std::string& path);
/// Reads data from text; name stands for the file in messages.
DataValue readDataText(const std::string& text, const std::string& name);

}  // namespace sl
