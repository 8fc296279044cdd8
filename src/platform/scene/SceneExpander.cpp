/*
 * Turns an object's JSON into a tree of Nodes with their properties, children and component specs;
 * field values are only recorded, not yet applied to a component. expand does the main work: it
 * calls itself for children, and for an object naming a template it goes through instantiate,
 * which calls expand again on the definition. Values written on the instance therefore land on top
 * of the template's, and overrides come last. The two counters are never reset, so their limits
 * cover everything one SceneExpander expands. Code after a fail relies on it not returning.
 */
#include "platform/scene/SceneExpander.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/Component.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTemplates.h"
#include "platform/scene/SceneValues.h"

namespace sl::scene {

void SceneExpander::checkKeys(const json& j, const Where& w) const {
    for (const auto& [k, v] : j.items())
        if (!isTransformKey(k) && k != "template" && k != "args" && k != "overrides" && k != "children" &&
            k != "components")
            fail(w.key(k), "unknown key '" + k + "'");
}

// "Default" passes without being declared; another name must match a declared layer exactly.
void SceneExpander::setLayer(Node& n, const json& v, const Where& w) const {
    if (!v.is_string()) fail(w, "expected a layer name, got " + got(v));
    const std::string name = v.get<std::string>();
    if (name != "Default" && std::find(layers.begin(), layers.end(), name) == layers.end())
        fail(w, "layer '" + name + "' is not declared in \"layers\"");
    n.layer = name;
}

// The slash is refused because override splits object paths on it: a child named "a/b" would be
// looked up as "b" under "a".
std::string SceneExpander::objectName(const json& v, const Where& w) {
    if (!v.is_string()) fail(w, "expected a name, got " + got(v));
    const std::string name = v.get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos) fail(w, "a name is not empty and has no '/'");
    return name;
}

/// Sets one transform-like property of a node (position, rotation, scale, active, layer, name).
void SceneExpander::setProperty(Node& n, const std::string& k, const json& v, const Where& w) const {
    // Both callers test isTransformKey first; a key matching no branch here would be dropped
    // without a message.
    if (k == "position") n.position = toVec3(v, w);
    else if (k == "rotation") n.rotation = toFloat(v, w);
    else if (k == "scale") n.scale = toVec2(v, w);
    else if (k == "layer") setLayer(n, v, w);
    else if (k == "name") n.name = objectName(v, w);
    else if (k == "active") {
        if (!v.is_boolean()) fail(w, "expected true or false, got " + got(v));
        n.active = v.get<bool>();
    }
}

// expand runs this on each node's children only, so a list of root objects has to be checked by
// whoever holds it.
void SceneExpander::checkSiblings(const Nodes& list) {
    std::map<std::string, const Node*> seen;
    for (const auto& n : list) {
        // emplace keeps the first node of a name, so the error is placed at the later one and
        // cites the earlier.
        const auto [it, fresh] = seen.emplace(n->name, n.get());
        if (!fresh)
            fail(n->where, "two objects side by side are named '" + n->name + "' (the other at " +
                               it->second->where.place() + "); object paths would not tell them apart");
    }
}

