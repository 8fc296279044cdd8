// supplylines: the game in a window, or a headless run of a scene (see docs/runner.md).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentPath.h"
#include "app/Registration.h"
#include "app/WindowApp.h"
#include "platform/core/ComponentType.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/draw/Window.h"
#include "platform/runner/RecordTarget.h"
#include "platform/runner/PageHooks.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/scene/DataFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Browser.h"
#include "platform/services/ImageFiles.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/SettingsFile.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"
#include "shared/VehicleCatalogue.h"

namespace {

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
std::string settingsPathFor(const sl::GameOptions& game, bool windowed) {
    if (!game.settingsPath.empty()) return game.settingsPath;
    return windowed ? sl::SettingsFile::defaultPath("supplylines") : std::string();
}

/// Refuses a --settings file that is a folder, a pipe or a device: it is neither read (a pipe
/// would hold up the start-up) nor moved aside nor written over.
void checkSettingsPath(const sl::GameOptions& game) {
    if (game.settingsPath.empty()) return;
    if (const std::string kind = sl::notRegularFile(game.settingsPath); !kind.empty())
        throw BadPath(game.settingsPath + ": --settings: " + kind + "; it is neither read nor replaced");
}

/// Refuses a --record path that would overwrite what the run reads or keeps, or that is no
/// regular file (a pipe would block the start-up): checked before anything is opened.
void checkRecordPath(const sl::RunOptions& o, const sl::GameOptions& game, const std::string& settingsPath) {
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

/// Standard output written and closed: a failed write (a full disk, a closed pipe) is an
/// error of the run, said on standard error, even when everything else went well.
int closeStdout(int code) {
    // A write that failed when the buffer filled left its reason in errno; nothing since clears it.
    const int earlier = errno;
    errno = 0;
    std::cout.flush();
    bool failed = !std::cout;
    int err = failed ? errno : 0;
    if (std::fflush(stdout) != 0) {
        failed = true;
        if (!err) err = errno;
    }
    failed = failed || std::ferror(stdout);
    if (std::fclose(stdout) != 0) {
        failed = true;
        if (!err) err = errno;
    }
    if (failed) {
        if (!err) err = earlier;
        std::cerr << "supplylines: write error" << (err ? std::string(": ") + std::strerror(err) : std::string()) << "\n";
        return code == sl::kRunOk ? sl::kRunFailed : code;
    }
    return code;
}

/// What a run's start-up hands out by address (the component registry, the services, the
/// settings file) and the game in its window, kept together: in a page the frames keep them
/// after main has returned.
struct RunParts {
    explicit RunParts(const std::vector<std::string>& contentDirs) : images(contentDirs) {}
    sl::ComponentRegistry registry;
    sl::FolderImages images;
    sl::SystemBrowser browser;
    sl::SettingsFile settings;
    std::unique_ptr<sl::WindowApp> app;  // gone first, before what it uses
};

/// What runGame returns when the game goes on in the page's frames.
constexpr int kFramesGoOn = -1;

int runGame(int argc, char** argv) {
    sl::notePageStep("main");
    sl::RunOptions options;
    sl::GameOptions game;
    try {
        sl::CommandLine cl = sl::parseCommandLine(argc, argv);
        if (cl.help) {
            std::cout << sl::usageText();
            return sl::kRunOk;
        }
        if (cl.version) {
            std::cout << "supplylines " << SL_VERSION << "\n";
            return sl::kRunOk;
        }
        options = std::move(cl.run);
        game = std::move(cl.game);
        const bool shotHeadless = options.headless && !game.window.screenshotPath.empty();
        // Headless runs name their scene; the game in its window opens the game's own by default.
        if (options.headless && !shotHeadless) sl::checkRunOptions(options);
        if (shotHeadless && options.scene.empty()) throw sl::UsageError("a headless screenshot needs --scene FILE");
        const std::string exeDir = sl::executableDir(argc > 0 ? argv[0] : nullptr);
        game.window.contentDirs = sl::contentDirs(exeDir);
#ifdef SL_CONTENT_DIR
        // A build that runs from its source tree (the web build's node runner).
        game.window.contentDirs.insert(game.window.contentDirs.end() - 1, SL_CONTENT_DIR);
#endif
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
        if (options.headless && game.window.renderer != sl::RendererChoice::Automatic)
            throw sl::UsageError("--renderer needs the game in its window (without --headless)");
        checkSettingsPath(game);
        checkRecordPath(options, game, settingsPathFor(game, !options.headless));
    } catch (const sl::UsageError& e) {
        std::cerr << "supplylines: " << e.what() << "\n" << sl::tryHelpLine() << "\n";
        return sl::kRunBadInput;
    } catch (const BadPath& e) {
        std::cerr << "supplylines: " << e.what() << "\n";
        return sl::kRunBadInput;
    }

    // The scene's routes (its own folder's route table, else the game's), which every per-route
    // field, operation and saved key of the type table comes from.
    sl::RouteTableRef routes;
    try {
        routes = sl::routesForScene(options.scene, game.window.contentDirs);
    } catch (const sl::DataError& e) {
        std::cerr << "supplylines: " << e.what() << "\n";
        return sl::kRunBadInput;
    }
    game.window.routes = routes;

    // One start-up for every kind of run: the same registry, services and truck choice.
    const auto parts = std::make_shared<RunParts>(game.window.contentDirs);
    sl::registerAllComponents(parts->registry, routes);
    sl::notePageStep("registry");
    const bool windowed = !options.headless;
    sl::SessionSetup setup;
    setup.registry = &parts->registry;
    setup.hashedTypes = sl::hashedComponentTypes();
    // Only the game in its window opens the system browser; other runs record what they would open.
    setup.services.browser = windowed ? &parts->browser : nullptr;
    setup.services.images = &parts->images;
    // The game in its window reads the player's settings; other runs only a file they name, so
    // that a run of a scene and script comes out the same for everyone.
    sl::SettingsFile& settings = parts->settings;
    const std::string settingsPath = settingsPathFor(game, windowed);
    if (!settingsPath.empty()) game.window.settings = &settings;
    setup.contentFolders = game.window.contentDirs;
    // Without --truck a scene holding trucks drives the first one.
    // A scene that brings no vehicle catalogue of its own drives the game's, as installed (read
    // once, shared by the run's world and the scenes played over it: the school, the films).
    const auto installed = std::make_shared<std::shared_ptr<const sl::VehicleCatalogue>>();
    const auto giveCatalogue = [installed, dirs = game.window.contentDirs](sl::World& world) {
        if (sl::hasVehicleCatalogue(world)) return;
        if (!*installed)
            if (const std::string file = sl::findContentFile("vehicles.json", dirs); !file.empty()) try {
                    *installed = sl::readVehicleCatalogue(file);
                } catch (const sl::DataError& e) {
                    throw sl::SceneError(file, "", std::string(e.what()).substr(file.size() + 2));
                }
        if (*installed) sl::useVehicleCatalogue(world, *installed);
    };
    setup.beforeSideScene = giveCatalogue;
    setup.beforeActivate = [sel = game.truck, scene = options.scene, &settings, settingsPath,
                            giveCatalogue](sl::World& world) {
        giveCatalogue(world);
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
    parts->app = sl::WindowApp::start(options, std::move(setup), game.window, std::cerr, code);
    if (!parts->app) return code;
    // A desktop loop, or the browser's animation frames in the web build, which go on after
    // this returns (the frames keep the run's parts).
    if (!sl::runFrames([parts] { return parts->app->frame(); })) return kFramesGoOn;
    return parts->app->exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) fails a write with EFBIG, which the save store reports on
    // screen, rather than ending the game with its progress unsaved.
    sl::ignoreFileSizeSignal();
    const int code = runGame(argc, argv);
    // In a page the game goes on after main has returned, and writes on.
    if (code == kFramesGoOn) return 0;
    return closeStdout(code);
}
