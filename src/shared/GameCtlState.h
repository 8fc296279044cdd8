#pragma once
// The game controller's class-wide fields: one value per world, read and written by every
// component of it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class GameObject;
class RigidBody;

/// Number of routes; per-route arrays are indexed by route number - 1.
inline constexpr int kRouteCount = 7;
/// Cargo category slots of every per-route cargo array: 0..6 categories, 7 the total.
inline constexpr int kCargoSlots = 8;
/// Cargo categories (slots 0..6) with delivered bits.
inline constexpr int kCargoCategories = 7;

/// Class-wide state of GameCtl (reach it with world().global<GameCtlState>()).
struct GameCtlState {
    // Drive selection and driving flag.
    int32_t RouteSelected = 1;       ///< route 1..7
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

    // Per-route cargo accounts: delivered bits (7 words), delivered, previous, trip and
    // progress pounds (8 slots each).
    std::vector<int32_t> LVL01CargoTransportedBitset, LVL02CargoTransportedBitset,
        LVL03CargoTransportedBitset, LVL04CargoTransportedBitset, LVL05CargoTransportedBitset,
        LVL06CargoTransportedBitset, LVL07CargoTransportedBitset;
    std::vector<float> LVL01CargoTransportedMass, LVL02CargoTransportedMass, LVL03CargoTransportedMass,
        LVL04CargoTransportedMass, LVL05CargoTransportedMass, LVL06CargoTransportedMass,
        LVL07CargoTransportedMass;
    std::vector<float> LVL01CargoTransportedMassOld, LVL02CargoTransportedMassOld,
        LVL03CargoTransportedMassOld, LVL04CargoTransportedMassOld, LVL05CargoTransportedMassOld,
        LVL06CargoTransportedMassOld, LVL07CargoTransportedMassOld;
    std::vector<float> LVL01CargoTransportedMassThisTrip, LVL02CargoTransportedMassThisTrip,
        LVL03CargoTransportedMassThisTrip, LVL04CargoTransportedMassThisTrip,
        LVL05CargoTransportedMassThisTrip, LVL06CargoTransportedMassThisTrip,
        LVL07CargoTransportedMassThisTrip;
    std::vector<float> Route01ProgCrgLbs, Route02ProgCrgLbs, Route03ProgCrgLbs, Route04ProgCrgLbs,
        Route05ProgCrgLbs, Route06ProgCrgLbs, Route07ProgCrgLbs;

    /// Delivered bits of a route (1..7).
    std::vector<int32_t>& deliveredBits(int route) { return this->*kBits[route - 1]; }
    /// Delivered pounds of a route (1..7).
    std::vector<float>& deliveredLbs(int route) { return this->*kMass[route - 1]; }
    /// Previous pounds of a route (1..7).
    std::vector<float>& previousLbs(int route) { return this->*kMassOld[route - 1]; }
    /// Trip pounds of a route (1..7).
    std::vector<float>& tripLbs(int route) { return this->*kMassThisTrip[route - 1]; }
    /// Progress pounds of a route (1..7).
    std::vector<float>& progressLbs(int route) { return this->*kProgLbs[route - 1]; }

    /// A member holding a list of integers.
    using IntList = std::vector<int32_t> GameCtlState::*;
    /// A member holding a list of floats.
    using FloatList = std::vector<float> GameCtlState::*;
    /// The delivered-bits members by route index, for name-driven tables.
    static constexpr std::array<IntList, kRouteCount> kBits{
        &GameCtlState::LVL01CargoTransportedBitset, &GameCtlState::LVL02CargoTransportedBitset,
        &GameCtlState::LVL03CargoTransportedBitset, &GameCtlState::LVL04CargoTransportedBitset,
        &GameCtlState::LVL05CargoTransportedBitset, &GameCtlState::LVL06CargoTransportedBitset,
        &GameCtlState::LVL07CargoTransportedBitset};
    /// The delivered-pounds members by route index.
    static constexpr std::array<FloatList, kRouteCount> kMass{
        &GameCtlState::LVL01CargoTransportedMass, &GameCtlState::LVL02CargoTransportedMass,
        &GameCtlState::LVL03CargoTransportedMass, &GameCtlState::LVL04CargoTransportedMass,
        &GameCtlState::LVL05CargoTransportedMass, &GameCtlState::LVL06CargoTransportedMass,
        &GameCtlState::LVL07CargoTransportedMass};
    /// The previous-pounds members by route index.
    static constexpr std::array<FloatList, kRouteCount> kMassOld{
        &GameCtlState::LVL01CargoTransportedMassOld, &GameCtlState::LVL02CargoTransportedMassOld,
        &GameCtlState::LVL03CargoTransportedMassOld, &GameCtlState::LVL04CargoTransportedMassOld,
        &GameCtlState::LVL05CargoTransportedMassOld, &GameCtlState::LVL06CargoTransportedMassOld,
        &GameCtlState::LVL07CargoTransportedMassOld};
    /// The trip-pounds members by route index.
    static constexpr std::array<FloatList, kRouteCount> kMassThisTrip{
        &GameCtlState::LVL01CargoTransportedMassThisTrip, &GameCtlState::LVL02CargoTransportedMassThisTrip,
        &GameCtlState::LVL03CargoTransportedMassThisTrip, &GameCtlState::LVL04CargoTransportedMassThisTrip,
        &GameCtlState::LVL05CargoTransportedMassThisTrip, &GameCtlState::LVL06CargoTransportedMassThisTrip,
        &GameCtlState::LVL07CargoTransportedMassThisTrip};
    /// The progress-pounds members by route index.
    static constexpr std::array<FloatList, kRouteCount> kProgLbs{
        &GameCtlState::Route01ProgCrgLbs, &GameCtlState::Route02ProgCrgLbs, &GameCtlState::Route03ProgCrgLbs,
        &GameCtlState::Route04ProgCrgLbs, &GameCtlState::Route05ProgCrgLbs, &GameCtlState::Route06ProgCrgLbs,
        &GameCtlState::Route07ProgCrgLbs};
};

}  // namespace sl
