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

// Available pounds per route and category slot 0..6; 0.0001 marks a category the route does
// not carry. Slot 7 is read by nothing.
constexpr float kNone = 0.0001f;
constexpr float kAvailableLbs[kRouteCount][kCargoCategories] = {
    {7075, 5000, 1250, 1250, kNone, kNone, 1000},
    {7000, 8000, 1000, 1000, kNone, kNone, 5000},
    {7200, 8000, 2500, 2500, kNone, kNone, 3000},
    {7200, 500, 250, 250, kNone, kNone, 3000},
    {2700, 10000, 2750, 3750, kNone, kNone, 3000},
    {20000, 40000, 10000, 20000, kNone, kNone, 5000},
    {kNone, kNone, kNone, kNone, kNone, 5700, 7900},
};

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

std::string routeDigits(int route) {
    std::string digits = std::to_string(route);
    if (route >= 0 && route < 10) digits.insert(digits.begin(), '0');
    return digits;
}

void setRouteButtonColor(GameObject* button, Color color) {
    if (!button) return;
    if (auto* s = button->getComponent<Sprite>()) s->color = color;
    else if (auto* b = button->getComponent<Button>()) b->color = color;
}

GameCtlState& GameCtl::state() const { return world().global<GameCtlState>(); }

VehicleClass& GameCtl::vehicleClass(const std::string& name) {
    for (auto* list : {&TRKClasses, &TRLClasses, &TRKOtherClasses, &TRLOtherClasses, &sceneClasses})
        for (VehicleClass& vc : *list)
            if (vc.name == name) return vc;
    VehicleClass& vc = sceneClasses.emplace_back();
    vc.name = name;
    return vc;
}

void GameCtl::sortClasses() {
    const VehicleCatalogue& cat = vehicleCatalogue(world());
    auto take = [this](const std::string& name) {
        VehicleClass vc;
        vc.name = name;
        for (auto it = sceneClasses.begin(); it != sceneClasses.end(); ++it)
            if (it->name == name) {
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
        TRLClasses.back().noTrailer = tc.noTrailer;
    }
    for (const char* name : kVehicleClassNames) {
        bool listed = false;
        for (const auto* list : {&TRKClasses, &TRLClasses})
            for (const VehicleClass& vc : *list) listed = listed || vc.name == name;
        if (!listed) (isTruckClassName(name) ? TRKOtherClasses : TRLOtherClasses).push_back(take(name));
    }
}

void GameCtl::onDestroy() {
    closeSettlement();
}

void GameCtl::awake() {
    openSettlement();
    sortClasses();
    GameCtlState& g = state();
    g.Game_Playing_Active = false;
    setActive(LoadMenuBtn, false);
    g.ZeroPoint = world().find("ZeroPoint");

    g.LVLStartPos.assign(kRouteCount, 0.0f);
    g.LVLEndPos.assign(kRouteCount, 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(kRouteCount); ++i) {
        g.LVLStartPos[i] = i < LVLStartPosGOArray.size() ? worldX(LVLStartPosGOArray[i]) : 0.0f;
        g.LVLEndPos[i] = i < LVLEndPosGOArray.size() ? worldX(LVLEndPosGOArray[i]) : 0.0f;
    }
    for (int r = 1; r <= kRouteCount; ++r) {
        std::vector<float>& pos = roadSignPos(r);
        pos.clear();
        for (GameObject* sign : roadSigns(r)) pos.push_back(worldX(sign));
    }

    LVLPosBarWidth = 0.0f;
    if (LVLPosBar)
        if (auto* s = LVLPosBar->getComponent<Sprite>()) LVLPosBarWidth = s->size.x * LVLPosBar->localScale().x;

    setActive(LoadMenu, false);
    setActive(UnloadMenu, false);
    setRouteButtonColor(Route01Btn, kRouteSelectedColor);

    g.RouteSelected = 1;
    g.TRKClassBarCntMax = 0;
    TRLClassBarCntMax = 1;

    const VehicleCatalogue& cat = vehicleCatalogue(world());
    TRKprice.assign(std::max(kTruckPriceRows, cat.trucks.size()), {});
    for (size_t c = 0; c < cat.trucks.size(); ++c)
        for (const TruckModel& m : cat.trucks[c].models) TRKprice[c].push_back(m.price);
    TRLprice.assign(cat.trailers.size(), {});
    for (size_t c = 0; c < cat.trailers.size(); ++c)
        for (const TrailerModel& m : cat.trailers[c].models) TRLprice[c].push_back(m.price);

    for (int r = 1; r <= kRouteCount; ++r) {
        g.progressLbs(r).assign(kCargoSlots, 0.0f);
        progressPct(r).assign(kCargoSlots, 0.0f);
        g.deliveredBits(r).assign(kCargoCategories, 0);
        g.deliveredLbs(r).assign(kCargoSlots, 0.0f);
        g.previousLbs(r).assign(kCargoSlots, 0.0f);
        g.tripLbs(r).assign(kCargoSlots, 0.0f);
    }
    loadSavedProgress();
    for (int r = 1; r <= kRouteCount; ++r) {
        std::vector<float>& total = totalLbs(r);
        total.assign(kCargoSlots, 0.0f);
        for (int k = 0; k < kCargoCategories; ++k) total[static_cast<size_t>(k)] = kAvailableLbs[r - 1][k];
    }
    PrefStore& prefs = world().prefs();
    for (VehicleClass& vc : TRKClasses) vc.bought = prefs.getInt(boughtMaskKey(vc.name));
    for (VehicleClass& vc : TRLClasses)
        if (!vc.noTrailer) vc.bought = prefs.getInt(boughtMaskKey(vc.name));

    UpdateProgress();
    g.PLRCredits = prefs.loadFloat(kCreditsKey);  // a NaN or infinity reads as 0, logged
    M01_MainMenuRoute01Btn();

    g.TRKClassBarCnt = 0;
    g.TRKCnt = 0;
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
            TRLActive = vc.models.empty() ? nullptr : vc.models[0];
            break;
        }

    // The first truck is every player's.
    if (!TRKClasses.empty()) {
        TRKClasses[0].bought |= 1 << g.TRKCnt;
        prefs.setInt(boughtMaskKey(TRKClasses[0].name), TRKClasses[0].bought);
    }

    auto record = [](VehicleClass& vc) {
        vc.startPos.clear();
        vc.bodyRestPos.clear();
        for (GameObject* m : vc.models) {
            vc.startPos.push_back(m ? m->localPosition() : Vec3{});
            const RigidBody* rb = m ? truckBodyOf(*m) : nullptr;
            vc.bodyRestPos.push_back(rb ? rb->gameObject().localPosition() : Vec3{});
        }
    };
    for (VehicleClass& vc : TRKClasses) record(vc);
    for (VehicleClass& vc : TRLClasses)
        if (!vc.noTrailer) record(vc);
}