std::unique_ptr<Node> SceneExpander::expand(const json& j, const Where& w, const Node* scope, bool ownScope,
                                            const std::string& defaultName, size_t depth) {
    if (!j.is_object()) fail(w, "an object is a JSON object, got " + got(j));
    // instantiate passes depth on unchanged, so using a template adds no level; only stepping into
    // "children" does.
    if (depth > kSceneMaxObjectDepth)
        fail(w, "objects nested deeper than " + std::to_string(kSceneMaxObjectDepth) + " levels");
    if (++objectCount > kSceneMaxObjects)
        fail(w, "more than " + std::to_string(kSceneMaxObjects) + " objects (templates expanded)");
    checkKeys(j, w);
    std::unique_ptr<Node> node;
    if (j.contains("template")) {
        const json* args = nullptr;
        if (j.contains("args")) {
            args = &j["args"];
            if (!args->is_object()) fail(w.key("args"), "expected an object of arguments by name, got " + got(*args));
        }
        // The returned node already has the definition's properties, children and components, and
        // a name, so the steps below add to it or replace values in it.
        node = instantiate(j["template"], w.key("template"), w, args, depth);
    } else {
        if (j.contains("overrides")) fail(w.key("overrides"), "overrides need a \"template\"");
        if (j.contains("args")) fail(w.key("args"), "args need a \"template\"");
        node = std::make_unique<Node>();
        node->where = w;
        if (!j.contains("name") && defaultName.empty()) fail(w, "an object needs a \"name\"");
    }
    // With templates A built on B and neither giving a "name", the node is first called "B", then
    // "A" as A's definition finishes; the placing object passes an empty default, so "A" stays
    // unless it writes its own name.
    if (!j.contains("name") && !defaultName.empty()) node->name = defaultName;
    // References written in a template, or where one is instantiated, start at that instance.
    const Node* inner = ownScope || j.contains("template") ? node.get() : scope;
    for (const auto& [k, v] : j.items())
        if (isTransformKey(k)) setProperty(*node, k, v, w.key(k));
    if (j.contains("children")) {
        const Where cw = w.key("children");
        const json& list = array(j["children"], cw, "an array of objects");
        // These are appended after the template's children. inner may be kept as a raw pointer in
        // field specs; it stays valid when nodes move into their parent, since only the unique_ptr
        // moves.
        for (size_t i = 0; i < list.size(); ++i)
            node->children.push_back(expand(list[i], cw.index(i), inner, false, "", depth + 1));
    }
    if (j.contains("components")) {
        const Where cw = w.key("components");
        const json& list = array(j["components"], cw, "an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            if (++componentCount > kSceneMaxComponents)
                fail(cw.index(i), "more than " + std::to_string(kSceneMaxComponents) + " components (templates expanded)");
            node->comps.push_back(component(list[i], cw.index(i), inner));
        }
    }
    // Runs after children and components are in place, so an override can also reach those the
    // instance itself added.
    if (j.contains("overrides")) {
        const Where ow = w.key("overrides");
        const json& o = j["overrides"];
        if (!o.is_object()) fail(ow, "expected an object of overrides, got " + got(o));
        for (const auto& [k, v] : o.items()) override(*node, k, v, ow.key(k), inner);
    }
    // Must follow the overrides, since one such as "Gun.name" can rename a child into a clash.
    checkSiblings(node->children);
    return node;
}

std::unique_ptr<Node> SceneExpander::instantiate(const json& nameValue, const Where& tw, const Where& site,
                                                 const json* args, size_t depth) {
    const SceneTemplates::Instance instance = templates.open(nameValue, tw, site, args);
    // The null scope is never used for references: ownScope makes the new node their starting
    // point.
    auto node = expand(instance.def, instance.inside, nullptr, true, nameValue.get<std::string>(), depth);
    --objectCount;  // the instance is the object that named the template, counted once
    templates.close();
    return node;
}


CompSpec SceneExpander::component(const json& j, const Where& w, const Node* scope) const {
    if (!j.is_object()) fail(w, "a component is a JSON object, got " + got(j));
    if (!j.contains("type")) fail(w, "a component needs a \"type\"");
    if (!j["type"].is_string()) fail(w.key("type"), "expected a component type name, got " + got(j["type"]));
    CompSpec c;
    c.where = w;
    // The type is resolved before the loop because each other key is looked up among its fields,
    // wherever "type" stands in the object.
    const std::string typeName = j["type"].get<std::string>();
    c.type = reg.find(typeName);
    if (!c.type) fail(w.key("type"), "unknown component type '" + typeName + "'");
    for (const auto& [k, v] : j.items()) {
        if (k == "type") continue;
        setComponentKey(c, k, v, w.key(k), scope);
    }
    return c;
}

