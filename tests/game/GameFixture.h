#pragma once
// A small world built in code for the game controller's tests: the routes of the game's route
// table (or of another table) with start and end markers, road signs ("STOP", "TLIGHT" with two green-light children, unlabelled), one
// background per route, the catalogue models with bodies, the panels, the position bar and the
// route buttons. The truck's position and speed are the powertrain's published values, which the
// test sets itself (no truck drives here).
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "game/GameCtl.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PowertrainShared.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleCatalogue.h"

namespace sl::test {

/// Start line of route r in the fixture (end line 500 further on).
inline float startLine(int r) { return 1000.0f * static_cast<float>(r); }

/// The registry of the whole game, for the game's own routes or another table's.
inline ComponentRegistry gameRegistry(const RouteTableRef& routes = gameRoutes()) {
    ComponentRegistry reg;
    registerAllComponents(reg, routes);
    return reg;
}

/// Route r's pounds delivered in full, slot by slot: every category the route table says it
/// carries at its available pounds, slot 7 their total.
inline std::vector<float> finishedLbs(int r, const RouteTable& routes = *gameRoutes()) {
    const RouteRow& row = routes.row(r);
    std::vector<float> lbs(8, 0.0f);
    for (size_t c = 0; c < 7; ++c) {
        if (row.carries[c]) lbs[c] = row.pounds[c];
        lbs[7] += lbs[c];
    }
    return lbs;
}

/// Stores route r delivered in full, as the unloading writes it (finishedLbs); returns the total.
inline float storeRouteFinished(PrefStore& store, int r, const RouteTable& routes = *gameRoutes()) {
    const std::vector<float> lbs = finishedLbs(r, routes);
    for (int s = 0; s < 8; ++s) store.setFloat(crgPrgKey(r, s), lbs[static_cast<size_t>(s)]);
    return lbs[7];
}

/// A world holding the game controller and its scene.
struct GameFixture {
    RouteTableRef routes;
    ComponentRegistry registry;
    PrefStore& prefs;
    std::unique_ptr<World> world;
    GameCtl* ctl = nullptr;
    /// The truck's front-wheel x as the monitor reads it.
    float& truckX = world->global<PowertrainShared>().RbWheel1PosX;
    /// The truck's speed in mph as the monitor reads it.
    float& truckMph = world->global<PowertrainShared>().TRKSpdMphStat;

