// supplylines: the game in a window, or a headless run of a scene (see docs/runner.md).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ContentPath.h"
#include "app/Registration.h"
#include "app/WindowApp.h"
#include "platform/core/ComponentType.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/draw/Window.h"
#include "platform/runner/RecordTarget.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Browser.h"
#include "platform/services/ImageFiles.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/SettingsFile.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"

namespace {

/// Options of the game itself and of the window (the platform's run options are parsed apart).
struct GameOptions {
    sl::WindowOptions window;
    std::optional<sl::TruckSelection> truck;  ///< --truck: the truck to drive
    std::string settingsPath;                 ///< --settings: the settings file
};

/// Reads a game or window option at args[i]; returns how many arguments it used (0: unknown).
int parseGameOption(const std::vector<std::string>& args, size_t i, GameOptions& game) {
    const std::string& a = args[i];
    if (a == "--truck") {
        if (i + 1 >= args.size()) throw sl::UsageError("--truck needs a value (CLASS:MODEL)");
        std::string error;
        const auto sel = sl::parseTruckSelection(args[i + 1], error);
        if (!sel) throw sl::UsageError(error);
        game.truck = *sel;
        return 2;
    }
    if (a == "--settings") {
        if (i + 1 >= args.size() || args[i + 1].empty()) throw sl::UsageError("--settings needs a file");
        game.settingsPath = args[i + 1];
        return 2;
    }
    if (a == "--size") {
        if (i + 1 >= args.size()) throw sl::UsageError("--size needs a value (WIDTHxHEIGHT)");
        const std::string& v = args[i + 1];
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 160 || h < 160 || w > 8192 || h > 8192)
            throw sl::UsageError("--size: '" + v + "' is not WIDTHxHEIGHT in pixels (160 .. 8192 each)");
        game.window.width = w;
        game.window.height = h;
        return 2;
    }
    if (a == "--pixel-ratio") {
        if (i + 1 >= args.size()) throw sl::UsageError("--pixel-ratio needs a value (pixels per point)");
        const std::string& v = args[i + 1];
        char* end = nullptr;
        const double r = std::strtod(v.c_str(), &end);
        if (v.empty() || *end || !(r >= 0.5 && r <= 8.0))
            throw sl::UsageError("--pixel-ratio: '" + v + "' is not a number of pixels per point from 0.5 to 8");
        game.window.pixelRatio = static_cast<float>(r);
        return 2;
    }
    if (a == "--layout") {
        if (i + 1 >= args.size() || args[i + 1].empty()) throw sl::UsageError("--layout needs a file");
        game.window.layoutPath = args[i + 1];
        return 2;
    }
    if (a == "--touch-screen") {
        game.window.touchScreen = true;
        return 1;
    }
    if (a == "--screenshot" || a == "--at") {
        if (i + 1 >= args.size()) throw sl::UsageError(a + " needs a value");
        const std::string& v = args[i + 1];
        if (a == "--screenshot") {
            game.window.screenshotPath = v;
        } else {
            char* end = nullptr;
            game.window.screenshotAt = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !sl::secondsToNanos(game.window.screenshotAt))
                throw sl::UsageError("--at: expected a number of seconds from 0 to " + std::to_string(sl::kMaxSeconds) +
                                     ", got '" + v + "'");
        }
        return 2;
    }
    return 0;
}

/// No content file where the game looks for it, or an output file that cannot be made.
class BadPath : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Refuses a screenshot that could not be written, before the run rather than after it: its
/// folder must exist, and the path must not be a folder itself.
void checkScreenshotPath(const std::string& path) {
    if (path.empty()) return;
    const std::filesystem::path p(path);
    const std::filesystem::path dir = p.parent_path().empty() ? "." : p.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw BadPath("--screenshot: " + path + ": the folder " + dir.string() + " does not exist");
    if (std::filesystem::is_directory(p, ec)) throw BadPath("--screenshot: " + path + ": a folder, not a file");
}

/// The settings file the run reads: the one --settings names; else the player's own for the
/// game in its window, none for other runs (so that a scene and a script come out the same
/// for everyone).
std::string settingsPathFor(const GameOptions& game, bool windowed) {
    if (!game.settingsPath.empty()) return game.settingsPath;
    return windowed ? sl::SettingsFile::defaultPath("supplylines") : std::string();
}

/// Refuses a --settings file that is a folder, a pipe or a device: it is neither read (a pipe
/// would hold up the start-up) nor moved aside nor written over.
void checkSettingsPath(const GameOptions& game) {
    if (game.settingsPath.empty()) return;
    if (const std::string kind = sl::notRegularFile(game.settingsPath); !kind.empty())
        throw BadPath(game.settingsPath + ": --settings: " + kind + "; it is neither read nor replaced");
}

/// Refuses a --record path that would overwrite what the run reads or keeps, or that is no
/// regular file (a pipe would block the start-up): checked before anything is opened.
void checkRecordPath(const sl::RunOptions& o, const GameOptions& game, const std::string& settingsPath) {
    if (o.record.empty()) return;
    const std::string prefs = o.prefs.empty() ? sl::PrefStore::defaultPath("supplylines") : o.prefs;
    const std::vector<sl::RunFile> kept{{"the save file", prefs},
                                        {"the save file's lock", prefs + ".lock"},
                                        {"the settings file", settingsPath},
                                        {"the scene", o.scene},
                                        {"the script", o.script},
                                        {"the log", o.log},
                                        {"the telemetry", o.telemetry},
                                        {"the screenshot", game.window.screenshotPath}};
    if (const std::string why = sl::recordTargetProblem(o.record, kept); !why.empty())
        throw BadPath("--record: " + o.record + ": cannot write the recording: " + why + "; nothing was written");
}

