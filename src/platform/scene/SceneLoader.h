#pragma once
// Scene files: JSON descriptions of objects, their components and field values, references,
// control bindings and templates. Loading builds and fills the objects but does not activate
// the world; a refused file leaves the world as it was. The format is in docs/scene-format.md.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace sl {

class World;

/// A scene file that cannot be loaded: what() is "FILE: PLACE: REASON".
class SceneError : public std::runtime_error {
public:
    /// An error at a place (a JSON path like "$.objects[2].components[0].radius", or a line
    /// and column) of a file.
    SceneError(std::string file, std::string place, std::string reason);
    /// The file that was refused.
    const std::string& file() const { return fileName; }
    /// Where in the file.
    const std::string& place() const { return where; }
    /// Why.
    const std::string& reason() const { return why; }

private:
    std::string fileName;
    std::string where;
    std::string why;
};

/// The newest scene format version this build reads.
constexpr int kSceneFormatVersion = 1;

/// What one load may hold at most; a file past a bound is refused, never half built.
constexpr size_t kSceneMaxFileBytes = 16u << 20;   ///< bytes of one file (the scene or an include)
constexpr size_t kSceneMaxJsonDepth = 100;         ///< arrays and objects inside each other
constexpr size_t kSceneMaxObjectDepth = 64;        ///< objects inside each other, templates expanded
constexpr size_t kSceneMaxTemplateDepth = 32;      ///< template instances inside each other
constexpr size_t kSceneMaxObjects = 100000;        ///< objects made, templates expanded
constexpr size_t kSceneMaxComponents = 400000;     ///< components made, templates expanded
constexpr size_t kSceneMaxTemplateValues = 5000000;  ///< JSON values copied into template instances
constexpr double kSceneMinFixedDeltaTime = 0.0001;  ///< shortest fixed step, seconds (10000 a second)

/// Loads the scene file at path into a world that has not been activated yet; throws
/// SceneError when the file is refused (nothing of it stays in the world). Included files
/// must be regular files inside the scene file's own folder, one of contentFolders or a folder
/// given to addFallbackContentFolder.
void loadScene(World& world, const std::string& path, const std::vector<std::string>& contentFolders = {});

/// Adds a content folder that every later scene load of this process searches last: the test
/// and benchmark programs name the source tree's (the game passes its folders to each load).
void addFallbackContentFolder(const std::string& folder);
/// The folders given to addFallbackContentFolder, in order.
const std::vector<std::string>& fallbackContentFolders();

/// Loads a scene from text; name stands for the file in messages, and included files are
/// looked up relative to its folder (and restricted as for loadScene).
void loadSceneText(World& world, const std::string& text, const std::string& name,
                   const std::vector<std::string>& contentFolders = {});

}  // namespace sl
