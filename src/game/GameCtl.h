#pragma once
// The game controller: the routes, catalogues and cargo accounts every component shares, the
// start-up routine that builds them from the scene and the saved progress, the play state, the
// route monitor and the trip settlement. Class-wide fields live in GameCtlState.
#include <array>
#include <utility>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "shared/GameCtlState.h"

namespace sl {

class Button;
class ComponentRegistry;
class GameObject;
class HingeJoint;
class RigidBody;
class Slider;
class Sprite;
class TextLabel;
template <class T>
class TypeBuilder;
class Button;

/// One vehicle class of a garage: its group object, its models and their start positions.
struct VehicleClass {
    std::string name;                  ///< the class's name ("TRK0025" ...)
    GameObject* group = nullptr;       ///< shown while the class is selected
    /// One complete vehicle per model: the scene's list, else the group's children in order.
    std::vector<GameObject*> models;
    std::vector<Vec3> startPos;        ///< each model's position relative to its parent, at start-up
    /// Each model's body position under the model at start-up, for models that carry their body
    /// on a child (a reset puts it back there); the model's own position otherwise.
    std::vector<Vec3> bodyRestPos;
    int32_t bought = 0;                ///< bought mask: bit m set when model m is bought
    bool noTrailer = false;            ///< the trailer class that stands for none (always owned)
};

/// The game controller component.
class GameCtl : public Component {
public:
    /// What the controller holds of one route, registered per route of the table under the
    /// route's own names (LVLRoadSigns1GO, Route01TotalCrgLbs, Route01Btn, ...).
    struct RouteFields {
        std::vector<GameObject*> signs;  ///< LVLRoadSignsNGO: the route's road signs (scene content)
        std::vector<float> signPos;      ///< LVLRoadSignsNPos: world x of each sign
        std::vector<float> totalLbs;     ///< RouteNNTotalCrgLbs: available pounds
        std::vector<float> pct;          ///< RouteNNProgCrgPct: per-cent progress
        uint8_t chk = 0;                 ///< RouteNNProgCrgChk: complete-category count
        GameObject* button = nullptr;    ///< RouteNNBtn: the route's map button (carries a sprite)
        GameObject* detail = nullptr;    ///< RouteNN: the route menu's detail object
    };

    /// A controller for the routes of a table (the one its type table was built with).
    explicit GameCtl(RouteTableRef routes);

    // Route geometry and scenery (scene content).
    std::vector<GameObject*> LVLStartPosGOArray;  ///< start-line marker of each route
    std::vector<GameObject*> LVLEndPosGOArray;    ///< end-line marker of each route
    std::vector<GameObject*> LVLBackgrnds;        ///< one background group per route
    GameObject* RouteMap = nullptr;  ///< the route map picture

    int32_t RouteProgCrgPctThreshold = 0;  ///< per cent at which a category is complete

    // Catalogues: the vehicle catalogue's truck and trailer classes by class index, sorted out
    // of the classes the scene names at start-up (until then they wait under their names).
    std::vector<VehicleClass> TRKClasses;       ///< the truck garage's classes
    std::vector<VehicleClass> TRLClasses;       ///< the trailer garage's classes
    std::vector<VehicleClass> TRKOtherClasses;  ///< truck classes the catalogue leaves out: the garage only hides them
    std::vector<VehicleClass> TRLOtherClasses;  ///< trailer classes the catalogue leaves out
    std::vector<std::vector<int32_t>> TRKprice;  ///< [class][model] truck prices (at least 13 rows)
    std::vector<std::vector<int32_t>> TRLprice;  ///< [class][model] trailer prices

