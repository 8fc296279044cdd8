/*
 * Sets up the game controller and describes it to the type table. Values given by name reach the
 * controller first, with vehicle classes gathered in sceneClasses. On creation awake sorts those
 * classes into catalogue order, then fills route positions, prices, progress and purchases, and
 * picks the starting route, truck and trailer. Results that other components read go into the
 * world's shared GameCtlState, while the rest stays in the controller. The steps in awake build on
 * each other, so their order matters.
 */
#include "game/GameCtl.h"

#include <algorithm>

#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PrefKeys.h"
#include "shared/TruckBody.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

namespace {

// A missing object reads as position 0, so callers can pass empty entries of a list.
float worldX(const GameObject* o) { return o ? o->position().x : 0.0f; }

void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The classes whose bought mask is a field of the controller, as the save keys name them.
constexpr const char* kBoughtMaskFields[] = {"TRK0025", "TRK0050", "TRK0075", "TRK0150", "TRK0250", "TRL0025", "TRL0100"};

// The truck price table has room for thirteen classes at least; the rows past the catalogue's
// classes hold no prices.
constexpr size_t kTruckPriceRows = 13;

}  // namespace

// An object with both a sprite and a button has only its sprite coloured. A null button or one
// with neither is left alone.
void setRouteButtonColor(GameObject* button, Color color) {
    if (!button) return;
    if (auto* s = button->getComponent<Sprite>()) s->color = color;
    else if (auto* b = button->getComponent<Button>()) b->color = color;
}

// The count is read from table because routes has already been moved from. This relies on table
// being declared before perRoute in the class, since members are initialised in declaration order.
GameCtl::GameCtl(RouteTableRef routes) : table(std::move(routes)), perRoute(static_cast<size_t>(table->count())) {}

GameCtlState& GameCtl::state() const { return world().global<GameCtlState>(); }

// Refuses a list with more entries than the table has routes: 13 backgrounds for 12 routes gives
// "LVLBackgrnds: 13 entries for the 12 routes of" and the table's file. Shorter lists pass, and
// awake reads the missing start and end positions as 0. The first list that is too long is the one
// reported.
std::string GameCtl::validate() const {
    const auto n = static_cast<size_t>(table->count());
    const std::string why = " for the " + std::to_string(n) + " routes of " + table->file;
    for (const auto& [name, list] : {std::pair<const char*, const std::vector<GameObject*>*>{"LVLStartPosGOArray", &LVLStartPosGOArray},
                                     {"LVLEndPosGOArray", &LVLEndPosGOArray}, {"LVLBackgrnds", &LVLBackgrnds}})
        if (list->size() > n) return std::string(name) + ": " + std::to_string(list->size()) + " entries" + why;
    return {};
}

// Finds a class by name in the sorted lists and then among the scene's unsorted ones, and adds an
// empty entry if there is none. The same lookup therefore serves before and after sortClasses.
// Even a read can add an entry, so the getters registered below have to cast away const.
VehicleClass& GameCtl::vehicleClass(const std::string& name) {
    for (auto* list : {&TRKClasses, &TRLClasses, &TRKOtherClasses, &TRLOtherClasses, &sceneClasses})
        for (VehicleClass& vc : *list)
            if (vc.name == name) return vc;
    VehicleClass& vc = sceneClasses.emplace_back();
    vc.name = name;
    return vc;
}

