#pragma once
// The cab's plain readouts, on the cab beside its controls: the gear that is in, the transfer's
// range and the front drive by name, a lamp while the handbrake is on, and the cab's message
// (CabMessages: a stall, a refused gear and why, ...) on a plate at the top of the screen,
// clear of every control.
#include <cstdint>
#include <string_view>
#include <string>

#include "platform/core/Component.h"

namespace sl {

class ComponentRegistry;
class GameObject;
class TextLabel;
class TRK_Powertrain;
struct CabMessages;

/// Shows what the truck's powertrain (on an object above the cab) has engaged and what the cab
/// says; after every frame, writing only what changed.
class CabPanel : public Component {
public:
    TextLabel* GearTxt = nullptr;       ///< "1st" ... "5th", "R", "N"
    TextLabel* RangeTxt = nullptr;      ///< "HI" or "LO"; hidden on a truck without a transfer case
    TextLabel* DriveTxt = nullptr;      ///< "2WD" or "4WD" ("6WD" on three axles); hidden without front drive
    GameObject* HandbrakeLamp = nullptr;  ///< shown while the handbrake is on
    GameObject* MessagePlate = nullptr;   ///< shown with a message
    TextLabel* MessageTxt = nullptr;      ///< the message

    void lateUpdate() override;

    /// The name the readout gives a gear (-1 neutral, 0 reverse, 1..5).
    static std::string_view gearName(int32_t gear);

private:
    TRK_Powertrain* powertrain = nullptr;
    const CabMessages* messages = nullptr;  ///< the world's, found once
};

/// Registers CabPanel.
void registerCabPanel(ComponentRegistry& registry);

}  // namespace sl