    // Selection and active vehicles.
    int32_t TRKNrOfModels = 0;          ///< models of the selected truck class
    int32_t TRKClassUnlocked = 0;       ///< highest unlocked truck class index
    bool TRKBought = false;             ///< the shown truck model is bought
    GameObject* TRKActive = nullptr;    ///< the active truck model
    RigidBody* TRKActiveRbPublic = nullptr;  ///< the garage's copy of the active truck body
    Vec3 TRKActiveStartPos;             ///< where a reset puts the truck
    int32_t TRLClassBarCnt = 0;         ///< selected trailer class index
    int32_t TRLCnt = 0;                 ///< selected trailer model index
    int32_t TRLClassBarCntMax = 0;      ///< highest selectable trailer class index
    int32_t TRLNrOfModels = 0;          ///< models of the selected trailer class
    int32_t TRLClassUnlocked = 0;       ///< highest unlocked trailer class index
    bool TRLBought = false;             ///< the shown trailer model is bought
    GameObject* TRLActive = nullptr;    ///< the active trailer model
    HingeJoint* TRLHingejoint = nullptr;  ///< the active trailer's coupling joint

    // Route monitor.
    GameObject* LoadMenu = nullptr;     ///< loading panel
    GameObject* UnloadMenu = nullptr;   ///< unloading panel
    GameObject* LoadMenuBtn = nullptr;  ///< button that opens the loading panel
    GameObject* Player = nullptr;       ///< stands for the player's position
    GameObject* LVLPosInd = nullptr;    ///< indicator moved along the position bar
    GameObject* LVLPosBar = nullptr;    ///< the position bar
    float LVLPosBarWidth = 0.0f;        ///< the bar's width
    float LVLProgFac = 0.0f;            ///< fraction of the route covered
    GameObject* LVLRoadSignPic = nullptr;  ///< shows the next sign's picture
    TextLabel* LVLRoadSignDist = nullptr;  ///< shows the distance to the next sign
    float LVLDistToRoadSign = 0.0f;     ///< distance to the last sign examined
    float LVLDistToRoadSignNearest = 0.0f;      ///< distance to the next sign ahead (1000: none)
    float LVLDistToRoadSignNearestPrev = 0.0f;  ///< the nearest distance of the previous run
    float LVLTLightTimer = 0.0f;        ///< seconds until the current light turns green
    int32_t LVLDistToRoadSignNearestIndex = 0;  ///< index of the next sign in the route's list
    int32_t LVLStopOrder = 0;           ///< pending stops of the trip
    bool LVLNextSignIsSTOP = false;     ///< the next sign is a STOP sign
    bool LVLNextSignIsTLIGHT = false;   ///< the next sign is a traffic light
    bool LVLStopOrderStopped = false;   ///< the truck has stopped at the current STOP sign
    bool LVLTlightIsGreen = false;      ///< the current light has turned green

    // Settlement.
    TextLabel* M08TripfinishedText1 = nullptr;  ///< value column of the trip-finished menu
    float AdRewardFactor = 0.0f;        ///< payment factor of the last settlement
    Button* M08TripFinishedPayBtn = nullptr;     ///< pays the trip at factor 1
    Button* M08TripFinishedRewardBtn = nullptr;  ///< pays the trip with the advert's bonus
    bool M08TripUnpaid = false;      ///< a trip has been unloaded and not paid yet
    bool M08AdRewardEarned = false;  ///< an advert was watched to the end since the last payment

    // Route map (M01) and route menu (M02); the route buttons and detail objects are each
    // route's (RouteFields), route 1's button always shown, the others once their route opens.
    Slider* RouteProgress = nullptr;         ///< map: overall progress of the selected route
    TextLabel* RoutePanelText1 = nullptr;    ///< map panel: title, captions and briefing
    TextLabel* RoutePanelText2 = nullptr;    ///< map panel: the facts beside the captions
    TextLabel* RoutePanelText3 = nullptr;    ///< map panel: overall progress in per cent
    TextLabel* M02RoutePanelText1 = nullptr;  ///< route menu: title, captions and briefing
    TextLabel* M02RoutePanelText2 = nullptr;  ///< route menu: the category captions
    TextLabel* M02RoutePanelText3 = nullptr;  ///< route menu: per-category per cent
    TextLabel* M02RoutePanelText4 = nullptr;  ///< route menu: per-category pounds
    TextLabel* M02RoutePanelText5 = nullptr;  ///< route menu: the facts beside the captions
    Slider *M02_01CrgGenProgBar = nullptr, *M02_02CrgAmmProgBar = nullptr, *M02_03CrgFulProgBar = nullptr,
           *M02_04CrgWatProgBar = nullptr, *M02_05CrgVehProgBar = nullptr, *M02_06CrgPrsProgBar = nullptr,
           *M02_07CrgArtProgBar = nullptr, *M02_08CrgTotProgBar = nullptr;  ///< category bars, slots 0..7