// Moves the classes out of sceneClasses into four lists. Catalogue trucks and trailers come in
// catalogue order, so an index into TRKClasses or TRLClasses is also the index into the catalogue
// and the price tables. A catalogue class the scene never named still gets an entry, with no
// models, to keep the indices aligned.
void GameCtl::sortClasses() {
    const VehicleCatalogue& cat = vehicleCatalogue(world());
    auto take = [this](const std::string& name) {
        VehicleClass vc;
        vc.name = name;
        for (auto it = sceneClasses.begin(); it != sceneClasses.end(); ++it)
            if (it->name == name) {
                // The entry is moved out before it is erased, and the loop must end here because
                // erase invalidates the iterator.
                vc = std::move(*it);
                sceneClasses.erase(it);
                break;
            }
        // Without a list of its own from the scene, a class's models are its group's children.
        if (vc.models.empty() && vc.group)
            for (size_t i = 0; i < vc.group->childCount(); ++i) vc.models.push_back(vc.group->child(i));
        return vc;
    };
    TRKClasses.clear();
    TRLClasses.clear();
    TRKOtherClasses.clear();
    TRLOtherClasses.clear();
    for (const TruckClass& tc : cat.trucks) TRKClasses.push_back(take(tc.name));
    for (const TrailerClass& tc : cat.trailers) {
        TRLClasses.push_back(take(tc.name));
        // Set after take, from the catalogue. It later keeps the class out of the saved purchases,
        // the recorded positions and the choice of the first trailer.
        TRLClasses.back().noTrailer = tc.noTrailer;
    }
    // Known class names that the catalogue lacks go to the other lists, where vehicleClass still
    // finds them but awake gives them neither prices nor saved purchases.
    for (const char* name : kVehicleClassNames) {
        bool listed = false;
        for (const auto* list : {&TRKClasses, &TRLClasses})
            for (const VehicleClass& vc : *list) listed = listed || vc.name == name;
        if (!listed) (isTruckClassName(name) ? TRKOtherClasses : TRLOtherClasses).push_back(take(name));
    }
}

// Pairs with openSettlement at the start of awake.
void GameCtl::onDestroy() {
    closeSettlement();
}

