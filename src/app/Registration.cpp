#include "app/Registration.h"

#include "app/ContentPath.h"
#include "cargo/LoadUnload.h"
#include "extras/ExtrasRegistration.h"
#include "game/GameCtl.h"
#include "menus/SettingsMenu.h"
#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Ui.h"
#include "powertrain/TRK_Powertrain.h"
#include "scenery/GameCam.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

void registerAllComponents(ComponentRegistry& registry, const RouteTableRef& routes) {
    registerPhysicsComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerRenderComponents(registry);
    registerSceneryComponents(registry);
    registerGameComponents(registry, routes);
    registerCargoComponents(registry, routes);
    registerPowertrainComponents(registry);
    registerExtrasComponents(registry);
    registerSettingsMenu(registry);
    registerVehicleTable(registry);
}

void registerAllComponents(ComponentRegistry& registry) { registerAllComponents(registry, gameRoutes()); }

RouteTableRef routesForScene(const std::string& scene, const std::vector<std::string>& dirs) {
    return std::make_shared<const RouteTable>(readRouteTable(routeTableFile(scene, dirs)));
}

const RouteTableRef& gameRoutes() {
    static const RouteTableRef routes =
        std::make_shared<const RouteTable>(readRouteTable(routeTableFile("", contentDirs(SL_CONTENT_DIR, ""))));
    return routes;
}

std::vector<std::string> hashedComponentTypes() { return {"GameCtl", "TRK_Powertrain", "LoadUnload"}; }

}  // namespace sl
