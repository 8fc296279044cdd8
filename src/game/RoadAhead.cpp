/*
 * Picks the nearest STOP sign or traffic light ahead of the truck and turns it into a warning
 * line, once per frame. The positions and signs come from the controller, the truck's position and
 * speed from the shared powertrain values. The result goes into the shared RoadNotices record
 * first and from there to the plates, where a recent notice takes the place of the warning. The
 * route monitor writes the notices; here they are read and timed out.
 */
#include "game/RoadAhead.h"

#include <algorithm>
#include <string>

#include "game/GameCtl.h"
#include "game/NumberFormat.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/PowertrainShared.h"
#include "shared/RoadNotices.h"

namespace sl {

namespace {

constexpr float kZone = 10.0f;  // a sign's zone: its last 10 m, as the route monitor counts it
// Turns the truck's mph into metres per second: 60 mph gives about 26.7, so six seconds of warning
// reach about 160 m.
constexpr float kMphToMps = 1.601f / 3.6f;

enum class Kind { Other, Stop, Light };

// The match is on the exact label text; a missing label counts as a plain sign.
Kind kindOf(const TextLabel* label) {
    if (!label) return Kind::Other;
    if (label->text == "STOP") return Kind::Stop;
    if (label->text == "TLIGHT") return Kind::Light;
    return Kind::Other;
}

// Touches the object only when its state differs, since this runs every frame.
void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void setText(TextLabel* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

}  // namespace

void RoadAhead::start() {
    // Room for the longest warning, so that the first one shown mid-drive allocates nothing.
    constexpr size_t kWarningRoom = 64;
    line.reserve(kWarningRoom);
    world().global<RoadNotices>().warning.text.reserve(kWarningRoom);
    if (WarningTxt) WarningTxt->text.reserve(kWarningRoom);
}

void RoadAhead::lateUpdate() {
    RoadNotices& notes = world().global<RoadNotices>();
    RoadWarning& warning = notes.warning;
    const GameCtlState& g = world().global<GameCtlState>();
    const PowertrainShared& truck = world().global<PowertrainShared>();
    const int r = g.RouteSelected;
    // Cleared first, so that a path which finds nothing to warn of leaves the warning off. The
    // text keeps its last words, so readers must test showing before using it.
    warning.showing = false;
    if (Controller && g.Game_Playing_Active && Controller->routes().has(r)) {
        const std::vector<GameObject*>& signs = Controller->roadSigns(r);
        const std::vector<float>& pos = Controller->roadSignPos(r);
        const float x = truck.RbWheel1PosX;
        // Each sign's label, found once for the route's signs (what it says is read every frame).
        if (labelsOf != signs) {
            labelsOf = signs;
            labels.clear();
            // A sign without a label still gets a null entry, which keeps labels and signs on the
            // same index.
            for (const GameObject* sign : signs) labels.push_back(sign ? sign->getComponentInChildren<TextLabel>() : nullptr);
        }
        // The nearest STOP sign or light ahead, whatever plain signs stand before it.
        int32_t next = -1;
        float d = 0.0f;
        Kind kind = Kind::Other;
        for (size_t i = 0; i < signs.size() && i < pos.size(); ++i) {
            const float di = pos[i] - x;
            // Skips signs at or behind the front wheel and those no nearer than the best so far,
            // so the list needs no order. With x = 50, a plain sign at 100, a STOP at 180 and a
            // light at 260, the STOP is chosen at 130 m.
            if (di <= 0.0f || (next >= 0 && di >= d)) continue;
            const Kind k = kindOf(labels[i]);
            if (k == Kind::Other) continue;
            next = static_cast<int32_t>(i);
            d = di;
            kind = k;
        }
        // The sign warned of has been passed or is no longer the nearest, so the next one must
        // meet the distance test itself.
        if (next != warned) warned = -1;
        const float speed = truck.TRKSpdMphStat * kMphToMps;
        // Once shown, the warning stays although braking shortens the limit. At 60 mph it starts
        // about 170 m before the sign, zone included; at 10 mph the 40 m minimum applies, so it
        // would start at 50 m.
        if (next >= 0 && (warned == next || d - kZone <= std::max(kWarnMetres, kWarnSeconds * speed))) {
            warned = next;
            warning.showing = true;
            warning.light = kind == Kind::Light;
            warning.sign = next;
            warning.distance = d;
            // Written into a line kept from frame to frame: a warning counting down every frame
            // allocates nothing.
            std::string& text = line;
            if (d >= kZone) {
                // The same number as the next sign's readout beside it, when this is that sign.
                const bool readout = Controller->LVLDistToRoadSignNearestIndex == next &&
                                     Controller->LVLDistToRoadSignNearest < 1000.0f;
                // The controller's distance dates from the monitor's last run and can differ from
                // d; 1000 is its value for no sign ahead, where the index may be left over.
                const float shown = readout ? Controller->LVLDistToRoadSignNearest : d;
                text.assign(warning.light ? "Traffic light in " : "STOP sign in ");
                text += formatWhole(shown);
                text += " m";
            } else if (warning.light) {
                const GameObject* light = signs[static_cast<size_t>(next)];
                // Child 0 is a green lamp, as showLight switches it; with the light or lamp
                // missing the text stays on red.
                const GameObject* green = light ? light->child(0) : nullptr;
                text = green && green->activeSelf() ? "Green: drive on" : "Red light: wait here for green";
            } else {
                // The stopped flag belongs to the monitor's nearest sign, so it counts here only
                // when both mean the same sign.
                const bool stopped = Controller->LVLStopOrderStopped && Controller->LVLDistToRoadSignNearestIndex == next;
                text = stopped ? "Stopped: drive on" : "STOP sign: stop here";
            }
            if (warning.text != text) warning.text = text;
        }
    } else {
        // Outside a drive the sign warned of is forgotten, so the next drive starts with the
        // distance test.
        warned = -1;
    }

    // The serial is raised with each notice, so zero means none has been given yet.
    const bool noticed = notes.serial > 0 && world().time().time - notes.since < kRoadNoticeSeconds &&
                         g.Game_Playing_Active;
    show(NoticePlate, noticed);
    if (noticed) setText(NoticeTxt, notes.text);
    // A notice hides the plate only: the warning record stays set, and the "warning" property
    // still returns its text.
    show(WarningPlate, warning.showing && !noticed);
    if (warning.showing && !noticed) setText(WarningTxt, warning.text);
}

void registerRoadAhead(ComponentRegistry& registry) {
    registry.add<RoadAhead>("RoadAhead", [](TypeBuilder<RoadAhead>& b) {
        b.field("Controller", &RoadAhead::Controller)
            .field("WarningPlate", &RoadAhead::WarningPlate)
            .field("WarningTxt", &RoadAhead::WarningTxt)
            .field("NoticePlate", &RoadAhead::NoticePlate)
            .field("NoticeTxt", &RoadAhead::NoticeTxt);
        b.property<std::string>("warning", [](const RoadAhead& a) {
            const RoadWarning& w = a.world().global<RoadNotices>().warning;
            return w.showing ? w.text : std::string();
        });
        // Uses the plate's age limit but not the driving flag, so the text can outlast the drive.
        b.property<std::string>("notice", [](const RoadAhead& a) {
            const RoadNotices& n = a.world().global<RoadNotices>();
            return n.serial > 0 && a.world().time().time - n.since < kRoadNoticeSeconds ? n.text : std::string();
        });
    });
}

}  // namespace sl
