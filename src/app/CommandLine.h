#pragma once
// The game's command line, read as GNU programs read theirs (getopt_long): --name=value and
// --name value, -h and -V, an unambiguous abbreviation of a long name, options in any order.
// The --help text is the one list of the options: the parser takes its table from it, and the
// manual page (docs/usage.md, made into supplylines.6) is checked against it.
#include <optional>
#include <string>
#include <vector>

#include "app/WindowApp.h"
#include "platform/runner/Runner.h"
#include "powertrain/TruckSelection.h"

namespace sl {

/// Options of the game itself and of the window (the runner's own are in RunOptions).
struct GameOptions {
    WindowOptions window;
    std::optional<TruckSelection> truck;  ///< --truck: the truck to drive
    std::string settingsPath;             ///< --settings: the settings file
};

/// One option as --help lists it.
struct OptionSpec {
    std::string name;       ///< the long name, without the dashes ("scene")
    char shortName = 0;     ///< its one-letter form, or 0
    std::string valueName;  ///< what its value is called in the help ("FILE"), "" for none
};

/// What the command line asks for.
struct CommandLine {
    bool help = false;     ///< -h, --help
    bool version = false;  ///< -V, --version
    RunOptions run;
    GameOptions game;
};

/// The --help text.
std::string usageText();
/// The options the help text lists, in its order.
std::vector<OptionSpec> optionSpecs();
/// The line that follows a refused command line.
std::string tryHelpLine();
/// Reads argv[1..argc-1]; throws UsageError naming the option and the reason. It checks each
/// option's value, not how the options go together (the caller does, knowing the run).
CommandLine parseCommandLine(int argc, char** argv);

}  // namespace sl
