#pragma once
// The start-up every run of a scene shares, the game in its window and the headless runner
// alike: the input script read, the debug log (--log) and the preference store (--prefs)
// opened, the world built with its services and seed, the scene loaded, the host's set-up
// (choosing the truck, the window's sound), activation, and the script checked against the
// activated world.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/Runner.h"
#include "platform/services/HouseAds.h"
#include "platform/storage/PrefStore.h"
#include "platform/world/World.h"

namespace sl {

/// What the host hands every run besides its options.
struct SessionSetup {
    const ComponentRegistry* registry = nullptr;  ///< the component types (required)
    /// The world's services (null ones get the world's null versions); log and prefs are
    /// replaced by the session's own, opened from --log and --prefs.
    WorldServices services;
    /// Runs after the scene is loaded and before the world is activated; a SceneError it
    /// throws is bad input.
    std::function<void(World&)> beforeActivate;
    /// Runs for each scene played over the run's world (the school, a film) after its scene is
    /// loaded and before it is activated: what the game gives every world it starts (its
    /// catalogue) that the scene does not bring; a SceneError it throws refuses the scene.
    std::function<void(World&)> beforeSideScene;
    /// Folders the scene's included files may come from besides its own folder.
    std::vector<std::string> contentFolders;
    /// The component types whose registered fields --hash covers besides the bodies.
    std::vector<std::string> hashedTypes;
    /// Where --hash and --hash-parts write (standard output when null).
    std::ostream* out = nullptr;
};

/// One started run: the world with its log and preferences, activated, and its script.
class Session {
public:
    /// Starts a run of options.scene. On failure writes the message to err, sets exitCode
    /// (kRunBadInput for a bad script, log file or scene, kRunFailed when game code fails) and
    /// returns nullptr. The setup's services must outlive the session.
    static std::unique_ptr<Session> start(const RunOptions& options, const SessionSetup& setup, std::ostream& err,
                                          int& exitCode);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// The running world.
    World& world() { return *w; }
    /// The input script, checked against the world (nullptr without --script).
    InputScript* script() { return script_ ? &*script_ : nullptr; }
    /// At the end of the run: writes the progress not written yet; "" or what could not be
    /// saved, for the player.
    std::string saveAtEnd();
    /// Writes what --hash and --hash-parts ask for, at the end of the run.
    void writeHash(const RunOptions& options) const;

private:
    Session() = default;

    Log log;
    PrefStore prefs;
    HouseAds ads;
    std::optional<InputScript> script_;
    std::vector<std::string> hashedTypes;
    std::ostream* out = nullptr;
    std::unique_ptr<World> w;  // last: the world goes before the log and store it uses
};

}  // namespace sl
