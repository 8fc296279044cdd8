#include "app/Registration.h"

#include "app/TruckCurvesArt.h"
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

namespace sl {

void registerAllComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerRenderComponents(registry);
    registerSceneryComponents(registry);
    registerGameComponents(registry);
    registerCargoComponents(registry);
    registerPowertrainComponents(registry);
    registerExtrasComponents(registry);
    registerSettingsMenu(registry);
    registerTruckCurvesView(registry);
}

std::vector<std::string> hashedComponentTypes() { return {"GameCtl", "TRK_Powertrain", "LoadUnload"}; }

}  // namespace sl
