// Saved progress and route progress of the game controller.
#include "game/GameCtl.h"
#include "platform/world/World.h"
#include "shared/PrefKeys.h"

namespace sl {

void GameCtl::loadSavedProgress() {
    GameCtlState& g = state();
    const PrefStore& prefs = world().prefs();
    const int routeCount = table->count();
    for (int r = 1; r <= routeCount; ++r)
        for (int c = 0; c < kCargoCategories; ++c)
            g.deliveredBits(r)[static_cast<size_t>(c)] = prefs.getInt(crgBitKey(r, c));
    for (int r = 1; r <= routeCount; ++r)
        for (int s = 0; s < kCargoSlots; ++s)
            g.previousLbs(r)[static_cast<size_t>(s)] = prefs.loadFloat(trnsMassOldKey(r, s));
    for (int r = 1; r <= routeCount; ++r)
        for (int s = 0; s < kCargoSlots; ++s)
            g.progressLbs(r)[static_cast<size_t>(s)] = prefs.loadFloat(crgPrgKey(r, s));
}

void GameCtl::UpdateProgress() {
    GameCtlState& g = state();
    g.Game_Playing_Active = false;
    const int routeCount = table->count();

    // Per category: a category the route carries by its pounds, one it does not carry at 100.
    for (int r = 1; r <= routeCount; ++r) {
        const RouteRow& row = table->row(r);
        std::vector<float>& prog = g.progressLbs(r);
        std::vector<float>& total = totalLbs(r);
        prog.resize(kCargoSlots, 0.0f);
        total.resize(kCargoSlots, 0.0f);
        std::vector<float> pct(kCargoSlots, 0.0f);
        for (size_t k = 0; k < static_cast<size_t>(kCargoCategories); ++k)
            pct[k] = row.carries[k] ? prog[k] / total[k] * 100.0f : 100.0f;
        progressPct(r) = std::move(pct);
    }

    for (RouteFields& f : perRoute) f.chk = 0;
    RouteProgCrgPctThreshold = 100;
    for (int r = 2; r <= routeCount; ++r)
        if (GameObject* btn = routeButton(r)) btn->setActive(false);

    for (int r = 1; r <= routeCount; ++r) {
        const std::vector<float>& pct = progressPct(r);
        const std::vector<float>& total = totalLbs(r);
        uint8_t count = 0;
        for (size_t k = 0; k < static_cast<size_t>(kCargoCategories); ++k)
            if (pct[k] >= static_cast<float>(RouteProgCrgPctThreshold) || total[k] < 1.0f) ++count;
        route(r).chk = count;
        // The categories a route does not carry always count, so this is the share of the
        // carried ones that are complete.
        const int carried = table->row(r).carriedCount();
        const float share = (static_cast<float>(count) - static_cast<float>(kCargoCategories - carried)) /
                            static_cast<float>(carried);
        progressPct(r)[7] = std::min(1.0f, share) * 100.0f;
    }

    // A finished route opens the next one and unlocks its row's classes; a later row overwrites
    // an earlier one's.
    TRLClassUnlocked = 1;
    TRKClassUnlocked = 0;
    for (int r = 1; r <= routeCount; ++r) {
        if (route(r).chk != kCargoCategories) continue;
        if (r < routeCount)
            if (GameObject* btn = routeButton(r + 1)) btn->setActive(true);
        if (const std::optional<RouteUnlock>& u = table->row(r).unlocks) {
            TRKClassUnlocked = u->truckClass;
            TRLClassUnlocked = u->trailerClass;
        }
    }
    // Every class of the catalogue can be looked at in the garages.
    g.TRKClassBarCntMax = static_cast<int32_t>(TRKClasses.size()) - 1;
    TRLClassBarCntMax = static_cast<int32_t>(TRLClasses.size()) - 1;
}

}  // namespace sl
