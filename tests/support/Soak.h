#pragma once
// A soak run of the test drive, headless: random operations from the component type tables,
// random cab input and random script actions (and now and then a push of the truck, which random
// play seldom gets going), for as long as asked in game time, checking that
// nothing throws, that no body or powertrain field turns NaN or infinite, and how far memory
// grows. Shared by the short soak test and the long soak benchmark (bench/soak.cpp).
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Registration.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/runner/InputScript.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/HouseAds.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/TruckSelection.h"
#include "shared/GameCtlState.h"

namespace sltest {

/// What a soak run did and found.
struct SoakResult {
    long long ticks = 0;           ///< runner ticks (a fixed step each, none while paused)
    long long steps = 0;           ///< fixed steps taken
    double truckTravel = 0;        ///< how far the active truck's body went, metres (path length)
    long long operations = 0;      ///< component operations called
    long long inputs = 0;          ///< cab inputs (keys, pedals and sliders, joystick)
    long long scriptActions = 0;   ///< script lines run (refused ones included)
    std::string fault;             ///< the first fault, "" when none
    long rssGrowthKb = 0;          ///< resident memory after the run minus after the warm-up
};

/// Resident memory of this process in KiB (0 when it cannot be told).
inline long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class Soak {
public:
    explicit Soak(uint64_t seed, const std::string& scene = std::string(SL_CONTENT_DIR) + "/testdrive.json")
        : rng(seed) {
        sl::registerAllComponents(registry);
        log.setEchoToStderr(false);
        world = std::make_unique<sl::World>(registry, sl::WorldServices{&log, &prefs, nullptr, nullptr, &ads});
        world->random().seed(seed);
        sl::loadScene(*world, scene);
        if (world->findPath("Trucks")) {
            const std::string why = sl::selectTruck(*world, sl::TruckSelection{});
            if (!why.empty()) throw std::runtime_error(why);
        }
        world->activate();
    }

    /// Runs for gameSeconds of runner time (ticks of the fixed step); stops at the first fault.
    SoakResult run(double gameSeconds) {
        SoakResult r;
        sl::World& w = *world;
        const double dt = w.time().fixedDeltaTime;
        const long long ticks = static_cast<long long>(gameSeconds / dt);
        const long long warmUp = std::min<long long>(ticks / 10, static_cast<long long>(60.0 / dt));
        long rssAfterWarmUp = 0;
        try {
            for (long long t = 0; t < ticks; ++t) {
                if (t % 5 == 0) cabInput(r);
                if (t % 25 == 7) operation(r);
                if (t % 50 == 13) scriptAction(r);
                if (t % 500 == 250) shove();
                w.fixedStep();
                w.frame(static_cast<float>(dt));
                w.flushPrefs();
                ++r.ticks;
                if (t % 50 == 0 && !(r.fault = nonFinite()).empty()) return r;
                if (const sl::RigidBody* body = w.global<sl::GameCtlState>().TRKActiveRb) {
                    const sl::Vec2 p = body->position();
                    if (t > 0) r.truckTravel += std::hypot(p.x - lastTruck.x, p.y - lastTruck.y);
                    lastTruck = p;
                }
                if (t == warmUp) rssAfterWarmUp = residentKb();
            }
        } catch (const std::exception& e) {
            r.fault = "at " + std::to_string(w.time().time) + " s after " + lastAction + ": " + e.what();
            return r;
        }
        r.rssGrowthKb = residentKb() - rssAfterWarmUp;
        r.steps = w.time().stepCount;
        return r;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    // The pedals, keys and the joystick of the cab, as a player's hands would move them.
    void cabInput(SoakResult& r) {
        sl::World& w = *world;
        ++r.inputs;
        switch (below(3)) {
            case 0: {
                const sl::Key k = static_cast<sl::Key>(below(static_cast<int>(sl::Key::End) + 1));
                w.input().setKey(k, below(2) == 0);
                lastAction = std::string("key ") + sl::keyName(k);
                break;
            }
            case 1: {
                const std::vector<sl::Slider*> sliders = w.findAll<sl::Slider>();
                if (sliders.empty()) break;
                sl::Slider* s = sliders[static_cast<size_t>(below(static_cast<int>(sliders.size())))];
                s->setValue(uniform(s->minValue, s->maxValue));
                lastAction = "slider " + s->gameObject().path();
                break;
            }
            default:
                w.input().joystick = {uniform(-1, 1), uniform(-1, 1)};
                lastAction = "joystick";
        }
    }

    // Random play rarely gets a truck going: now and then the active truck is pushed along the
    // road (forwards, backwards, or thrown up), so that the powertrain runs against moving wheels.
    void shove() {
        if (sl::RigidBody* body = world->global<sl::GameCtlState>().TRKActiveRb) {
            body->setVelocity({uniform(-15, 25), uniform(-2, 6)});
            lastAction = "a shove of the truck";
        }
    }

    // Any public operation of any active component, as the scene's buttons would call them.
    void operation(SoakResult& r) {
        sl::World& w = *world;
        // Half of them the cab's own (ignition, starter, pedals, gears), so that the truck runs.
        const bool cab = below(2) == 0;
        std::vector<sl::Component*> comps;
        for (sl::Component* c : w.findAll<sl::Component>())
            if (!c->type().operations.empty() && (!cab || c->type().name == "TRK_Powertrain")) comps.push_back(c);
        if (comps.empty()) return;
        sl::Component* c = comps[static_cast<size_t>(below(static_cast<int>(comps.size())))];
        const auto& ops = c->type().operations;
        auto it = ops.begin();
        std::advance(it, below(static_cast<int>(ops.size())));
        lastAction = c->gameObject().path() + "." + c->type().name + " " + it->first;
        w.invoke(*c, it->first);
        ++r.operations;
    }

    // One line of an input script on the scene's own controls; a line the world refuses (a
    // button not shown, no advert on screen) is a refusal, not a fault.
    void scriptAction(SoakResult& r) {
        sl::World& w = *world;
        std::string line = "0 ";
        const std::vector<sl::Control*> controls = w.findAll<sl::Control>();
        const std::vector<sl::Button*> buttons = w.findAll<sl::Button>();
        switch (below(6)) {
            case 0:
                if (buttons.empty()) return;
                line += "click " + buttons[static_cast<size_t>(below(static_cast<int>(buttons.size())))]->gameObject().path();
                break;
            case 1:
                if (controls.empty()) return;
                line += std::string(below(2) ? "press " : "release ") +
                        controls[static_cast<size_t>(below(static_cast<int>(controls.size())))]->gameObject().path();
                break;
            case 2:
                line += "pointer " + std::string(below(2) ? "down " : "up ") + std::to_string(uniform(-50, 1500)) + " " +
                        std::to_string(uniform(-20, 40));
                break;
            case 3:
                line += "joystick " + std::to_string(uniform(-1, 1)) + " " + std::to_string(uniform(-1, 1));
                break;
            case 4: line += below(2) ? "ad skip" : "ad tap"; break;
            default: line += std::string("key ") + sl::keyName(static_cast<sl::Key>(below(static_cast<int>(sl::Key::End) + 1))) +
                             (below(2) ? " down" : " up");
        }
        lastAction = "script: " + line;
        ++r.scriptActions;
        try {
            sl::InputScript script(line + "\n", "soak.txt");
            script.resolve(w, w.time().fixedDeltaTime);
            script.runDue(w, 0);
        } catch (const sl::ScriptError&) {
        }
    }

    // The first body or powertrain field that is NaN or infinite, "" when none.
    std::string nonFinite() const {
        for (sl::Component* c : world->findAll<sl::Component>()) {
            const std::string& type = c->type().name;
            if (type != "RigidBody" && type != "TRK_Powertrain") continue;
            for (const sl::FieldDesc& f : c->type().fields) {
                if (!f.get) continue;
                const sl::FieldValue v = f.get(*c);
                bool finite = true;
                if (auto* x = std::get_if<float>(&v)) finite = std::isfinite(*x);
                else if (auto* p = std::get_if<sl::Vec2>(&v)) finite = std::isfinite(p->x) && std::isfinite(p->y);
                else if (auto* q = std::get_if<sl::Vec3>(&v)) finite = std::isfinite(q->x) && std::isfinite(q->y) && std::isfinite(q->z);
                else if (auto* a = std::get_if<std::vector<float>>(&v))
                    for (float e : *a) finite = finite && std::isfinite(e);
                if (!finite)
                    return c->gameObject().path() + "." + type + "." + f.name + " is not finite at " +
                           std::to_string(world->time().time) + " s, after " + lastAction;
            }
        }
        return "";
    }

    std::mt19937_64 rng;
    sl::ComponentRegistry registry;
    sl::Log log;
    sl::PrefStore prefs;
    sl::HouseAds ads;
    std::unique_ptr<sl::World> world;
    std::string lastAction = "the start";
    sl::Vec2 lastTruck;
};

}  // namespace sltest
