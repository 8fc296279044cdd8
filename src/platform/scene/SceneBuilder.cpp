/*
 * Builds a scene's node tree into the world in passes: create makes every object and component,
 * the limits are checked, fill sets the fields, and then the components are validated. Objects
 * must all exist before fill, so that a field can refer to one that is written later in the scene.
 * The nodes carry the state between passes, as create records the made object and components in
 * them.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/scene/SceneLimits.h"
#include "platform/scene/SceneValidation.h"
#include "platform/scene/SceneValues.h"
#include "platform/world/World.h"

namespace sl::scene {

void SceneBuilder::build(const std::vector<std::string>& layers, const std::optional<float>& fixedDt,
                         const std::optional<Vec2>& gravity) {
    const size_t firstRoot = world.rootCount();
    std::vector<Deferred> deferred;
    try {
        for (const std::string& l : layers) world.layer(l);
        for (auto& n : roots) create(*n, nullptr);
        // Before any value reaches the physics: what it cannot take is refused here.
        checkSceneLimits(roots);
        for (auto& n : roots) fill(*n, deferred);
        for (auto& n : roots) validateComponents(*n);
    } catch (...) {
        // New roots come after those already there, so cutting back to the earlier count removes
        // this scene's objects and leaves the others.
        world.removeRootsFrom(firstRoot);
        throw;
    }
    for (Deferred& d : deferred) d.desc->set(*d.comp, d.value);
    if (fixedDt) world.time().fixedDeltaTime = *fixedDt;
    if (gravity) world.physics().setGravity(*gravity);
}

void SceneBuilder::create(Node& n, GameObject* parent) {
    GameObject& o = world.createObject(n.name, parent);
    n.obj = &o;
    o.setLocalPosition(n.position);
    o.setLocalRotation(n.rotation);
    o.setLocalScale(n.scale);
    o.setLayer(world.layer(n.layer));
    for (CompSpec& c : n.comps) {
        c.made = &o.addComponent(*c.type);
        // Without a written value the component keeps the enabled state it was made with.
        if (c.enabled) c.made->setEnabled(*c.enabled);
    }
    for (auto& ch : n.children) create(*ch, &o);
    o.setActive(n.active);
}

void SceneBuilder::fill(Node& n, std::vector<Deferred>& deferred) {
    for (CompSpec& c : n.comps)
        for (const FieldSpec& f : c.fields) {
            FieldValue v = fieldValue(f, refs);
            if (f.desc->classWide) {
                deferred.push_back({c.made, f.desc, std::move(v)});
                continue;
            }
            const std::string why = f.desc->set(*c.made, v);
            // Throws at the place where the field was written, which lands in build's catch and
            // undoes the scene.
            if (!why.empty()) fail(f.where, why);
        }
    for (auto& ch : n.children) fill(*ch, deferred);
}

}  // namespace sl::scene
