/*
 * Turns argv into a CommandLine, with the help text serving as the option table. optionSpecs
 * splits usageText into names, letters and value names; parseCommandLine builds getopt_long's
 * tables from them and hands each accepted option as a {"--name", value} pair to parseGameOption,
 * then to parseRunOption if that one declines. Help and version just set flags, and a refused line
 * leaves as a UsageError. A new option therefore needs both its help line and a branch that reads
 * it.
 */
#include "app/CommandLine.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/core/Time.h"

namespace sl {

namespace {

// optionSpecs parses these lines, so their spacing matters: an option's line starts with two
// spaces and a dash, its value name follows after exactly one space, and a continuation line must
// not start like an option.
std::string gameUsage() {
    return "  -h, --help            this help\n"
           "  -V, --version         print the version\n"
           "  --screenshot FILE     write a PNG of the frame at --at seconds of game time, then quit\n"
           "  --at SECONDS          game time of the screenshot (default 0)\n"
           "  --truck CLASS:MODEL   drive that truck of the scene (e.g. 4:0)\n"
           "  --settings FILE       the settings file (default: $XDG_CONFIG_HOME/supplylines/settings.txt,\n"
           "                        else ~/.config/supplylines/settings.txt; headless runs read none)\n"
           "  --size WxH            window (or headless screenshot) size in pixels (default 1280x720)\n"
           "  --renderer NAME       what the window draws with: gl (OpenGL) or software (SDL's own renderer);\n"
           "                        default: $SDL_RENDER_DRIVER, else software where OpenGL would be drawn\n"
           "                        by the processor, else gl\n"
           "  --pixel-ratio R       pixels per point of the screen (a phone's devicePixelRatio; default:\n"
           "                        the window's, 1 offscreen): the layout and its sizes follow the points\n"
           "  --touch-screen        the screen is worked by fingers: held upright it asks to be turned\n"
           "  --layout FILE         with --screenshot: every text and control its UI drew, in points, as JSON\n"
           "  (without --scene the game opens on the route map, content/game.json; the test drive\n"
           "   is --scene content/testdrive.json; --headless with --screenshot draws offscreen,\n"
           "   the script and --truck apply; every option may be given as --name=VALUE too)\n";
}

/// Reads a game or window option with its value; false when it is not one of them.
bool parseGameOption(const std::string& a, const std::vector<std::string>& args, GameOptions& game) {
    // args holds the name alone when the value is missing, so a missing value and an empty one can
    // be told apart. parseCommandLine relies on this to get the option's own message.
    const bool hasValue = args.size() > 1;
    if (a == "--truck") {
        if (!hasValue) throw UsageError("--truck needs a value (CLASS:MODEL)");
        std::string error;
        const auto sel = parseTruckSelection(args[1], error);
        if (!sel) throw UsageError(error);
        game.truck = *sel;
        return true;
    }
    if (a == "--settings") {
        if (!hasValue || args[1].empty()) throw UsageError("--settings needs a file");
        game.settingsPath = args[1];
        return true;
    }
    if (a == "--size") {
        if (!hasValue) throw UsageError("--size needs a value (WIDTHxHEIGHT)");
        const std::string& v = args[1];
        int w = 0, h = 0;
        char tail = 0;
        // The %c is there to catch trailing text: "1280x720" fills two fields and passes,
        // "1280x720p" fills three and "1280" one, so both are refused.
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 160 || h < 160 || w > 8192 || h > 8192)
            throw UsageError("--size: '" + v + "' is not WIDTHxHEIGHT in pixels (160 .. 8192 each)");
        game.window.width = w;
        game.window.height = h;
        return true;
    }
    if (a == "--renderer") {
        if (!hasValue) throw UsageError("--renderer needs a value (gl or software)");
        const std::string& v = args[1];
        if (v == "gl") game.window.renderer = RendererChoice::OpenGl;
        else if (v == "software") game.window.renderer = RendererChoice::Software;
        else throw UsageError("--renderer: '" + v + "' is not a renderer (gl or software)");
        return true;
    }
    if (a == "--pixel-ratio") {
        if (!hasValue) throw UsageError("--pixel-ratio needs a value (pixels per point)");
        const std::string& v = args[1];
        char* end = nullptr;
        const double r = std::strtod(v.c_str(), &end);
        // strtod stops at the first character it can't use, so "2x" leaves end on the 'x'. Empty
        // text leaves end on the terminator and needs its own test. The range is written as a
        // negated "inside" test so that NaN, which fails both comparisons, is refused too.
        if (v.empty() || *end || !(r >= 0.5 && r <= 8.0))
            throw UsageError("--pixel-ratio: '" + v + "' is not a number of pixels per point from 0.5 to 8");
        game.window.pixelRatio = static_cast<float>(r);
        return true;
    }
    if (a == "--touch-screen") {
        game.window.touchScreen = true;
        return true;
    }
    if (a == "--layout") {
        if (!hasValue || args[1].empty()) throw UsageError("--layout needs a file");
        game.window.layoutPath = args[1];
        return true;
    }
    if (a == "--screenshot" || a == "--at") {
        if (!hasValue) throw UsageError(a + " needs a value");
        const std::string& v = args[1];
        if (a == "--screenshot") {
            game.window.screenshotPath = v;
        } else {
            char* end = nullptr;
            game.window.screenshotAt = std::strtod(v.c_str(), &end);
            // The value is stored before it is checked, which does no harm: the throw abandons the
            // whole CommandLine being built. As above, the number must use up the whole text.
            if (v.empty() || *end || !secondsToNanos(game.window.screenshotAt))
                throw UsageError("--at: expected a number of seconds from 0 to " + std::to_string(kMaxSeconds) +
                                 ", got '" + v + "'");
        }
        return true;
    }
    return false;
}

/// The long names that start with prefix (an abbreviation names the one it starts).
std::vector<std::string> namesStartingWith(const std::vector<OptionSpec>& specs, const std::string& prefix) {
    // Used for the wording of an error, since getopt_long does the real matching. An exact name
    // comes back alone, even if longer names start with it. Among the game's options "s" gives
    // screenshot, settings and size.
    std::vector<std::string> out;
    for (const OptionSpec& s : specs) {
        if (s.name == prefix) return {s.name};
        if (s.name.rfind(prefix, 0) == 0) out.push_back(s.name);
    }
    return out;
}

}  // namespace

