/*
 * Turns command-line options into a run and plays that run to its end without a window.
 * parseRunOption() reads one option at a time into a RunOptions; runHeadless() then checks the
 * set, starts a Session from it and loops until the time is up, the script ends or the world asks
 * to quit. Each tick goes either to the topmost side scene or to the run's own world, not to both.
 * After the loop the telemetry is finished, the progress saved and the hash written, in that
 * order, and the first failure decides the exit code.
 */
#include "platform/runner/Runner.h"

#include <charconv>
#include <fstream>
#include <ostream>

#include "platform/core/CharConv.h"
#include "platform/core/Time.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/Session.h"
#include "platform/runner/SideSceneHost.h"
#include "platform/runner/Telemetry.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// The result refers into args and is good only as long as that list stands unchanged. A single
// leading dash passes, so in "--seed -5" it is the number check that has to judge the "-5".
const std::string& value(const std::vector<std::string>& args, size_t i) {
    // An option where the value should be means the value was left out.
    if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
        throw UsageError(args[i] + " needs a value");
    return args[i + 1];
}

// The whole text has to be used up: "12x" is refused because reading stops at the x, not at the
// end.
template <class T>
T integer(const std::vector<std::string>& args, size_t i) {
    const std::string& s = value(args, i);
    T v{};
    const auto res = sl::fromChars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) throw UsageError(args[i] + ": expected a whole number, got '" + s + "'");
    return v;
}

}  // namespace