    /// The world over a store, for a route table (the game's own unless one is given) and a
    /// vehicle catalogue (the game's own unless one is given).
    explicit GameFixture(PrefStore& store, AdsService* ads = nullptr, RouteTableRef table = gameRoutes(),
                         std::shared_ptr<const VehicleCatalogue> catalogue = nullptr)
        : routes(std::move(table)),
          registry(gameRegistry(routes)),
          prefs(store),
          world(std::make_unique<World>(registry, WorldServices{.prefs = &prefs, .ads = ads})) {
        World& w = *world;
        if (catalogue) useVehicleCatalogue(w, std::move(catalogue));
        GameObject& ctlObj = w.createObject("GameCtl");
        ctl = &ctlObj.addComponent<GameCtl>();
        w.createObject("ZeroPoint").setPosition({-50.0f, 2.0f, 0.0f});

        GameObject& routes = w.createObject("Routes");
        for (int r = 1; r <= routeCount(); ++r) {
            GameObject& start = routes.createChild("Start" + routeDigits(r));
            start.setPosition({startLine(r), 0.0f, 0.0f});
            GameObject& end = routes.createChild("End" + routeDigits(r));
            end.setPosition({startLine(r) + 500.0f, 0.0f, 0.0f});
            ctl->LVLStartPosGOArray.push_back(&start);
            ctl->LVLEndPosGOArray.push_back(&end);
            GameObject& bg = w.createObject("Background" + routeDigits(r));
            ctl->LVLBackgrnds.push_back(&bg);
        }
        // Route 1: STOP at +100, light at +200, unlabelled sign at +300, STOP at +305, light at +400.
        // Route 2: a single light at +100. Other routes: one STOP at +100.
        addSign(1, 100.0f, "STOP");
        addSign(1, 200.0f, "TLIGHT");
        addSign(1, 300.0f, "");
        addSign(1, 305.0f, "STOP");
        addSign(1, 400.0f, "TLIGHT");
        addSign(2, 100.0f, "TLIGHT");
        for (int r = 3; r <= routeCount(); ++r) addSign(r, 100.0f, "STOP");

        // The catalogue's classes, class c with c + 1 models of its own.
        for (size_t c = 0; c < vehicles().trucks.size(); ++c) addModels(vehicles().trucks[c].name, 1 + c);
        for (size_t c = 0; c < vehicles().trailers.size(); ++c) addModels(vehicles().trailers[c].name, c + 1);

        auto panel = [&w](const std::string& name) { return &w.createObject(name); };
        ctl->LoadMenu = panel("LoadMenu");
        ctl->UnloadMenu = panel("UnloadMenu");
        ctl->LoadMenuBtn = panel("LoadMenuBtn");
        ctl->Player = panel("Player");
        ctl->RouteMap = panel("RouteMap");
        GameObject& bar = w.createObject("LVLPosBar");
        bar.addComponent<Sprite>().size = {200.0f, 10.0f};
        bar.setLocalScale({1.5f, 1.0f});
        ctl->LVLPosBar = &bar;
        ctl->LVLPosInd = &bar.createChild("LVLPosInd");
        GameObject& pic = w.createObject("LVLRoadSignPic");
        pic.addComponent<Sprite>().image = "none";
        ctl->LVLRoadSignPic = &pic;
        ctl->LVLRoadSignDist = &w.createObject("LVLRoadSignDist").addComponent<TextLabel>();
        ctl->M08TripfinishedText1 = &w.createObject("M08TripfinishedText1").addComponent<TextLabel>();
        for (int r = 1; r <= routeCount(); ++r) {
            GameObject& btn = w.createObject("Route" + routeDigits(r) + "Btn");
            btn.addComponent<Sprite>().color = {0.0f, 0.0f, 1.0f, 1.0f};
            ctl->routeButton(r) = &btn;
        }
        addMenus();
    }

    /// Creates every component: runs the controller's start-up.
    GameFixture& start() {
        world->activate();
        return *this;
    }
    /// Class-wide state.
    GameCtlState& g() { return world->global<GameCtlState>(); }
    /// Number of routes (the table's).
    int routeCount() const { return routes->count(); }
    /// The route table's row of a route.
    const RouteRow& row(int r) const { return routes->row(r); }
    /// The vehicle catalogue the world uses.
    const VehicleCatalogue& vehicles() { return vehicleCatalogue(*world); }
    /// Sign i of route r.
    GameObject* sign(int r, size_t i) { return ctl->roadSigns(r).at(i); }
    /// Whether both green-light children of a light are shown.
    bool green(int r, size_t i) { return sign(r, i)->child(0)->activeSelf() && sign(r, i)->child(1)->activeSelf(); }
    /// Runs the controller's operation by name, as a bound control would.
    void press(const std::string& op) { world->invoke(*ctl, op); }
    /// Runs fixed steps for a span of game time.
    void run(double seconds) {
        const long long steps = std::llround(seconds / world->time().fixedDeltaTime);
        for (long long i = 0; i < steps; ++i) world->fixedStep();
    }
    /// Visible route buttons, as route numbers.
    std::vector<int> shownRoutes() {
        std::vector<int> out;
        for (int r = 1; r <= routeCount(); ++r)
            if (ctl->routeButton(r)->activeSelf()) out.push_back(r);
        return out;
    }

