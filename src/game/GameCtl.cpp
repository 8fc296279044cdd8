#include "game/GameCtl.h"

#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PrefKeys.h"
#include "shared/TruckBody.h"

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

void GameCtl::onDestroy() {
    closeSettlement();
}

void GameCtl::awake() {
    openSettlement();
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

    TRKprice.assign(13, {});
    TRKprice[0] = {0};
    TRKprice[1] = {1400, 1400, 1400, 1400};
    TRKprice[2] = {2000, 2000};
    TRKprice[3] = {2500, 2500, 2500, 2500};
    TRKprice[4] = {3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000};
    TRLprice = {{0}, {800}, {1500, 1500}};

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
    for (int c = 0; c < 5; ++c) truckBought(c) = prefs.getInt(kTruckBoughtKeys[static_cast<size_t>(c)]);
    for (int c = 1; c <= 2; ++c) trailerBought(c) = prefs.getInt(kTrailerBoughtKeys[static_cast<size_t>(c - 1)]);

    UpdateProgress();
    g.PLRCredits = prefs.loadFloat(kCreditsKey);  // a NaN or infinity reads as 0, logged
    M01_MainMenuRoute01Btn();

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

void registerResetPrefs(ComponentRegistry& registry);
void registerRoadAhead(ComponentRegistry& registry);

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
            .op("M08_TripFinished_Menu_Reward", &GameCtl::M08_TripFinished_Menu_Reward)
            .op("M08_Continue", &GameCtl::M08_Continue)
            .op("M08_LeaveUnpaid", &GameCtl::M08_LeaveUnpaid)
            .op("M08_StayOnTrip", &GameCtl::M08_StayOnTrip);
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
    registerResetPrefs(registry);
    registerRoadAhead(registry);
}

}  // namespace sl
