#pragma once
// Calls from a component of one folder to a component of another.
//
// The pattern, the same for every call that crosses folders: the owner of an operation fills
// its slot in one of these structs when it is created (each struct is one value per world,
// reached with world().global<T>()); a caller calls through the slot and does nothing when it
// is empty, which is how scenes and tests without the owner run. A caller never includes
// another game folder's component header.
#include <functional>

namespace sl {

/// The camera's class-wide framings, filled by GameCam.
struct CameraCalls {
    std::function<void()> CamReverseGearStat;  ///< reverse-gear framing
    std::function<void()> CamCustStat;         ///< the player's custom framing
    std::function<void()> CamTRKMenu;          ///< truck-garage framing
    std::function<void()> CamTRLMenu;          ///< trailer-garage framing
    std::function<void()> GameCamUpdate;       ///< follow the active truck, home framing
};

/// The trip settlement's side of the trip-finished menu, filled by GameCtl. The menu offers its
/// two payment buttons once per unloaded trip, and the bonus payment only after a completed
/// showing of the rewarded advert.
struct SettlementCalls {
    /// A trip's cargo has been unloaded and counted: its payment is offered. Called by the
    /// unloading (LoadUnload's UnloadCargo) after every count.
    std::function<void()> TripUnloaded;
    /// A showing of the rewarded advert was watched to the end: the bonus payment is earned, for
    /// one payment. Called by RewardedAdsButton.
    std::function<void()> AdRewardEarned;
};

/// The end of a drive on the cargo's side, filled by LoadUnload.
struct DriveCalls {
    /// Puts the cargo left on the road back at its start and ends the drive (RstNotDelivCargo).
    /// Called by the trip-finished menu when the player leaves it.
    std::function<void()> RstNotDelivCargo;
};

/// The coupling of towed pieces, filled by LoadUnload.
struct CouplingCalls {
    /// A trailer has just been hinged to the active truck's coupling point: any towed piece
    /// still hanging there from an earlier drive lets go. Called by the trailer garage.
    std::function<void()> TrailerCoupled;
};

}  // namespace sl