    /// The text of a label.
    static const std::string& text(const TextLabel* label) { return label->text; }
    /// The text of an object's label.
    static const std::string& text(const GameObject* o) { return o->getComponent<TextLabel>()->text; }
    /// The credit indicator's text.
    const std::string& credits() { return text(world->findPathAny("CreditIndTxt")); }

private:
    TextLabel* label(const std::string& name) { return &world->createObject(name).addComponent<TextLabel>(); }
    Slider* slider(const std::string& name, float max) {
        Slider& s = world->createObject(name).addComponent<Slider>();
        s.maxValue = max;
        return &s;
    }
    Button* button(const std::string& name) { return &world->createObject(name).addComponent<Button>(); }
    // The labels, bars, buttons and pictures of the route map, the route menu and the garages;
    // every vehicle model carries its description, every trailer model of classes 1 and 2 a hinge.
    void addMenus() {
        World& w = *world;
        ctl->RouteProgress = slider("RouteProgress", 100.0f);
        ctl->RoutePanelText1 = label("RoutePanelText1");
        ctl->RoutePanelText2 = label("RoutePanelText2");
        ctl->RoutePanelText3 = label("RoutePanelText3");
        for (int r = 1; r <= routeCount(); ++r) ctl->routeDetail(r) = &w.createObject("Route" + routeDigits(r));
        ctl->M02RoutePanelText1 = label("M02RoutePanelText1");
        ctl->M02RoutePanelText2 = label("M02RoutePanelText2");
        ctl->M02RoutePanelText3 = label("M02RoutePanelText3");
        ctl->M02RoutePanelText4 = label("M02RoutePanelText4");
        ctl->M02RoutePanelText5 = label("M02RoutePanelText5");
        for (const auto& [name, bar] : GameCtl::kCargoBars) ctl->*bar = slider(name, 100.0f);
        ctl->TRKClassBar = &w.createObject("TRKClassBar");
        ctl->TRKClassBar->setLocalPosition({5.0f, 100.0f, 0.0f});
        ctl->M03TRKLockedPic = &w.createObject("M03TRKLockedPic");
        ctl->M03TRKDetailsTxt = &label("M03TRKDetailsTxt")->gameObject();
        ctl->M03TRKPriceTxt = &label("M03TRKPriceTxt")->gameObject();
        ctl->M03NextMenuBtn = button("M03NextMenuBtn");
        ctl->M03BuyTRKBtn = button("M03BuyTRKBtn");
        ctl->M03TRKCurvesPic = &w.createObject("M03TRKCurvesPic").addComponent<Sprite>();
        ctl->TRLClassBar = &w.createObject("TRLClassBar");
        ctl->M04TRLLockedPic = &w.createObject("M04TRLLockedPic");
        ctl->M04TRLDetailsTxt = &label("M04TRLDetailsTxt")->gameObject();
        ctl->M04TRLPriceTxt = &label("M04TRLPriceTxt")->gameObject();
        ctl->M04NextMenuBtn = button("M04NextMenuBtn");
        ctl->M04BuyTRLBtn = button("M04BuyTRLBtn");
        label("CreditIndTxt");
        for (size_t c = 0; c < vehicles().trucks.size(); ++c)
            for (GameObject* m : ctl->vehicleClass(vehicles().trucks[c].name).models) {
                m->addComponent<TextLabel>().text = "truck " + m->name();
                m->createChild("TrailerHitch").setLocalPosition({-2.0f - static_cast<float>(c), 0.5f, 0.0f});
            }
        for (const TrailerClass& tc : vehicles().trailers)
            for (GameObject* m : ctl->vehicleClass(tc.name).models) {
                m->addComponent<TextLabel>().text = "trailer " + m->name();
                if (!tc.noTrailer) m->addComponent<HingeJoint>().anchor = {1.5f, 0.0f};
            }
    }
    void addSign(int r, float offset, const std::string& kind) {
        GameObject& s = world->createObject("Sign" + routeDigits(r) + "_" + std::to_string(ctl->roadSigns(r).size()));
        s.setPosition({startLine(r) + offset, 3.0f, 0.0f});
        s.addComponent<Sprite>().image = kind.empty() ? "plain" + std::to_string(r) : kind + std::to_string(r);
        if (!kind.empty()) s.addComponent<TextLabel>().text = kind;
        if (kind == "TLIGHT") {
            s.createChild("Green0");
            s.createChild("Green1");
            s.createChild("Red");
        }
        ctl->roadSigns(r).push_back(&s);
    }
    void addModels(const std::string& name, size_t count) {
        GameObject& group = world->createObject(name);
        group.setPosition({10.0f, 0.0f, 0.0f});
        VehicleClass& vc = ctl->vehicleClass(name);
        vc.group = &group;
        for (size_t m = 0; m < count; ++m) {
            GameObject& model = group.createChild(name + "_" + std::to_string(m));
            model.setLocalPosition({2.0f * static_cast<float>(m), 1.0f, 0.0f});
            model.addComponent<RigidBody>();
            vc.models.push_back(&model);
        }
    }
};

}  // namespace sl::test
