/*
 * Binds a component's field by name through its type's field table, then fetches the value anew on
 * each read. Binding happens once in the constructor; the readers turn whatever kind the field
 * holds into a number, an object or an array element, and fall back to zero or null.
 */
#include "school/FieldProbe.h"

#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/world/GameObject.h"

namespace sl {

FieldProbe::FieldProbe(const Component* c, const std::string& name, std::string& why) {
    if (!c) {
        why = "nothing to read '" + name + "' from";
        return;
    }
    field = c->type().field(name);
    if (!field || !field->get) {
        // bound() and the readers test field alone, so it must be null whenever component is not
        // set.
        field = nullptr;
        why = c->type().name + " has no field '" + name + "'";
        return;
    }
    component = c;
}

float FieldProbe::number() const {
    if (!field) return 0.0f;
    const FieldValue v = field->get(*component);
    if (const auto* f = std::get_if<float>(&v)) return *f;
    if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}

GameObject* FieldProbe::object() const {
    if (!field) return nullptr;
    const FieldValue v = field->get(*component);
    if (const auto* o = std::get_if<GameObject*>(&v)) return *o;
    if (const auto* c = std::get_if<Component*>(&v)) return *c ? &(*c)->gameObject() : nullptr;
    return nullptr;
}

float FieldProbe::element(int i) const {
    // A negative index is refused here because the cast to size_t below would turn it into a huge
    // one.
    if (!field || i < 0) return 0.0f;
    const FieldValue v = field->get(*component);
    const auto* a = std::get_if<std::vector<float>>(&v);
    return a && static_cast<size_t>(i) < a->size() ? (*a)[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace sl
