// The cargo inventory: the drive's set-up of every item's start x, the hiding of delivered
// items, the towed-piece lists, and the diagnostic totals per route and category.
#include <set>
#include <sstream>

#include "cargo/LoadUnload.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// Prepares the cargo lists for a drive and turns body mass into pounds. An item's index ties its
// data together: the same j picks the object, its start slot and its delivered bit, so reordering
// a list changes which item a stored bit refers to. InitLoadUnload fills the towed-piece lists
// that the timed reach check walks, and the start positions that RstNotDelivCargo puts items back
// to. The totals of CalcTotalCargo are separate from the delivered pounds, though both rely on
// poundsOf.
constexpr float kReachCheckDelay = 1.0f;
constexpr float kReachCheckPeriod = 1.0f;
constexpr int kTowedCategory = 6;

}  // namespace

// The count is read from the member, not from the moved-from parameter. This works because table
// is declared before perRoute and so is initialized first.
LoadUnload::LoadUnload(RouteTableRef routes) : table(std::move(routes)), perRoute(static_cast<size_t>(table->count())) {}

LoadUnloadState& LoadUnload::state() const { return world().global<LoadUnloadState>(); }

std::string LoadUnload::validate() const {
    // One set spans all routes and categories, so an object shared by two routes is reported as
    // well; it would otherwise have two delivered bits and count twice.
    std::set<const GameObject*> seen;
    for (int r = 1; r <= table->count(); ++r) {
        const std::string rr = "LVL" + routeDigits(r);
        const std::vector<GameObjectArray>& list = cargo(r);
        const std::vector<GameObjectPosArray>& starts = startPos(r);
        for (size_t c = 0; c < list.size(); ++c) {
            const std::string field = rr + "Cargo" + std::to_string(c);
            const std::vector<GameObject*>& items = list[c].Cargo;
            if (items.size() > kMaxItemsPerCategory)
                return field + ": " + std::to_string(items.size()) + " items; a category holds at most 32";
            const size_t slotCount = c < starts.size() ? starts[c].CargoStartPos.size() : 0;
            // An empty start list passes because InitLoadUnload sizes it. A partly filled one,
            // such as 3 slots for 4 items, is refused.
            if (slotCount != 0 && slotCount != items.size())
                return rr + "CargoStartPos" + std::to_string(c) + ": " + std::to_string(slotCount) + " start slots for " +
                       std::to_string(items.size()) + " items";
            for (size_t j = 0; j < items.size(); ++j) {
                const GameObject* o = items[j];
                const std::string place = field + "[" + std::to_string(j) + "]";
                if (!o) return place + ": names no object";
                if (!seen.insert(o).second) return place + ": '" + o->path() + "' is listed twice";
                std::string missing;
                if (!o->getComponent<RigidBody>()) missing = "RigidBody";
                else if (!o->getComponent<Sprite>()) missing = "Sprite";
                else if (!o->getComponent<TextLabel>()) missing = "TextLabel";
                else if (c == kTowedCategory && !o->getComponent<HingeJoint>()) missing = "HingeJoint";
                if (!missing.empty())
                    return place + ": " + kCategoryNames[c] + " item '" + o->path() + "' has no " + missing;
            }
        }
    }
    return {};
}

void LoadUnload::InitLoadUnload() {
    const int r = world().global<GameCtlState>().RouteSelected;
    TRKTrailerHitchGO = world().find("TrailerHitch");
    const bool routeKnown = table->has(r);

    if (routeKnown) {
        // The three lists stay parallel: a null piece still adds an entry to each, so an index
        // found through the joints names the same piece in TRLTrailerHitch.
        TRLTrailerHitch.clear();
        TRLTrailerHitchCoord.clear();
        TRLTrailerHitchJoint.clear();
        for (GameObject* piece : cargo(r).at(kTowedCategory).Cargo) {
            TRLTrailerHitch.push_back(piece);
            // Only a placeholder; CheckDistToTrailer writes the real position before comparing it.
            TRLTrailerHitchCoord.push_back({1.0f, 1.0f, 1.0f});
            TRLTrailerHitchJoint.push_back(piece ? piece->getComponent<HingeJoint>() : nullptr);
        }
    }

    // One reach check for the whole run: a second one would only repeat the same check.
    if (!world().isInvoking(*this, "CheckDistToTrailer"))
        world().invokeRepeating(*this, "CheckDistToTrailer", kReachCheckDelay, kReachCheckPeriod);

    // The reach check is started even for an unknown route, but there are no items to record or
    // hide.
    if (!routeKnown) return;
    std::vector<GameObjectArray>& list = cargo(r);
    std::vector<GameObjectPosArray>& starts = startPos(r);
    starts.resize(list.size());
    for (size_t c = 0; c < list.size(); ++c) {
        const std::vector<GameObject*>& items = list[c].Cargo;
        std::vector<float>& slot = starts[c].CargoStartPos;
        // New slots start at 0, and the slot of a null item keeps whatever it held.
        slot.resize(items.size(), 0.0f);
        for (size_t j = 0; j < items.size(); ++j)
            if (items[j]) slot[j] = items[j]->position().x;
    }
    // This list may be shorter than the categories, even empty; categories without a word hide
    // nothing.
    const std::vector<int32_t>& bits = world().global<GameCtlState>().deliveredBits(r);
    for (size_t c = 0; c < list.size() && c < bits.size(); ++c) {
        // Unsigned, so bit 31 is tested like the others. A word of 5 (binary 101) hides items 0
        // and 2.
        const auto word = static_cast<uint32_t>(bits[c]);
        const std::vector<GameObject*>& items = list[c].Cargo;
        for (size_t j = 0; j < items.size() && j < kMaxItemsPerCategory; ++j)
            if (items[j] && (word & (1u << j))) items[j]->setActive(false);
    }
}

// A mass of 7 gives 7 / 0.14 = 50 pounds.
float poundsOf(const GameObject* item) {
    const RigidBody* rb = item ? item->getComponent<RigidBody>() : nullptr;
    return rb ? rb->getMass() / kMassPerLb : 0.0f;
}

void LoadUnload::CalcTotalCargo() {
    for (int r = 1; r <= table->count(); ++r) {
        std::vector<float>& total = perRoute[static_cast<size_t>(r - 1)].totalTemp;
        // Refilled with zeros, so repeated calls do not add up.
        total.assign(kCargoSlots, 0.0f);
        const std::vector<GameObjectArray>& list = cargo(r);
        // Hidden items are counted too, so delivered cargo stays in the total.
        for (size_t c = 0; c < list.size() && c < static_cast<size_t>(kCargoCategories); ++c)
            for (const GameObject* item : list[c].Cargo) total[c] += poundsOf(item);
        for (int c = 0; c < kCargoCategories; ++c) total[7] += total[static_cast<size_t>(c)];
        std::ostringstream line;
        line << "TotCrg_LVL" << routeDigits(r) << ": ";
        for (int s = 0; s < kCargoSlots; ++s) line << (s ? "," : "") << total[static_cast<size_t>(s)];
        world().log().line(line.str());
    }
}

}  // namespace sl
