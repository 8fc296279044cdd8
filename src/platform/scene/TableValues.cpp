/*
 * Checks the kind of each table value before handing its content out as a C++ type. The kind
 * checks go through need(), which refuses on the very value that is wrong; the list readers pass
 * each element to the single-value readers, so one bad element refuses the whole list. The two
 * functions at the end go the other way, from text and floats to JSON. The readers count on fail()
 * not returning: what follows a refusal uses the value as if the check had passed.
 */
#include "platform/scene/TableValues.h"

#include "platform/core/CharConv.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace sl {

namespace {

const DataValue& need(const DataValue& v, DataValue::Kind kind, const char* what) {
    if (v.kind() != kind) v.fail(std::string("expected ") + what + ", got " + v.described());
    return v;
}

}  // namespace

const DataValue* dataOptional(const DataValue& object, const std::string& key) {
    return need(object, DataValue::Kind::Object, "an object").find(key);
}

const DataValue& dataMember(const DataValue& object, const std::string& key) {
    // A value that is no object is already refused in here, so nullptr can only mean an absent
    // key.
    const DataValue* v = dataOptional(object, key);
    if (!v) object.fail("missing key '" + key + "'");
    return *v;
}

void dataAllowOnly(const DataValue& object, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : need(object, DataValue::Kind::Object, "an object").members()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        value.fail("unknown key '" + key + "' (known: " + list + ")");
    }
}

const std::vector<DataValue>& dataArray(const DataValue& array) {
    return need(array, DataValue::Kind::Array, "an array").items();
}

bool dataBool(const DataValue& v) { return need(v, DataValue::Kind::Bool, "true or false").boolean(); }

float dataFloat(const DataValue& v) {
    const double d = need(v, DataValue::Kind::Number, "a number").number();
    // NaN needs the finite test, since it compares false with the limit and would pass the second
    // one.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        v.fail("the number lies outside float range");
    return static_cast<float>(d);
}

int32_t dataInt(const DataValue& v) {
    const double d = need(v, DataValue::Kind::Number, "a whole number").number();
    // The range is checked before the cast, which is undefined for a double that does not fit. NaN
    // is refused too, as it never equals its own floor.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) v.fail("expected a whole number in 32-bit range");
    return static_cast<int32_t>(d);
}

const std::string& dataString(const DataValue& v) { return need(v, DataValue::Kind::String, "a string").string(); }

std::vector<float> dataFloats(const DataValue& v) {
    std::vector<float> out;
    for (const DataValue& e : dataArray(v)) out.push_back(dataFloat(e));
    return out;
}

std::vector<int32_t> dataInts(const DataValue& v) {
    std::vector<int32_t> out;
    for (const DataValue& e : dataArray(v)) out.push_back(dataInt(e));
    return out;
}

std::string jsonQuoted(const std::string& text) {
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonNumber(float value) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) return "0";
    char buf[32];
    // The browser's C++ library has no float to_chars: the program's own, shortest and exact.
    const auto [end, ec] = floatToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

}  // namespace sl
