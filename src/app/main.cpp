// supplylines: the windowed game, or a headless run of a scene (see docs/runner.md).
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/ComponentType.h"
#include "platform/Runner.h"
#include "platform/World.h"

namespace {

/// Options of the game itself (as opposed to the platform's), applied before the scene activates.
struct GameOptions {
    std::vector<std::function<void(sl::World&)>> beforeActivate;
};

/// Reads a game option at args[i]; returns how many arguments it used (0: not a game option).
int parseGameOption(const std::vector<std::string>& /*args*/, size_t /*i*/, GameOptions& /*game*/) {
    // Game options (such as choosing the truck before the scene activates) go here.
    return 0;
}

std::string usage() {
    return "usage: supplylines [OPTIONS]\n"
           "  --help                this help\n"
           "  --version             print the version\n" +
           sl::runUsage();
}

/// Starts the game in a window.
int runWindowed(const sl::RunOptions& /*options*/, const sl::ComponentRegistry& /*registry*/,
                const std::function<void(sl::World&)>& /*beforeActivate*/) {
    std::cerr << "supplylines: the windowed game is not available in this build; use --headless --scene FILE\n";
    return sl::kRunFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    sl::RunOptions options;
    GameOptions game;
    try {
        for (size_t i = 1; i < args.size();) {
            if (args[i] == "--help") {
                std::cout << usage();
                return 0;
            }
            if (args[i] == "--version") {
                std::cout << "supplylines " << SL_VERSION << "\n";
                return 0;
            }
            int used = sl::parseRunOption(args, i, options);
            if (used == 0) used = parseGameOption(args, i, game);
            if (used == 0) throw sl::UsageError("unknown option '" + args[i] + "'");
            i += static_cast<size_t>(used);
        }
        if (options.headless) sl::checkRunOptions(options);
    } catch (const sl::UsageError& e) {
        std::cerr << "supplylines: " << e.what() << "\n" << usage();
        return sl::kRunBadInput;
    }

    sl::ComponentRegistry registry;
    sl::registerAllComponents(registry);
    const auto beforeActivate = [&game](sl::World& world) {
        for (const auto& f : game.beforeActivate) f(world);
    };
    if (options.headless) return sl::runHeadless(options, registry, std::cerr, beforeActivate);
    return runWindowed(options, registry, beforeActivate);
}
