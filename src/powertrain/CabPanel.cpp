/*
 * Each frame lateUpdate pulls state from two sources, a TRK_Powertrain found up the object's
 * parents and the world's CabMessages, the type CabFeedback::step fills in. Both pointers are
 * looked up on first use and then kept. Values reach the widgets through setText and show, which
 * skip unset targets and unchanged values. The registration binds the widget fields by name and
 * adds properties that read the world directly, so they don't depend on lateUpdate having run.
 */
#include "powertrain/CabPanel.h"

#include <string_view>

#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "shared/CabMessages.h"

namespace sl {

namespace {

// (A view, so that the label's text is compared by its length first, without measuring the
// literal every frame; the few characters of a gear's or a range's name are compared here, a
// frame's commonest case, rather than in a call to the library's comparison.)
inline void setText(TextLabel* t, std::string_view text) {
    if (!t) return;
    const std::string& now = t->text;
    if (now.size() == text.size()) {
        if (text.size() <= 4) {
            // "1st" to "2nd" has equal lengths, so this loop finds the difference and the text is
            // written; "N" to "1st" differs in length and skips it.
            bool same = true;
            for (size_t i = 0; i < text.size(); ++i) same &= now[i] == text[i];
            if (same) return;
        } else if (now == text) {
            return;
        }
    }
    t->text = text;
}


void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void showLabel(TextLabel* t, bool on) {
    if (t) show(&t->gameObject(), on);
}

}  // namespace

std::string_view CabPanel::gearName(int32_t gear) {
    switch (gear) {
        case 0: return "R";
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        case 4: return "4th";
        case 5: return "5th";
        default: return "N";
    }
}

void CabPanel::lateUpdate() {
    if (!powertrain) powertrain = gameObject().getComponentInParent<TRK_Powertrain>();
    if (const TRK_Powertrain* pt = powertrain) {
        setText(GearTxt, gearName(pt->TrnGear));
        // One usable slot is enough. DriverKeys treats -10 as no position, so a table of {-10,
        // -10} hides the label.
        const bool transfer = pt->TRFGearDesAry.size() >= 2 && (pt->TRFGearDesAry[0] >= -1 || pt->TRFGearDesAry[1] >= -1);
        showLabel(RangeTxt, transfer);
        setText(RangeTxt, pt->TrfGear == 1 ? std::string_view("LO") : std::string_view("HI"));
        const bool front = pt->FWDGearDesAry.size() >= 2 && (pt->FWDGearDesAry[0] >= -1 || pt->FWDGearDesAry[1] >= -1);
        showLabel(DriveTxt, front);
        const bool six = pt->NrAxles == 3;
        // Three axles read "6WD" engaged and "4WD" otherwise, other trucks "4WD" and "2WD". The
        // length 3 fits every choice, so a new name must keep it.
        setText(DriveTxt, std::string_view(pt->FwdGear == 1 ? (six ? "6WD" : "4WD") : (six ? "4WD" : "2WD"), 3));
        show(HandbrakeLamp, pt->HandBrakeBtn);
    }
    if (!messages) messages = &world().global<CabMessages>();
    const CabMessages& m = *messages;
    show(MessagePlate, m.showing);
    if (m.showing) setText(MessageTxt, m.text);
}

void registerCabPanel(ComponentRegistry& registry) {
    registry.add<CabPanel>("CabPanel", [](TypeBuilder<CabPanel>& b) {
        b.field("GearTxt", &CabPanel::GearTxt)
            .field("RangeTxt", &CabPanel::RangeTxt)
            .field("DriveTxt", &CabPanel::DriveTxt)
            .field("HandbrakeLamp", &CabPanel::HandbrakeLamp)
            .field("MessagePlate", &CabPanel::MessagePlate)
            .field("MessageTxt", &CabPanel::MessageTxt);
        // CabFeedback clears only the showing flag and leaves the old text and codes in place,
        // hence the check here.
        b.property<std::string>("message", [](const CabPanel& p) {
            const CabMessages& m = p.world().global<CabMessages>();
            return m.showing ? m.text : std::string();
        });
        b.property<int32_t>("event", [](const CabPanel& p) {
            const CabMessages& m = p.world().global<CabMessages>();
            return m.showing ? static_cast<int32_t>(m.event) : 0;
        });
        b.property<int32_t>("reason", [](const CabPanel& p) {
            const CabMessages& m = p.world().global<CabMessages>();
            return m.showing ? static_cast<int32_t>(m.reason) : 0;
        });
        // Not tied to showing: the count rises with each newly raised message, so a repeat of the
        // same text after a hide can still be told apart.
        b.property<int32_t>("serial", [](const CabPanel& p) {
            return static_cast<int32_t>(p.world().global<CabMessages>().serial);
        });
    });
}

}  // namespace sl
