/*
 * Fills a component registry by calling each subsystem's register function in turn, and supplies
 * the route table that game and cargo components are built for. The overload without routes passes
 * on the game's own table, which is read from disk on first use and then shared.
 */
#include "app/Registration.h"

#include "app/ContentPath.h"
#include "app/TruckCurvesArt.h"
#include "cargo/LoadUnload.h"
#include "extras/ExtrasRegistration.h"
#include "game/GameCtl.h"
#include "menus/SettingsMenu.h"
#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Ui.h"
#include "powertrain/TRK_Powertrain.h"
#include "scenery/GameCam.h"
#include "school/PracticeDrive.h"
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
    registerSchoolComponents(registry);
    registerVehicleTable(registry);
    registerTruckCurvesView(registry);
}

void registerAllComponents(ComponentRegistry& registry) { registerAllComponents(registry, gameRoutes()); }

RouteTableRef routesForScene(const std::string& scene, const std::vector<std::string>& dirs) {
    // Reads the file anew on each call and gives the caller a table of its own, unlike the single
    // shared one of gameRoutes().
    return std::make_shared<const RouteTable>(readRouteTable(routeTableFile(scene, dirs)));
}

const RouteTableRef& gameRoutes() {
    // The game's data folder as the running program finds it (ContentPath.h), then the folders
    // a test or benchmark program named for its scenes.
    static const RouteTableRef routes = [] {
        // The program's own folders go first, so the fallback folders come after them in the
        // search. If reading throws, the static stays unset and the next call tries again.
        std::vector<std::string> dirs = contentDirs(executableDir());
        for (const std::string& d : fallbackContentFolders()) dirs.push_back(d);
        return std::make_shared<const RouteTable>(readRouteTable(routeTableFile("", dirs)));
    }();
    return routes;
}

std::vector<std::string> hashedComponentTypes() { return {"GameCtl", "TRK_Powertrain", "LoadUnload"}; }

}  // namespace sl
