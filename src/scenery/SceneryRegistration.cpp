/*
 * Describes four scenery components to the registry, each under a text name with a callback that
 * lists its fields and operations. Types and fields can then be found by string, as truckPositionX
 * does for the powertrain, so a name changed here must change wherever it is looked up.
 */
#include "platform/core/ComponentType.h"
#include "platform/ui/Camera.h"
#include "platform/world/World.h"
#include "scenery/DriverBlockZRotation.h"
#include "scenery/GameCam.h"
#include "scenery/Parallax.h"
#include "scenery/ParallaxX.h"

namespace sl {

void registerSceneryComponents(ComponentRegistry& registry) {
    // The camera starts after the game controller has chosen the truck to follow.
    registry.add<GameCam>("GameCam", [](TypeBuilder<GameCam>& b) {
        // CamHome, CamCust and CamReverseGear each have a second name ending in Stat bound to the
        // same method, so changing one changes both.
        b.order(100)
            .field("Player", &GameCam::Player)
            .field("PlayerGO", &GameCam::PlayerGO)
            .field("Cam", &GameCam::Cam)
            .classWide("Offset", &GameCamState::Offset)
            .classWide("OffsetX", &GameCamState::OffsetX)
            .classWide("CamZoomCust", &GameCamState::CamZoomCust)
            .op("GameCamUpdate", &GameCam::GameCamUpdate)
            .op("CamHome", &GameCam::CamHome)
            .op("CamHomeStat", &GameCam::CamHome)
            .op("CamCust", &GameCam::CamCust)
            .op("CamCustStat", &GameCam::CamCust)
            .op("CamReverseGear", &GameCam::CamReverseGear)
            .op("CamReverseGearStat", &GameCam::CamReverseGear)
            .op("CamLeft", &GameCam::CamLeft)
            .op("CamRight", &GameCam::CamRight)
            .op("CamZoomIn", &GameCam::CamZoomIn)
            .op("CamZoomOut", &GameCam::CamZoomOut)
            .op("CamTRKMenu", &GameCam::CamTRKMenu)
            .op("CamTRLMenu", &GameCam::CamTRLMenu);
    });
    registry.add<Parallax>("Parallax", [](TypeBuilder<Parallax>& b) {
        // Only Camera and parallaxEffect are pure inputs: awake overwrites startpos, and each
        // lateUpdate overwrites dist and RbWheelPosXpublic. The shared pointer is left out because
        // awake fetches it from the world.
        b.field("Camera", &Parallax::Camera)
            .field("startpos", &Parallax::startpos)
            .field("dist", &Parallax::dist)
            .field("parallaxEffect", &Parallax::parallaxEffect)
            .field("RbWheelPosXpublic", &Parallax::RbWheelPosXpublic);
    });
    registry.add<ParallaxX>("ParallaxX", [](TypeBuilder<ParallaxX>& b) {
        // No Camera here, as this layer keeps its own y.
        b.field("startpos", &ParallaxX::startpos)
            .field("dist", &ParallaxX::dist)
            .field("parallaxEffect", &ParallaxX::parallaxEffect)
            .field("RbWheelPosXpublic", &ParallaxX::RbWheelPosXpublic);
    });
    registry.add<DriverBlockZRotation>("DriverBlockZRotation", [](TypeBuilder<DriverBlockZRotation>& b) {
        // Unlike the parallax layers, which register fields alone, this type also exposes an
        // operation.
        b.field("Driver", &DriverBlockZRotation::Driver)
            .field("m_RigidbodyRotationOrig", &DriverBlockZRotation::m_RigidbodyRotationOrig)
            .op("SetDriverZRotation", &DriverBlockZRotation::SetDriverZRotation);
    });
}

}  // namespace sl