std::string usageText() {
    return "usage: supplylines [OPTIONS]\n"
           "Drive military supply trucks from southern England to Paris (the game in its window),\n"
           "or run a scene headless. Options take their value as --name VALUE or --name=VALUE.\n" +
           gameUsage() + runUsage();
}

std::vector<OptionSpec> optionSpecs() {
    // Each option's line starts "  --name", or "  -x, --name"; a value's name follows the long
    // name after one space, the description after two or more.
    std::vector<OptionSpec> out;
    // Reading the printed text back keeps the help and the parser in step; an option missing from
    // the text is unknown to getopt_long.
    std::istringstream in(usageText());
    for (std::string line; std::getline(in, line);) {
        OptionSpec s;
        // Index of the long name's "--": 2 in "  --size WxH", 6 in "  -h, --help".
        size_t at = 2;
        // The length test comes before line[3] is looked at; usage prose and continuation lines
        // are dropped here.
        if (line.compare(0, 3, "  -") != 0 || line.size() < 4) continue;
        if (line[3] != '-') {
            if (line.compare(4, 4, ", --") != 0) continue;
            s.shortName = line[3];
            at = 6;
        }
        // In "  --size WxH   window", at is 2 and nameEnd 8, so the name is the 4 characters from
        // index 4, "size". Index 9 is 'W', not a space, so a value name follows, up to the space
        // at 12: "WxH". After "--touch-screen" a second space follows at once, so it takes no
        // value.
        const size_t nameEnd = line.find(' ', at);
        s.name = line.substr(at + 2, nameEnd == std::string::npos ? std::string::npos : nameEnd - at - 2);
        if (nameEnd != std::string::npos && nameEnd + 1 < line.size() && line[nameEnd + 1] != ' ') {
            const size_t valueEnd = line.find(' ', nameEnd + 1);
            s.valueName = line.substr(nameEnd + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - nameEnd - 1);
        }
        out.push_back(s);
    }
    return out;
}

std::string tryHelpLine() { return "Try 'supplylines --help' for more information."; }

