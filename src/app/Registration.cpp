#include "app/Registration.h"

#include "game/GameCtl.h"
#include "platform/Audio.h"
#include "platform/ComponentType.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

namespace sl {

void registerAllComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerGameComponents(registry);
}

}  // namespace sl
