// The route monitor: loading and unloading panels, the position indicator, the next road sign
// and the road rules at STOP signs and traffic lights.
#include <algorithm>
#include <string>

#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/PowertrainShared.h"
#include "shared/RoadNotices.h"

namespace sl {

namespace {

constexpr float kZone = 10.0f;         // a sign's zone: the last 10 units before it
constexpr float kNoSignAhead = 1000.0f;
constexpr float kMaxLightWait = 20.0f;  // seconds
// Must equal the period PlayGame gives the repeating timer, because the light's countdown
// subtracts this amount once per run instead of measuring time.
constexpr float kRunPeriod = 0.5f;      // seconds of game time between runs
constexpr float kStoppedMph = 1.0f;

const TextLabel* labelOf(const GameObject* o) { return o ? o->getComponentInChildren<TextLabel>() : nullptr; }

}  // namespace

void showLight(GameObject& light, bool green) {
    // Children 0 and 1 are the green lamps; the others the red one, which goes out as they light.
    for (size_t c = 0; c < light.childCount(); ++c)
        if (GameObject* lamp = light.child(c)) lamp->setActive(c < 2 ? green : !green);
}

namespace {

}  // namespace

void GameCtl::CheckPlayerPos() {
    GameCtlState& g = state();
    // The active truck's front-wheel x and speed as its powertrain last published them.
    const PowertrainShared& truck = world().global<PowertrainShared>();
    const float x = truck.RbWheel1PosX;
    const float speedMph = truck.TRKSpdMphStat;
    const int r = g.RouteSelected;
    const bool routeKnown = routes().has(r);
    const auto ri = static_cast<size_t>(r - 1);
    const float S = routeKnown && ri < g.LVLStartPos.size() ? g.LVLStartPos[ri] : 0.0f;
    const float E = routeKnown && ri < g.LVLEndPos.size() ? g.LVLEndPos[ri] : 0.0f;

    if (x < S && LoadMenu && !LoadMenu->activeSelf()) {
        if (LoadMenuBtn) LoadMenuBtn->setActive(true);
    } else if (Player && Player->position().x > S) {
        if (LoadMenuBtn) LoadMenuBtn->setActive(false);
        if (LoadMenu) LoadMenu->setActive(false);
    }

    if (UnloadMenu) UnloadMenu->setActive(x > E && g.Game_Playing_Active);

    LVLProgFac = (x - S) / (E - S);
    if (LVLPosInd) LVLPosInd->setLocalPosition({LVLPosBarWidth * (LVLProgFac - 0.5f), 0.0f, 0.0f});

    std::vector<GameObject*>* signs = routeKnown ? &roadSigns(r) : nullptr;
    if (signs) {
        const std::vector<float>& pos = roadSignPos(r);
        LVLDistToRoadSignNearest = kNoSignAhead;
        LVLNextSignIsSTOP = false;
        LVLNextSignIsTLIGHT = false;
        for (size_t i = 0; i < signs->size() && i < pos.size(); ++i) {
            const float d = pos[i] - x;
            LVLDistToRoadSign = d;
            if (d > 0.0f && d < LVLDistToRoadSignNearest) {
                LVLDistToRoadSignNearest = d;
                if (LVLRoadSignDist) LVLRoadSignDist->text = formatWhole(d);
                LVLDistToRoadSignNearestIndex = static_cast<int32_t>(i);
                if (const TextLabel* label = labelOf((*signs)[i])) {
                    LVLNextSignIsSTOP = label->text == "STOP";
                    LVLNextSignIsTLIGHT = !LVLNextSignIsSTOP && label->text == "TLIGHT";
                }
            }
            // The index may be left over from a drive on a route with more signs: use it only
            // within this route's list.
            const int32_t idx = LVLDistToRoadSignNearestIndex;
            if (idx >= 0 && static_cast<size_t>(idx) < signs->size() && LVLRoadSignPic) {
                const GameObject* shown = (*signs)[static_cast<size_t>(idx)];
                const Sprite* from = shown ? shown->getComponent<Sprite>() : nullptr;
                if (Sprite* to = LVLRoadSignPic->getComponent<Sprite>(); to && from) to->image = from->image;
            }
        }
    }

    // A sign whose stop is still pending and that is no longer the next one ahead has been
    // passed: the stop is missed, and the driver hears so now, not at the payment.
    if (zoneSign >= 0 && (LVLDistToRoadSignNearestIndex != zoneSign || LVLDistToRoadSignNearest >= kNoSignAhead)) {
        if (zonePending > 0) announceMissedStop(zoneIsLight, zonePending);
        zoneSign = -1;
        zonePending = 0;
    }

    if (LVLNextSignIsSTOP || LVLNextSignIsTLIGHT) {
        if (LVLDistToRoadSignNearest < kZone && LVLDistToRoadSignNearestPrev > kZone) {
            ++LVLStopOrder;
            LVLTLightTimer = kMaxLightWait * world().random().game.range(0.0f, 1.0f);
            zoneSign = LVLDistToRoadSignNearestIndex;
            zoneIsLight = LVLNextSignIsTLIGHT;
            ++zonePending;
        }
        if (LVLNextSignIsSTOP && LVLDistToRoadSignNearest > 0.0f && LVLDistToRoadSignNearest < kZone &&
            speedMph < kStoppedMph && !LVLStopOrderStopped) {
            LVLStopOrderStopped = true;
            --LVLStopOrder;
            zonePending = std::max(0, zonePending - 1);
        }
    }

    if (LVLNextSignIsTLIGHT && LVLDistToRoadSignNearest > 0.0f && LVLDistToRoadSignNearest < kZone) {
        LVLTLightTimer -= kRunPeriod;
        if (LVLTLightTimer <= 0.0f && !LVLTlightIsGreen) {
            LVLTlightIsGreen = true;
            const int32_t idx = LVLDistToRoadSignNearestIndex;
            if (signs && idx >= 0 && static_cast<size_t>(idx) < signs->size())
                if (GameObject* light = (*signs)[static_cast<size_t>(idx)]) showLight(*light, true);
            --LVLStopOrder;
            zonePending = std::max(0, zonePending - 1);
        }
    }

    if (LVLDistToRoadSignNearest > kZone) {
        LVLStopOrderStopped = false;
        LVLTlightIsGreen = false;
    }
    LVLDistToRoadSignNearestPrev = LVLDistToRoadSignNearest;
}

void GameCtl::announceMissedStop(bool light, int32_t stops) {
    RoadNotices& n = world().global<RoadNotices>();
    n.kind = light ? RoadNoticeKind::RanRedLight : RoadNoticeKind::MissedStop;
    n.credits = kCreditsPerMissedStop * static_cast<float>(stops);
    n.text = std::string(light ? "Ran the red light" : "Missed the STOP sign") + ": " + formatWhole(n.credits) +
             " credits off the pay";
    n.since = world().time().time;
    ++n.serial;
}

void GameCtl::forgetZone() {
    zoneSign = -1;
    zonePending = 0;
}

}  // namespace sl
