#pragma once
// The following, zooming side-view camera and its framings.
#include <cstddef>

#include "platform/core/Component.h"
#include "shared/GameCamState.h"

namespace sl {

class Camera;
class HingeJoint;
class RigidBody;
struct GameCtlState;
struct Settings;
class GameObject;
class World;

/// Places the camera at the followed truck plus an offset after every frame; in a drive it
/// looks further down the road as the truck goes faster (a setting, on by default).
class GameCam : public Component {
public:
    GameObject* Player = nullptr;    ///< followed object (its position handle); none: no following
    GameObject* PlayerGO = nullptr;  ///< the followed truck object
    Camera* Cam = nullptr;           ///< the scene's camera

    void start() override;
    /// Empties the garage framings' call slots this camera filled.
    void onDestroy() override;
    void lateUpdate() override;

    /// Follows the active truck with the home framing.
    void GameCamUpdate();
    /// Home framing, custom offset reset.
    void CamHome() { CamHomeStat(world()); }
    /// Custom framing.
    void CamCust() { CamCustStat(world()); }
    /// Reverse-gear framing.
    void CamReverseGear() { CamReverseGearStat(world()); }
    /// Custom offset half a metre to the left.
    void CamLeft();
    /// Custom offset half a metre to the right.
    void CamRight();
    /// Zooms in by half a metre of orthographic size.
    void CamZoomIn();
    /// Zooms out by half a metre of orthographic size.
    void CamZoomOut();
    /// Truck-garage framing.
    void CamTRKMenu();
    /// Trailer-garage framing.
    void CamTRLMenu();

    /// Class-wide home framing.
    static void CamHomeStat(World& world);
    /// Class-wide custom framing.
    static void CamCustStat(World& world);
    /// Class-wide reverse-gear framing.
    static void CamReverseGearStat(World& world);

private:
    void followActiveTruck();
    /// The look-ahead for this frame (Settings::lookAhead): the view leads a moving truck and
    /// zooms out a little with its speed, in a drive only; the framings stay as they are.
    void lookAhead(const GameCamState& st);
    /// Moves the camera's target back so that a coupled towed piece stays in view.
    void keepTowedPieceInView(Vec3& target) const;
    bool smoothing = false;  ///< the camera was smoothed last frame (else it jumps to its target)
    float lookShift = 0.0f;  ///< metres the view leads the framing along x
    float lookScale = 1.0f;  ///< the view's size over the framing's
    const GameCamState* camState = nullptr;  ///< the world's, found at start
    const Settings* settings = nullptr;
    const GameCtlState* ctlState = nullptr;
    const GameObject* bodyOf = nullptr;      ///< the Player whose body playerBody is
    const RigidBody* playerBody = nullptr;
    /// The hinge of the piece on the hitch, found once per piece: an object's components are
    /// only ever added to, so while it holds as many as when it was searched the first hinge
    /// is the one found.
    struct PieceHinge {
        const GameObject* piece = nullptr;
        size_t components = 0;
        const HingeJoint* hinge = nullptr;
    };
    mutable PieceHinge pieceHinge;
    const HingeJoint* hingeOf(const GameObject& piece) const;
    /// The share of the way the look-ahead follows the speed in a frame of dt.
    struct Following {
        float dt = 0.0f, share = 0.0f;
    } lookFor;
    /// The share of the way to its target the camera closes in a frame of dt with smoothing tau.
    struct Closing {
        float dt = 0.0f, tau = 0.0f, share = 0.0f;
    } closeFor;
};

class ComponentRegistry;
/// Registers GameCam, Parallax, ParallaxX and DriverBlockZRotation.
void registerSceneryComponents(ComponentRegistry& registry);

}  // namespace sl
