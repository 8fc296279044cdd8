#pragma once
// The scene as the loader holds it between reading and building (the scene loader's own part):
// objects expanded from the file with their templates applied, their components and the field
// values as written, each with the place it was written.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/SceneDiagnostics.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"

namespace sl::scene {

struct Node;

/// A field value as written, set once the objects exist.
struct FieldSpec {
    const FieldDesc* desc = nullptr;
    const json* value = nullptr;
    Where where;
    const Node* scope = nullptr;  // the template instance whose text holds the value; null: scene root
};

/// A component as written.
struct CompSpec {
    const ComponentType* type = nullptr;
    std::vector<FieldSpec> fields;
    std::optional<bool> enabled;
    Where where;
    Component* made = nullptr;

    void setField(FieldSpec f) {
        for (FieldSpec& old : fields)
            if (old.desc == f.desc) {
                old = std::move(f);
                return;
            }
        fields.push_back(std::move(f));
    }
};

/// An object as expanded from the file (templates applied), before it is built.
struct Node {
    std::string name;
    Where where;
    Vec3 position;
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    bool active = true;
    std::string layer = "Default";
    std::vector<std::unique_ptr<Node>> children;
    std::vector<CompSpec> comps;
    GameObject* obj = nullptr;

    Node* child(const std::string& n) const {
        for (const auto& c : children)
            if (c->name == n) return c.get();
        return nullptr;
    }
};

/// The scene's top-level objects, as expanded.
using Nodes = std::vector<std::unique_ptr<Node>>;

/// Whether k is one of an object's own properties (position, rotation, scale, active, layer, name).
inline bool isTransformKey(const std::string& k) {
    return k == "position" || k == "rotation" || k == "scale" || k == "active" || k == "layer" || k == "name";
}

}  // namespace sl::scene
