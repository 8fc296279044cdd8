#pragma once
// A scene's objects expanded from their JSON (the scene loader's own part): each object's
// properties, children and components as written, its template instantiated and its overrides
// applied, within the bounds of one load (kSceneMaxObjects, kSceneMaxComponents, kSceneMaxObjectDepth).
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneNode.h"

namespace sl::scene {

class SceneTemplates;

class SceneExpander {
public:
    /// layers are the scene's declared layers (besides "Default").
    SceneExpander(const ComponentRegistry& reg, const std::vector<std::string>& layers, SceneTemplates& templates)
        : reg(reg), layers(layers), templates(templates) {}

    /// The object j written at w: references in it start at scope (null: the scene root), or at
    /// the object itself when ownScope; defaultName names it when it has no "name" of its own
    /// (a template's name for its instance); depth is how deep it lies, from 1.
    std::unique_ptr<Node> expand(const json& j, const Where& w, const Node* scope, bool ownScope,
                                 const std::string& defaultName, size_t depth);

    /// Refuses two siblings of one name: an object path would not tell them apart.
    static void checkSiblings(const Nodes& list);

private:
    void checkKeys(const json& j, const Where& w) const;
    void setLayer(Node& n, const json& v, const Where& w) const;
    static std::string objectName(const json& v, const Where& w);
    void setProperty(Node& n, const std::string& k, const json& v, const Where& w) const;
    std::unique_ptr<Node> instantiate(const json& nameValue, const Where& tw, const Where& site, const json* args,
                                      size_t depth);
    CompSpec component(const json& j, const Where& w, const Node* scope) const;
    void setComponentKey(CompSpec& c, const std::string& k, const json& v, const Where& w, const Node* scope) const;
    void override(Node& root, const std::string& key, const json& v, const Where& w, const Node* scope);

    const ComponentRegistry& reg;
    const std::vector<std::string>& layers;
    SceneTemplates& templates;
    size_t objectCount = 0;
    size_t componentCount = 0;
};

}  // namespace sl::scene
