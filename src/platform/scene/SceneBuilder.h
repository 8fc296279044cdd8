#pragma once
// A scene's expanded objects built into the world (the scene loader's own part), all or
// nothing: the objects and their components made, their fields set from what was written
// (references found among them), every component validated; a refusal removes what was built.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneReferences.h"

namespace sl::scene {

class SceneBuilder {
public:
    SceneBuilder(World& world, Nodes& roots) : world(world), roots(roots), refs(world, roots) {}

    /// Builds the roots with the scene's layers, then sets its fixed step and gravity when it gives them.
    void build(const std::vector<std::string>& layers, const std::optional<float>& fixedDt,
               const std::optional<Vec2>& gravity);

private:
    /// A class-wide field's value, set only once the whole scene is built and accepted.
    struct Deferred {
        Component* comp;
        const FieldDesc* desc;
        FieldValue value;
    };

    void create(Node& n, GameObject* parent);
    void fill(Node& n, std::vector<Deferred>& deferred);

    World& world;
    Nodes& roots;
    SceneReferences refs;
};

}  // namespace sl::scene