int parseRunOption(const std::vector<std::string>& args, size_t i, RunOptions& o) {
    const std::string& a = args[i];
    // All three targets are bool members, so the conditional yields the member itself and the
    // assignment lands in it.
    if (a == "--headless" || a == "--hash" || a == "--hash-parts") {
        (a == "--headless" ? o.headless : a == "--hash" ? o.hash : o.hashParts) = true;
        return 1;
    }
    if (a == "--scene") o.scene = value(args, i);
    else if (a == "--prefs") o.prefs = value(args, i);
    else if (a == "--log") o.log = value(args, i);
    else if (a == "--script") o.script = value(args, i);
    else if (a == "--record") o.record = value(args, i);
    else if (a == "--telemetry") o.telemetry = value(args, i);
    else if (a == "--seconds") {
        const std::string& s = value(args, i);
        double v = 0.0;
        const auto res = sl::fromChars(s.data(), s.data() + s.size(), v);
        // Zero parses as a number but is refused here, as is a length secondsToNanos() cannot
        // convert; run() does that conversion again to find its last tick.
        if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !secondsToNanos(v) || v <= 0.0)
            throw UsageError("--seconds: expected a positive number up to " + std::to_string(kMaxSeconds) + ", got '" + s + "'");
        o.seconds = v;
    } else if (a == "--seed") {
        o.seed = integer<uint64_t>(args, i);
    } else if (a == "--every") {
        o.every = integer<int>(args, i);
        if (o.every < 1) throw UsageError("--every: expected a whole number >= 1");
    } else if (a == "--ads") {
        const std::string& s = value(args, i);
        const auto mode = houseAdsModeFromName(s);
        if (!mode) throw UsageError("--ads: expected one of " + houseAdsModeNames() + ", got '" + s + "'");
        o.ads = *mode;
    } else if (a == "--watch") {
        // Cleared first, so a second --watch replaces the list, as a repeated option replaces its
        // value elsewhere.
        o.watch.clear();
        const std::string& s = value(args, i);
        size_t start = 0;
        // For "A.x,B.y" the comma at 3 gives "A.x" and start 4; the next search finds none, so the
        // rest, "B.y", is the last name. A trailing comma, as in "A.x,", leaves start at the end
        // of the text and gives an empty name, which is refused.
        while (true) {
            const size_t comma = s.find(',', start);
            const std::string name = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (name.empty()) throw UsageError("--watch: empty field name in '" + s + "'");
            o.watch.push_back(name);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else {
        return 0;
    }
    return 2;
}

// Judges the options together, which parseRunOption() cannot do as it sees one at a time in any
// order. Whether the named files exist is found out later, when the session opens them.
void checkRunOptions(const RunOptions& o) {
    if (o.scene.empty()) throw UsageError("--headless needs --scene FILE");
    if (!o.telemetry.empty() && o.watch.empty()) throw UsageError("--telemetry needs --watch FIELD,...");
    if (o.telemetry.empty() && !o.watch.empty()) throw UsageError("--watch needs --telemetry OUT.csv");
    // With neither of them the loop in run() would stop before its first step, and a run that
    // played nothing would count as done.
    if (!o.seconds && o.script.empty()) throw UsageError("a headless run needs --seconds S or a --script that ends it");
}

// The defaults named in this text are written by hand: a change to them in RunOptions has to be
// made here too.
std::string runUsage() {
    return "  --headless            run without window or sound, fixed steps as fast as possible\n"
           "  --scene FILE          the scene to run\n"
           "  --prefs FILE          preference file to use instead of the user's own\n"
           "  --log FILE            also append the debug log to FILE\n"
           "  --script FILE         input script (see docs/runner.md)\n"
           "  --seconds S           run for S seconds of game time (default: until the script ends)\n"
           "  --seed N              seed of the random numbers (default 1)\n"
           "  --telemetry OUT.csv   write watched fields as CSV\n"
           "  --watch F1,F2,...     fields to watch: [OBJECT/PATH.]Type.field\n"
           "  --every K             one telemetry row after every K-th fixed step (default 1)\n"
           "  --ads MODE            house adverts: watch (default), skip, undetermined,\n"
           "                        fail-init, fail-load or fail-show\n"
           "  --hash                at the end, print a 64-bit hash of the world state (hex)\n"
           "  --hash-parts          at the end, print the hash of each part of the state\n"
           "  --record FILE         (in the window) write what the player does as a script\n";
}

namespace {

int run(const RunOptions& o, const SessionSetup& setup, std::ostream& err) {
    try {
        checkRunOptions(o);
    } catch (const UsageError& e) {
        err << "supplylines: " << e.what() << "\n";
        return kRunBadInput;
    }
    int code = kRunOk;
    // Scenes opened over the scene (the school, a film) play headless too, silent; the run's
    // own clock and script wait while one plays. Made before the session, gone after it.
    SideSceneHost sideScenes(*setup.registry, setup.contentFolders, setup.beforeSideScene);
    // A copy, because the caller's setup is const and the world must get this run's own host,
    // whatever side-scene service the caller had set.
    SessionSetup withScenes = setup;
    withScenes.services.sideScenes = &sideScenes;
    const std::unique_ptr<Session> session = Session::start(o, withScenes, err, code);
    if (!session) return code;
    World& world = session->world();
    // The host had to exist before the world that uses it, so it learns its base only now. Until
    // then open() refuses: a scene asked for during activation is not played.
    sideScenes.setBase(world);
    // Locals go in reverse order, so on every way out the side scenes are closed first, while the
    // base world they hand sound and input back to still stands; then the session takes that world
    // down, and the host goes last.
    struct CloseScenes {
        SideSceneHost& host;
        ~CloseScenes() { host.closeAll(); }
    } closeScenes{sideScenes};
    InputScript* script = session->script();

    const double dt = world.time().fixedDeltaTime;
    std::optional<TelemetryFile> telemetry;
    try {
        if (!o.watch.empty()) telemetry.emplace(world, o.telemetry, o.watch, o.every);
    } catch (const std::runtime_error& e) {
        err << e.what() << "\n";
        return kRunBadInput;
    }

    // Runner ticks advance even while the time scale is 0 (no fixed step then), so that a
    // script can go on and, say, resume a paused game.
    const long long endTick =
        o.seconds ? firstStepAtOrAfter(secondsToNanos(*o.seconds).value_or(kMaxSeconds * kNanosPerSecond), stepNanos(dt)) : -1;
    // A side scene that is never closed ends a run without --seconds after an hour of it.
    const long long sideTickLimit = static_cast<long long>(3600.0 / dt);
    try {
        long long tick = 0;  // the run's own clock: its script and telemetry
        // Counts side-scene ticks as well, so --seconds bounds the whole run: of 600 ticks, 200
        // spent in a side scene leave 400 for the run's own world, and tick ends at 400.
        for (long long ticks = 0;; ++ticks) {
            if (o.seconds && ticks >= endTick) break;
            if (sideScenes.depth() > 0) {
                // The count covers all side scenes of the run together, not each one afresh. With
                // a step of 0.02 s the limit is 180000 ticks.
                if (!o.seconds && sideScenes.ticksPlayed() >= sideTickLimit) {
                    world.log().line("scenes: a scene still open after an hour of a run without --seconds: the run ends");
                    break;
                }
                sideScenes.tick(static_cast<float>(dt));
                continue;
            }
            if (script && !script->runDue(world, tick)) break;
            // Asked after the due actions, so a script that has just finished ends the run without
            // another step. With --seconds a finished script does not stop the run here; it plays
            // on to its length.
            if (!o.seconds && (!script || script->finished())) break;
            // Lets afterTick() tell a tick that made a step from one that did not; otherwise a
            // paused game would repeat its last row on every tick.
            const long long before = world.time().stepCount;
            world.fixedStep();
            world.frame(static_cast<float>(dt));
            if (telemetry) telemetry->afterTick(world, before);
            ++tick;
            // Tested after the telemetry, so the tick in which the world asks to quit can still
            // get its row.
            if (world.quitRequested()) break;
        }
    } catch (const ScriptError& e) {
        // A script error counts as bad input, anything else thrown as a failed run. Both return
        // without reaching saveAtEnd() or writeHash().
        err << e.what() << "\n";
        return kRunBadInput;
    } catch (const std::exception& e) {
        err << "supplylines: the run failed at " << world.time().time << " s: " << e.what() << "\n";
        return kRunFailed;
    }
    // Rows are buffered by the stream, so a full disk may show up only when finish() flushes them.
    if (const std::string why = telemetry ? telemetry->finish() : std::string(); !why.empty()) {
        err << why << "\n";
        return kRunFailed;
    }
    // A run whose progress could not be written has not done what it was asked.
    if (const std::string lost = session->saveAtEnd(); !lost.empty()) {
        err << "supplylines: " << lost << "\n";
        return kRunFailed;
    }
    session->writeHash(o);
    return kRunOk;
}

}  // namespace

// Catches what run() lets through, such as an exception from beforeActivate that is not a
// SceneError, so that it becomes an exit code too.
int runHeadless(const RunOptions& o, const SessionSetup& setup, std::ostream& err) {
    try {
        return run(o, setup, err);
    } catch (const std::exception& e) {
        // Game code that throws while starting up or tearing down.
        err << "supplylines: the run failed: " << e.what() << "\n";
        return kRunFailed;
    }
}

// The setup only points at the registry, which is enough as it is used during this call alone. No
// output stream is set, so hashes go to standard output.
int runHeadless(const RunOptions& o, const ComponentRegistry& registry, std::ostream& err,
                const std::function<void(World&)>& beforeActivate) {
    SessionSetup setup;
    setup.registry = &registry;
    setup.beforeActivate = beforeActivate;
    return runHeadless(o, setup, err);
}

}  // namespace sl
