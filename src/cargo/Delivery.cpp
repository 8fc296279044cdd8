// Unloading and delivery accounting: items beyond the end line are delivered and hidden, the
// delivered pounds of every route are recomputed from the delivered bits and stored with the
// previous pounds; cargo left on the road goes back to its start at the end of a drive.
#include "cargo/LoadUnload.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/Calls.h"
#include "shared/PrefKeys.h"

namespace sl {

namespace {

constexpr float kPutBackHeight = 2.0f;

// Shared lists are made by the controller's start-up; a world without one still counts.
template <class T>
std::vector<T>& sized(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n, T{});
    return v;
}

float lineX(const std::vector<float>& lines, int route) {
    const auto i = static_cast<size_t>(route - 1);
    return i < lines.size() ? lines[i] : 0.0f;
}

}  // namespace

void LoadUnload::UnloadCargo() {
    GameCtlState& g = world().global<GameCtlState>();
    const int r = g.RouteSelected;
    if (DetachTrailerBtn) DetachTrailerBtn->gameObject().setActive(false);
    if (table->has(r)) {
        const float end = lineX(g.LVLEndPos, r);
        std::vector<int32_t>& bits = sized(g.deliveredBits(r), kCargoCategories);
        const std::vector<GameObjectArray>& list = cargo(r);
        for (size_t c = 0; c < list.size() && c < static_cast<size_t>(kCargoCategories); ++c) {
            const std::vector<GameObject*>& items = list[c].Cargo;
            for (size_t j = 0; j < items.size() && j < kMaxItemsPerCategory; ++j) {
                GameObject* item = items[j];
                if (!item || !(item->position().x > end)) continue;
                bits[c] = static_cast<int32_t>(static_cast<uint32_t>(bits[c]) | (1u << j));
                item->setActive(false);
            }
        }
    }
    PrefStore& prefs = world().prefs();
    for (int route = 1; route <= table->count(); ++route) {
        const std::vector<int32_t>& bits = sized(g.deliveredBits(route), kCargoCategories);
        for (int c = 0; c < kCargoCategories; ++c) prefs.setInt(crgBitKey(route, c), bits[static_cast<size_t>(c)]);
    }
    UpdateCargoStatus();
    // The counted trip can be paid now: the trip-finished menu offers its payment buttons.
    if (auto& unloaded = world().global<SettlementCalls>().TripUnloaded) unloaded();
}

void LoadUnload::UpdateCargoStatus() {
    GameCtlState& g = world().global<GameCtlState>();
    for (int r = 1; r <= table->count(); ++r) sized(g.tripLbs(r), kCargoSlots)[7] = 0.0f;
    for (int r = 1; r <= table->count(); ++r) {
        std::vector<float>& delivered = g.deliveredLbs(r);
        delivered.assign(kCargoSlots, 0.0f);
        std::vector<float>& trip = g.tripLbs(r);
        std::vector<float>& previous = sized(g.previousLbs(r), kCargoSlots);
        const std::vector<int32_t>& bits = sized(g.deliveredBits(r), kCargoCategories);
        const std::vector<GameObjectArray>& list = cargo(r);
        for (size_t c = 0; c < static_cast<size_t>(kCargoCategories); ++c) {
            const auto word = static_cast<uint32_t>(bits[c]);
            const std::vector<GameObject*> none;
            const std::vector<GameObject*>& items = c < list.size() ? list[c].Cargo : none;
            for (size_t j = 0; j < items.size() && j < kMaxItemsPerCategory; ++j)
                if (word & (1u << j)) delivered[c] += poundsOf(items[j]);
            trip[c] = delivered[c] - previous[c];
            previous[c] = delivered[c];
            trip[7] += trip[c];
            delivered[7] += delivered[c];
        }
        // Progress is the delivered list itself from now on: the two are equal after every count.
        g.progressLbs(r) = delivered;
    }
    PrefStore& prefs = world().prefs();
    for (int r = 1; r <= table->count(); ++r)
        for (int s = 0; s < kCargoSlots; ++s) prefs.setFloat(crgPrgKey(r, s), g.deliveredLbs(r)[static_cast<size_t>(s)]);
    for (int r = 1; r <= table->count(); ++r)
        for (int s = 0; s < kCargoSlots; ++s) prefs.setFloat(trnsMassOldKey(r, s), g.previousLbs(r)[static_cast<size_t>(s)]);
}

void LoadUnload::RstNotDelivCargo() {
    GameCtlState& g = world().global<GameCtlState>();
    g.Game_Playing_Active = false;
    const int r = g.RouteSelected;
    if (!table->has(r)) return;
    const float start = lineX(g.LVLStartPos, r), end = lineX(g.LVLEndPos, r);
    const std::vector<GameObjectArray>& list = cargo(r);
    const std::vector<GameObjectPosArray>& starts = startPos(r);
    for (size_t c = 0; c < list.size(); ++c) {
        const std::vector<GameObject*>& items = list[c].Cargo;
        const std::vector<float>* slots = c < starts.size() ? &starts[c].CargoStartPos : nullptr;
        for (size_t j = 0; j < items.size(); ++j) {
            GameObject* item = items[j];
            // An item whose start was never recorded (no set-up yet) stays where it is.
            if (!item || !slots || j >= slots->size()) continue;
            const float x = item->position().x;
            if (!(x > start && x < end)) continue;
            // A towed piece still coupled would drag the truck to where it is put back (and be
            // flung back itself): it goes back uncoupled.
            if (auto* hinge = item->getComponent<HingeJoint>(); hinge && hinge->enabled()) hinge->setEnabled(false);
            item->setPosition({(*slots)[j], kPutBackHeight, 0.0f});
            item->setRotation(0.0f);
            if (auto* rb = item->getComponent<RigidBody>()) rb->setVelocity({0.0f, 0.0f});
        }
    }
}

}  // namespace sl
