/*
 * Writes the starting values of the saved progress into the preference store. The constructor
 * sizes the per-route arrays from the route table, and that size fixes how many routes a reset
 * covers. The reset operation then fills its own arrays and copies them out key by key: credits,
 * cargo bits, pounds delivered, old masses and bought masks. Nothing is read back from the store
 * on the way.
 */
#include "game/ResetPrefs.h"

#include "platform/world/World.h"
#include "shared/PrefKeys.h"

namespace sl {

ResetPrefs::ResetPrefs(const RouteTable& routes)
    : LVLCrgBit(static_cast<size_t>(routes.count())),
      LVLCrgPrg(static_cast<size_t>(routes.count())),
      LVLCrgOld(static_cast<size_t>(routes.count())) {}

void ResetPrefs::PreloadPrefs() {
    PrefStore& prefs = world().prefs();
    const int routeCount = static_cast<int>(LVLCrgBit.size());
    PLRCr = 0.0f;
    prefs.setFloat(kCreditsKey, PLRCr);
    // Routes are numbered from 1 in the keys and from 0 in the arrays, so route 1 is stored from
    // index 0.
    for (int r = 1; r <= routeCount; ++r) {
        auto& bits = LVLCrgBit[static_cast<size_t>(r - 1)];
        bits.fill(0);
        for (int c = 0; c < kCargoCategories; ++c) prefs.setInt(crgBitKey(r, c), bits[static_cast<size_t>(c)]);
    }
    // A reset route reads 0.0001 pounds delivered, which counts the same as nothing.
    for (int r = 1; r <= routeCount; ++r) {
        auto& prg = LVLCrgPrg[static_cast<size_t>(r - 1)];
        prg.fill(0.0001f);
        for (int s = 0; s < kCargoSlots; ++s) prefs.setFloat(crgPrgKey(r, s), prg[static_cast<size_t>(s)]);
    }
    for (int r = 1; r <= routeCount; ++r) {
        auto& old = LVLCrgOld[static_cast<size_t>(r - 1)];
        old.fill(0.0f);
        for (int s = 0; s < kCargoSlots; ++s) prefs.setFloat(trnsMassOldKey(r, s), old[static_cast<size_t>(s)]);
    }
    // Nothing bought but the first truck, every player's.
    const std::vector<std::string> masks = boughtMaskKeys(vehicleCatalogue(world()));
    Bought.assign(masks.size(), 0);
    // The value 1 sets bit 0, which marks model 0 of the first mask; the other masks stay 0.
    if (!Bought.empty()) Bought[0] = 1;
    for (size_t i = 0; i < masks.size(); ++i) prefs.setInt(masks[i], Bought[i]);
}

void registerResetPrefs(ComponentRegistry& registry, const RouteTableRef& routes) {
    registry.add<ResetPrefs>("ResetPrefs", [&routes](TypeBuilder<ResetPrefs>& b) {
        // The factory holds its own copy of the table reference, so it does not depend on the
        // caller's argument when it runs later.
        b.make([routes] { return std::make_unique<ResetPrefs>(*routes); });
        b.op("PreloadPrefs", &ResetPrefs::PreloadPrefs);
    });
}

}  // namespace sl
