#pragma once
// The headless runner: a scene run without window or sound device, fixed steps back to back in
// game time, driven by an input script and recording telemetry. See docs/runner.md.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/HouseAds.h"

namespace sl {

class ComponentRegistry;
class World;
struct SessionSetup;

/// What a headless run does.
struct RunOptions {
    bool headless = false;            ///< run without window or sound
    std::string scene;                ///< scene file
    std::string prefs;                ///< preference file ("" = the user's default)
    std::string log;                  ///< also append the debug log to this file ("" = none)
    std::string script;               ///< input script ("" = none)
    std::optional<double> seconds;    ///< run length in runner time (none: until the script ends)
    uint64_t seed = 1;                ///< seeds world.random()
    std::string telemetry;            ///< CSV output ("" = none)
    std::vector<std::string> watch;   ///< telemetry fields, in column order
    int every = 1;                    ///< one telemetry row after every K-th fixed step
    HouseAdsMode ads = HouseAdsMode::Watch;  ///< how the house-advert service answers
    bool hash = false;                ///< print the end state's hash (WorldHash.h)
    bool hashParts = false;           ///< print the hash of each part of the end state
    std::string record;               ///< the window: write what the player does as a script
};

/// A bad command line: the message says which option and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the runner option at args[i] (with its value); returns how many arguments it used, or
/// 0 when args[i] is not a runner option. Throws UsageError for a missing or bad value.
int parseRunOption(const std::vector<std::string>& args, size_t i, RunOptions& options);

/// Checks that the options make a run (scene given, telemetry and watch together).
void checkRunOptions(const RunOptions& options);

/// The usage lines of the runner options.
std::string runUsage();

/// Exit codes of a run.
enum RunExit : int { kRunOk = 0, kRunFailed = 1, kRunBadInput = 2 };

/// Runs a scene headless, started as every run is (Session.h); messages go to err. Returns a
/// RunExit code.
int runHeadless(const RunOptions& options, const SessionSetup& setup, std::ostream& err);
/// Runs a scene headless over a registry with the world's null services; beforeActivate runs
/// after the scene is loaded and before the world is activated. Returns a RunExit code.
int runHeadless(const RunOptions& options, const ComponentRegistry& registry, std::ostream& err,
                const std::function<void(World&)>& beforeActivate = {});

}  // namespace sl