void SceneExpander::setComponentKey(CompSpec& c, const std::string& k, const json& v, const Where& w,
                                    const Node* scope) const {
    // A field the type itself declares as "enabled" wins over the built-in switch.
    const FieldDesc* d = c.type->field(k);
    if (!d && k == "enabled") {
        if (!v.is_boolean()) fail(w, "expected true or false, got " + got(v));
        c.enabled = v.get<bool>();
        return;
    }
    if (!d) fail(w, "unknown field '" + k + "' of " + c.type->name);
    if (d->readOnly || !d->set) fail(w, "field '" + k + "' of " + c.type->name + " is read-only");
    // Keeps the address of v, not a copy, so the JSON must outlive the spec. The value's own form
    // is not checked here.
    c.setField(FieldSpec{d, &v, w, scope});
}

/// Applies one override "OBJECT.property", "OBJECT.Type.field", "property" or "Type.field".
void SceneExpander::override(Node& root, const std::string& key, const json& v, const Where& w, const Node* scope) {
    const std::vector<std::string> seg = split(key, '.');
    std::string path, typeName, prop;
    if (seg.size() == 1) {
        prop = seg[0];
    } else if (seg.size() == 2 && isTransformKey(seg[1])) {
        // With two parts the second decides: "Gun.position" is a property of child Gun, while
        // "Sprite.color" is a field of the root's Sprite component.
        path = seg[0];
        prop = seg[1];
    } else if (seg.size() == 2) {
        typeName = seg[0];
        prop = seg[1];
    } else if (seg.size() == 3) {
        path = seg[0];
        typeName = seg[1];
        prop = seg[2];
    } else {
        fail(w, "an override is OBJECT.property or OBJECT.Type.field");
    }
    Node* target = &root;
    if (!path.empty())
        for (const std::string& part : split(path, '/')) {
            // The walk starts below root, whose own name is not part of the path. An empty part,
            // as in "Gun//Barrel", fails instead of being skipped.
            Node* next = part.empty() ? nullptr : target->child(part);
            if (!next) fail(w, "no object '" + path + "' in this template instance");
            target = next;
        }
    if (typeName.empty()) {
        if (!isTransformKey(prop))
            fail(w, "'" + prop + "' is not an object property (position, rotation, scale, active, layer, name)");
        setProperty(*target, prop, v, w);
        return;
    }
    // "Type[i]": the i-th (from 0) component of that type; plain "Type" the first.
    size_t wantedIndex = 0;
    if (const size_t open = typeName.find('['); open != std::string::npos) {
        // For "Collider[12]" open is 8 and the length 12, giving 2 characters, "12". For
        // "Collider[" the count wraps to a huge value, substr yields "", and the test below
        // refuses it.
        const std::string digits = typeName.substr(open + 1, typeName.size() - open - 2);
        if (typeName.back() != ']' || digits.empty() || digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
            fail(w, "a component index is written Type[i], with i a whole number from 0");
        // Four digits at most keep stoi within range.
        wantedIndex = static_cast<size_t>(std::stoi(digits));
        typeName = typeName.substr(0, open);
    }
    const ComponentType* t = reg.find(typeName);
    if (!t) fail(w, "unknown component type '" + typeName + "'");
    size_t seen = 0;
    for (CompSpec& c : target->comps) {
        // The components of that type or one derived from it, in order.
        if (c.type != t) {
            // isA needs an instance, so a throwaway component is made for the test; an exact type
            // match skips that cost.
            const std::unique_ptr<Component> probe = c.type->make();
            if (!t->isA(*probe)) continue;
        }
        // For [1], the first match has seen 0 and is passed over, the second has seen 1 and is
        // set. Template components come before the instance's own, so adding some does not shift
        // the template's indexes.
        if (seen++ < wantedIndex) continue;
        setComponentKey(c, prop, v, w, scope);
        return;
    }
    // Reached only when no component was set, so seen is the full number of matches: two Colliders
    // and [2] report "2 Collider components, no [2]".
    const std::string owner = "object '" + (path.empty() ? root.name : path) + "' has ";
    if (seen > 0)
        fail(w, owner + std::to_string(seen) + " " + typeName + " component" + (seen == 1 ? "" : "s") + ", no [" +
                    std::to_string(wantedIndex) + "]");
    fail(w, owner + "no " + typeName + " component");
}

}  // namespace sl::scene
