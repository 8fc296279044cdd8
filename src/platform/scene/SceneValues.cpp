/*
 * Converts the JSON values of a scene into the typed values that component fields hold. fieldValue
 * picks the conversion by the field's declared kind and applies the scalar ones element by element
 * for arrays, while references and binding targets go through SceneReferences. A value of the
 * wrong shape or range is refused through fail instead of being rounded or clamped, and the place
 * passed along grows an index or key at each level, so the message names the exact element.
 */
#include "platform/scene/SceneValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneReferences.h"

namespace sl::scene {

// Gives one part more than there are separators, empty ones included: "A//B" gives "A", "" and
// "B", and an empty string gives one empty part. The result is therefore never empty, and
// findObject can read its first part unchecked and refuse empty ones.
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

double number(const json& v, const Where& w, const char* what) {
    if (!v.is_number()) fail(w, std::string("expected ") + what + ", got " + got(v));
    return v.get<double>();
}

float toFloat(const json& v, const Where& w) {
    const double d = number(v, w);
    // The range is tested on the double, before the cast, because converting a double beyond a
    // float's range is undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) fail(w, "number out of range for a float");
    return static_cast<float>(d);
}

int32_t toInt(const json& v, const Where& w) {
    // The JSON library also counts unsigned numbers as integers, so this test has to come first:
    // read as int64_t, a value above its maximum would turn negative and be refused or accepted
    // wrongly. 3000000000 is refused here, being above 2147483647.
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
        // A number written with a fraction or exponent passes when it is whole: 3.0 gives 3, while
        // 3.5 is refused. NaN fails here too, as it never equals itself; infinity gets through to
        // the range test below.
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
    // A pair leaves z at 0.
    return {toFloat(v[0], w.index(0)), toFloat(v[1], w.index(1)), v.size() == 3 ? toFloat(v[2], w.index(2)) : 0.0f};
}

Color toColor(const json& v, const Where& w) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Checking each digit beforehand matters because std::stoi throws on text without digits,
        // and would accept a sign or a leading space.
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
        if (!hex) fail(w, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Channel i is the two digits from position 1 + 2i. "#ff8000" gives 255, 128 and 0, so 1,
        // about 0.502 and 0, with alpha 1 because there are only seven characters.
        auto channel = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        return {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        fail(w, "expected a colour \"#rrggbb\" or [r, g, b, a], got " + (v.is_array() ? shown(v) : got(v)));
    // Starting from ones makes a colour of three numbers opaque.
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < v.size(); ++i) {
        ch[i] = toFloat(v[i], w.index(i));
        if (ch[i] < 0.0f || ch[i] > 1.0f) fail(w.index(i), "colour channels lie in 0..1");
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Needs the scene's objects to exist already, since reference kinds come back as pointers to them.
// f.scope travels with the field, so a path inside an array or a binding starts from the same
// template instance as a plain one.
FieldValue fieldValue(const FieldSpec& f, const SceneReferences& refs) {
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
        case FieldKind::Object: return refs.objectRef(v, f, w);
        case FieldKind::ObjectArray: {
            std::vector<GameObject*> out;
            const json& a = array(v, w, "an array of object paths");
            // A null element stays in the list as a null pointer, so the positions match those
            // written; component arrays do the same.
            for (size_t i = 0; i < a.size(); ++i) out.push_back(refs.objectRef(a[i], f, w.index(i)));
            return out;
        }
        case FieldKind::ComponentRef: return refs.componentRef(v, f, w);
        case FieldKind::ComponentArray: {
            std::vector<Component*> out;
            const json& a = array(v, w, "an array of component references");
            for (size_t i = 0; i < a.size(); ++i) out.push_back(refs.componentRef(a[i], f, w.index(i)));
            return out;
        }
        case FieldKind::Bindings: {
            std::vector<Binding> out;
            const json& a = array(v, w, "an array of bindings [{\"target\": ..., \"op\": ...}]");
            for (size_t i = 0; i < a.size(); ++i) {
                const Where bw = w.index(i);
                const json& b = a[i];
                if (!b.is_object()) fail(bw, "a binding is {\"target\": \"OBJECT.Type\", \"op\": \"Name\"}");
                // Unknown keys are looked for before missing ones, so a misspelt "target" is
                // reported by the name that was written.
                for (const auto& [k, x] : b.items())
                    if (k != "target" && k != "op") fail(bw.key(k), "unknown key '" + k + "'");
                // Has to precede the lookups below: operator[] on a const JSON object requires the
                // key to exist.
                if (!b.contains("target") || !b.contains("op"))
                    fail(bw, "a binding needs a \"target\" and an \"op\"");
                if (!b["target"].is_string()) fail(bw.key("target"), "expected a component reference, got " + got(b["target"]));
                // The empty wanted type lets a binding target a component of any type. Unlike a
                // reference field, a target cannot be null, so it can be used at once below.
                Component* target = refs.findComponent(b["target"].get<std::string>(), f.scope, bw.key("target"), "");
                if (!b["op"].is_string()) fail(bw.key("op"), "expected an operation name, got " + got(b["op"]));
                const std::string op = b["op"].get<std::string>();
                // The binding keeps the operation by name, so a name the target's type does not
                // have is refused here, at load.
                if (!target->type().operation(op))
                    fail(bw.key("op"), target->type().name + " has no operation '" + op + "'");
                out.push_back({target, op});
            }
            return out;
        }
    }
    // Reached by a kind without a case above; the function has no value to return here and relies
    // on fail not returning.
    fail(w, "unsupported field kind");
}

}  // namespace sl::scene