    // Truck garage (M03) and trailer garage (M04).
    GameObject* TRKClassBar = nullptr;       ///< marker beside the truck class list
    GameObject* M03TRKLockedPic = nullptr;   ///< shown for a locked class
    GameObject* M03TRKDetailsTxt = nullptr;  ///< the model description (carries a text label)
    GameObject* M03TRKPriceTxt = nullptr;    ///< the model price (carries a text label)
    Button* M03NextMenuBtn = nullptr;        ///< leads on with the shown truck
    Button* M03BuyTRKBtn = nullptr;          ///< buys the shown truck
    Sprite* M03TRKCurvesPic = nullptr;       ///< the shown truck's engine curves and gear ratios
    GameObject* TRLClassBar = nullptr;       ///< marker beside the trailer class list
    GameObject* M04TRLLockedPic = nullptr;   ///< shown for a locked class
    GameObject* M04TRLDetailsTxt = nullptr;  ///< the model description (carries a text label)
    GameObject* M04TRLPriceTxt = nullptr;    ///< the model price (carries a text label)
    Button* M04NextMenuBtn = nullptr;        ///< leads on with the shown trailer
    Button* M04BuyTRLBtn = nullptr;          ///< buys the shown trailer

    // The menu screens, one shown at a time (the pause menu over the drive screen).
    GameObject* M01Screen = nullptr;     ///< route map
    GameObject* M02Screen = nullptr;     ///< route menu
    GameObject* M03Screen = nullptr;     ///< truck garage
    GameObject* M04Screen = nullptr;     ///< trailer garage
    GameObject* M08Screen = nullptr;     ///< trip finished
    GameObject* DriveScreen = nullptr;   ///< the drive's own controls
    GameObject* PauseScreen = nullptr;   ///< the pause menu
    GameObject* DriveHud = nullptr;      ///< the route monitor's panels and readouts, shown with the drive screen

    /// The start-up routine: builds the catalogues and accounts, loads the saved progress.
    void awake() override;
    /// "" or why the scene's route lists do not fit the route table (more entries than routes).
    std::string validate() const override;
    /// Empties the call slots the controller filled.
    void onDestroy() override;

    /// Recomputes route progress, the route buttons and the unlocked classes.
    void UpdateProgress();
    /// Enters the driving state and starts the route monitor.
    void PlayGame();
    /// Enters the menu state and stops the route monitor.
    void InMenu();
    /// Stops game time and pauses all sound.
    void PauseGame();
    /// Asks the platform to quit.
    void ExitGame();
    /// Turns the selected route's traffic lights red and clears the pending stops.
    void InitLevel();
    /// Shows the selected route's background only.
    void SelectParallaxBackground();
    /// Puts the active truck and trailer back at their reset positions.
    void ResetTRKandTRL();
    /// Pans the route map one step (the view moves down).
    void MainMapDown();
    /// Pans the route map one step (the view moves up).
    void MainMapUp();
    /// Pans the route map one step (the view moves left).
    void MainMapLeft();
    /// Pans the route map one step (the view moves right).
    void MainMapRight();
    /// The route monitor, run by the repeating timer that PlayGame starts.
    void CheckPlayerPos();
    /// Settles the finished trip at factor 1.
    void M08_TripFinished_Menu();
    /// Settles the finished trip at factor 1.25 (with the rewarded advert).
    void M08_TripFinished_Menu_Reward();
    /// Leaves the trip-finished menu for the map; with the trip unpaid it asks first.
    void M08_Continue();
    /// Leaves with the trip unpaid, which gives it up.
    void M08_LeaveUnpaid();
    /// Stays in the trip-finished menu (the question to leave is closed).
    void M08_StayOnTrip();

