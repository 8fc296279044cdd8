#pragma once
// The driving school's lessons as content: each lesson a scene object with its steps below it,
// each step a goal of one line, the check that passes it, and the control to point at.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sl {

class GameObject;

/// What passes a step (LessonStep::check), read from the truck, the crane and the ground:
///
/// | check | passes when |
/// |---|---|
/// | `ignition` | the ignition is on |
/// | `engine` | the engine runs on its own (the starter let go) |
/// | `clutch` | the clutch pedal is down past its release point |
/// | `gear` | gear `value` is in (-1 neutral, 0 reverse, 1 .. 5) |
/// | `downshift` | gear `value` is in, taken while rolling (above 3 mph) |
/// | `moving` | the truck rolls at `value` mph or more with the clutch up |
/// | `slow` | the truck is down to `value` mph or less |
/// | `stop_at` | the truck stands within `value` m of `target` (past it by more: failed) |
/// | `reach` | the front wheel is past `target` |
/// | `stop_sign` | the truck stood still in the 10 m before STOP sign `target` (past it first: failed) |
/// | `red_light` | the truck waited in the 10 m before light `target` until it turned green, `value` s on (past it while red: failed) |
/// | `transfer_low`, `transfer_high` | the transfer is in its low / high range |
/// | `front_in` | the front drive is in |
/// | `crane_open`, `crane_closed` | the crane panel is shown / closed |
/// | `selected`, `grabbed` | the crane has `target` selected / holds it |
/// | `on_bed` | `target` lies on the truck, let go, at rest |
/// | `coupled` | towed piece `target` hangs on the truck's hitch |
const std::vector<std::string>& lessonChecks();

/// One step of a lesson.
class LessonStep : public Component {
public:
    std::string goal;               ///< the one line shown while this is the step to do
    std::string check;              ///< what passes it (lessonChecks)
    GameObject* target = nullptr;   ///< the marker, sign, item or gun the check looks at
    float value = 0.0f;             ///< the check's number: a gear, mph, metres or seconds
    GameObject* control = nullptr;  ///< the control to point at: a cab control, a button, a world object
    std::string action;             ///< the settings action whose keys and pad buttons to name ("clutch")
    GameObject* press = nullptr;    ///< a button that Enter clicks for this step (the crane's), or none

    /// A known check, with the target it needs, and a known action.
    std::string validate() const override;
};

/// One lesson: its title, where it starts and its steps.
class Lesson : public Component {
public:
    std::string title;                 ///< "Start the engine"
    GameObject* start = nullptr;       ///< where the truck is put when it begins afresh
    float startBehind = 0.0f;          ///< how far before start the truck may stand and go on from there
    float startAhead = 0.0f;           ///< how far past start
    bool resetCargo = false;           ///< the practice cargo goes back to its place first (the crane lesson)
    std::string film;                  ///< the instruction film's operation (LinkWebBrowser), "" for none
    std::vector<GameObject*> steps;    ///< the objects carrying its LessonSteps, in order

    /// A start and at least one step, each carrying a LessonStep.
    std::string validate() const override;
};

}  // namespace sl
