#include "platform/runner/SideSceneHost.h"

#include <filesystem>
#include <stdexcept>

#include "platform/scene/SceneLoader.h"
#include "platform/ui/Settings.h"
#include "platform/world/ComponentTarget.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// A scene may open another (a film from the school), not without end.
constexpr size_t kMaxDepth = 4;

}  // namespace

struct SideSceneHost::Scene {
    std::string name;
    std::unique_ptr<World> world;
    std::optional<InputScript> script;
    FrameLoop loop;
    bool soundPausedBelow = false;  // the world below's sound pause when this one opened
};

SideSceneHost::SideSceneHost(const ComponentRegistry& registry, std::vector<std::string> contentFolders,
                             std::function<void(World&)> prepare)
    : types(registry), folders(std::move(contentFolders)), prepareWorld(std::move(prepare)) {}

// The base may be gone by now: the scenes go without giving anything back to it (closeAll, while
// it stands, does).
SideSceneHost::~SideSceneHost() {
    while (!scenes.empty()) scenes.pop_back();
}

World& SideSceneHost::current() {
    if (!scenes.empty()) return *scenes.back()->world;
    if (!baseWorld) throw std::logic_error("SideSceneHost: no base world");
    return *baseWorld;
}

std::string SideSceneHost::resolve(const std::string& name) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (name.empty()) return {};
    if (fs::path(name).is_absolute()) return fs::is_regular_file(name, ec) ? name : std::string();
    for (const std::string& f : folders) {
        const fs::path p = fs::path(f) / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return fs::is_regular_file(name, ec) ? name : std::string();
}

std::string SideSceneHost::open(const SideSceneRequest& request) {
    if (!baseWorld) return "no game to play " + request.scene + " over";
    if (scenes.size() >= kMaxDepth) return request.scene + ": " + std::to_string(kMaxDepth) + " scenes are open already";
    World& below = current();
    const std::string path = resolve(request.scene);
    if (path.empty()) return request.scene + ": no such scene file in the content folders";

    auto s = std::make_unique<Scene>();
    s->name = request.scene;
    WorldServices services;
    services.log = &below.log();
    services.prefs = &below.prefs();
    services.browser = &below.browser();
    services.images = &below.images();
    services.sideScenes = this;
    s->world = std::make_unique<World>(types, services);
    World& w = *s->world;
    try {
        loadScene(w, path, folders);
        for (const auto& [name, text] : request.texts) {
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos) throw std::runtime_error("'" + name + "' is not OBJECT.Type.field");
            const ComponentTarget target(w, name.substr(0, dot));
            std::string why;
            Component* c = target.get(why);
            if (!c) throw std::runtime_error(name + ": " + why);
            const FieldDesc* f = target.type().field(name.substr(dot + 1));
            if (!f || f->kind != FieldKind::String || f->readOnly || !f->set)
                throw std::runtime_error(name + ": " + target.type().name + " has no text field '" + name.substr(dot + 1) + "'");
            if (std::string refused = f->set(*c, text); !refused.empty()) throw std::runtime_error(name + ": " + refused);
        }
        // The player's own keys, pad buttons, volumes and UI scale.
        applySettings(w, below.global<Settings>());
        w.global<SettingsSink>() = below.global<SettingsSink>();
        // The screen it is drawn on: its size, how dense it is and whether fingers work it (its
        // UI lays out for it from its first frame; the window measures it again each frame).
        const View& screen = below.input().view;
        View& view = w.input().view;
        view.screenWidth = screen.screenWidth;
        view.screenHeight = screen.screenHeight;
        view.pixelsPerPoint = screen.pixelsPerPoint;
        view.touchScreen = screen.touchScreen;
        if (prepareWorld) prepareWorld(w);
        w.activate();
        if (!request.script.empty()) {
            const std::string scriptPath = resolve(request.script);
            if (scriptPath.empty()) throw std::runtime_error(request.script + ": no such script file in the content folders");
            s->script.emplace(InputScript::load(scriptPath));
            s->script->resolve(w, w.time().fixedDeltaTime);
        }
    } catch (const std::exception& e) {
        // SceneError says the file and the place; the rest are named here.
        const std::string why = e.what();
        return why.rfind(path, 0) == 0 || why.rfind(request.script, 0) == 0 ? why : request.scene + ": " + why;
    }
    Scene* scene = s.get();
    s->loop.beforeStep = [this, scene](World&, long long) { runScript(*scene); };
    // The world below stands still: no steps, no sound, until this one is over.
    s->soundPausedBelow = below.audio().paused();
    below.audio().setPaused(true);
    below.log().line("scenes: playing " + request.scene);
    scenes.push_back(std::move(s));
    return {};
}

void SideSceneHost::runScript(Scene& s) {
    World& w = *s.world;
    // The script keeps to the scene's own steps: paused, it waits.
    if (!s.script || w.time().timeScale <= 0.0f || w.quitRequested()) return;
    try {
        if (!s.script->runDue(w, w.time().stepCount)) w.requestQuit();
    } catch (const std::exception& e) {
        // A script that cannot go on ends its scene, not the game under it.
        w.log().line(std::string("scenes: ") + e.what());
        w.requestQuit();
    }
}

void SideSceneHost::tick(float dt) {
    if (scenes.empty()) return;
    Scene& s = *scenes.back();
    ++played;
    runScript(s);
    if (!s.world->quitRequested()) {
        s.world->fixedStep();
        s.world->frame(dt);
    }
    closeFinished();
}

void SideSceneHost::advance(float realDt) {
    if (scenes.empty()) return;
    Scene& s = *scenes.back();
    const long long before = s.loop.ticks();
    s.loop.advance(*s.world, realDt);
    played += s.loop.ticks() - before;
    closeFinished();
}

void SideSceneHost::closeFinished() {
    while (!scenes.empty() && scenes.back()->world->quitRequested()) close();
}

void SideSceneHost::close() {
    std::unique_ptr<Scene> s = std::move(scenes.back());
    scenes.pop_back();
    s->world.reset();
    World& below = current();
    below.audio().setPaused(s->soundPausedBelow);
    // Keys and buttons let go while the scene played were its own: nothing stays held below.
    Input& in = below.input();
    in.held.clear();
    in.pad.buttons = {};
    in.pad.axes = {};
    below.log().line("scenes: back from " + s->name);
}

void SideSceneHost::closeAll() {
    while (!scenes.empty()) {
        if (baseWorld) close();
        else scenes.pop_back();
    }
}

}  // namespace sl
