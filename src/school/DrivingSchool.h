#pragma once
// The driving school: lessons on a practice ground of its own, played as a scene over the game.
// Each lesson is a list of steps (Lesson.h); the school shows the step to do in one line, rings
// the control to use and names its keys and pad buttons, and passes the step when the truck, the
// crane or the ground say it is done. What goes wrong on the way (a stall, a refused gear, a STOP
// sign passed) is named the moment it happens, with what to try. A passed lesson is kept in the
// save file ("SchoolLessonsPassed", docs/save-format.md).
//
// The school reads the truck and the crane through their fields, as telemetry does, and moves
// nothing of theirs: the player drives, with the cab's controls, keys or a gamepad. Of its own it
// puts the truck and the practice cargo back at a lesson's start, and turns its traffic light.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "school/FieldProbe.h"

namespace sl {

class Button;
class GameObject;
class Lesson;
class LessonStep;
class RigidBody;
class TextLabel;

/// The driving school (one in its scene).
class DrivingSchool : public Component {
public:
    // The drive.
    GameObject* Truck = nullptr;          ///< the practice truck's model (the one PracticeDrive drives)
    GameObject* CargoHandling = nullptr;  ///< the object carrying LoadUnload (the crane and the coupling)
    GameObject* Films = nullptr;          ///< the object carrying LinkWebBrowser (the lessons' films)
    std::vector<GameObject*> Lessons;     ///< the lessons, in order, each carrying a Lesson
    std::vector<GameObject*> Cargo;       ///< the practice cargo, put back at the crane lesson's start

    // The screen.
    TextLabel* TitleText = nullptr;       ///< "Lesson 2 of 6: Move off"
    TextLabel* GoalText = nullptr;        ///< the step to do, in one line
    TextLabel* HintText = nullptr;        ///< what went wrong and what to try
    TextLabel* KeysText = nullptr;        ///< the keys and pad buttons of the control to use
    TextLabel* StepText = nullptr;        ///< "Step 3 of 6"
    TextLabel* MainBtnText = nullptr;     ///< the label of the panel's button: skip / next lesson / try again / back
    GameObject* FilmBtn = nullptr;        ///< shown for a lesson that has a film
    GameObject* Highlight = nullptr;      ///< the ring round the control to use: four bars as children
    GameObject* MenuScreen = nullptr;     ///< the list of lessons (the school paused meanwhile)
    std::vector<GameObject*> MenuRows;    ///< its rows, one button with a label per lesson
    TextLabel* MenuNote = nullptr;        ///< "3 of 6 lessons passed"
    GameObject* DoneScreen = nullptr;     ///< shown when the last lesson is over
    TextLabel* DoneText = nullptr;        ///< what it says
    GameObject* LoadBtn = nullptr;        ///< opens the crane panel, while a step asks for it
    GameObject* CraneMenu = nullptr;      ///< the crane panel

    // What the school is doing (watchable).
    int32_t lesson = -1;       ///< index of the current lesson (-1 before the first)
    int32_t step = 0;          ///< index of its step to do
    int32_t passed = 0;        ///< the lessons passed: bit k for lesson k (saved)
    std::string phase;         ///< "lesson", "passed", "failed", "done"; the menu pauses any of them
    std::string goal;          ///< the line the panel shows as the goal
    std::string hint;          ///< what went wrong and what to try, while it is shown ("" none)
    int32_t hints = 0;         ///< hints given since the school opened
    float lessonTime = 0.0f;   ///< seconds of the current lesson
    float schoolTime = 0.0f;   ///< seconds since the school opened (game time)

    /// Every object named, the lessons carrying Lessons.
    std::string validate() const override;
    /// Finds the truck's powertrain and the crane, reads the lessons passed from the save file.
    void awake() override;
    /// Begins with the first lesson not yet passed (all passed: the list of lessons).
    void start() override;
    /// Checks the step to do and watches for what goes wrong.
    void fixedUpdate() override;
    /// The panel, the ring and the keys of the school's own buttons (Enter, Tab, Backspace).
    void lateUpdate() override;

    /// The panel's button: skip the lesson, next lesson, try again, or back to the game.
    void MainButton();
    /// Plays the current lesson's film over the school.
    void WatchFilm();
    /// Shows the list of lessons and pauses the school.
    void OpenLessons();
    /// Closes the list of lessons and drives on.
    void CloseLessons();
    /// Leaves the school: back to the game (or the end of a run of the school alone).
    void LeaveSchool();
    /// Opens the crane panel in place of its button.
    void ShowCrane();
    /// Closes the crane panel (bound after the cargo handling's ExitLoading).
    void CloseCrane();
    void Lesson0() { pick(0); }  ///< begins lesson 1 from the list
    void Lesson1() { pick(1); }  ///< begins lesson 2 from the list
    void Lesson2() { pick(2); }  ///< begins lesson 3 from the list
    void Lesson3() { pick(3); }  ///< begins lesson 4 from the list
    void Lesson4() { pick(4); }  ///< begins lesson 5 from the list
    void Lesson5() { pick(5); }  ///< begins lesson 6 from the list
    void Lesson6() { pick(6); }  ///< begins lesson 7 from the list
    void Lesson7() { pick(7); }  ///< begins lesson 8 from the list

    /// The most lessons the list offers.
    static constexpr int kMaxLessons = 8;

private:
    enum class Outcome { Pending, Pass, Fail };
    struct Probes {
        FieldProbe engSpd, ignition, cranking, clutch, clutchRelease, throttle, gear, gearWanted, gearPressed,
            gearReleased, transfer, front, speed, engTrq, engTrqMax, trfBtn, fwdBtn, selected, grabbed;
    };

    void pick(int k);
    void startLesson(int k, bool afresh);
    void moveToStart();
    void putTruckAt(const GameObject& marker);
    void putCargoBack();
    void lightsRed();
    void passLesson();
    void failLesson(const std::string& why);
    void nextLesson();
    void showHint(const std::string& text);
    void watchForMistakes();
    Outcome evaluate(const LessonStep& s);
    bool engineRuns() const;
    bool engineOff() const;
    bool needsEngine(const LessonStep& s) const;
    const Lesson* currentLesson() const;
    const LessonStep* currentStep() const;
    void refreshPanel();
    std::string keysFor(const std::string& action) const;
    std::string pressLine(const GameObject& press) const;
    void setText(TextLabel* label, const std::string& text);
    float wheelX() const;
    float speedMph() const;

    Probes p;
    RigidBody* truckBody = nullptr;
    Vec3 bodyRestLocal;             // the chassis under the truck's root, upright, as the scene put it
    std::vector<Vec3> cargoStart;   // each practice item's place, as the scene put it
    Component* films = nullptr;
    GameObject* pointAt = nullptr;  // what the ring goes round now
    std::string keysLine;           // the keys of the control to use now
    // Watching for mistakes.
    bool engineRan = false;
    int refusedSteps = 0;
    bool refusalNamed = false;
    int loadSteps = 0;
    bool loadNamed = false;
    float hintLeft = 0.0f;
    // The step being done.
    float zoneTime = 0.0f;
    float shortTime = 0.0f;
    bool lightGreen = false;
    int gearBefore = -1;
    float passedLeft = 0.0f;
    bool moveFirst = false;  // the lesson begins at its start, where the truck goes once it stands
    bool menuOpen = false;
    float blink = 0.0f;
    std::string shownFor;  // what the panel was last written for, so that an unchanged one costs nothing
    Button* enterButton = nullptr;  // the button Enter presses now (its shortcuts name "default")
    void setEnterButton(Button* b);
};

}  // namespace sl