void GameCtl::awake() {
    openSettlement();
    // Must come before the code below that indexes TRKClasses and TRLClasses, which are filled
    // here.
    sortClasses();
    GameCtlState& g = state();
    g.Game_Playing_Active = false;
    setActive(LoadMenuBtn, false);
    g.ZeroPoint = world().find("ZeroPoint");

    const int routeCount = table->count();
    // Both lists get one entry per route, route r at index r - 1, whatever the length of the
    // scene's lists. A missing or null marker leaves 0.
    g.LVLStartPos.assign(static_cast<size_t>(routeCount), 0.0f);
    g.LVLEndPos.assign(static_cast<size_t>(routeCount), 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(routeCount); ++i) {
        g.LVLStartPos[i] = i < LVLStartPosGOArray.size() ? worldX(LVLStartPosGOArray[i]) : 0.0f;
        g.LVLEndPos[i] = i < LVLEndPosGOArray.size() ? worldX(LVLEndPosGOArray[i]) : 0.0f;
    }
    for (int r = 1; r <= routeCount; ++r) {
        // Positions run parallel to the signs: a null sign keeps its place with 0, so an index
        // means the same sign in both lists.
        std::vector<float>& pos = roadSignPos(r);
        pos.clear();
        for (GameObject* sign : roadSigns(r)) pos.push_back(worldX(sign));
    }

    // The width is the sprite's own width times the bar's local x scale, so a sprite 4 wide scaled
    // by 2 gives 8. It stays 0 without a bar or a sprite.
    LVLPosBarWidth = 0.0f;
    if (LVLPosBar)
        if (auto* s = LVLPosBar->getComponent<Sprite>()) LVLPosBarWidth = s->size.x * LVLPosBar->localScale().x;

    setActive(LoadMenu, false);
    setActive(UnloadMenu, false);
    setRouteButtonColor(routeButton(1), kRouteSelectedColor);

    g.RouteSelected = 1;
    g.TRKClassBarCntMax = 0;
    TRLClassBarCntMax = 1;

    const VehicleCatalogue& cat = vehicleCatalogue(world());
    // A catalogue of 7 truck classes would still give 13 rows, the last 6 empty, and one of 15
    // would give 15. Prices within a row follow the catalogue's model order.
    TRKprice.assign(std::max(kTruckPriceRows, cat.trucks.size()), {});
    for (size_t c = 0; c < cat.trucks.size(); ++c)
        for (const TruckModel& m : cat.trucks[c].models) TRKprice[c].push_back(m.price);
    // Trailers have no minimum: there is exactly one row for each catalogue class.
    TRLprice.assign(cat.trailers.size(), {});
    for (size_t c = 0; c < cat.trailers.size(); ++c)
        for (const TrailerModel& m : cat.trailers[c].models) TRLprice[c].push_back(m.price);

    for (int r = 1; r <= routeCount; ++r) {
        // These accounts live in the shared state, so assigning sets both the size and the zeros
        // whatever they held before. The delivered bits have one entry per cargo category, the
        // other lists one per slot.
        g.progressLbs(r).assign(kCargoSlots, 0.0f);
        progressPct(r).assign(kCargoSlots, 0.0f);
        g.deliveredBits(r).assign(kCargoCategories, 0);
        g.deliveredLbs(r).assign(kCargoSlots, 0.0f);
        g.previousLbs(r).assign(kCargoSlots, 0.0f);
        g.tripLbs(r).assign(kCargoSlots, 0.0f);
    }
    // Stays after the loop above, whose zeros would wipe any progress already restored.
    loadSavedProgress();
    // The available pounds from the route table; slot 7 is read by nothing.
    for (int r = 1; r <= routeCount; ++r) {
        // Slots past the cargo categories keep 0, since the route table gives pounds for the
        // categories alone.
        std::vector<float>& total = totalLbs(r);
        total.assign(kCargoSlots, 0.0f);
        for (size_t k = 0; k < static_cast<size_t>(kCargoCategories); ++k) total[k] = table->row(r).pounds[k];
    }
    PrefStore& prefs = world().prefs();
    // A mask holds one bit per model, bit 0 for the first, so 5 means that models 0 and 2 are
    // owned. The saved value replaces whatever the scene had set. Trailer classes marked noTrailer
    // have no mask to read.
    for (VehicleClass& vc : TRKClasses) vc.bought = prefs.getInt(boughtMaskKey(vc.name));
    for (VehicleClass& vc : TRLClasses)
        if (!vc.noTrailer) vc.bought = prefs.getInt(boughtMaskKey(vc.name));

    // Runs once the saved progress and the available pounds are both in place.
    UpdateProgress();
    g.PLRCredits = prefs.loadFloat(kCreditsKey);  // a NaN or infinity reads as 0, logged
    selectRoute(1);

    g.TRKClassBarCnt = 0;
    g.TRKCnt = 0;
    // The starting truck is the first model of the first catalogue class. With no class or no
    // model, the active truck and its body are both null.
    GameObject* firstTruck = TRKClasses.empty() || TRKClasses[0].models.empty() ? nullptr : TRKClasses[0].models[0];
    g.TRKActiveRb = firstTruck ? truckBodyOf(*firstTruck) : nullptr;
    TRKNrOfModels = 1;
    TRKActive = firstTruck;

    TRLClassBarCnt = 0;
    TRLCnt = 0;
    TRLNrOfModels = 1;
    // Until the trailer garage first runs, the first model of the first class with trailers
    // stands in; only a reset reads it in that time.
    TRLActive = nullptr;
    for (const VehicleClass& vc : TRLClasses)
        if (!vc.noTrailer) {
            // The search ends at the first class that has trailers even if its model list is
            // empty, in which case the active trailer stays null.
            TRLActive = vc.models.empty() ? nullptr : vc.models[0];
            break;
        }

    // The first truck is every player's.
    if (!TRKClasses.empty()) {
        // TRKCnt is 0 here, so this sets bit 0 and keeps the others: a saved mask of 4 becomes 5.
        // It has to follow the reading of the masks, since writing back earlier could replace the
        // saved purchases with bit 0 alone.
        TRKClasses[0].bought |= 1 << g.TRKCnt;
        prefs.setInt(boughtMaskKey(TRKClasses[0].name), TRKClasses[0].bought);
    }

    // Notes where each model and its truck body stand at creation, in local coordinates. Both
    // lists run parallel to models: a null model or one without a body still adds an entry, so the
    // indices stay matched.
    auto record = [](VehicleClass& vc) {
        vc.startPos.clear();
        vc.bodyRestPos.clear();
        for (GameObject* m : vc.models) {
            vc.startPos.push_back(m ? m->localPosition() : Vec3{});
            const RigidBody* rb = m ? truckBodyOf(*m) : nullptr;
            // The body may sit on a different object from the model, so its own object's position
            // is kept separately.
            vc.bodyRestPos.push_back(rb ? rb->gameObject().localPosition() : Vec3{});
        }
    };
    for (VehicleClass& vc : TRKClasses) record(vc);
    for (VehicleClass& vc : TRLClasses)
        if (!vc.noTrailer) record(vc);
}

