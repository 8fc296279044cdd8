#pragma once
// The game controller's class-wide fields: one value per world, read and written by every
// component of it.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Math.h"
#include "shared/RouteTable.h"

namespace sl {

class GameObject;
class RigidBody;

/// Class-wide state of GameCtl (reach it with world().global<GameCtlState>()).
struct GameCtlState {
    // Drive selection and driving flag.
    int32_t RouteSelected = 1;       ///< route 1 .. the route table's count
    int32_t TRKClassBarCnt = 0;      ///< truck class index
    int32_t TRKCnt = 0;              ///< model index within the class
    bool Game_Playing_Active = false;  ///< a route is being driven
    RigidBody* TRKActiveRb = nullptr;  ///< the active truck's body

    // Route geometry, recorded at start-up.
    std::vector<float> LVLStartPos;  ///< world x of each route's start line
    std::vector<float> LVLEndPos;    ///< world x of each route's end line
    GameObject* ZeroPoint = nullptr;  ///< the object named "ZeroPoint"

    // Credits and vehicle selection shared with the garages, the trailer coupling and resets.
    float PLRCredits = 0.0f;           ///< the player's balance
    int32_t TRKClassBarCntMax = 0;     ///< highest selectable truck class index
    GameObject* TRKTrailerHitch = nullptr;  ///< the active truck's coupling point
    Vec2 TRKTrailerHitchCoord;         ///< coupling point relative to the truck body
    Vec3 TRLActiveStartPos;            ///< where a reset puts the trailer
    /// The trailer the trailer garage hinged to the active truck's coupling point, nullptr with
    /// none (class 0). While it is on, the hitch is taken: no towed piece couples there.
    GameObject* TRLOnHitch = nullptr;
    /// The towed piece coupled last (its object, which carries its hinge); coupled while its
    /// hinge is enabled and it is shown. The camera keeps it in view.
    GameObject* PieceOnHitch = nullptr;

    /// One route's cargo accounts: delivered bits (7 words), delivered, previous, trip and
    /// progress pounds (8 slots each), registered as LVL01CargoTransportedBitset ..
    /// Route01ProgCrgLbs .. for every route of the table.
    struct RouteAccounts {
        std::vector<int32_t> bits;        ///< LVLrrCargoTransportedBitset
        std::vector<float> mass;          ///< LVLrrCargoTransportedMass
        std::vector<float> massOld;       ///< LVLrrCargoTransportedMassOld
        std::vector<float> massThisTrip;  ///< LVLrrCargoTransportedMassThisTrip
        std::vector<float> progLbs;       ///< RouterrProgCrgLbs
    };

    /// A route's accounts (route 1 and on; made when first reached, and kept in place since).
    RouteAccounts& accounts(int route) {
        const auto i = static_cast<size_t>(route < 1 ? 0 : route - 1);
        if (routeAccounts.size() <= i) routeAccounts.resize(i + 1);
        return routeAccounts[i];
    }
    /// Delivered bits of a route.
    std::vector<int32_t>& deliveredBits(int route) { return accounts(route).bits; }
    /// Delivered pounds of a route.
    std::vector<float>& deliveredLbs(int route) { return accounts(route).mass; }
    /// Previous pounds of a route.
    std::vector<float>& previousLbs(int route) { return accounts(route).massOld; }
    /// Trip pounds of a route.
    std::vector<float>& tripLbs(int route) { return accounts(route).massThisTrip; }
    /// Progress pounds of a route.
    std::vector<float>& progressLbs(int route) { return accounts(route).progLbs; }

private:
    // A deque: a route's lists stay where they are while later routes' are added.
    std::deque<RouteAccounts> routeAccounts;
};

}  // namespace sl
