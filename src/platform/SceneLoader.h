#pragma once
// Scene files: JSON descriptions of objects, their components and field values, references,
// control bindings and templates. Loading builds and fills the objects but does not activate
// the world; a refused file leaves the world as it was. The format is in docs/scene-format.md.
#include <stdexcept>
#include <string>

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

/// Loads the scene file at path into a world that has not been activated yet; throws
/// SceneError when the file is refused (nothing of it stays in the world).
void loadScene(World& world, const std::string& path);

/// Loads a scene from text; name stands for the file in messages, and included files are
/// looked up relative to its folder.
void loadSceneText(World& world, const std::string& text, const std::string& name);

}  // namespace sl
