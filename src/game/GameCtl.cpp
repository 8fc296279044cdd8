#include "game/GameCtl.h"

#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PrefKeys.h"
#include "shared/TruckBody.h"

namespace sl {

namespace {

float worldX(const GameObject* o) { return o ? o->position().x : 0.0f; }

void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void setRouteButtonColor(GameObject* button, Color color) {
    if (!button) return;
    if (auto* s = button->getComponent<Sprite>()) s->color = color;
    else if (auto* b = button->getComponent<Button>()) b->color = color;
}

GameCtl::GameCtl(RouteTableRef routes) : table(std::move(routes)), perRoute(static_cast<size_t>(table->count())) {}

GameCtlState& GameCtl::state() const { return world().global<GameCtlState>(); }

std::string GameCtl::validate() const {
    const auto n = static_cast<size_t>(table->count());
    const std::string why = " for the " + std::to_string(n) + " routes of " + table->file;
    for (const auto& [name, list] : {std::pair<const char*, const std::vector<GameObject*>*>{"LVLStartPosGOArray", &LVLStartPosGOArray},
                                     {"LVLEndPosGOArray", &LVLEndPosGOArray}, {"LVLBackgrnds", &LVLBackgrnds}})
        if (list->size() > n) return std::string(name) + ": " + std::to_string(list->size()) + " entries" + why;
    return {};
}

void GameCtl::onDestroy() {
    closeSettlement();
}

void GameCtl::awake() {
    openSettlement();
    GameCtlState& g = state();
    g.Game_Playing_Active = false;
    setActive(LoadMenuBtn, false);
    g.ZeroPoint = world().find("ZeroPoint");

    const int routeCount = table->count();
    g.LVLStartPos.assign(static_cast<size_t>(routeCount), 0.0f);
    g.LVLEndPos.assign(static_cast<size_t>(routeCount), 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(routeCount); ++i) {
        g.LVLStartPos[i] = i < LVLStartPosGOArray.size() ? worldX(LVLStartPosGOArray[i]) : 0.0f;
        g.LVLEndPos[i] = i < LVLEndPosGOArray.size() ? worldX(LVLEndPosGOArray[i]) : 0.0f;
    }
    for (int r = 1; r <= routeCount; ++r) {
        std::vector<float>& pos = roadSignPos(r);
        pos.clear();
        for (GameObject* sign : roadSigns(r)) pos.push_back(worldX(sign));
    }

    LVLPosBarWidth = 0.0f;
    if (LVLPosBar)
        if (auto* s = LVLPosBar->getComponent<Sprite>()) LVLPosBarWidth = s->size.x * LVLPosBar->localScale().x;

    setActive(LoadMenu, false);
    setActive(UnloadMenu, false);
    setRouteButtonColor(routeButton(1), kRouteSelectedColor);

    g.RouteSelected = 1;
    g.TRKClassBarCntMax = 0;
    TRLClassBarCntMax = 1;

    TRKprice.assign(13, {});
    TRKprice[0] = {0};
    TRKprice[1] = {1400, 1400, 1400, 1400};
    TRKprice[2] = {2000, 2000};
    TRKprice[3] = {2500, 2500, 2500, 2500};
    TRKprice[4] = {3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000};
    TRLprice = {{0}, {800}, {1500, 1500}};

    for (int r = 1; r <= routeCount; ++r) {
        g.progressLbs(r).assign(kCargoSlots, 0.0f);
        progressPct(r).assign(kCargoSlots, 0.0f);
        g.deliveredBits(r).assign(kCargoCategories, 0);
        g.deliveredLbs(r).assign(kCargoSlots, 0.0f);
        g.previousLbs(r).assign(kCargoSlots, 0.0f);
        g.tripLbs(r).assign(kCargoSlots, 0.0f);
    }
    loadSavedProgress();
    // The available pounds from the route table; slot 7 is read by nothing.
    for (int r = 1; r <= routeCount; ++r) {
        std::vector<float>& total = totalLbs(r);
        total.assign(kCargoSlots, 0.0f);
        for (size_t k = 0; k < static_cast<size_t>(kCargoCategories); ++k) total[k] = table->row(r).pounds[k];
    }
    PrefStore& prefs = world().prefs();
    for (int c = 0; c < 5; ++c) truckBought(c) = prefs.getInt(kTruckBoughtKeys[static_cast<size_t>(c)]);
    for (int c = 1; c <= 2; ++c) trailerBought(c) = prefs.getInt(kTrailerBoughtKeys[static_cast<size_t>(c - 1)]);

    UpdateProgress();
    g.PLRCredits = prefs.loadFloat(kCreditsKey);  // a NaN or infinity reads as 0, logged
    selectRoute(1);

    g.TRKClassBarCnt = 0;
    g.TRKCnt = 0;
    GameObject* firstTruck = TRKClasses[0].models.empty() ? nullptr : TRKClasses[0].models[0];
    g.TRKActiveRb = firstTruck ? truckBodyOf(*firstTruck) : nullptr;
    TRKNrOfModels = 1;
    TRKActive = firstTruck;

    TRLClassBarCnt = 0;
    TRLCnt = 0;
    TRLNrOfModels = 1;
    // Until the trailer garage first runs, the first model of class 1 stands in; only a reset
    // reads it in that time.
    TRLActive = TRLClasses[1].models.empty() ? nullptr : TRLClasses[1].models[0];

    TRK0025modelsBought |= 1 << g.TRKCnt;
    prefs.setInt(kTruckBoughtKeys[0], TRK0025modelsBought);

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
    record(TRLClasses[1]);
    record(TRLClasses[2]);
}

void registerResetPrefs(ComponentRegistry& registry, const RouteTableRef& routes);
void registerRoadAhead(ComponentRegistry& registry);

void registerGameComponents(ComponentRegistry& registry, const RouteTableRef& routes) {
    registry.add<GameCtl>("GameCtl", [&routes](TypeBuilder<GameCtl>& b) {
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
            const std::string d = std::to_string(r), rr = routeDigits(r);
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
            b.property<int32_t>("Route" + rr + "ProgCrgChk", [r](const GameCtl& c) { return int32_t{c.route(r).chk}; });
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

        // Catalogues: group objects and model lists by their scene names.
        auto catalogue = [&b](const std::string& name, auto pick) {
            b.template property<GameObject*>(
                name, [pick](const GameCtl& c) { return pick(const_cast<GameCtl&>(c)).group; },
                [pick](GameCtl& c, GameObject* const& o) { pick(c).group = o; });
            b.template property<std::vector<GameObject*>>(
                name + "models", [pick](const GameCtl& c) { return pick(const_cast<GameCtl&>(c)).models; },
                [pick](GameCtl& c, const std::vector<GameObject*>& v) { pick(c).models = v; });
        };
        for (size_t i = 0; i < GameCtl::kTruckClassNames.size(); ++i)
            catalogue(GameCtl::kTruckClassNames[i], [i](GameCtl& c) -> VehicleClass& { return c.TRKClasses[i]; });
        for (size_t i = 0; i < GameCtl::kTrailerClassNames.size(); ++i)
            catalogue(GameCtl::kTrailerClassNames[i], [i](GameCtl& c) -> VehicleClass& { return c.TRLClasses[i]; });
        for (size_t i = 0; i < GameCtl::kOtherTruckClassNames.size(); ++i)
            catalogue(GameCtl::kOtherTruckClassNames[i], [i](GameCtl& c) -> VehicleClass& { return c.TRKOtherClasses.at(i); });
        for (size_t i = 0; i < GameCtl::kOtherTrailerClassNames.size(); ++i)
            catalogue(GameCtl::kOtherTrailerClassNames[i], [i](GameCtl& c) -> VehicleClass& { return c.TRLOtherClasses.at(i); });
        for (size_t i = 0; i < GameCtl::kTruckBought.size(); ++i)
            b.field(kTruckBoughtKeys[i], GameCtl::kTruckBought[i]);
        for (size_t i = 0; i < GameCtl::kTrailerBought.size(); ++i)
            b.field(kTrailerBoughtKeys[i], GameCtl::kTrailerBought[i]);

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
    registerResetPrefs(registry, routes);
    registerRoadAhead(registry);
}

}  // namespace sl
