#pragma once
// Scenes played over the running game, a world service: the driving school and the instruction
// films are scenes of their own, opened from the game's menus and played in the game's place
// (its window, its run) until they end, when the game goes on where it stood. The host that runs
// the game plays them; a world without one refuses, with a log line.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sl {

class Log;

/// A scene to play over the game.
struct SideSceneRequest {
    /// The scene file, named as an include is: a path inside the content folders
    /// ("school/school.json"), or from the root.
    std::string scene;
    /// An input script (docs/runner.md) played in it by its game times ("" for none): its actions
    /// run before the steps they are stamped with, and wait while the scene is paused.
    std::string script;
    /// Text fields set in the scene before it starts: an "OBJECT.Type.field" name and its text.
    std::vector<std::pair<std::string, std::string>> texts;
};

/// Plays side scenes for every world of a run.
class SideScenes {
public:
    virtual ~SideScenes() = default;
    /// Loads the scene (with its script) over the world being played, which stands still until
    /// the scene asks to quit; "" or why it cannot be played (the file and the reason), the world
    /// going on as it was.
    virtual std::string open(const SideSceneRequest& request) = 0;
    /// How many side scenes are open (0: the run's own scene is being played).
    virtual size_t depth() const = 0;
};

/// Plays nothing: refuses every request with the log line "scenes: no host to play FILE".
class NullSideScenes : public SideScenes {
public:
    explicit NullSideScenes(Log& log) : log(log) {}
    std::string open(const SideSceneRequest& request) override;
    size_t depth() const override { return 0; }
    /// The scene files asked for so far, in order.
    const std::vector<std::string>& asked() const { return scenes; }

private:
    Log& log;
    std::vector<std::string> scenes;
};

}  // namespace sl
