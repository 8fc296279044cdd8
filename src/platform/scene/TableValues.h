#pragma once
// Reading a data table's values (DataFile.h) as the types a reader wants, each refused at its
// own place with the reason; and writing scene text from them (a table that stands for a scene
// piece writes its templates so, ComponentRegistry::addTable).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/scene/DataFile.h"

namespace sl {

/// An object's member of that name; refused at the object's place when it has none (or the
/// value is no object).
const DataValue& dataMember(const DataValue& object, const std::string& key);
/// An object's member of that name, or nullptr; refused when the value is no object.
const DataValue* dataOptional(const DataValue& object, const std::string& key);
/// Refuses an object holding a member not among allowed (a misspelt key is caught, not ignored).
void dataAllowOnly(const DataValue& object, std::initializer_list<const char*> allowed);
/// An array's elements; refused for any other kind.
const std::vector<DataValue>& dataArray(const DataValue& array);
/// true or false.
bool dataBool(const DataValue& v);
/// A number within float range.
float dataFloat(const DataValue& v);
/// A whole number within 32-bit range (3.0 is one, 2.5 is not).
int32_t dataInt(const DataValue& v);
/// A string.
const std::string& dataString(const DataValue& v);
/// An array of numbers within float range.
std::vector<float> dataFloats(const DataValue& v);
/// An array of whole numbers within 32-bit range.
std::vector<int32_t> dataInts(const DataValue& v);

/// A text as a JSON string literal, quoted and escaped.
std::string jsonQuoted(const std::string& text);
/// A float as the shortest JSON number that reads back as the same float ("1.15").
std::string jsonNumber(float value);

}  // namespace sl
