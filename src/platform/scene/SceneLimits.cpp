#include "platform/scene/SceneLimits.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/world/GameObject.h"

namespace sl::scene {

namespace {

// A field's bound: how large its numbers may be, and whether they are lengths placed in the
// world (offsets, points, anchors: the object's position and scale added).
struct Bound {
    const char* type;    // component type ("*Collider": every collider)
    const char* field;
    double max;          // |value| at most
    bool placed = false;  // a length in the object's frame
    double min = -1;     // when >= 0, the value is at least this
};

constexpr double kBig = 1e6;
constexpr Bound kBounds[] = {
    {"RigidBody", "mass", 1e6, false, 0},                // kg: the heaviest truck is a few tonnes
    {"RigidBody", "gravityScale", 1e3},
    {"RigidBody", "linearDamping", 1e4, false, 0},
    {"RigidBody", "angularDamping", 1e4, false, 0},
    {"*Collider", "offset", kBig, true},
    {"*Collider", "density", 1e6, false, 0},
    {"*Collider", "friction", 1e3, false, 0},
    {"*Collider", "restitution", 1e3, false, 0},
    {"CircleCollider", "radius", 1e4, true},
    {"BoxCollider", "size", 1e4, true},
    {"BoxCollider", "angle", 1e6},
    {"PolygonCollider", "points", kBig, true},
    {"TerrainCollider", "points", kBig, true},
    {"*Joint", "anchor", kBig, true},
    {"*Joint", "connectedAnchor", kBig, true},
    {"*Joint", "axisAngle", 1e6},
    {"*Joint", "frequency", 1e4, false, 0},
    {"*Joint", "dampingRatio", 1e4, false, 0},
    {"*Joint", "motorSpeed", 1e7},                    // degrees a second
    {"*Joint", "maxMotorTorque", 1e9, false, 0},      // N m
    {"*Joint", "lowerAngle", 1e6},
    {"*Joint", "upperAngle", 1e6},
};

bool typeMatches(const char* pattern, const std::string& type) {
    if (pattern[0] != '*') return type == pattern;
    const size_t n = std::strlen(pattern + 1);
    return type.size() >= n && type.compare(type.size() - n, n, pattern + 1) == 0;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Every number of a value as written (a number, a pair, a list of pairs), each with its place.
template <class F>
void eachNumber(const json& v, const Where& w, F&& f) {
    if (v.is_number()) {
        f(v.get<double>(), w);
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) eachNumber(v[i], w.index(i), f);
    }
}

// The bounds each field of a type is held to, found once a load (most fields have none).
class BoundsOf {
public:
    const std::vector<const Bound*>& of(const ComponentType& type, const FieldDesc& field) {
        auto [it, fresh] = known.try_emplace({&type, &field});
        if (fresh)
            for (const Bound& b : kBounds)
                if (field.name == b.field && typeMatches(b.type, type.name)) it->second.push_back(&b);
        return it->second;
    }

private:
    std::map<std::pair<const ComponentType*, const FieldDesc*>, std::vector<const Bound*>> known;
};

void checkNode(const Node& n, double scale, BoundsOf& bounds) {
    const GameObject* o = n.obj;
    const Vec3 p = o ? o->position() : n.position;
    for (const float c : {p.x, p.y})
        if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate)
            fail(n.where.key("position"), "the object stands at (" + number(p.x) + ", " + number(p.y) +
                                             ") in the world, beyond the " + number(kMaxCoordinate) +
                                             " m the physics takes on either axis");
    const double s = scale * std::max(std::fabs(n.scale.x), std::fabs(n.scale.y));
    if (!std::isfinite(s) || s > kMaxCoordinate)
        fail(n.where.key("scale"), "the object is scaled " + number(s) + " times, beyond " + number(kMaxCoordinate));
    const double reach = std::max(std::fabs(p.x), std::fabs(p.y));
    for (const CompSpec& c : n.comps)
        for (const FieldSpec& f : c.fields) {
            if (!f.value) continue;
            for (const Bound* bound : bounds.of(*c.type, *f.desc)) {
                const Bound& b = *bound;
                eachNumber(*f.value, f.where, [&](double v, const Where& at) {
                    if (!std::isfinite(v) || std::fabs(v) > b.max)
                        fail(at, std::string(b.field) + " " + number(v) + " is beyond what the physics takes (at most " +
                                     number(b.max) + " in size)");
                    if (b.min >= 0 && v < b.min)
                        fail(at, std::string(b.field) + " " + number(v) + " must not be below " + number(b.min));
                    if (b.placed && reach + std::fabs(v) * s > kMaxCoordinate)
                        fail(at, std::string(b.field) + " " + number(v) + " reaches beyond the " +
                                     number(kMaxCoordinate) + " m of the world the physics takes, once placed at (" +
                                     number(p.x) + ", " + number(p.y) + ")");
                });
            }
        }
    for (const auto& ch : n.children) checkNode(*ch, s, bounds);
}

}  // namespace

void checkGravity(Vec2 g, const Where& where) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || std::fabs(g.x) > kMaxGravity || std::fabs(g.y) > kMaxGravity)
        fail(where, "gravity (" + number(g.x) + ", " + number(g.y) + ") is beyond the " + number(kMaxGravity) +
                        " m/s^2 the physics takes on either axis");
}

void checkSceneLimits(const std::vector<std::unique_ptr<Node>>& roots) {
    BoundsOf bounds;
    for (const auto& n : roots) checkNode(*n, 1.0, bounds);
}

}  // namespace sl::scene
