#include "platform/scene/SceneValidation.h"

#include "platform/core/Component.h"

namespace sl::scene {

void validateComponents(const Node& n) {
    for (const CompSpec& c : n.comps) {
        const std::string why = c.made->validate();
        if (why.empty()) continue;
        // A reason that starts with a field's name points at where that field was written.
        const std::string first = why.substr(0, why.find_first_of(" :"));
        Where w = c.where;
        if (c.type->field(first)) {
            w = c.where.key(first);
            for (const FieldSpec& f : c.fields)
                if (f.desc->name == first) w = f.where;
        }
        fail(w, why);
    }
    for (const auto& ch : n.children) validateComponents(*ch);
}

}  // namespace sl::scene