/// The game's own scene from the content folder; throws BadPath naming where it looked.
std::string defaultScene(const std::vector<std::string>& dirs) {
    const std::string path = sl::findContentFile("game.json", dirs);
    if (!path.empty()) return path;
    std::string where;
    for (const auto& d : dirs) where += "\n  " + d;
    throw BadPath("game.json: the game's scene is missing (give --scene FILE); looked in:" + where);
}

std::string usage() {
    return "usage: supplylines [OPTIONS]\n"
           "  --help                this help\n"
           "  --version             print the version\n"
           "  --screenshot FILE     write a PNG of the frame at --at seconds of game time, then quit\n"
           "  --at SECONDS          game time of the screenshot (default 0)\n"
           "  --truck CLASS:MODEL   drive that truck of the scene (e.g. 4:0)\n"
           "  --settings FILE       the settings file (default: $XDG_CONFIG_HOME/supplylines/settings.txt,\n"
           "                        else ~/.config/supplylines/settings.txt; headless runs read none)\n"
           "  --size WxH            window (or headless screenshot) size in pixels (default 1280x720)\n"
           "  --pixel-ratio R       pixels per point of the screen (a phone's devicePixelRatio; default:\n"
           "                        the window's, 1 offscreen): the layout and its sizes follow the points\n"
           "  --touch-screen        the screen is worked by fingers: held upright it asks to be turned\n"
           "  --layout FILE         with --screenshot: every text and control its UI showed, in points, as JSON\n"
           "  (without --scene the game opens on the route map, content/game.json; the test drive\n"
           "   is --scene content/testdrive.json; --headless with --screenshot draws offscreen,\n"
           "   the script and --truck apply)\n" +
           sl::runUsage();
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) fails a write with EFBIG, which the save store reports on
    // screen, rather than ending the game with its progress unsaved.
    sl::ignoreFileSizeSignal();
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
        const bool shotHeadless = options.headless && !game.window.screenshotPath.empty();
        // Headless runs name their scene; the game in its window opens the game's own by default.
        if (options.headless && !shotHeadless) sl::checkRunOptions(options);
        if (shotHeadless && options.scene.empty()) throw sl::UsageError("a headless screenshot needs --scene FILE");
        const std::string exeDir = sl::executableDir(args[0].c_str());
        game.window.contentDirs = sl::contentDirs(SL_CONTENT_DIR, exeDir);
        game.window.assetDirs = sl::assetDirs(exeDir);
        if (options.scene.empty()) options.scene = defaultScene(game.window.contentDirs);
        if (shotHeadless && !options.telemetry.empty())
            throw sl::UsageError("--telemetry is not written by a --screenshot run");
        game.window.offscreen = shotHeadless;
        if (!options.headless && options.telemetry.empty() != options.watch.empty())
            throw sl::UsageError("--telemetry and --watch go together");
        checkScreenshotPath(game.window.screenshotPath);
        if (!game.window.layoutPath.empty() && game.window.screenshotPath.empty())
            throw sl::UsageError("--layout goes with --screenshot");
        if (options.headless && !options.record.empty())
            throw sl::UsageError("--record needs the game in its window (without --headless)");
        checkSettingsPath(game);
        checkRecordPath(options, game, settingsPathFor(game, !options.headless));
    } catch (const sl::UsageError& e) {
        std::cerr << "supplylines: " << e.what() << "\n" << usage();
        return sl::kRunBadInput;
    } catch (const BadPath& e) {
        std::cerr << "supplylines: " << e.what() << "\n";
        return sl::kRunBadInput;
    }

    // One start-up for every kind of run: the same registry, services and truck choice.
    sl::ComponentRegistry registry;
    sl::registerAllComponents(registry);
    sl::FolderImages images(game.window.contentDirs);
    // Only the game in its window opens the system browser; other runs record what they would open.
    sl::SystemBrowser browser;
    const bool windowed = !options.headless;
    sl::SessionSetup setup;
    setup.registry = &registry;
    setup.hashedTypes = sl::hashedComponentTypes();
    setup.services.browser = windowed ? &browser : nullptr;
    setup.services.images = &images;
    // The game in its window reads the player's settings; other runs only a file they name, so
    // that a run of a scene and script comes out the same for everyone.
    sl::SettingsFile settings;
    const std::string settingsPath = settingsPathFor(game, windowed);
    if (!settingsPath.empty()) game.window.settings = &settings;
    setup.contentFolders = game.window.contentDirs;
    // Without --truck a scene holding trucks drives the first one.
    setup.beforeActivate = [sel = game.truck, scene = options.scene, &settings, settingsPath](sl::World& world) {
        if (!settingsPath.empty()) {
            settings.open(settingsPath, world.log());
            sl::applySettings(world, settings.settings());
            world.global<sl::SettingsSink>().save = [&settings](const sl::Settings& s) { settings.save(s); };
        }
        if (!sel && !world.findPath("Trucks")) return;
        const std::string reason = sl::selectTruck(world, sel.value_or(sl::TruckSelection{}));
        if (!reason.empty()) throw sl::SceneError(scene, "--truck", reason);
    };
    if (options.headless && !game.window.offscreen) return sl::runHeadless(options, setup, std::cerr);

    int code = sl::kRunOk;
    const auto app = sl::WindowApp::start(options, std::move(setup), game.window, std::cerr, code);
    if (!app) return code;
    // A desktop loop, or the browser's animation frames in the web build.
    const std::function<bool()> frame = [&app] { return app->frame(); };
    sl::runFrames(frame);
    return app->exitCode();
}
