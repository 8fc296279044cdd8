/*
 * Starts a run and holds what it needs until its end. Session::start() opens the script, log and
 * save file before it builds the world, so bad input there is refused before a scene is loaded.
 * The world then works through pointers on the session's own log and preference store. Once the
 * run is over, saveAtEnd() writes the progress and writeHash() reads the final state from the same
 * world.
 */
#include "platform/runner/Session.h"

#include <iostream>
#include <stdexcept>

#include "platform/runner/PageHooks.h"
#include "platform/runner/WorldHash.h"
#include "platform/scene/SceneLoader.h"

namespace sl {

std::unique_ptr<Session> Session::start(const RunOptions& o, const SessionSetup& setup, std::ostream& err,
                                        int& exitCode) {
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<Session> s(new Session());
    s->hashedTypes = setup.hashedTypes;
    s->out = setup.out;
    // Set before anything can fail, so the early returns below need not touch it; only a failing
    // activation changes it to kRunFailed.
    exitCode = kRunBadInput;
    if (!o.script.empty()) {
        try {
            s->script_.emplace(InputScript::load(o.script));
        } catch (const ScriptError& e) {
            err << e.what() << "\n";
            return nullptr;
        }
    }
    if (!o.log.empty() && !s->log.openFile(o.log)) {
        err << "supplylines: --log: cannot open '" << o.log << "' for appending\n";
        return nullptr;
    }
    const std::string prefsPath = o.prefs.empty() ? PrefStore::defaultPath("supplylines") : o.prefs;
    if (const std::string why = s->prefs.open(prefsPath, s->log, !o.prefs.empty()); !why.empty()) {
        err << prefsPath << ": " << (o.prefs.empty() ? "the save file" : "--prefs") << ": " << why << "\n";
        return nullptr;
    }
    // Two games on one save would each play on a copy and write it over the other's progress:
    // the second one is refused while the first runs.
    if (s->prefs.heldElsewhere()) {
        const long pid = s->prefs.holder();
        err << prefsPath << ": another game" << (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string())
            << " is using this save file; close it first, or give this one another --prefs FILE\n";
        return nullptr;
    }
    WorldServices services = setup.services;
    services.log = &s->log;
    services.prefs = &s->prefs;
    // The house adverts serve every run unless the host hands another service.
    if (!services.ads) {
        // The --ads mode reaches only the session's own service; one handed over by the host keeps
        // its own behaviour.
        s->ads.setMode(o.ads);
        services.ads = &s->ads;
    }
    s->w = std::make_unique<World>(*setup.registry, services);
    World& world = *s->w;
    // Seeded before loading, so random numbers drawn during loading, the host's set-up or
    // activation repeat with the same --seed.
    world.random().seed(o.seed);
    try {
        loadScene(world, o.scene, setup.contentFolders);
        notePageStep("scene");
        if (setup.beforeActivate) setup.beforeActivate(world);
    } catch (const SceneError& e) {
        err << e.what() << "\n";
        return nullptr;
    }
    try {
        world.activate();
        notePageStep("activated");
    } catch (const std::exception& e) {
        // Game code that throws while its components are created.
        err << "supplylines: the run failed: " << e.what() << "\n";
        exitCode = kRunFailed;
        return nullptr;
    }
    if (s->script_) {
        try {
            s->script_->resolve(world, world.time().fixedDeltaTime);
        } catch (const std::runtime_error& e) {
            err << e.what() << "\n";
            return nullptr;
        }
    }
    exitCode = kRunOk;
    return s;
}

// Reports a failed save as text instead of throwing; run() turns any non-empty answer into
// kRunFailed.
std::string Session::saveAtEnd() {
    PrefStore& store = w ? w->prefs() : prefs;
    if (store.saveNow()) return "";
    return "progress could not be saved: " + store.saveProblem() + " (" + store.path() + "); what this run changed is lost";
}

// The world is hashed once and both outputs come from the same parts, so the combined hash and the
// lines per part describe the same state.
void Session::writeHash(const RunOptions& o) const {
    if (!o.hash && !o.hashParts) return;
    std::ostream& os = out ? *out : std::cout;
    const std::vector<HashPart> parts = hashWorld(*w, hashedTypes);
    if (o.hash) os << hashHex(combinedHash(parts)) << "\n";
    if (o.hashParts)
        for (const HashPart& p : parts) os << p.name << " " << hashHex(p.hash) << "\n";
    os.flush();
}

}  // namespace sl
