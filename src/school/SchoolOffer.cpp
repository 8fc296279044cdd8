#include "school/SchoolOffer.h"

#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "shared/PrefKeys.h"

namespace sl {

namespace {

// Progress pounds at or below this are none: a reset of the progress writes 0.0001.
constexpr float kNoPounds = 0.001f;

// Whether the save holds anything a player has done: credits, delivered cargo on any route
// (of as many as a route table may hold: the offer comes before the game knows its table).
bool hasPlayed(const PrefStore& prefs) {
    if (prefs.getFloat(kCreditsKey) != 0.0f) return true;
    for (int r = 1; r <= kMaxRoutes; ++r) {
        for (int c = 0; c < kCargoCategories; ++c)
            if (prefs.getInt(crgBitKey(r, c)) != 0) return true;
        for (int s = 0; s < kCargoSlots; ++s)
            if (prefs.getFloat(crgPrgKey(r, s)) > kNoPounds) return true;
    }
    return false;
}

}  // namespace

void SchoolOffer::awake() {
    const PrefStore& prefs = world().prefs();
    offered = !prefs.hasKey(kSchoolLessonsKey) && !hasPlayed(prefs);
    if (OfferPanel) OfferPanel->setActive(offered);
    if (NoteText) NoteText->text.clear();
}

void SchoolOffer::lateUpdate() {
    const int32_t passed = world().prefs().getInt(kSchoolLessonsKey);
    if (passed == shownPassed || !ProgressText) return;
    shownPassed = passed;
    int count = 0;
    for (int k = 0; k < lessonCount && k < 31; ++k) count += (passed >> k) & 1;
    ProgressText->text = count == 0 ? std::to_string(lessonCount) + " short lessons on driving the truck"
                         : count >= lessonCount ? "Every lesson passed"
                                                : std::to_string(count) + " of " + std::to_string(lessonCount) + " lessons passed";
}

void SchoolOffer::answer() {
    PrefStore& prefs = world().prefs();
    if (!prefs.hasKey(kSchoolLessonsKey)) prefs.setInt(kSchoolLessonsKey, 0);
    if (OfferPanel) OfferPanel->setActive(false);
}

void SchoolOffer::OpenSchool() {
    answer();
    const std::string why = world().sideScenes().open({scene, "", {}});
    if (NoteText) NoteText->text = why.empty() ? std::string() : "The driving school could not be opened: " + why;
}

void SchoolOffer::SkipSchool() { answer(); }

}  // namespace sl
