/*
 * Resolves a component's text name in two stages. The constructor checks the type and, when a path
 * is given, finds the component and keeps its raw pointer, so that object must outlive the target.
 * For a type alone, get() searches the world again at each call, because the active instance can
 * change.
 */
#include "platform/world/ComponentTarget.h"

#include <stdexcept>

#include "platform/world/World.h"

namespace sl {

ComponentTarget::ComponentTarget(World& w, const std::string& text) : world(&w), name(text) {
    // The last dot splits the text, so object names may hold dots: "A.B/C.T" gives "A.B/C" and
    // "T".
    const size_t dot = text.rfind('.');
    const std::string typeName = dot == std::string::npos ? text : text.substr(dot + 1);
    componentType = w.registry().find(typeName);
    if (!componentType) throw std::runtime_error("unknown component type '" + typeName + "'");
    if (dot == std::string::npos) return;
    const std::string path = text.substr(0, dot);
    GameObject* o = w.findPathAny(path);
    if (!o) throw std::runtime_error("no object '" + path + "'");
    for (const auto& c : o->components())
        if (componentType->isA(*c)) {
            fixed = c.get();
            return;
        }
    throw std::runtime_error("object '" + path + "' has no " + typeName + " component");
}

Component* ComponentTarget::get(std::string& why, bool anyInstance) const {
    if (fixed) return fixed;
    if (Component* c = world->findOnly(componentType->name)) return c;
    int count = 0;
    Component* first = nullptr;
    for (Component* c : world->liveComponents())
        if (componentType->isA(*c)) {
            if (!first) first = c;
            if (c->isActiveAndEnabled()) ++count;
        }
    // first may be inactive, since only count asks for activity.
    if (anyInstance && first) return first;
    why = count == 0 ? "no active " + componentType->name + " component"
                     : std::to_string(count) + " active " + componentType->name +
                           " components: name one by its object path (OBJECT." + componentType->name + ")";
    return nullptr;
}

}  // namespace sl
