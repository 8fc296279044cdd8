/*
 * Turns watched names into CSV columns and writes a line of their values after the chosen steps.
 * The Telemetry constructor looks each name up once and keeps pointers to the component or object,
 * so what is watched has to outlive it. header() and row() walk the same columns in the same
 * order, and their cells line up only while both split a kind into the same number of cells.
 * TelemetryFile puts this into a file: the header when made, rows from afterTick(), and a failed
 * write reported by finish().
 */
#include "platform/runner/Telemetry.h"

#include <charconv>
#include <stdexcept>

#include "platform/core/CharConv.h"
#include "platform/world/World.h"

namespace sl {

std::string Telemetry::formatFloat(float v) {
    char buf[64];
    const auto res = sl::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

namespace {

// A vector's three cells.
std::string cells(const Vec3& v) {
    return Telemetry::formatFloat(v.x) + "," + Telemetry::formatFloat(v.y) + "," + Telemetry::formatFloat(v.z);
}

}  // namespace

std::string Telemetry::formatTime(double t) {
    // Game time is the double nearest a whole number of nanoseconds: to the microsecond it reads
    // as written (0.1, not 0.1000000000000000055).
    char buf[64];
    // Six fixed digits, trimmed below: 2.500000 becomes 2.5, and 3.000000 loses its zeros, then
    // its dot. The dot stops the zero trimming, so 10.000000 gives 10 and not 1.
    const auto res = sl::toChars(buf, buf + sizeof buf, t, std::chars_format::fixed, 6);
    std::string s(buf, res.ptr);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative time such as -0.0000001 rounds to -0.000000 and would be left as "-0".
    return s == "-0" ? "0" : s;
}

// Text with a comma, quote or line break is put in quotes and its own quotes are doubled: a "b", c
// becomes "a ""b"", c".
std::string Telemetry::csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

// Splits each name at its last dot, so the target may hold dots itself: in A/B.Type.speed the
// target is A/B.Type and the field speed. The first bad name throws.
Telemetry::Telemetry(World& world, const std::vector<std::string>& watch) {
    for (const std::string& name : watch) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0)
            throw std::runtime_error("--watch " + name + ": a watched field is TARGET.field (e.g. TRK_Powertrain.EngSpd)");
        // OBJECT.active: whether the object is shown (active in the hierarchy); OBJECT.position:
        // where it stands in the world.
        const std::string property = name.substr(dot + 1);
        // Only a name with a single dot is taken this way. A component field that is itself called
        // active or position therefore needs its object in front, as in Door.Type.active.
        if ((property == "active" || property == "position") && name.find('.') == dot) {
            const GameObject* o = world.findPathAny(name.substr(0, dot));
            if (!o) throw std::runtime_error("--watch " + name + ": no object '" + name.substr(0, dot) + "'");
            columns.push_back({name, nullptr, nullptr, o, property == "position"});
            continue;
        }
        try {
            const ComponentTarget target(world, name.substr(0, dot));
            const std::string fieldName = name.substr(dot + 1);
            const FieldDesc* f = target.type().field(fieldName);
            if (!f) throw std::runtime_error(target.type().name + " has no field '" + fieldName + "'");
            if (!f->get) throw std::runtime_error("field '" + fieldName + "' cannot be read");
            // The kinds let through are those row() has a branch for; another kind would leave its
            // cell empty. A new one has to be added here, in row() and, if it takes several cells,
            // in header().
            switch (f->kind) {
                case FieldKind::Bool: case FieldKind::Int: case FieldKind::Float:
                case FieldKind::Vec2: case FieldKind::Vec3: case FieldKind::Color: case FieldKind::String: break;
                default:
                    throw std::runtime_error("a " + std::string(fieldKindName(f->kind)) +
                                             " field cannot be watched (numbers, booleans, vectors, colours and texts can)");
            }
            std::string why;
            const Component* c = target.get(why, f->classWide);
            if (!c) throw std::runtime_error(why);
            columns.push_back({name, c, f});
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            // A message that already names the option goes on unchanged, so the prefix is not put
            // on twice.
            if (msg.rfind("--watch", 0) == 0) throw;
            throw std::runtime_error("--watch " + name + ": " + msg);
        }
    }
}

std::string Telemetry::header() const {
    std::string out = "t";
    for (const Column& c : columns) {
        // A column without a field is an object property: position takes three cells like a Vec3,
        // active one like a bool.
        const FieldKind kind = c.field ? c.field->kind : c.position ? FieldKind::Vec3 : FieldKind::Bool;
        if (kind == FieldKind::Vec2) out += "," + c.name + ".x," + c.name + ".y";
        else if (kind == FieldKind::Vec3) out += "," + c.name + ".x," + c.name + ".y," + c.name + ".z";
        else if (kind == FieldKind::Color) out += "," + c.name + ".r," + c.name + ".g," + c.name + ".b," + c.name + ".a";
        else out += "," + csvCell(c.name);
    }
    return out;
}

std::string Telemetry::row(double t) const {
    std::string out = formatTime(t);
    for (const Column& c : columns) {
        out += ',';
        if (!c.field) {
            if (!c.position) {
                out += c.object->activeInHierarchy() ? "1" : "0";
                continue;
            }
            out += cells(c.object->position());
            continue;
        }
        const FieldValue v = c.field->get(*c.component);
        if (const bool* b = std::get_if<bool>(&v)) out += *b ? "1" : "0";
        else if (const int32_t* i = std::get_if<int32_t>(&v)) out += std::to_string(*i);
        else if (const float* f = std::get_if<float>(&v)) out += formatFloat(*f);
        else if (const Vec2* p = std::get_if<Vec2>(&v)) out += formatFloat(p->x) + "," + formatFloat(p->y);
        else if (const Vec3* q = std::get_if<Vec3>(&v)) out += cells(*q);
        else if (const Color* k = std::get_if<Color>(&v))
            out += formatFloat(k->r) + "," + formatFloat(k->g) + "," + formatFloat(k->b) + "," + formatFloat(k->a);
        else if (const std::string* text = std::get_if<std::string>(&v)) out += csvCell(*text);
    }
    return out;
}

// The names are looked up before the body opens the file, so a bad --watch does not empty an
// existing one. An interval below 1 becomes 1, which keeps the modulo in afterTick() from dividing
// by zero.
TelemetryFile::TelemetryFile(World& world, const std::string& file, const std::vector<std::string>& watch, int k)
    : telemetry(world, watch), path(file), every(k < 1 ? 1 : k) {
    csv.open(path, std::ios::binary | std::ios::trunc);
    if (!csv) throw std::runtime_error(path + ": cannot write the telemetry file");
    csv << telemetry.header() << "\n";
}

void TelemetryFile::afterTick(const World& world, long long stepsBefore) {
    const long long steps = world.time().stepCount;
    // Goes by the world's step count, not by calls: with every at 5, rows come when the count
    // reaches 5, 10 and 15.
    if (steps != stepsBefore && steps % every == 0) csv << telemetry.row(world.time().time) << "\n";
}

// A stream that has failed stays failed, so this one check also finds a row that could not be
// written earlier.
std::string TelemetryFile::finish() {
    csv.flush();
    return csv ? std::string() : path + ": writing the telemetry failed";
}

}  // namespace sl
