/*
 * Answers lookups in the tables that registration fills: types by name or C++ type, a type's
 * fields and operations, and readers of data tables. Most lookups return a pointer into the
 * container, or nullptr on a miss, so the caller owns nothing and must not outlive the registry
 * with it.
 */
#include "platform/core/ComponentType.h"

namespace sl {

// Scans in declaration order, so the first of two fields with one name is found. Adding a field
// later may move the vector and invalidate the pointer.
const FieldDesc* ComponentType::field(const std::string& fieldName) const {
    for (const FieldDesc& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const std::function<void(Component&)>* ComponentType::operation(const std::string& opName) const {
    auto it = operations.find(opName);
    return it == operations.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

// Matches the exact C++ type, not a base class. The pointer is a plain one to an object byName
// owns.
const ComponentType* ComponentRegistry::find(std::type_index index) const {
    auto it = byIndex.find(index);
    return it == byIndex.end() ? nullptr : it->second;
}

// A registered name wins over an alias. TypeBuilder asks while a type is being described, so a
// referenced type registered later is still unknown then, and the field's refType becomes
// "Component".
std::string ComponentRegistry::nameOf(std::type_index index) const {
    if (const ComponentType* t = find(index)) return t->name;
    auto it = aliases.find(index);
    return it == aliases.end() ? std::string() : it->second;
}

const TableReader* ComponentRegistry::table(const std::string& kind) const {
    auto it = tables.find(kind);
    return it == tables.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::tableKinds() const {
    std::vector<std::string> out;
    for (const auto& [kind, read] : tables) out.push_back(kind);
    return out;
}

// Without a default case, compilers can warn when a new kind is left out here.
const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::FloatArray: return "float array";
        case FieldKind::IntArray: return "int array";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Color: return "color";
        case FieldKind::Curve: return "curve";
        case FieldKind::Object: return "object reference";
        case FieldKind::ObjectArray: return "object reference array";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::ComponentArray: return "component reference array";
        case FieldKind::Bindings: return "bindings";
    }
    return "?";
}

}  // namespace sl
