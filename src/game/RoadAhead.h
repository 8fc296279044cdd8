#pragma once
// The road ahead, on the drive's readouts: before the next STOP sign or traffic light a warning
// that names it and counts down its distance, early enough to stop from the truck's speed, what
// to do in its zone, and the notice of a stop the route monitor counted as missed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sl {

class ComponentRegistry;
class GameCtl;
class GameObject;
class TextLabel;

/// Shows the warning and the notices after every frame (RoadNotices holds what they say).
class RoadAhead : public Component {
public:
    GameCtl* Controller = nullptr;       ///< the route monitor's controller: the routes' signs
    GameObject* WarningPlate = nullptr;  ///< shown with the warning
    TextLabel* WarningTxt = nullptr;
    GameObject* NoticePlate = nullptr;   ///< shown with a notice, in place of the warning
    TextLabel* NoticeTxt = nullptr;

    /// The warning shows once the truck is this many seconds from the sign's zone at its speed...
    static constexpr float kWarnSeconds = 6.0f;
    /// ... or this many metres, whichever is further.
    static constexpr float kWarnMetres = 40.0f;

    void start() override;
    void lateUpdate() override;

private:
    int32_t warned = -1;  ///< the sign warned of: the warning stays until it is passed
    /// The label of each of the signs labelsOf (the route's), found once.
    std::vector<GameObject*> labelsOf;
    std::vector<const TextLabel*> labels;
    std::string line;  ///< the warning's words, written anew each frame into the same room
};

/// Registers RoadAhead.
void registerRoadAhead(ComponentRegistry& registry);

}  // namespace sl
