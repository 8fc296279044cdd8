#pragma once
// The scripted drive of every route that RouteDriveRunnerTest runs and RouteScreenshotTest
// pictures: the route chosen on the map, a truck of the class that opens with the route, a crate
// (on route 7 a soldier) lifted onto the bed by the crane, the first towed gun coupled, the engine
// started and the truck driven up through the gears at full throttle to the unloading area.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/GameFixture.h"
#include "platform/scene/SceneLoader.h"
#include "support/SavedKeys.h"

namespace sl::test {

struct Shift {
    float after;  ///< seconds after the engine starts
    int gear;     ///< 1-based forward gear
};

struct RouteCase {
    int route;
    int truckClass;                 ///< garage class, reached by that many class-up clicks
    std::string truck;              ///< model 0's object path
    std::vector<std::string> gears;  ///< the cab's gear button of first, second ... gear
    std::vector<Shift> shifts;
    std::string item;               ///< yard item the crane puts on the bed (category 0, or 5 on route 7)
    std::string name;
};

inline void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

inline std::string rr(int r) { return (r < 10 ? "0" : "") + std::to_string(r); }

// A save file with every route open up to the case's route (the ones before it delivered in
// full) and model 0 of every truck class bought.
inline std::string openRoutesBefore(int route) {
    std::ostringstream out;
    int n = 1;
    out << "supplylines-prefs 1\nf \"PLRCredits\" 0\n";
    for (const sl::TruckClass& cls : sl::gameVehicles().trucks) {
        out << "i \"" << sl::boughtMaskKey(cls.name) << "\" 1\n";
        ++n;
    }
    n += writeFinishedRoutes(out, 1, route - 1);
    out << "end " << n << "\n";
    return out.str();
}

/// Where the route's lines and the item stand in the shipped scene.
struct RoutePlaces {
    float start = 0, end = 0, itemX = 0, itemY = 0;
};

inline RoutePlaces placesOf(const RouteCase& c) {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w{reg, WorldServices{nullptr, &store}};
    loadScene(w, std::string(SL_CONTENT_DIR) + "/game.json");
    const std::string route = "Routes/Route" + rr(c.route) + "/";
    RoutePlaces p;
    const GameObject* start = w.findPathAny(route + "Start");
    const GameObject* end = w.findPathAny(route + "End");
    const GameObject* item = w.findPathAny(route + "Yard/" + c.item);
    if (!start || !end || !item) {
        ADD_FAILURE() << "route " << c.route << " lacks its lines or " << c.item;
        return p;
    }
    p.start = start->position().x;
    p.end = end->position().x;
    p.itemX = item->position().x;
    p.itemY = item->position().y;
    return p;
}

constexpr float kEngineOn = 9.0f;    // after the loading
constexpr float kUnloadAt = 430.0f;  // every route's end line is behind the truck by then
constexpr float kCraneSpeed = 4.0f;  // units a second at full joystick
constexpr float kLift = 2.8f;        // above the beds and clear of the guns
constexpr float kOverBed = -1.0f;    // along the bed from the truck's hitch at -2.55

// The drive: the menus, the loading, the engine, first gear and the shifts, full throttle to the
// unloading area's wall, and the unloading. Times in seconds, in order.
inline std::string driveScript(const RouteCase& c, const RoutePlaces& p) {
    std::vector<std::pair<float, std::string>> a;
    auto at = [&a](float t, const std::string& what) { a.emplace_back(t, what); };
    const std::string cab = c.truck + "/Cab/";
    at(0.1f, "click Menus/M01/RouteMap/Route" + rr(c.route) + "Btn");
    at(0.2f, "click Menus/M01/Panel/RouteMenuBtn");
    at(0.3f, "click Menus/M02/TrucksBtn");
    for (int i = 0; i < c.truckClass; ++i) at(0.4f + 0.05f * static_cast<float>(i), "click Menus/M03/Panel/ClassUpBtn");
    at(0.7f, "click Menus/M03/Panel/NextMenuBtn");
    at(0.9f, "click Menus/M04/Panel/NextMenuBtn");
    // The crane: touch the item, grab it, lift it, carry it over the bed, let go.
    const float overBed = p.start - 6.0f + kOverBed;  // the yards lie 6 behind their start lines
    const std::string itemAt = std::to_string(p.itemX) + " " + std::to_string(p.itemY);
    at(2.0f, "click Menus/Drive/LoadMenuBtn");
    at(2.1f, "click Menus/Hud/CameraButtons/CamLeft");
    at(3.0f, "pointer down " + itemAt);
    at(3.1f, "pointer up " + itemAt);
    at(3.2f, "click Menus/Drive/LoadMenu/Controls/GrabBtn");
    at(3.3f, "joystick 0 1");
    const float carry = 3.3f + kLift / kCraneSpeed;
    at(carry, "joystick 1 0");
    const float over = carry + (overBed - p.itemX) / kCraneSpeed;
    at(over, "joystick 0 0");
    at(over + 0.3f, "click Menus/Drive/LoadMenu/Controls/ReleaseBtn");
    at(over + 1.0f, "click Menus/Drive/AttachBtn");
    at(over + 1.2f, "click Menus/Drive/LoadMenu/Controls/ExitBtn");
    at(over + 1.3f, "click Menus/Hud/CameraButtons/CamHome");
    // Engine on, first gear, away.
    const float t0 = std::max(kEngineOn, over + 2.0f);
    at(t0, "call TRK_Powertrain EngIgnSwitchClick");
    at(t0 + 0.1f, "call TRK_Powertrain EngCrnkBtnPres");
    at(t0 + 1.5f, "call TRK_Powertrain EngCrnkBtnRels");
    at(t0 + 2.0f, "slider " + cab + "PedalClutchSlider 0");
    at(t0 + 2.2f, "press " + cab + c.gears[0]);
    at(t0 + 2.4f, "release " + cab + c.gears[0]);
    at(t0 + 2.5f, "slider " + cab + "PedalThrottleSlider 0.6");
    for (int i = 1; i <= 5; ++i)
        at(t0 + 2.1f + 0.5f * static_cast<float>(i), "slider " + cab + "PedalClutchSlider " + std::to_string(0.2f * static_cast<float>(i)));
    at(t0 + 5.0f, "slider " + cab + "PedalThrottleSlider 1");
    // A shift the way these gearboxes take it: out of gear, the clutch let up in neutral so that
    // it slows with the engine, down again with the next gear asked for until it goes in.
    for (const Shift& s : c.shifts) {
        const float ts = t0 + s.after;
        const std::string b = c.gears[static_cast<size_t>(s.gear - 1)];
        at(ts, "slider " + cab + "PedalThrottleSlider 0");
        at(ts, "slider " + cab + "PedalClutchSlider 0");
        at(ts + 0.1f, "press " + cab + b);
        at(ts + 0.3f, "release " + cab + b);
        at(ts + 0.4f, "slider " + cab + "PedalClutchSlider 1");
        at(ts + 0.5f, "press " + cab + b);
        at(ts + 1.4f, "slider " + cab + "PedalClutchSlider 0");
        at(ts + 3.0f, "release " + cab + b);
        at(ts + 3.1f, "slider " + cab + "PedalThrottleSlider 0.5");
        at(ts + 3.2f, "slider " + cab + "PedalClutchSlider 0.5");
        at(ts + 3.6f, "slider " + cab + "PedalClutchSlider 1");
        at(ts + 3.8f, "slider " + cab + "PedalThrottleSlider 1");
    }
    at(kUnloadAt, "click Menus/Drive/UnloadMenu/UnloadBtn");
    at(kUnloadAt + 0.5f, "quit");
    std::stable_sort(a.begin(), a.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::ostringstream out;
    for (const auto& [t, what] : a) out << t << " " << what << "\n";
    return out.str();
}

/// The gear buttons of first, second ... gear of each set's shift pattern: the quarter-ton (A),
/// the half- and three-quarter-ton (B, C), the ton-and-a-half (D), the 6x6 (F).
inline const std::vector<std::string> kGearsA = {"TRN4", "TRN5", "TRN6"};
inline const std::vector<std::string> kGearsBC = {"TRN1", "TRN2", "TRN3", "TRN4"};
inline const std::vector<std::string> kGearsD = {"TRN3", "TRN4", "TRN5", "TRN6"};
inline const std::vector<std::string> kGearsF = {"TRN6", "TRN1", "TRN2", "TRN4", "TRN3"};

/// Every route's drive.
inline const std::vector<RouteCase>& routeDrives() {
    static const std::vector<RouteCase> cases = {
        RouteCase{1, 0, "Trucks/TRK0025/M0", kGearsA, {{12, 2}, {22, 3}}, "Gen00", "Route1QuarterTon"},
        RouteCase{2, 1, "Trucks/TRK0050/M0", kGearsBC, {{8, 2}, {16, 3}, {26, 4}}, "Gen00", "Route2HalfTon"},
        RouteCase{3, 2, "Trucks/TRK0075/M0", kGearsBC, {{8, 2}, {16, 3}, {26, 4}}, "Gen00", "Route3ThreeQuarterTon"},
        // The beach exit and the bocage: no higher than third.
        RouteCase{4, 2, "Trucks/TRK0075/M0", kGearsBC, {{8, 2}, {16, 3}}, "Gen00", "Route4ThreeQuarterTon"},
        // The first long grade in second, the highway in top.
        RouteCase{5, 3, "Trucks/TRK0150/M0", kGearsD, {{8, 2}, {40, 3}, {80, 4}}, "Gen00", "Route5TonAndAHalf"},
        RouteCase{6, 4, "Trucks/TRK0250/M0", kGearsF, {{8, 2}, {16, 3}, {26, 4}}, "Gen00", "Route6SixBySix"},
        // The streets of Paris in third, gently enough for a soldier standing on the bed.
        RouteCase{7, 4, "Trucks/TRK0250/M0", kGearsF, {{8, 2}, {16, 3}}, "Prs00", "Route7SixBySix"}};
    return cases;
}

}  // namespace sl::test
