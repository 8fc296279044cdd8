#include "app/Registration.h"

#include "platform/Audio.h"
#include "platform/ComponentType.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "powertrain/TRK_Powertrain.h"

namespace sl {

void registerAllComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerPowertrainComponents(registry);
}

}  // namespace sl
