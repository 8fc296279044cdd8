// Saved progress and route progress of the game controller.
#include "game/GameCtl.h"
#include "platform/world/World.h"
#include "shared/PrefKeys.h"

namespace sl {

namespace {

struct UnlockRow {
    int openedRoute;  // the route whose button a finished route shows
    int32_t truckClass;
    int32_t trailerClass;
};
// Indexed by finished route - 1 (routes 1..6); finishing route 7 opens nothing more.
constexpr UnlockRow kUnlocks[6] = {{2, 1, 1}, {3, 2, 1}, {4, 2, 2}, {5, 3, 2}, {6, 4, 2}, {7, 4, 2}};

}  // namespace

void GameCtl::loadSavedProgress() {
    GameCtlState& g = state();
    const PrefStore& prefs = world().prefs();
    for (int r = 1; r <= kRouteCount; ++r)
        for (int c = 0; c < kCargoCategories; ++c)
            g.deliveredBits(r)[static_cast<size_t>(c)] = prefs.getInt(crgBitKey(r, c));
    for (int r = 1; r <= kRouteCount; ++r)
        for (int s = 0; s < kCargoSlots; ++s)
            g.previousLbs(r)[static_cast<size_t>(s)] = prefs.loadFloat(trnsMassOldKey(r, s));
    for (int r = 1; r <= kRouteCount; ++r)
        for (int s = 0; s < kCargoSlots; ++s)
            g.progressLbs(r)[static_cast<size_t>(s)] = prefs.loadFloat(crgPrgKey(r, s));
}

void GameCtl::UpdateProgress() {
    GameCtlState& g = state();
    g.Game_Playing_Active = false;

    for (int r = 1; r <= kRouteCount; ++r) {
        std::vector<float>& prog = g.progressLbs(r);
        std::vector<float>& total = totalLbs(r);
        prog.resize(kCargoSlots, 0.0f);
        total.resize(kCargoSlots, 0.0f);
        std::vector<float> pct(kCargoSlots, 0.0f);
        if (r < kRouteCount) {
            for (int k : {0, 1, 2, 3, 6}) pct[static_cast<size_t>(k)] = prog[static_cast<size_t>(k)] / total[static_cast<size_t>(k)] * 100.0f;
            pct[4] = 100.0f;
            pct[5] = 100.0f;
        } else {
            pct = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 0.0f, 0.0f, 0.0f};
            pct[5] = prog[5] / total[5] * 100.0f;
            pct[6] = prog[6] / total[6] * 100.0f;
        }
        progressPct(r) = std::move(pct);
    }

    RouteProgCrgChk.fill(0);
    RouteProgCrgPctThreshold = 100;
    for (int r = 2; r <= kRouteCount; ++r)
        if (GameObject* btn = routeButton(r)) btn->setActive(false);

    for (int r = 1; r <= kRouteCount; ++r) {
        const std::vector<float>& pct = progressPct(r);
        const std::vector<float>& total = totalLbs(r);
        uint8_t count = 0;
        for (size_t k = 0; k < static_cast<size_t>(kCargoCategories); ++k)
            if (pct[k] >= static_cast<float>(RouteProgCrgPctThreshold) || total[k] < 1.0f) ++count;
        RouteProgCrgChk[static_cast<size_t>(r - 1)] = count;
        const float c = count;
        // The categories a route does not carry always count, so this is the share of the
        // carried ones that are complete.
        const float share = r < kRouteCount ? (c - 2.0f) / 5.0f : (c - 5.0f) * 0.5f;
        progressPct(r)[7] = std::min(1.0f, share) * 100.0f;
    }

    TRLClassUnlocked = 1;
    TRKClassUnlocked = 0;
    for (int r = 1; r <= 6; ++r) {
        if (RouteProgCrgChk[static_cast<size_t>(r - 1)] != 7) continue;
        const UnlockRow& row = kUnlocks[r - 1];
        if (GameObject* btn = routeButton(row.openedRoute)) btn->setActive(true);
        TRKClassUnlocked = row.truckClass;
        TRLClassUnlocked = row.trailerClass;
    }
    // Every class of the catalogue can be looked at in the garages.
    g.TRKClassBarCntMax = static_cast<int32_t>(TRKClasses.size()) - 1;
    TRLClassBarCntMax = static_cast<int32_t>(TRLClasses.size()) - 1;
}

}  // namespace sl
