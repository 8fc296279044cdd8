/*
 * Turns the path strings of a scene into pointers to built objects and components. componentRef
 * and objectRef take a field's JSON value, let null through as no reference and hand text on with
 * the field's scope. findComponent cuts the type name off the end and leaves the object part to
 * findObject. That walk starts from the obj pointers of the nodes, so the objects must be built
 * before a lookup.
 */
#include "platform/scene/SceneReferences.h"

#include "platform/scene/SceneValues.h"
#include "platform/world/World.h"

namespace sl::scene {

SceneReferences::SceneReferences(World& w, const Nodes& r) : world(w), reg(w.registry()), roots(r) {}

GameObject* SceneReferences::findObject(const std::string& path, const Node* scope, const Where& w) const {
    std::string rest = path;
    const bool absolute = !rest.empty() && rest[0] == '/';
    if (absolute) rest = rest.substr(1);
    if (rest.size() > 1 && rest.back() == '/') rest.pop_back();  // "../.Type": the parent's component
    // The reference ".Type" arrives here with an empty path and means the instance's own object;
    // "/", or an empty path without a scope, is refused below.
    if (!absolute && scope && (rest.empty() || rest == ".")) return scope->obj;
    if (rest.empty()) fail(w, "an object path is not empty");
    const std::vector<std::string> parts = split(rest, '/');
    for (const std::string& p : parts)
        if (p.empty()) fail(w, "bad object path '" + path + "'");
    GameObject* cur = nullptr;
    size_t i = 0;
    if (!absolute && scope) {
        cur = scope->obj;
    } else {
        // Without a scope a relative path starts at the roots, as an absolute one does. A root of
        // that name hides an object of an earlier file: when a later part is missing under it, the
        // world is not searched.
        for (const auto& r : roots)
            if (r->name == parts[0]) {
                cur = r->obj;
                break;
            }
        if (!cur) {
            // Objects loaded by an earlier file.
            if (GameObject* o = world.findPathAny(rest)) return o;
            fail(w, "no object '" + path + "'");
        }
        i = 1;
    }
    for (; i < parts.size(); ++i) {
        if (parts[i] == ".") continue;
        cur = parts[i] == ".." ? cur->parent() : cur->findChild(parts[i]);
        if (!cur) fail(w, "no object '" + path + "'" + (!absolute && scope ? " in this template instance" : ""));
    }
    return cur;
}

Component* SceneReferences::findComponent(const std::string& ref, const Node* scope, const Where& w, const std::string& wanted) const {
    // The last dot separates, so object names may hold dots: "Arm.L.Type" is the object "Arm.L".
    const size_t dot = ref.rfind('.');
    if (dot == std::string::npos) fail(w, "a component reference is OBJECT.Type, got '" + ref + "'");
    const std::string typeName = ref.substr(dot + 1);
    const ComponentType* t = reg.find(typeName);
    if (!t) fail(w, "unknown component type '" + typeName + "'");
    GameObject* o = findObject(ref.substr(0, dot), scope, w);
    Component* found = nullptr;
    for (const auto& c : o->components())
        if (t->isA(*c)) {
            found = c.get();
            break;
        }
    if (!found) fail(w, "object '" + o->path() + "' has no " + typeName + " component");
    // The wanted type only tests the component already chosen by the reference's own type; it does
    // not look for another one.
    if (!wanted.empty()) {
        const ComponentType* wt = reg.find(wanted);
        if (wt && !wt->isA(*found)) fail(w, "'" + ref + "' is a " + found->type().name + ", not a " + wanted);
    }
    return found;
}

Component* SceneReferences::componentRef(const json& v, const FieldSpec& f, const Where& w) const {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) fail(w, "expected a component reference \"OBJECT.Type\", got " + got(v));
    return findComponent(v.get<std::string>(), f.scope, w, f.desc->refType);
}

GameObject* SceneReferences::objectRef(const json& v, const FieldSpec& f, const Where& w) const {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) fail(w, "expected an object path, got " + got(v));
    return findObject(v.get<std::string>(), f.scope, w);
}

}  // namespace sl::scene
