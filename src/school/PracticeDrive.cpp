/*
 * Fills the shared game state with the chosen truck, its body and its coupling point, then marks
 * the game as being played. awake dereferences Truck without a test, so it relies on what validate
 * demands.
 */
#include "school/PracticeDrive.h"

#include "platform/world/World.h"
#include "shared/GameCtlState.h"
#include "shared/TruckBody.h"

namespace sl {

std::string PracticeDrive::validate() const {
    if (!Truck) return "Truck: names no truck";
    if (!truckBodyOf(*Truck)) return "Truck: '" + Truck->path() + "' has no body (its own or its Chassis's)";
    if (!Truck->findDescendant("Chassis/TrailerHitch") && !Truck->findChild("TrailerHitch"))
        return "Truck: '" + Truck->path() + "' has no coupling point TrailerHitch";
    if (truckClass < 0 || truckClass > 4 || truckModel < 0) return "truckClass, truckModel: no such truck";
    return {};
}

void PracticeDrive::awake() {
    GameCtlState& g = world().global<GameCtlState>();
    g.TRKClassBarCnt = truckClass;
    g.TRKCnt = truckModel;
    g.TRKActiveRb = truckBodyOf(*Truck);
    // The coupling point in the body's own frame, as the truck garage publishes it.
    GameObject* hitch = Truck->findDescendant("Chassis/TrailerHitch");
    // The hitch under Chassis wins over one directly under the truck, the same two places validate
    // accepts.
    if (!hitch) hitch = Truck->findChild("TrailerHitch");
    g.TRKTrailerHitch = hitch;
    if (hitch && g.TRKActiveRb) g.TRKTrailerHitchCoord = g.TRKActiveRb->gameObject().inverseTransformPoint(hitch->position().xy());
    // Set last, once the truck's fields above are filled.
    g.Game_Playing_Active = true;
}

}  // namespace sl
