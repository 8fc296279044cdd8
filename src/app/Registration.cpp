/*
 * Fills a component registry by calling the registration function of each part of the platform and
 * the game in turn, and names the types that go into the state hash.
 */
#include "app/Registration.h"

#include "cargo/LoadUnload.h"
#include "extras/ExtrasRegistration.h"
#include "game/GameCtl.h"
#include "menus/SettingsMenu.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ComponentType.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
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
}

// Nothing here checks these strings against the registry, so a type registered under a new name
// must be changed here too.
std::vector<std::string> hashedComponentTypes() { return {"GameCtl", "TRK_Powertrain", "LoadUnload"}; }

}  // namespace sl