void registerResetPrefs(ComponentRegistry& registry);

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<GameCtl>("GameCtl", [](TypeBuilder<GameCtl>& b) {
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
            .op("M08_TripFinished_Menu_Reward", &GameCtl::M08_TripFinished_Menu_Reward);
        describeMenus(b);

        b.field("LVLStartPosGOArray", &GameCtl::LVLStartPosGOArray)
            .field("LVLEndPosGOArray", &GameCtl::LVLEndPosGOArray)
            .field("LVLBackgrnds", &GameCtl::LVLBackgrnds)
            .field("RouteMap", &GameCtl::RouteMap)
            .field("RouteProgCrgPctThreshold", &GameCtl::RouteProgCrgPctThreshold);
        for (int r = 1; r <= kRouteCount; ++r) {
            const std::string d = std::to_string(r), rr = routeDigits(r);
            const auto i = static_cast<size_t>(r - 1);
            b.field("LVLRoadSigns" + d + "GO", GameCtl::kSigns[i])
                .field("LVLRoadSigns" + d + "Pos", GameCtl::kSignPos[i])
                .field("Route" + rr + "TotalCrgLbs", GameCtl::kTotal[i])
                .field("Route" + rr + "ProgCrgPct", GameCtl::kPct[i])
                .field("Route" + rr + "Btn", GameCtl::kButtons[i]);
            b.property<int32_t>("Route" + rr + "ProgCrgChk",
                                [i](const GameCtl& c) { return static_cast<int32_t>(c.RouteProgCrgChk[i]); });
            b.classWide("LVL" + rr + "CargoTransportedBitset", GameCtlState::kBits[i])
                .classWide("LVL" + rr + "CargoTransportedMass", GameCtlState::kMass[i])
                .classWide("LVL" + rr + "CargoTransportedMassOld", GameCtlState::kMassOld[i])
                .classWide("LVL" + rr + "CargoTransportedMassThisTrip", GameCtlState::kMassThisTrip[i])
                .classWide("Route" + rr + "ProgCrgLbs", GameCtlState::kProgLbs[i]);
        }

        // Catalogues: group objects and model lists by their scene names, every class a scene
        // can name; the bought masks under their save keys' names.
        for (const char* cls : kVehicleClassNames) {
            const std::string name = cls;
            b.property<GameObject*>(
                name, [name](const GameCtl& c) { return const_cast<GameCtl&>(c).vehicleClass(name).group; },
                [name](GameCtl& c, GameObject* const& o) { c.vehicleClass(name).group = o; });
            b.property<std::vector<GameObject*>>(
                name + "models", [name](const GameCtl& c) { return const_cast<GameCtl&>(c).vehicleClass(name).models; },
                [name](GameCtl& c, const std::vector<GameObject*>& v) { c.vehicleClass(name).models = v; });
        }
        for (const char* cls : kBoughtMaskFields) {
            const std::string name = cls;
            b.property<int32_t>(
                boughtMaskKey(name), [name](const GameCtl& c) { return const_cast<GameCtl&>(c).vehicleClass(name).bought; },
                [name](GameCtl& c, const int32_t& v) { c.vehicleClass(name).bought = v; });
        }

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
    registerResetPrefs(registry);
}

}  // namespace sl