CommandLine parseCommandLine(int argc, char** argv) {
    const std::vector<OptionSpec> specs = optionSpecs();
    std::vector<option> table;
    std::string shortOptions = ":";  // ':' first: a missing value is told apart from an unknown option
    for (size_t i = 0; i < specs.size(); ++i) {
        // The entries point into the strings of specs, which must stay unchanged while table is in
        // use. Numbering from 256 keeps long options clear of the character codes that short ones
        // return.
        table.push_back({specs[i].name.c_str(), specs[i].valueName.empty() ? no_argument : required_argument, nullptr,
                         static_cast<int>(256 + i)});
        // No ':' is added after a letter, so a short form is declared as taking no value.
        if (specs[i].shortName) shortOptions += specs[i].shortName;
    }
    // getopt_long finds the end of the table by an entry of zeros.
    table.push_back({nullptr, 0, nullptr, 0});
    // getopt_long moves the arguments it has read about; it works on a copy of the list.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    // Silences getopt's own messages on stderr; errors are reported through UsageError instead.
    opterr = 0;
    optind = 0;  // glibc: start over, whatever an earlier call left

    CommandLine cl;
    // Maps a getopt code back to its option: from 256 on it is an index into specs, below that a
    // short letter. It serves both the returned code and optopt.
    auto specOf = [&](int c) -> const OptionSpec* {
        if (c >= 256 && c < 256 + static_cast<int>(specs.size())) return &specs[static_cast<size_t>(c - 256)];
        for (const OptionSpec& s : specs)
            if (s.shortName && s.shortName == c) return &s;
        return nullptr;
    };
    while (true) {
        const int c = getopt_long(argc, args.data(), shortOptions.c_str(), table.data(), nullptr);
        if (c == -1) break;
        // The argument that was being read (an option and its value may be one argument or two).
        const std::string given = optind - 1 < argc && args[static_cast<size_t>(optind - 1)] ? args[static_cast<size_t>(optind - 1)] : "";
        // ':' means a missing value. '?' covers the rest, told apart by optopt: a known option's
        // code when it was given a value it doesn't take, the letter of an unknown short option,
        // or 0 for an unknown or ambiguous long one.
        if (c == '?' || c == ':') {
            const OptionSpec* s = specOf(optopt);
            if (c == ':' && s) {
                // The option's own message for a missing value.
                const std::vector<std::string> alone{"--" + s->name};
                RunOptions scratch;
                GameOptions scratchGame;
                // The option is parsed without its value just to make its branch throw its own
                // message. The scratch objects keep cl out of it, and the general message below
                // applies if nothing is thrown.
                if (!parseGameOption(alone[0], alone, scratchGame)) parseRunOption(alone, 0, scratch);
                throw UsageError("--" + s->name + " needs a value");
            }
            if (s) throw UsageError("--" + s->name + " takes no value");
            if (optopt) throw UsageError("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
            // Cuts off a value, so "--foo=3" is reported as "--foo".
            const std::string name = given.substr(0, given.find('='));
            if (name.rfind("--", 0) == 0) {
                const std::vector<std::string> could = namesStartingWith(specs, name.substr(2));
                if (could.size() > 1) {
                    std::string list;
                    for (const std::string& n : could) list += (list.empty() ? "--" : ", --") + n;
                    throw UsageError("option '" + name + "' is ambiguous: " + list);
                }
            }
            throw UsageError("unknown option '" + name + "'");
        }
        const OptionSpec* s = specOf(c);
        if (!s) throw UsageError("unknown option '" + given + "'");
        if (s->name == "help") {
            cl.help = true;
            continue;
        }
        if (s->name == "version") {
            cl.version = true;
            continue;
        }
        // An option without a value name is passed on as a single element; the parsers take the
        // element count as the sign of a value.
        std::vector<std::string> pair{"--" + s->name};
        if (!s->valueName.empty()) pair.push_back(optarg ? optarg : "");
        if (parseGameOption(pair[0], pair, cl.game)) continue;
        // A result of 0 is taken to mean that the runner doesn't know the option either.
        if (parseRunOption(pair, 0, cl.run) == 0) throw UsageError("unknown option '--" + s->name + "'");
    }
    // What is left is no option at all.
    if (optind < argc) throw UsageError("unknown option '" + std::string(args[static_cast<size_t>(optind)]) + "'");
    return cl;
}

}  // namespace sl