    /// What a settlement at a factor would write and pay for the trip counted last.
    struct TripFigures {
        bool known = false;   ///< the selected route is one of 1..7
        std::string text;     ///< the value column
        float credits = 0.0f; ///< the change of the balance
    };
    /// The figures of a settlement at a factor, without settling.
    TripFigures tripFigures(float factor) const;

    // Route map (src/menus/M01RouteMap.cpp).
    /// Selects a route on the map: M01_MainMenuRoute01Btn .. for each route of the table
    /// (outside the table's routes: nothing).
    void selectRoute(int route);
    /// Re-applies the map selection of RouteSelected (outside the table's routes: nothing).
    void M01_MainMenuRouteXXBtn();
    // Route menu (src/menus/M02RouteMenu.cpp).
    /// Fills the route menu for RouteSelected (outside the table's routes: nothing).
    void M02_RouteMenuBtn();
    // Truck garage (src/menus/M03TruckGarage.cpp).
    void M03_TRKClassUp();      ///< next higher truck class
    void M03_TRKClassDwn();     ///< next lower truck class
    void M03_TRKClassUpdate();  ///< shows the selected class with its first model
    void M03_TRKNext();         ///< next model of the class
    void M03_TRKPrvs();         ///< previous model of the class
    void M03_TRKUpdate();       ///< shows the selected model and refreshes the garage
    void M03_TRKBuy();          ///< buys the shown model
    // Trailer garage (src/menus/M04TrailerGarage.cpp).
    void M04_TRLClassUp();      ///< next higher trailer class
    void M04_TRLClassDwn();     ///< next lower trailer class
    void M04_TRLClassUpdate();  ///< shows the selected class with its first model
    void M04_TRLNext();         ///< next model of the class
    void M04_TRLPrvs();         ///< previous model of the class
    void M04_TRLUpdate();       ///< shows and couples the selected model, refreshes the garage
    void M04_TRLBuy();          ///< buys the shown model
    // Moving between the screens (src/menus/MenuScreens.cpp).
    void MenuShowMap();         ///< the route map, with the current route selected again
    void MenuShowRoute();       ///< the route menu of the selected route
    void MenuShowTrucks();      ///< the truck garage under its camera framing
    void MenuShowTrailers();    ///< the trailer garage under its camera framing
    void MenuStartDrive();      ///< prepares the selected route and drives it
    void MenuShowLoading();     ///< opens the crane panel over the drive, in place of its button
    void MenuExitLoading();     ///< closes the crane panel; its button shows again
    void MenuShowTripFinished();  ///< the trip-finished menu (after its settlement)
    void MenuPause();           ///< pauses the drive under the pause menu
    void MenuResume();          ///< closes the pause menu and drives on
    void MenuRestartDrive();    ///< puts the vehicles back at the start and drives again
    void MenuBackToMap();       ///< leaves the drive for the route map

