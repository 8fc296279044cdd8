#pragma once
// The cargo handling: every route's cargo items by category and where they started, the crane
// that loads them, the coupling of towed pieces to the truck, and the unloading that counts
// what was delivered and stores it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "shared/GameCtlState.h"

namespace sl {

class Button;
class Collider;
class ComponentRegistry;
class GameObject;
class HingeJoint;
class Joystick;
class RigidBody;
class Sprite;
class TextLabel;

/// The items of one cargo category on one route, in a fixed order (filled from the scene).
struct GameObjectArray {
    std::vector<GameObject*> Cargo;  ///< item j of the category
};

/// For each item of the matching GameObjectArray, the world x where it stood at the drive's set-up.
struct GameObjectPosArray {
    std::vector<float> CargoStartPos;  ///< start x of item j
};

/// Class-wide fields of LoadUnload (one value per world).
struct LoadUnloadState {
    RigidBody* SelectedCargo = nullptr;  ///< the selected item's body; nullptr for none
    Collider* hit = nullptr;             ///< the collider the last point query found, kept between steps
};

/// The most items a category can hold: one delivered bit each in a 32-bit word.
inline constexpr size_t kMaxItemsPerCategory = 32;
/// Cargo mass in pounds per unit of body mass: pounds = mass / kMassPerLb.
inline constexpr float kMassPerLb = 0.14f;

/// The cargo-handling component (one in the scene).
class LoadUnload : public Component {
public:
    // Crane.
    Joystick* joystickCrane = nullptr;    ///< the on-screen crane joystick
    float JoystickCraneXpos = 0.0f;       ///< crane speed along x, units per second
    float JoystickCraneYpos = 0.0f;       ///< crane speed along y, units per second
    Button* CraneGrabBtn = nullptr;       ///< grabs the selected item
    Button* CraneReleaseBtn = nullptr;    ///< drops the held item
    Sprite* SpriteCargo = nullptr;        ///< the selected item's sprite
    Sprite* SpriteCargoOld = nullptr;     ///< the sprite highlighted last
    RigidBody* CargoDummy = nullptr;      ///< placeholder shown while nothing is selected
    bool CargoGrabbed = false;            ///< an item is held by the crane
    GameObject* CraneMenu = nullptr;      ///< the crane panel; the crane works while it is active

    // Towed pieces.
    std::vector<GameObject*> TRLTrailerHitch;    ///< the route's towed pieces (category 6)
    std::vector<Vec3> TRLTrailerHitchCoord;      ///< each piece's world position at the last check
    std::vector<HingeJoint*> TRLTrailerHitchJoint;  ///< each piece's hinge joint
    GameObject* TRKTrailerHitchGO = nullptr;     ///< the truck's coupling point "TrailerHitch"
    Vec3 TRKTrailerHitchPos;                     ///< its world position at the last check
    HingeJoint* TRLCargoHingejoint = nullptr;    ///< the joint coupled or uncoupled last
    int32_t TRLcloseToTruck_i = 0;               ///< the piece found in reach last
    Button* AttachTrailerBtn = nullptr;          ///< shown while a piece is in reach
    Button* DetachTrailerBtn = nullptr;          ///< hidden by UnloadCargo
    /// Shown instead of the attach button while a piece is in reach but a trailer has the hitch.
    GameObject* HitchTakenNote = nullptr;

    // Crane panel's info on the selected item.
    TextLabel* CrgInfoText = nullptr;      ///< the selected item's info text
    GameObject* CrgInfoSprite = nullptr;   ///< the selected item's picture (an object with a sprite)
    float CrgInfoSpriteMaxDim = 0.0f;      ///< larger side of the selected item's image
    Vec3 CrgInfoSpriteScaleFac;            ///< scale given to CrgInfoSprite

    // Cargo lists: 7 categories per route.
    std::vector<GameObjectArray> LVL01Cargo = categories(), LVL02Cargo = categories(), LVL03Cargo = categories(),
        LVL04Cargo = categories(), LVL05Cargo = categories(), LVL06Cargo = categories(), LVL07Cargo = categories();
    std::vector<GameObjectPosArray> LVL01CargoStartPos = slots(), LVL02CargoStartPos = slots(),
        LVL03CargoStartPos = slots(), LVL04CargoStartPos = slots(), LVL05CargoStartPos = slots(),
        LVL06CargoStartPos = slots(), LVL07CargoStartPos = slots();

    /// The crane's set-up.
    void awake() override;
    /// Gives up the call slot this component fills.
    void onDestroy() override;
    /// The crane step.
    void fixedUpdate() override;
    /// "" or why the scene's cargo lists cannot work (null or duplicate items, too many in a
    /// category, start-x lists of the wrong length, items without body, sprite, label or joint).
    std::string validate() const override;

