#pragma once
// A scene file and every file it includes, read (the scene loader's own part): the top-level
// keys of each (version, fixed step, gravity, layers, templates, objects), includes restricted
// to regular files in the content folders, each read once, cycles refused. An included data
// table is read as the scene piece its kind makes of it (ComponentRegistry::addTable).
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneDiagnostics.h"

namespace sl {
class ComponentRegistry;
class World;
}  // namespace sl

namespace sl::scene {

class SceneTemplates;

class SceneDocuments {
public:
    /// For the scene file file (its folder and the ones beside it are content folders, with
    /// contentFolders and the build's content folder); templates receives every definition.
    /// The registry names the kinds of data table a scene may include.
    SceneDocuments(const std::string& file, const std::vector<std::string>& contentFolders, SceneTemplates& templates,
                   const ComponentRegistry& registry);

    /// Reads the scene's text (file names it in messages) and what it includes.
    void read(const std::string& text, const std::string& file);

    /// The layers declared, besides "Default", in the order first declared.
    const std::vector<std::string>& layers() const { return layerNames; }
    /// The top-level objects of every file, in reading order (an include's before the rest of its includer's).
    const std::vector<std::pair<const json*, Where>>& objects() const { return objectDefs; }
    /// The fixed step and gravity the last file to write them gives.
    const std::optional<float>& fixedDeltaTime() const { return fixedDt; }
    const std::optional<Vec2>& gravity() const { return gravityValue; }
    /// What the data tables read hand the world, to run once the whole scene is accepted.
    const std::vector<std::function<void(World&)>>& accepted() const { return accepts; }

private:
    static std::string readFile(const std::string& path, const Where& from);
    void addFolder(const std::string& f);
    bool inContentFolders(const std::string& path) const;
    std::filesystem::path canonical(const std::filesystem::path& path, std::error_code& ec) const;
    void readTable(const json& root, const std::string& text, const std::string& file, const Where& w);

    SceneTemplates& templates;
    const ComponentRegistry& registry;
    std::vector<std::function<void(World&)>> accepts;
    std::deque<json> docs;  // stable addresses: templates and specs point into them
    std::vector<std::string> layerNames;
    std::vector<std::pair<const json*, Where>> objectDefs;
    std::optional<float> fixedDt;
    std::optional<Vec2> gravityValue;
    std::vector<std::string> includeStack;
    std::set<std::string> readFiles;
    std::vector<std::string> folders;  // included files come from these (canonical)
    mutable std::map<std::string, std::filesystem::path> canonicalFolders;  // the folders of included files, links followed
};

}  // namespace sl::scene