void registerResetPrefs(ComponentRegistry& registry, const RouteTableRef& routes);
void registerRoadAhead(ComponentRegistry& registry);

// Describes the controller under the names that scenes and listeners use. The strings are the link
// to that data, so renaming a member is harmless while its string stays, but changing a string
// breaks whatever refers to it.
void registerGameComponents(ComponentRegistry& registry, const RouteTableRef& routes) {
    registry.add<GameCtl>("GameCtl", [&routes](TypeBuilder<GameCtl>& b) {
        // The controller is constructed from a route table, so it needs a factory. The factory
        // holds its own copy of the reference because it can run after this function has returned.
        b.make([routes] { return std::make_unique<GameCtl>(routes); });
        // Before the camera's creation, which follows the truck body chosen here.
        b.order(-50);
        b.op("UpdateProgress", &GameCtl::UpdateProgress)
            .op("PlayGame", &GameCtl::PlayGame)
            .op("InMenu", &GameCtl::InMenu)
            .op("PauseGame", &GameCtl::PauseGame)
            .op("ExitGame", &GameCtl::ExitGame)
            .op("InitLevel", &GameCtl::InitLevel)
            .op("SelectParallaxBackground", &GameCtl::SelectParallaxBackground)
            .op("ResetTRKandTRL", &GameCtl::ResetTRKandTRL)
            .op("MainMapDown", &GameCtl::MainMapDown)
            .op("MainMapUp", &GameCtl::MainMapUp)
            .op("MainMapLeft", &GameCtl::MainMapLeft)
            .op("MainMapRight", &GameCtl::MainMapRight)
            .op("CheckPlayerPos", &GameCtl::CheckPlayerPos)
            .op("M08_TripFinished_Menu", &GameCtl::M08_TripFinished_Menu)
            .op("M08_TripFinished_Menu_Reward", &GameCtl::M08_TripFinished_Menu_Reward)
            .op("M08_Continue", &GameCtl::M08_Continue)
            .op("M08_LeaveUnpaid", &GameCtl::M08_LeaveUnpaid)
            .op("M08_StayOnTrip", &GameCtl::M08_StayOnTrip);
        describeMenus(b, *routes);

        b.field("LVLStartPosGOArray", &GameCtl::LVLStartPosGOArray)
            .field("LVLEndPosGOArray", &GameCtl::LVLEndPosGOArray)
            .field("LVLBackgrnds", &GameCtl::LVLBackgrnds)
            .field("RouteMap", &GameCtl::RouteMap)
            .field("RouteProgCrgPctThreshold", &GameCtl::RouteProgCrgPctThreshold);
        // Each route's own fields, under its own names, for every route of the table.
        for (int r = 1; r <= routes->count(); ++r) {
            // The sign fields carry the plain number, as in LVLRoadSigns3GO for route 3, while the
            // other names use the form routeDigits gives.
            const std::string d = std::to_string(r), rr = routeDigits(r);
            // Registers one member of a route's fields as a property. The inner functions capture
            // r and the member pointer by value, because they are called after the loop has moved
            // on.
            auto own = [&b, r]<class F>(const std::string& name, F GameCtl::RouteFields::*member) {
                b.template property<F>(
                    name, [r, member](const GameCtl& c) { return c.route(r).*member; },
                    [r, member](GameCtl& c, const F& v) { c.route(r).*member = v; });
            };
            own("LVLRoadSigns" + d + "GO", &GameCtl::RouteFields::signs);
            own("LVLRoadSigns" + d + "Pos", &GameCtl::RouteFields::signPos);
            own("Route" + rr + "TotalCrgLbs", &GameCtl::RouteFields::totalLbs);
            own("Route" + rr + "ProgCrgPct", &GameCtl::RouteFields::pct);
            own("Route" + rr + "Btn", &GameCtl::RouteFields::button);
            // Has no setter, so it can be read by name but not set.
            b.property<int32_t>("Route" + rr + "ProgCrgChk", [r](const GameCtl& c) { return int32_t{c.route(r).chk}; });
            // The accounts belong to the shared state rather than to the controller, so they are
            // registered class-wide. The function returns a reference, which serves for both
            // reading and writing.
            auto accounts = [&b, r]<class F>(const std::string& name, F GameCtlState::RouteAccounts::*member) {
                b.classWide(name, std::function<F&(GameCtlState&)>(
                                      [r, member](GameCtlState& g) -> F& { return g.accounts(r).*member; }));
            };
            accounts("LVL" + rr + "CargoTransportedBitset", &GameCtlState::RouteAccounts::bits);
            accounts("LVL" + rr + "CargoTransportedMass", &GameCtlState::RouteAccounts::mass);
            accounts("LVL" + rr + "CargoTransportedMassOld", &GameCtlState::RouteAccounts::massOld);
            accounts("LVL" + rr + "CargoTransportedMassThisTrip", &GameCtlState::RouteAccounts::massThisTrip);
            accounts("Route" + rr + "ProgCrgLbs", &GameCtlState::RouteAccounts::progLbs);
        }

        // Catalogues: group objects and model lists by their scene names, every class a scene
        // can name; the bought masks under their save keys' names.
        for (const char* cls : kVehicleClassNames) {
            const std::string name = cls;
            // Goes through vehicleClass, so a group set before awake lands in sceneClasses, where
            // sortClasses picks it up.
            b.property<GameObject*>(
                name, [name](const GameCtl& c) { return const_cast<GameCtl&>(c).vehicleClass(name).group; },
                [name](GameCtl& c, GameObject* const& o) { c.vehicleClass(name).group = o; });
            // A list set here takes precedence: sortClasses falls back to the group's children
            // only when the list is empty.
            b.property<std::vector<GameObject*>>(
                name + "models", [name](const GameCtl& c) { return const_cast<GameCtl&>(c).vehicleClass(name).models; },
                [name](GameCtl& c, const std::vector<GameObject*>& v) { c.vehicleClass(name).models = v; });
        }
        for (const char* cls : kBoughtMaskFields) {
            const std::string name = cls;
            // For a catalogue class whose mask is saved, awake replaces a value set here
            // beforehand with the one from the preferences.
            b.property<int32_t>(
                boughtMaskKey(name), [name](const GameCtl& c) { return const_cast<GameCtl&>(c).vehicleClass(name).bought; },
                [name](GameCtl& c, const int32_t& v) { c.vehicleClass(name).bought = v; });
        }

        // The trailer counters are the controller's own fields, whereas the matching truck
        // counters, TRKClassBarCnt and TRKCnt, are registered class-wide further down.
        b.field("TRKNrOfModels", &GameCtl::TRKNrOfModels)
            .field("TRKClassUnlocked", &GameCtl::TRKClassUnlocked)
            .field("TRKBought", &GameCtl::TRKBought)
            .field("TRKActive", &GameCtl::TRKActive)
            .field("TRKActiveRbPublic", &GameCtl::TRKActiveRbPublic)
            .field("TRKActiveStartPos", &GameCtl::TRKActiveStartPos)
            .field("TRLClassBarCnt", &GameCtl::TRLClassBarCnt)
            .field("TRLCnt", &GameCtl::TRLCnt)
            .field("TRLClassBarCntMax", &GameCtl::TRLClassBarCntMax)
            .field("TRLNrOfModels", &GameCtl::TRLNrOfModels)
            .field("TRLClassUnlocked", &GameCtl::TRLClassUnlocked)
            .field("TRLBought", &GameCtl::TRLBought)
            .field("TRLActive", &GameCtl::TRLActive)
            .field("TRLHingejoint", &GameCtl::TRLHingejoint);

        b.field("LoadMenu", &GameCtl::LoadMenu)
            .field("UnloadMenu", &GameCtl::UnloadMenu)
            .field("LoadMenuBtn", &GameCtl::LoadMenuBtn)
            .field("Player", &GameCtl::Player)
            .field("LVLPosInd", &GameCtl::LVLPosInd)
            .field("LVLPosBar", &GameCtl::LVLPosBar)
            .field("LVLPosBarWidth", &GameCtl::LVLPosBarWidth)
            .field("LVLProgFac", &GameCtl::LVLProgFac)
            .field("LVLRoadSignPic", &GameCtl::LVLRoadSignPic)
            .field("LVLRoadSignDist", &GameCtl::LVLRoadSignDist)
            .field("LVLDistToRoadSign", &GameCtl::LVLDistToRoadSign)
            .field("LVLDistToRoadSignNearest", &GameCtl::LVLDistToRoadSignNearest)
            .field("LVLDistToRoadSignNearestPrev", &GameCtl::LVLDistToRoadSignNearestPrev)
            .field("LVLTLightTimer", &GameCtl::LVLTLightTimer)
            .field("LVLDistToRoadSignNearestIndex", &GameCtl::LVLDistToRoadSignNearestIndex)
            .field("LVLStopOrder", &GameCtl::LVLStopOrder)
            .field("LVLNextSignIsSTOP", &GameCtl::LVLNextSignIsSTOP)
            .field("LVLNextSignIsTLIGHT", &GameCtl::LVLNextSignIsTLIGHT)
            .field("LVLStopOrderStopped", &GameCtl::LVLStopOrderStopped)
            .field("LVLTlightIsGreen", &GameCtl::LVLTlightIsGreen)
            .field("M08TripfinishedText1", &GameCtl::M08TripfinishedText1)
            .field("AdRewardFactor", &GameCtl::AdRewardFactor)
            .field("M08TripFinishedPayBtn", &GameCtl::M08TripFinishedPayBtn)
            .field("M08TripFinishedRewardBtn", &GameCtl::M08TripFinishedRewardBtn)
            .field("M08TripUnpaid", &GameCtl::M08TripUnpaid)
            .field("M08AdRewardEarned", &GameCtl::M08AdRewardEarned);

        // These names lead to GameCtlState, the one shared instance of the world, so a change made
        // through them is seen by other readers such as the unloading panel, which takes
        // RouteSelected, LVLStartPos and LVLEndPos from there.
        b.classWide("RouteSelected", &GameCtlState::RouteSelected)
            .classWide("TRKClassBarCnt", &GameCtlState::TRKClassBarCnt)
            .classWide("TRKCnt", &GameCtlState::TRKCnt)
            .classWide("Game_Playing_Active", &GameCtlState::Game_Playing_Active)
            .classWide("LVLStartPos", &GameCtlState::LVLStartPos)
            .classWide("LVLEndPos", &GameCtlState::LVLEndPos)
            .classWide("ZeroPoint", &GameCtlState::ZeroPoint)
            .classWide("PLRCredits", &GameCtlState::PLRCredits)
            .classWide("TRKClassBarCntMax", &GameCtlState::TRKClassBarCntMax)
            .classWide("TRKTrailerHitch", &GameCtlState::TRKTrailerHitch)
            .classWide("TRKTrailerHitchCoord", &GameCtlState::TRKTrailerHitchCoord)
            .classWide("TRLActiveStartPos", &GameCtlState::TRLActiveStartPos);
    });
    registerResetPrefs(registry, routes);
    registerRoadAhead(registry);
}

}  // namespace sl
