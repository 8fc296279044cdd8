#pragma once
// References in a scene (the scene loader's own part): object paths and "OBJECT.Type" component
// references found among the objects just built, from the scene's root or from the template
// instance whose text holds them, and among objects an earlier file loaded.
#include <string>

#include "platform/scene/SceneNode.h"

namespace sl {
class World;
}

namespace sl::scene {

/// Finds what a scene's references name once its objects exist.
class SceneReferences {
public:
    /// roots are the scene's top-level objects, built into world.
    SceneReferences(World& world, const Nodes& roots);

    /// The object at path: absolute ("/A/B"), or from the template instance scope when there is one.
    GameObject* findObject(const std::string& path, const Node* scope, const Where& w) const;
    /// The component "OBJECT.Type" names; when wanted names a type, the component must be one.
    Component* findComponent(const std::string& ref, const Node* scope, const Where& w, const std::string& wanted) const;
    /// A component reference field's value (null for null).
    Component* componentRef(const json& v, const FieldSpec& f, const Where& w) const;
    /// An object reference field's value (null for null).
    GameObject* objectRef(const json& v, const FieldSpec& f, const Where& w) const;

private:
    World& world;
    const ComponentRegistry& reg;
    const Nodes& roots;
};

}  // namespace sl::scene
