// The coupling of towed pieces: once a second a check finds the pieces within reach of the
// truck's coupling point and shows the attach button; attach hinges the piece to the truck body,
// detach frees it again.
//
// The truck has one hitch, and a trailer from the trailer garage hangs on it too: while one is
// on, a piece in reach shows the note that the hitch is taken instead of the attach button, and
// attach couples nothing (a gun on the same hitch would lie in the trailer's way and jam the
// truck). Coupling a trailer lets go of any piece still hanging on the hitch.
//
// A piece's hinge holds nothing while its joint component is disabled: that is how the scene
// leaves an uncoupled piece, and how detach frees one (a joint from a body to itself, the other
// way to hold nothing, is refused by the physics layer).
#include <cmath>

#include "cargo/LoadUnload.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"

namespace sl {

namespace {

constexpr float kReach = 2.0f;  // half the side of the reach square around the coupling point

}  // namespace

void LoadUnload::CheckDistToTrailer() {
    TRKTrailerHitchGO = world().find("TrailerHitch");
    if (TRKTrailerHitchGO) TRKTrailerHitchPos = TRKTrailerHitchGO->position();
    TRLcloseToTruckCnt = 0;
    for (size_t k = 0; k < TRLTrailerHitchJoint.size() && k < TRLTrailerHitchCoord.size(); ++k) {
        const HingeJoint* joint = TRLTrailerHitchJoint[k];
        if (!joint) continue;
        const GameObject& piece = joint->gameObject();
        TRLTrailerHitchCoord[k] = piece.position();
        // Without a truck in the scene nothing is in reach.
        if (!TRKTrailerHitchGO) continue;
        if (std::fabs(TRKTrailerHitchPos.x - TRLTrailerHitchCoord[k].x) < kReach &&
            std::fabs(TRKTrailerHitchPos.y - TRLTrailerHitchCoord[k].y) < kReach && piece.activeSelf()) {
            TRLcloseToTruck_i = static_cast<int32_t>(k);
            ++TRLcloseToTruckCnt;
        }
    }
    // The unload hid the uncouple button; a piece coupled since brings it back.
    for (const HingeJoint* joint : TRLTrailerHitchJoint)
        if (joint && joint->enabled() && joint->gameObject().activeSelf()) showDetach();
    const bool taken = hitchTaken();
    if (AttachTrailerBtn) AttachTrailerBtn->gameObject().setActive(TRLcloseToTruckCnt != 0 && !taken);
    if (HitchTakenNote) HitchTakenNote->setActive(TRLcloseToTruckCnt != 0 && taken);
}

void LoadUnload::onDestroy() {
    world().global<CouplingCalls>().TrailerCoupled = nullptr;
    world().global<DriveCalls>().RstNotDelivCargo = nullptr;
}

bool LoadUnload::hitchTaken() const {
    const GameObject* trailer = world().global<GameCtlState>().TRLOnHitch;
    return trailer && trailer->activeInHierarchy();
}

void LoadUnload::showDetach() {
    if (DetachTrailerBtn && !DetachTrailerBtn->gameObject().activeSelf()) DetachTrailerBtn->gameObject().setActive(true);
}

void LoadUnload::releaseTowedPieces() {
    for (HingeJoint* joint : TRLTrailerHitchJoint)
        if (joint && joint->enabled()) joint->setEnabled(false);
}

namespace {

// The joint of piece i, or nullptr when i names no piece of this drive's list (an index left
// from an earlier drive, or a route without towed pieces).
HingeJoint* pieceJoint(const std::vector<GameObject*>& pieces, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= pieces.size() || !pieces[static_cast<size_t>(i)]) return nullptr;
    return pieces[static_cast<size_t>(i)]->getComponent<HingeJoint>();
}

}  // namespace

void LoadUnload::AttachTrailer() {
    HingeJoint* joint = pieceJoint(TRLTrailerHitch, TRLcloseToTruck_i);
    RigidBody* truck = world().global<GameCtlState>().TRKActiveRb;
    // Without a truck body the hinge would pin the piece to the world; with a trailer on the
    // hitch the piece would jam against it.
    if (!joint || !truck || hitchTaken()) return;
    TRLCargoHingejoint = joint;
    joint->connectedBody = truck;
    joint->setConnectedAnchor(world().global<GameCtlState>().TRKTrailerHitchCoord);
    joint->setEnabled(true);
    world().global<GameCtlState>().PieceOnHitch = &joint->gameObject();
    // A coupled piece can always be let go again (the unload hides the button).
    showDetach();
}

void LoadUnload::DetachTrailer() {
    HingeJoint* joint = pieceJoint(TRLTrailerHitch, TRLcloseToTruck_i);
    if (!joint) return;
    TRLCargoHingejoint = joint;
    joint->setEnabled(false);
    joint->connectedAnchor = world().global<GameCtlState>().TRKTrailerHitchCoord;
}

}  // namespace sl
