#pragma once
// The host's side of SideScenes: a scene opened over the running game (the driving school, an
// instruction film) becomes a world of its own, loaded with the same component types, the same
// log, save file, browser and pictures, and the player's settings, with its own sound device; the
// host then plays it in the game's place (its events, steps and drawing) until it asks to quit,
// and the world below goes on where it stood. Scenes open over scenes (a film from the school).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runner/FrameLoop.h"
#include "platform/runner/InputScript.h"
#include "platform/services/SideScenes.h"

namespace sl {

class ComponentRegistry;
class World;

/// Plays the side scenes of one run.
class SideSceneHost : public SideScenes {
public:
    /// Scenes are made over registry's types and looked for in contentFolders (then as named);
    /// prepare runs on each before it is activated (the window hands it a sound device).
    SideSceneHost(const ComponentRegistry& registry, std::vector<std::string> contentFolders,
                  std::function<void(World&)> prepare = {});
    /// Drops any scene still open without touching the base (which may be gone): close them
    /// with closeAll while it stands.
    ~SideSceneHost() override;
    SideSceneHost(const SideSceneHost&) = delete;
    SideSceneHost& operator=(const SideSceneHost&) = delete;

    /// The run's own world, under every side scene; its services are the side scenes' too.
    void setBase(World& base) { baseWorld = &base; }

    std::string open(const SideSceneRequest& request) override;
    size_t depth() const override { return scenes.size(); }

    /// The world being played: the topmost side scene, else the base.
    World& current();
    /// One tick of the topmost side scene, as the headless runner ticks its own world: its
    /// script's actions due at its step count, a fixed step, a frame of dt. Then closes every
    /// scene on top that asked to quit. Nothing without one.
    void tick(float dt);
    /// One frame of the topmost side scene in a window: realDt seconds of fixed steps through
    /// its own accumulator (its script's actions before their steps), then its frame; then
    /// closes every scene on top that asked to quit. Nothing without one.
    void advance(float realDt);
    /// Closes every side scene at once (the run is over).
    void closeAll();
    /// Ticks of the run clock played in side scenes so far (the run's own clock stands still
    /// meanwhile): a run's length and a screenshot's time count them too.
    long long ticksPlayed() const { return played; }

private:
    struct Scene;
    void runScript(Scene& s);
    void closeFinished();
    void close();
    std::string resolve(const std::string& name) const;

    const ComponentRegistry& types;
    std::vector<std::string> folders;
    std::function<void(World&)> prepareWorld;
    World* baseWorld = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes;
    long long played = 0;
};

}  // namespace sl