    /// Records every item's start x, hides delivered items, builds the towed-piece lists and
    /// starts the reach check.
    void InitLoadUnload();
    /// Logs each route's total cargo pounds per category.
    void CalcTotalCargo();
    /// Makes the selected item weightless and lets the joystick steer it.
    void CraneGrab();
    /// Selects the next cargo item of the route near the truck, nearest first (the crane panel's
    /// "Next item", for a gamepad or a player who would rather not aim at small items).
    void CraneSelectNext();
    /// Drops the held item and clears the selection.
    void CraneRelease();
    /// Leaves the crane panel: clears the highlight and the selection.
    void ExitLoading();
    /// Finds the towed pieces within reach of the truck's coupling point (run by a timer).
    void CheckDistToTrailer();
    /// Hinges the piece in reach to the truck, unless a trailer has the truck's hitch.
    void AttachTrailer();
    /// Frees the piece found in reach last.
    void DetachTrailer();
    /// Delivers every item of the route beyond its end line and stores the delivered bits.
    void UnloadCargo();
    /// Recomputes the delivered, previous and trip pounds of every route and stores them.
    void UpdateCargoStatus();
    /// Puts cargo left on the road back at its start and ends the drive.
    void RstNotDelivCargo();

    /// The class-wide state.
    LoadUnloadState& state() const;
    /// Cargo list of a route (1..7).
    std::vector<GameObjectArray>& cargo(int route) { return this->*kCargo[route - 1]; }
    /// Cargo list of a route (1..7).
    const std::vector<GameObjectArray>& cargo(int route) const { return this->*kCargo[route - 1]; }
    /// Start-x list of a route (1..7).
    std::vector<GameObjectPosArray>& startPos(int route) { return this->*kStartPos[route - 1]; }
    /// Start-x list of a route (1..7).
    const std::vector<GameObjectPosArray>& startPos(int route) const { return this->*kStartPos[route - 1]; }
    /// Total pounds per category of a route (1..7) as CalcTotalCargo left them.
    const std::vector<float>& totalLbsTemp(int route) const { return this->*kTotalTemp[route - 1]; }
    /// Number of towed pieces in reach at the last check.
    uint8_t closeToTruckCount() const { return TRLcloseToTruckCnt; }
    /// Id of the object layer "Cargo".
    int32_t cargoLayer() const { return LayerCargo; }

    /// A member holding a route's cargo list.
    using CargoList = std::vector<GameObjectArray> LoadUnload::*;
    /// A member holding a route's start-x list.
    using StartPosList = std::vector<GameObjectPosArray> LoadUnload::*;
    /// Cargo lists by route index.
    static constexpr std::array<CargoList, kRouteCount> kCargo{
        &LoadUnload::LVL01Cargo, &LoadUnload::LVL02Cargo, &LoadUnload::LVL03Cargo, &LoadUnload::LVL04Cargo,
        &LoadUnload::LVL05Cargo, &LoadUnload::LVL06Cargo, &LoadUnload::LVL07Cargo};
    /// Start-x lists by route index.
    static constexpr std::array<StartPosList, kRouteCount> kStartPos{
        &LoadUnload::LVL01CargoStartPos, &LoadUnload::LVL02CargoStartPos, &LoadUnload::LVL03CargoStartPos,
        &LoadUnload::LVL04CargoStartPos, &LoadUnload::LVL05CargoStartPos, &LoadUnload::LVL06CargoStartPos,
        &LoadUnload::LVL07CargoStartPos};

private:
    static std::vector<GameObjectArray> categories() { return std::vector<GameObjectArray>(kCargoCategories); }
    static std::vector<GameObjectPosArray> slots() { return std::vector<GameObjectPosArray>(kCargoCategories); }
    void selectItem(RigidBody& body);
    void showDummy();
    /// Whether a trailer hangs on the truck's hitch (GameCtlState::TRLOnHitch, shown).
    bool hitchTaken() const;
    /// Lets go of every towed piece of the drive's list that is coupled.
    void releaseTowedPieces();
    /// Shows the uncouple button (a piece is coupled).
    void showDetach();

    std::vector<float> Route01TotalCrgLbsTemp, Route02TotalCrgLbsTemp, Route03TotalCrgLbsTemp,
        Route04TotalCrgLbsTemp, Route05TotalCrgLbsTemp, Route06TotalCrgLbsTemp, Route07TotalCrgLbsTemp;
    int32_t LayerCargo = 0;
    uint8_t TRLcloseToTruckCnt = 0;
    // The body CraneGrab made weightless, so that a release after ExitLoading (which clears the
    // selection but not the held flag) still gives it its gravity back.
    RigidBody* heldBody = nullptr;

    using FloatList = std::vector<float> LoadUnload::*;
    static constexpr std::array<FloatList, kRouteCount> kTotalTemp{
        &LoadUnload::Route01TotalCrgLbsTemp, &LoadUnload::Route02TotalCrgLbsTemp, &LoadUnload::Route03TotalCrgLbsTemp,
        &LoadUnload::Route04TotalCrgLbsTemp, &LoadUnload::Route05TotalCrgLbsTemp, &LoadUnload::Route06TotalCrgLbsTemp,
        &LoadUnload::Route07TotalCrgLbsTemp};
};

/// An item's cargo pounds: its body's mass / 0.14 (0 without a body).
float poundsOf(const GameObject* item);

/// Registers LoadUnload with its fields and operations.
void registerCargoComponents(ComponentRegistry& registry);

}  // namespace sl
