/*
 * Holds the vocabulary of step checks and tests that lessons and their steps are filled in
 * consistently. Each validate returns the first problem it finds as text, or an empty string when
 * there is none.
 */
#include "school/Lesson.h"

#include <algorithm>

#include "platform/ui/Settings.h"
#include "platform/ui/Ui.h"
#include "platform/world/GameObject.h"

namespace sl {

const std::vector<std::string>& lessonChecks() {
    static const std::vector<std::string> checks{
        "ignition",  "engine",       "clutch",        "gear",     "downshift", "moving",     "slow",    "stop_at",
        "reach",     "stop_sign",    "red_light",     "transfer_low", "transfer_high", "front_in", "crane_open",
        "crane_closed", "selected",  "grabbed",       "on_bed",   "coupled"};
    return checks;
}

namespace {

// Lists the checks that look at an object. A new check that reads target must be added here as
// well as to lessonChecks, or a step without its target passes validation.
bool needsTarget(const std::string& check) {
    static const std::vector<std::string> withTarget{"stop_at", "reach", "stop_sign", "red_light",
                                                     "selected", "grabbed", "on_bed", "coupled"};
    return std::find(withTarget.begin(), withTarget.end(), check) != withTarget.end();
}

}  // namespace

std::string LessonStep::validate() const {
    const auto& checks = lessonChecks();
    // The name must match exactly, case included; a miss is answered with the whole list of known
    // names.
    if (std::find(checks.begin(), checks.end(), check) == checks.end()) {
        std::string known;
        for (const std::string& c : checks) known += (known.empty() ? "" : ", ") + c;
        return "check: '" + check + "' is not one of " + known;
    }
    if (needsTarget(check) && !target) return "target: the check '" + check + "' needs an object to look at";
    if (goal.empty()) return "goal: a step says what to do";
    // An empty action is allowed and names no keys; only a filled one must be known to the
    // settings.
    if (!action.empty() && !actionFromName(action)) return "action: '" + action + "' is not an action of the settings";
    if (press && !press->getComponent<Button>()) return "press: '" + press->path() + "' is not a button";
    return {};
}

std::string Lesson::validate() const {
    if (title.empty()) return "title: a lesson has a title";
    if (!start) return "start: names no object";
    if (steps.empty()) return "steps: a lesson has at least one step";
    // Only the presence of a LessonStep is tested here; its goal, check and target are left to
    // LessonStep's own validate.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i]) return "steps[" + std::to_string(i) + "]: names no object";
        if (!steps[i]->getComponent<LessonStep>())
            return "steps[" + std::to_string(i) + "]: '" + steps[i]->path() + "' carries no LessonStep";
    }
    return {};
}

}  // namespace sl