    /// The class-wide state.
    GameCtlState& state() const;
    /// The route table the controller plays.
    const RouteTable& routes() const { return *table; }
    /// What the controller holds of a route (1 .. routes().count()).
    RouteFields& route(int r) { return perRoute.at(static_cast<size_t>(r - 1)); }
    /// What the controller holds of a route (1 .. routes().count()).
    const RouteFields& route(int r) const { return perRoute.at(static_cast<size_t>(r - 1)); }
    /// Road signs of a route.
    std::vector<GameObject*>& roadSigns(int r) { return route(r).signs; }
    /// Sign positions of a route.
    std::vector<float>& roadSignPos(int r) { return route(r).signPos; }
    /// Available pounds of a route.
    std::vector<float>& totalLbs(int r) { return route(r).totalLbs; }
    /// Per-cent progress of a route.
    std::vector<float>& progressPct(int r) { return route(r).pct; }
    /// Route map button of a route.
    GameObject*& routeButton(int r) { return route(r).button; }
    /// Route menu detail object of a route.
    GameObject*& routeDetail(int r) { return route(r).detail; }
    /// Bought mask of a truck class (by class index).
    int32_t& truckBought(int cls) { return TRKClasses[static_cast<size_t>(cls)].bought; }
    /// Bought mask of a trailer class (by class index; the class without a trailer has none).
    int32_t& trailerBought(int cls) { return TRLClasses[static_cast<size_t>(cls)].bought; }
    /// The class of that name (kVehicleClassNames), wherever start-up put it; before start-up,
    /// what the scene (or a test) has given it so far.
    VehicleClass& vehicleClass(const std::string& name);

    /// The route menu's bars by slot, with their field names.
    static constexpr std::array<std::pair<const char*, Slider* GameCtl::*>, kCargoSlots> kCargoBars{{
        {"M02_01CrgGenProgBar", &GameCtl::M02_01CrgGenProgBar}, {"M02_02CrgAmmProgBar", &GameCtl::M02_02CrgAmmProgBar},
        {"M02_03CrgFulProgBar", &GameCtl::M02_03CrgFulProgBar}, {"M02_04CrgWatProgBar", &GameCtl::M02_04CrgWatProgBar},
        {"M02_05CrgVehProgBar", &GameCtl::M02_05CrgVehProgBar}, {"M02_06CrgPrsProgBar", &GameCtl::M02_06CrgPrsProgBar},
        {"M02_07CrgArtProgBar", &GameCtl::M02_07CrgArtProgBar}, {"M02_08CrgTotProgBar", &GameCtl::M02_08CrgTotProgBar}}};
private:
    void sortClasses();
    std::vector<VehicleClass> sceneClasses;  // the classes the scene named, until start-up sorts them

    void resetVehicle(GameObject* vehicle, Vec3 startPos) const;
    void loadSavedProgress();
    void settle(float factor);
    void showTruckModel();
    void showTrailerModel();
    void showScreen(GameObject* screen);
    void openSettlement();
    void closeSettlement();
    void refreshPaymentButtons();
    void previewPayments();
    void leaveTrip();
    void announceMissedStop(bool light, int32_t stops);
    void forgetZone();
    // The sign whose zone the route monitor last counted a pending stop for, whether it is a
    // light, and how many of its stops are pending still: when it is passed they are missed.
    int32_t zoneSign = -1;
    bool zoneIsLight = false;
    int32_t zonePending = 0;
    bool advertOffered = false;  ///< a trip has been counted: the advert button follows what it can earn

    RouteTableRef table;
    std::vector<RouteFields> perRoute;  // by route - 1, one per route of the table
};

/// Credits a stop still pending at the payment costs.
inline constexpr float kCreditsPerMissedStop = 5.0f;

/// The yellow that marks the selected route on the map.
inline constexpr Color kRouteSelectedColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
/// Sets the colour of a route button's picture (its sprite, else its button image).
void setRouteButtonColor(GameObject* button, Color color);

/// Shows a traffic light green (its first two children lit, the others, the red lamp, out) or
/// red (the other way round).
void showLight(GameObject& light, bool green);

/// Registers GameCtl and ResetPrefs with their fields and operations, the per-route ones for
/// every route of the table.
void registerGameComponents(ComponentRegistry& registry, const RouteTableRef& routes);
/// Adds the menus' and garages' operations and fields to GameCtl's type (src/menus).
void describeMenus(TypeBuilder<GameCtl>& b, const RouteTable& routes);

}  // namespace sl
