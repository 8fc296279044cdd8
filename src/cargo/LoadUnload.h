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
    /// The cargo handling of the routes of a table (the one its type table was built with).
    explicit LoadUnload(RouteTableRef routes);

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
    /// The route table the cargo handling serves.
    const RouteTable& routes() const { return *table; }
    /// Cargo list of a route (1 .. routes().count()): LVL01Cargo .., 7 categories each.
    std::vector<GameObjectArray>& cargo(int route) { return perRoute.at(static_cast<size_t>(route - 1)).cargo; }
    /// Cargo list of a route.
    const std::vector<GameObjectArray>& cargo(int route) const { return perRoute.at(static_cast<size_t>(route - 1)).cargo; }
    /// Start-x list of a route: LVL01CargoStartPos .., 7 categories each.
    std::vector<GameObjectPosArray>& startPos(int route) { return perRoute.at(static_cast<size_t>(route - 1)).startPos; }
    /// Start-x list of a route.
    const std::vector<GameObjectPosArray>& startPos(int route) const {
        return perRoute.at(static_cast<size_t>(route - 1)).startPos;
    }
    /// Total pounds per category of a route as CalcTotalCargo left them (Route01TotalCrgLbsTemp ..).
    const std::vector<float>& totalLbsTemp(int route) const { return perRoute.at(static_cast<size_t>(route - 1)).totalTemp; }
    /// Number of towed pieces in reach at the last check.
    uint8_t closeToTruckCount() const { return TRLcloseToTruckCnt; }
    /// Id of the object layer "Cargo".
    int32_t cargoLayer() const { return LayerCargo; }

private:
    /// One route's lists.
    struct RouteCargo {
        std::vector<GameObjectArray> cargo = std::vector<GameObjectArray>(kCargoCategories);
        std::vector<GameObjectPosArray> startPos = std::vector<GameObjectPosArray>(kCargoCategories);
        std::vector<float> totalTemp;
    };

    void selectItem(RigidBody& body);
    void showDummy();
    /// Whether a trailer hangs on the truck's hitch (GameCtlState::TRLOnHitch, shown).
    bool hitchTaken() const;
    /// Lets go of every towed piece of the drive's list that is coupled.
    void releaseTowedPieces();
    /// Shows the uncouple button (a piece is coupled).
    void showDetach();

    RouteTableRef table;
    std::vector<RouteCargo> perRoute;  // by route - 1, one per route of the table
    int32_t LayerCargo = 0;
    uint8_t TRLcloseToTruckCnt = 0;
    // The body CraneGrab made weightless, so that a release after ExitLoading (which clears the
    // selection but not the held flag) still gives it its gravity back.
    RigidBody* heldBody = nullptr;
};

/// An item's cargo pounds: its body's mass / 0.14 (0 without a body).
float poundsOf(const GameObject* item);

/// Registers LoadUnload with its fields and operations, the per-route ones for every route of
/// the table.
void registerCargoComponents(ComponentRegistry& registry, const RouteTableRef& routes);

}  // namespace sl
