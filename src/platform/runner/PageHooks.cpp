/*
 * Gives the page's JavaScript exported C functions that look up controls, record the UI layout,
 * run script lines and read watched fields in one world, which exposeWorldToPage sets beforehand.
 * The functions that return text share a single string, so the pointer one returns holds good only
 * until the next such call. Without a world they return an empty string. The start of sound takes
 * a separate path: a callback waits here until the page reports the tap. Outside the web build the
 * functions are stubs, and a sound start runs at once.
 */
#include "platform/runner/PageHooks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runner/InputScript.h"
#include "platform/runner/Telemetry.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFrameLog.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#endif

namespace sl {

#ifdef __EMSCRIPTEN__
namespace {

World* pageWorld = nullptr;
std::string answer;  // the last answer handed to the page, kept until the next call

// The full path is tried first. Failing that, "Cab/PedalClutchSlider" is split at its first slash:
// find looks up "Cab", then findDescendant looks up "PedalClutchSlider" below it, and an inactive
// result counts as not found.
GameObject* objectAt(World& w, const std::string& path) {
    if (GameObject* o = w.findPath(path)) return o;
    const size_t slash = path.find('/');
    GameObject* first = w.find(path.substr(0, slash));
    if (!first || slash == std::string::npos) return first;
    GameObject* o = first->findDescendant(path.substr(slash + 1));
    return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace

void exposeWorldToPage(World* world) { pageWorld = world; }

void notePageStep(const char* what) {
    EM_ASM({ if (Module.slMark) Module.slMark(UTF8ToString($0)); }, what);
}

namespace {
// Turns true once and never back. While it is false, soundStart holds the latest callback;
// afterwards nothing is stored.
bool soundAllowed = false;
std::function<void()> soundStart;
}  // namespace

void whenPageAllowsSound(std::function<void()> start) {
    if (soundAllowed && start) start();
    else if (!soundAllowed) soundStart = std::move(start);
}

bool pageCovered() { return EM_ASM_INT({ return Module.slCovered ? 1 : 0; }) != 0; }

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sl_page_control(const char* path) {
    answer.clear();
    if (!pageWorld || !path) return answer.c_str();
    GameObject* o = objectAt(*pageWorld, path);
    Control* c = o ? o->getComponent<Control>() : nullptr;
    if (!c) return answer.c_str();
    const UiSystem& ui = pageWorld->ui();
    const Vec2 centre = ui.uiToScreen(ui.uiPosition(*o));
    const Vec2 size = ui.uiSize(*c) * ui.scale();
    char buf[200];
    std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f,\"usable\":%s", centre.x, centre.y,
                  size.x, size.y, c->interactable && c->isActiveAndEnabled() ? "true" : "false");
    answer = buf;
    // The JSON object is still open here, so that a slider can add its value before the closing
    // brace.
    if (const auto* slider = dynamic_cast<const Slider*>(c)) {
        std::snprintf(buf, sizeof buf, ",\"value\":%.4f", slider->value());
        answer += buf;
    }
    answer += "}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sl_page_layout(const char* what) {
    answer.clear();
    if (!pageWorld || !what) return answer.c_str();
    UiFrameLog& log = pageWorld->global<UiFrameLog>();
    const std::string ask = what;
    if (ask == "on" || ask == "off") {
        log.on = ask == "on";
        if (!log.on) {
            log.texts.clear();
            log.controls.clear();
        }
        answer = log.on ? "on" : "off";
    } else if (log.on) {
        answer = frameLogJson(log);
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sl_page_script(const char* lines) {
    answer.clear();
    if (!pageWorld || !lines) return answer.c_str();
    try {
        // Every line now, whatever its time: as if the player did it between two frames.
        InputScript script(lines, "page");
        // Resolving comes before running, so a line that does not fit is reported before any line
        // has acted on the world.
        script.resolve(*pageWorld, pageWorld->time().fixedDeltaTime);
        // The largest tick makes every action due whatever its time. A false result means a quit
        // line ran, which is passed on to the world while the answer stays empty.
        if (!script.runDue(*pageWorld, std::numeric_limits<long long>::max())) pageWorld->requestQuit();
    } catch (const std::exception& e) {
        answer = std::string("error: ") + e.what();
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void sl_page_start_sound() {
    if (soundAllowed) return;
    soundAllowed = true;
    if (!soundStart) return;
    // Permission is already set and the callback taken out before it runs, so a second tap cannot
    // start it again, even if it throws.
    const std::function<void()> start = std::move(soundStart);
    soundStart = nullptr;
    try {
        start();
    } catch (const std::exception& e) {
        // The game plays on silently.
        std::fprintf(stderr, "supplylines: the sound did not start: %s\n", e.what());
    }
}

EMSCRIPTEN_KEEPALIVE const char* sl_page_watch(const char* names) {
    answer.clear();
    if (!pageWorld || !names) return answer.c_str();
    std::vector<std::string> watch;
    std::stringstream list(names);
    // Empty names are dropped, so "a,,b" watches a and b; spaces around a name are kept.
    for (std::string n; std::getline(list, n, ',');)
        if (!n.empty()) watch.push_back(n);
    try {
        const Telemetry t(*pageWorld, watch);
        answer = t.header() + "\n" + t.row(pageWorld->time().time);
    } catch (const std::exception& e) {
        answer = std::string("error: ") + e.what();
    }
    return answer.c_str();
}

}  // extern "C"
#else
void exposeWorldToPage(World*) {}
void notePageStep(const char*) {}
void whenPageAllowsSound(std::function<void()> start) {
    if (start) start();
}
bool pageCovered() { return false; }
#endif

}  // namespace sl
