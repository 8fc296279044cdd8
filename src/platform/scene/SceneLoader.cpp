#include "platform/scene/SceneLoader.h"

#include <stdexcept>

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneDocuments.h"
#include "platform/scene/SceneExpander.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/SceneTemplates.h"
#include "platform/world/World.h"

// A load in its stages, each in a file of its own: the files read (SceneDocuments, the JSON
// text by SceneJson), the objects expanded with their templates and overrides (SceneExpander,
// SceneTemplates), then built into the world with their values converted (SceneBuilder,
// SceneValues), references found (SceneReferences) and components validated (SceneValidation).
// Every refusal names its place (SceneDiagnostics).

namespace sl {

namespace {

/// Builds one scene file (and what it includes) into a world, all or nothing.
void load(World& world, const std::string& text, const std::string& file, const std::vector<std::string>& contentFolders) {
    using namespace scene;
    SceneTemplates templates;
    SceneDocuments documents(file, contentFolders, templates, world.registry());
    if (world.activated()) throw std::logic_error("a scene is loaded before the world is activated");
    try {
        documents.read(text, file);
        SceneExpander expander(world.registry(), documents.layers(), templates);
        Nodes roots;
        for (const auto& [j, w] : documents.objects()) roots.push_back(expander.expand(*j, w, nullptr, false, "", 1));
        SceneExpander::checkSiblings(roots);
        SceneBuilder(world, roots).build(documents.layers(), documents.fixedDeltaTime(), documents.gravity());
        // What the scene's data tables hand the world, now that it stands.
        for (const auto& accept : documents.accepted()) accept(world);
    } catch (const json::exception& e) {
        // Nothing above should reach the JSON library's own errors; should one slip through,
        // it is still a refusal of this file, not a crash.
        std::string why = e.what();
        if (const size_t end = why.find("] "); why.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            why = why.substr(end + 2);
        throw SceneError(file, "$", clip(why, 1000));
    }
}

}  // namespace

void loadScene(World& world, const std::string& path, const std::vector<std::string>& contentFolders) {
    std::string text;
    const std::string why = scene::readSceneFile(path, text);
    if (!why.empty()) throw SceneError(path, "", why);
    loadSceneText(world, text, path, contentFolders);
}

void loadSceneText(World& world, const std::string& text, const std::string& name,
                   const std::vector<std::string>& contentFolders) {
    load(world, text, name, contentFolders);
}

}  // namespace sl
