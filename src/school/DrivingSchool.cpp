/*
 * Runs the driving lessons on a truck whose powertrain is read by field name rather than driven
 * from here. On each physics step fixedUpdate looks for player mistakes, then tests the current
 * lesson's steps in order until one is still pending, fails or the lesson ends. The phase string
 * ("lesson", "passed", "failed", "done") decides what a step does and what the main button means.
 * The panel is derived from that state in refreshPanel, while passed lessons are kept as bits in
 * the preferences. validate states what the rest relies on, and awake must bind the probes and
 * record the starting positions before start picks a lesson.
 */
#include "school/DrivingSchool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/Physics.h"
#include "platform/ui/Settings.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "school/Lesson.h"
#include "school/Ring.h"
#include "shared/PowertrainShared.h"
#include "shared/PrefKeys.h"
#include "shared/TruckBody.h"

namespace sl {

namespace {

// What the school tells the player when something goes wrong: what happened, then what to try.
constexpr const char* kStalled = "Stalled: let the clutch in more slowly, with some throttle.";
constexpr const char* kPressClutch = "Gear refused: press the clutch.";
constexpr const char* kMatchBars = "Gear refused: match the two bars.";
constexpr const char* kReleaseButton = "Gear refused: let the button go, then press again.";
constexpr const char* kUnderLoad = "The gear stays in under load: close the throttle, then press again.";
constexpr const char* kTransferMoving = "The transfer and the front drive shift only standing: stop first.";

constexpr float kEngineRuns = 350.0f;     // rpm: running on its own, at idle or above
constexpr float kEngineStopped = 100.0f;  // rpm: a running engine that fell below has stalled
constexpr float kStandstill = 1.0f;       // mph, as the route monitor counts a stop
constexpr float kZone = 10.0f;            // m before a STOP sign or a light, as on the routes
constexpr float kRolling = 3.0f;          // mph: a gear changed at this speed or more was changed on the move
constexpr float kClutchUp = 0.3f;         // the pedal nearly all the way up
constexpr int kRefusalSteps = 12;         // a request held this long (0.24 s) without its gear is refused
constexpr int kRegrabSteps = 30;          // the first of two presses held this long (0.6 s): let go, press again
constexpr float kHintSeconds = 6.0f;
constexpr float kPassedSeconds = 3.0f;
constexpr float kShortSeconds = 3.0f;     // standing short of a sign's zone this long: the zone is nearer

// Takes a null object and leaves one alone that is already in the wanted state, so optional
// screens and buttons can be set on every refresh.
void setObjectActive(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// Every body of an object's subtree, its own first.
void bodiesUnder(GameObject& o, std::vector<RigidBody*>& out) {
    for (RigidBody* rb : o.getComponents<RigidBody>()) out.push_back(rb);
    for (size_t i = 0; i < o.childCount(); ++i) bodiesUnder(*o.child(i), out);
}

// Clears the motion of the whole subtree, because stopping the chassis alone would leave wheels or
// other child bodies moving against it.
void standStill(GameObject& o) {
    std::vector<RigidBody*> bodies;
    bodiesUnder(o, bodies);
    for (RigidBody* rb : bodies) {
        rb->setVelocity({0.0f, 0.0f});
        rb->setAngularVelocity(0.0f);
    }
}

// Matches a component by its type name as text, so the school needs no header of the powertrain or
// cargo classes. The first match wins; a null object or no match gives null.
Component* componentNamed(const GameObject* o, const std::string& typeName) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

// Gives these buttons the wording the panel wants; the rest keep the name from padButtonName.
std::string padName(PadButton b) {
    switch (b) {
        case PadButton::LeftShoulder: return "LB";
        case PadButton::RightShoulder: return "RB";
        case PadButton::LeftStick: return "left stick click";
        case PadButton::RightStick: return "right stick click";
        case PadButton::DpadUp: return "d-pad up";
        case PadButton::DpadDown: return "d-pad down";
        case PadButton::DpadLeft: return "d-pad left";
        case PadButton::DpadRight: return "d-pad right";
        default: return padButtonName(b);
    }
}

}  // namespace

// Returns the first problem found as text, or an empty string when there is none. Later code leans
// on these checks: it uses Truck, the Lesson of each entry and the cargo items without testing
// them again.
std::string DrivingSchool::validate() const {
    if (!Truck) return "Truck: names no truck";
    if (!truckBodyOf(*Truck)) return "Truck: '" + Truck->path() + "' has no body";
    if (!componentNamed(Truck, "TRK_Powertrain")) return "Truck: '" + Truck->path() + "' carries no TRK_Powertrain";
    if (Lessons.empty()) return "Lessons: the school has no lessons";
    // Each lesson owns one bit of the passed mask as well as a row in the list, so the number of
    // lessons has to stay bounded.
    if (Lessons.size() > static_cast<size_t>(kMaxLessons))
        return "Lessons: " + std::to_string(Lessons.size()) + " lessons; the list offers at most " + std::to_string(kMaxLessons);
    for (size_t i = 0; i < Lessons.size(); ++i) {
        if (!Lessons[i]) return "Lessons[" + std::to_string(i) + "]: names no object";
        if (!Lessons[i]->getComponent<Lesson>())
            return "Lessons[" + std::to_string(i) + "]: '" + Lessons[i]->path() + "' carries no Lesson";
    }
    // OpenLessons indexes MenuRows by lesson number without a check. Spare rows are fine; it hides
    // them.
    if (MenuRows.size() < Lessons.size()) return "MenuRows: a row for each lesson";
    for (const GameObject* o : Cargo)
        if (!o || !o->getComponent<RigidBody>()) return "Cargo: every practice item has a body";
    return {};
}

// Binds the probes once, so that the checks made on every step read the powertrain's fields
// directly through them. It also records the rest positions that later resets go back to, which is
// why it must run before anything has moved.
void DrivingSchool::awake() {
    std::string why;
    const Component* pt = componentNamed(Truck, "TRK_Powertrain");
    p.engSpd = FieldProbe(pt, "EngSpd", why);
    p.ignition = FieldProbe(pt, "EngIgnSwtBtn", why);
    p.cranking = FieldProbe(pt, "EngCrnkBtn", why);
    p.clutch = FieldProbe(pt, "PedalClutch", why);
    p.clutchRelease = FieldProbe(pt, "PedalClutchRlsd", why);
    p.throttle = FieldProbe(pt, "PedalThrottle", why);
    p.gear = FieldProbe(pt, "TrnGear", why);
    p.gearWanted = FieldProbe(pt, "TrnGearDes", why);
    p.gearPressed = FieldProbe(pt, "TrnGearBtnPressed", why);
    p.gearReleased = FieldProbe(pt, "TrnGearBtnRlsd", why);
    p.transfer = FieldProbe(pt, "TrfGear", why);
    p.front = FieldProbe(pt, "FwdGear", why);
    p.speed = FieldProbe(pt, "TRKSpdMph", why);
    p.engTrq = FieldProbe(pt, "EngTrq", why);
    p.engTrqMax = FieldProbe(pt, "EngTrqMax", why);
    p.trfBtn = FieldProbe(pt, "TRFBtn", why);
    p.fwdBtn = FieldProbe(pt, "FWDBtn", why);
    // The cargo probes are bound only when the cargo object carries a LoadUnload; the crane checks
    // depend on them.
    const Component* cargo = componentNamed(CargoHandling, "LoadUnload");
    if (cargo) {
        p.selected = FieldProbe(cargo, "SelectedCargo", why);
        p.grabbed = FieldProbe(cargo, "CargoGrabbed", why);
    }
    films = componentNamed(Films, "LinkWebBrowser");
    truckBody = truckBodyOf(*Truck);
    // The body moves on its own below the truck's root, so its resting offset is kept here for
    // putTruckAt to restore.
    if (truckBody) bodyRestLocal = truckBody->gameObject().localPosition();
    // Parallel to Cargo: entry i is the starting position of item i, and putCargoBack pairs them
    // by index.
    for (const GameObject* o : Cargo) cargoStart.push_back(o->position());

    PrefStore& prefs = world().prefs();
    // Bit k stands for lesson k, counted from 0: a stored 5 (binary 101) means the first and third
    // lessons are passed.
    passed = prefs.getInt(kSchoolLessonsKey);
    // Coming here answers the game's offer of the school.
    if (!prefs.hasKey(kSchoolLessonsKey)) prefs.setInt(kSchoolLessonsKey, 0);
    setObjectActive(MenuScreen, false);
    setObjectActive(DoneScreen, false);
    setObjectActive(CraneMenu, false);
    setObjectActive(LoadBtn, false);
}

void DrivingSchool::start() {
    // The drive's cargo set-up, as the game's does before a drive: the towed pieces' list and the
    // reach check.
    if (Component* cargo = componentNamed(CargoHandling, "LoadUnload")) world().invoke(*cargo, "InitLoadUnload");
    const int n = static_cast<int>(Lessons.size());
    // Finds the lowest lesson whose bit is clear. With passed at 7 (binary 111) first becomes 3,
    // the fourth lesson; a lesson skipped earlier is found before later ones that were passed.
    int first = 0;
    while (first < n && (passed & (1 << first))) ++first;
    if (first < n) {
        startLesson(first, false);
    } else {
        // With everything passed, the first lesson is still begun under the list, so that closing
        // the list without a choice leaves a valid current lesson.
        startLesson(0, false);
        OpenLessons();
    }
}

const Lesson* DrivingSchool::currentLesson() const {
    if (lesson < 0 || static_cast<size_t>(lesson) >= Lessons.size()) return nullptr;
    return Lessons[static_cast<size_t>(lesson)]->getComponent<Lesson>();
}

// Null also once step has run past the last entry, as it has while a passed lesson is shown;
// callers outside the step loop must test for it.
const LessonStep* DrivingSchool::currentStep() const {
    const Lesson* l = currentLesson();
    if (!l || step < 0 || static_cast<size_t>(step) >= l->steps.size()) return nullptr;
    return l->steps[static_cast<size_t>(step)]->getComponent<LessonStep>();
}

// The position that every distance check here measures from. It is shared state, not read from the
// body, so putTruckAt has to correct it by hand.
float DrivingSchool::wheelX() const { return world().global<PowertrainShared>().RbWheel1PosX; }

float DrivingSchool::speedMph() const { return p.speed.number(); }

// The starter alone can turn the engine, so revs reached while cranking do not count.
bool DrivingSchool::engineRuns() const { return p.engSpd.number() >= kEngineRuns && !p.cranking.flag(); }

// Off: never started, stalled since (below 100 rpm) or the key turned off; an engine that bogs
// down pulling away, still turning, is not.
bool DrivingSchool::engineOff() const { return !engineRan || !p.ignition.flag(); }

// Names the checks that need the truck driven. For these a stopped engine holds the step back in
// fixedUpdate and turns the panel's goal into restarting; "slow" and the gear and crane checks go
// on without it.
bool DrivingSchool::needsEngine(const LessonStep& s) const {
    static const std::vector<std::string> driving{"moving", "downshift", "stop_at", "reach", "stop_sign", "red_light"};
    return std::find(driving.begin(), driving.end(), s.check) != driving.end();
}

// ---- Lessons -----------------------------------------------------------------------------

void DrivingSchool::pick(int k) {
    // An index outside the list is ignored. Closing the list first sets time running again, and
    // the true passed on sends the truck to the lesson's start even if it is already near it.
    if (k < 0 || static_cast<size_t>(k) >= Lessons.size()) return;
    CloseLessons();
    startLesson(k, true);
}

// Resets everything that belongs to one attempt before the first step is tested. The index must be
// valid, as currentLesson is dereferenced below; the callers see to that.
void DrivingSchool::startLesson(int k, bool afresh) {
    lesson = k;
    step = 0;
    phase = "lesson";
    lessonTime = 0.0f;
    zoneTime = 0.0f;
    shortTime = 0.0f;
    lightGreen = false;
    // Starting from the gear now engaged keeps a gear that is already in from counting as a change
    // made in this lesson.
    gearBefore = p.gear.integer();
    hint.clear();
    hintLeft = 0.0f;
    setObjectActive(DoneScreen, false);
    CloseCrane();
    lightsRed();
    const Lesson& l = *currentLesson();
    // Going on from the last lesson where the truck stands, or from the lesson's own start, to
    // which the truck is put back once it stands still (put back rolling, its wheels would stop
    // dead and stall the engine).
    const float x = wheelX(), at = l.start->position().x;
    // The truck may stay where it is inside a window around the start. With the start at 100,
    // startBehind 20 and startAhead 30, it stays from 80 to 130 and is moved from outside that, or
    // in any case when the lesson was picked, retried or resets its cargo.
    moveFirst = afresh || l.resetCargo || x < at - l.startBehind || x > at + l.startAhead;
    // A truck that is already standing is moved at once; otherwise moveFirst stays set and
    // fixedUpdate makes the move when the speed falls below 1 mph.
    if (moveFirst && speedMph() < kStandstill) moveToStart();
    refreshPanel();
}

void DrivingSchool::moveToStart() {
    moveFirst = false;
    const Lesson& l = *currentLesson();
    // Only lessons that ask for it get their cargo back in place; in the others the items stay
    // put, though putTruckAt still uncouples them.
    if (l.resetCargo) putCargoBack();
    putTruckAt(*l.start);
}

void DrivingSchool::putTruckAt(const GameObject& marker) {
    // A towed piece on the hitch would be dragged along: it lets go where it stands.
    for (GameObject* item : Cargo)
        if (auto* hinge = item->getComponent<HingeJoint>(); hinge && hinge->enabled()) hinge->setEnabled(false);
    Truck->setPosition(marker.position());
    Truck->setRotation(0.0f);
    if (!truckBody) return;
    GameObject& body = truckBody->gameObject();
    if (&body != Truck) {
        // Moving the root is not enough: the body keeps the offset it has gained by driving, so it
        // goes back to its resting place under the root. When the body is the truck object itself,
        // the position set above already places it.
        body.setLocalPosition(bodyRestLocal);
        body.setLocalRotation(0.0f);
    }
    // The chassis, its wheels and the driver stand still where they are put.
    standStill(body);
    // Without this, wheelX would go on giving the place the truck came from until the value is
    // next written, and the first step could be judged against it.
    world().global<PowertrainShared>().RbWheel1PosX = marker.position().x;
}

void DrivingSchool::putCargoBack() {
    for (size_t i = 0; i < Cargo.size() && i < cargoStart.size(); ++i) {
        GameObject* item = Cargo[i];
        // The hinge is switched off before the item moves, so that the joint does not pull truck
        // and item together across the gap.
        if (auto* hinge = item->getComponent<HingeJoint>(); hinge && hinge->enabled()) hinge->setEnabled(false);
        item->setPosition(cargoStart[i]);
        item->setRotation(0.0f);
        standStill(*item);
    }
}

// Goes through the lights of every lesson, not just the current one, so a light turned green in an
// earlier attempt is red again. The first two children of a light's target are its green parts,
// the same two that evaluate switches on.
void DrivingSchool::lightsRed() {
    for (GameObject* o : Lessons)
        for (GameObject* s : o->getComponent<Lesson>()->steps) {
            const LessonStep* st = s->getComponent<LessonStep>();
            if (st->check != "red_light" || !st->target) continue;
            for (size_t i = 0; i < 2; ++i)
                if (GameObject* green = st->target->child(i)) green->setActive(false);
        }
}

// Sets the lesson's bit and stores it right away, so progress does not depend on how the school is
// left. For lesson index 2 the bit is 4; passing it again changes nothing.
void DrivingSchool::passLesson() {
    passed |= 1 << lesson;
    world().prefs().setInt(kSchoolLessonsKey, passed);
    phase = "passed";
    passedLeft = kPassedSeconds;
    hint.clear();
    hintLeft = 0.0f;
    world().log().line("school: lesson " + std::to_string(lesson + 1) + " passed at " + std::to_string(schoolTime) + " s");
    refreshPanel();
}

// Leaves the passed mask alone, so failing a lesson that was passed before does not take the pass
// away. The phase stops fixedUpdate from testing steps until MainButton starts the lesson again.
void DrivingSchool::failLesson(const std::string& why) {
    phase = "failed";
    hint = why;
    hintLeft = 0.0f;  // stays until the lesson begins again
    ++hints;
    refreshPanel();
}

// Goes to the following lesson whether or not that one is passed already, and lets the truck carry
// on from where it stands if that is near enough. After the last lesson the index stays on it, so
// the panel still has a title to show.
void DrivingSchool::nextLesson() {
    const int n = static_cast<int>(Lessons.size());
    if (lesson + 1 < n) {
        startLesson(lesson + 1, false);
        return;
    }
    phase = "done";
    setObjectActive(DoneScreen, true);
    int count = 0;
    for (int k = 0; k < n; ++k) count += (passed >> k) & 1;
    setText(DoneText, count == n ? "You have passed every lesson of the driving school. The routes are waiting!"
                                 : "Lessons passed: " + std::to_string(count) + " of " + std::to_string(n) +
                                       ". The list of lessons takes you back to the others.");
    refreshPanel();
}

// Raising the counter matters for refreshPanel: its key holds only the hint's length, so a new
// hint as long as the old one would otherwise not appear.
void DrivingSchool::showHint(const std::string& text) {
    hint = text;
    hintLeft = kHintSeconds;
    ++hints;
    world().log().line("school: " + text);
}

// ---- Every step ----------------------------------------------------------------------------

void DrivingSchool::fixedUpdate() {
    const float dt = world().time().fixedDeltaTime;
    schoolTime += dt;
    // Only a hint with time left is counted down. One set by failLesson has none, so it stays.
    if (hintLeft > 0.0f && (hintLeft -= dt) <= 0.0f && phase != "failed") hint.clear();
    if (phase == "passed") {
        if ((passedLeft -= dt) <= 0.0f) nextLesson();
        refreshPanel();
        return;
    }
    if (phase != "lesson") return;
    lessonTime += dt;
    // Runs even while the truck still has to stop for the move, so stalling on the way is noticed
    // and engineRan is up to date before engineOff is asked below.
    watchForMistakes();
    if (moveFirst) {
        if (speedMph() < kStandstill) moveToStart();
        refreshPanel();
        return;
    }
    const Lesson& l = *currentLesson();
    // Steps already done (the clutch already down, the gear already in) pass at once.
    while (static_cast<size_t>(step) < l.steps.size()) {
        const LessonStep& s = *currentStep();
        // A driving step is not judged with the engine off, so a truck rolling on past a sign or
        // flag neither passes nor fails until the engine has been started again.
        if (needsEngine(s) && engineOff()) break;
        const Outcome o = evaluate(s);
        // failLesson has already changed the phase and redrawn the panel.
        if (o == Outcome::Fail) return;
        if (o == Outcome::Pending) break;
        ++step;
        // The timers belong to one step. Carried over, seconds spent at one sign or light would
        // count towards the next.
        zoneTime = 0.0f;
        shortTime = 0.0f;
        gearBefore = p.gear.integer();
    }
    if (static_cast<size_t>(step) >= l.steps.size()) {
        passLesson();
        return;
    }
    // Set after the steps are tested, so on the next physics step evaluate compares the gear with
    // the one engaged on this step.
    gearBefore = p.gear.integer();
    refreshPanel();
}

void DrivingSchool::watchForMistakes() {
    const float rpm = p.engSpd.number();
    const bool ignition = p.ignition.flag(), cranking = p.cranking.flag();
    // Comes before the stall test, so that turning the key off is not reported as a stall.
    if (!ignition) engineRan = false;
    // engineRan is a latch: set at 350 rpm, and kept until the key is off or the revs fall below
    // 100. An engine pulled down to 200 rpm therefore still counts as on, and clearing the latch
    // lets each stall be named only once.
    if (rpm >= kEngineRuns && !cranking) engineRan = true;
    if (engineRan && ignition && !cranking && rpm < kEngineStopped) {
        engineRan = false;
        showHint(kStalled);
    }

    // A gear asked for in neutral that does not go in: why not.
    const int gear = p.gear.integer(), wanted = p.gearWanted.integer();
    const bool asking = p.gearPressed.flag();
    if (gear == -1 && asking && wanted >= 0) {
        // Still holding the press that took it out of gear is the first of the two presses: only
        // held on and on is it a mistake.
        const bool held = !p.gearReleased.flag();
        // Counts physics steps without the gear going in: 12 for a fresh press, 30 while the first
        // one is still held. refusalNamed limits it to one hint until the request ends or the gear
        // goes in.
        if (++refusedSteps >= (held ? kRegrabSteps : kRefusalSteps) && !refusalNamed) {
            refusalNamed = true;
            if (held) showHint(kReleaseButton);
            else if (p.clutch.number() <= p.clutchRelease.number()) showHint(kPressClutch);
            else showHint(kMatchBars);
        }
    } else {
        refusedSteps = 0;
        refusalNamed = false;
    }
    // Another position asked for in gear, the engine pulling: the gear stays in.
    const float trq = p.engTrq.number(), limit = std::max(0.05f * p.engTrqMax.number(), 10.0f);
    // The limit is 5 percent of the maximum torque but at least 10: a maximum of 400 gives 20, and
    // one of 100 gives 10 rather than 5. As above, the refusal must last 12 steps and is named
    // once.
    if (gear >= 0 && asking && wanted != gear && trq >= limit) {
        if (++loadSteps >= kRefusalSteps && !loadNamed) {
            loadNamed = true;
            showHint(kUnderLoad);
        }
    } else {
        loadSteps = 0;
        loadNamed = false;
    }
    // A transfer or front-drive button held on the move.
    if ((p.trfBtn.integer() != -10 || p.fwdBtn.integer() != -10) && speedMph() >= 2.0f) {
        // Not repeated while the same hint is showing; if the button is still held when the hint
        // runs out, it comes up again.
        if (hint != kTransferMoving) showHint(kTransferMoving);
    }
}

// Tests one step by the name in its check, with value and target as that check's parameters. Only
// stop_at, stop_sign and red_light can fail; a name not handled here stays pending, so its step
// never passes. Checks that follow the target, such as on_bed and coupled, need one to be set.
DrivingSchool::Outcome DrivingSchool::evaluate(const LessonStep& s) {
    const std::string& c = s.check;
    const float x = wheelX(), mph = speedMph(), dt = world().time().fixedDeltaTime;
    const float tx = s.target ? s.target->position().x : 0.0f;
    auto pass = [](bool b) { return b ? Outcome::Pass : Outcome::Pending; };
    if (c == "ignition") return pass(p.ignition.flag());
    if (c == "engine") return pass(engineRuns());
    if (c == "clutch") return pass(p.clutch.number() > p.clutchRelease.number());
    if (c == "gear") return pass(p.gear.integer() == static_cast<int>(s.value));
    if (c == "downshift") {
        const int g = p.gear.integer();
        // Passes only on the physics step in which the gear changes to the wanted one, at 3 mph or
        // more. Neutral (-1) on the last step and gear 2 on this one at 8 mph passes for a value
        // of 2; a gear put in while standing does not.
        return pass(g == static_cast<int>(s.value) && gearBefore != g && mph >= kRolling);
    }
    if (c == "moving") return pass(mph >= s.value && p.clutch.number() < kClutchUp);
    if (c == "slow") return pass(mph <= s.value);
    if (c == "stop_at") {
        // Leaves 5 m beyond the stopping range before failing. With the flag at 200 and a value of
        // 10, the truck passes standing between 190 and 210, and fails only beyond 215.
        if (x > tx + s.value + 5.0f) {
            failLesson("You drove past the flag: stop within " + std::to_string(static_cast<int>(s.value)) +
                       " m of it (clutch down, brake), then try again.");
            return Outcome::Fail;
        }
        return pass(std::fabs(x - tx) < s.value && mph < kStandstill);
    }
    if (c == "reach") return pass(x >= tx);
    // Standing short of a sign's zone, a while: the zone is nearer the sign.
    auto shortOfZone = [&](float d, const char* what) {
        // Covers standing between 10 and 30 m before the line, for example at 18 m. After 3 s
        // without moving off, the hint appears, unless another one is still being shown.
        if (d > kZone && d < 3.0f * kZone && mph < kStandstill) {
            if ((shortTime += dt) >= kShortSeconds && hint.empty())
                showHint(std::string("Closer: the stop counts in the last 10 m before the ") + what + ".");
        } else {
            shortTime = 0.0f;
        }
    };
    if (c == "stop_sign") {
        const float d = tx - x;
        // Tested before the stop, so a truck standing on or beyond the line has failed even though
        // it is at rest.
        if (d <= 0.0f) {
            failLesson("You drove past the STOP sign without stopping: stop in the last 10 m before it.");
            return Outcome::Fail;
        }
        shortOfZone(d, "sign");
        return pass(d < kZone && mph < kStandstill);
    }
    if (c == "red_light") {
        const float d = tx - x;
        shortOfZone(d, "light");
        if (d <= 0.0f && !lightGreen) {
            failLesson("You drove through the red light: stop in the last 10 m before it and wait for green.");
            return Outcome::Fail;
        }
        // The && chain adds dt only while the truck is in the last 10 m and the light is still
        // red. With a value of 4 and steps of 0.02 s, green comes after about 200 steps. Once
        // lightGreen is set, crossing the line no longer fails.
        if (d > 0.0f && d < kZone && !lightGreen && (zoneTime += dt) >= s.value) {
            lightGreen = true;
            for (size_t i = 0; i < 2; ++i)
                if (GameObject* green = s.target->child(i)) green->setActive(true);
        }
        return pass(lightGreen);
    }
    if (c == "transfer_low") return pass(p.transfer.integer() == 1);
    if (c == "transfer_high") return pass(p.transfer.integer() == 0);
    if (c == "front_in") return pass(p.front.integer() == 1);
    if (c == "crane_open") return pass(CraneMenu && CraneMenu->activeInHierarchy());
    // Without a crane panel this passes at once, whereas crane_open above can never pass.
    if (c == "crane_closed") return pass(!CraneMenu || !CraneMenu->activeInHierarchy());
    if (c == "selected") return pass(p.selected.object() == s.target);
    if (c == "grabbed") return pass(p.selected.object() == s.target && p.grabbed.flag());
    if (c == "on_bed") {
        const auto* rb = s.target->getComponent<RigidBody>();
        // A crate still held by the crane does not count, even if it hangs in the right place.
        if (!rb || !truckBody || p.grabbed.flag()) return Outcome::Pending;
        // Measured in the truck body's own frame, so a slope or a leaning truck does not shift the
        // bed's limits.
        const Vec2 local = truckBody->gameObject().inverseTransformPoint(s.target->position().xy());
        const Vec2 v = rb->velocity();
        // The crate must lie within 1.5 m either side of the body's origin, between 0.3 and 1.5 m
        // above it, and be nearly at rest. At (1.0, 0.8) and 0.1 m/s it passes; at (1.0, 0.2) it
        // is too low.
        return pass(std::fabs(local.x) < 1.5f && local.y > 0.3f && local.y < 1.5f && std::hypot(v.x, v.y) < 0.2f);
    }
    if (c == "coupled") {
        const auto* hinge = s.target->getComponent<HingeJoint>();
        // An enabled hinge is not enough: it must be joined to this truck's body.
        return pass(hinge && hinge->enabled() && truckBody && hinge->connectedBody == truckBody);
    }
    return Outcome::Pending;
}

// ---- The screen ----------------------------------------------------------------------------

void DrivingSchool::setText(TextLabel* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

// Builds the panel's line of controls from the player's current settings; an unknown action gives
// an empty one. For a throttle on keys named W and Up with no pad button, it reads "Key: W or Up
// Pad: right trigger".
std::string DrivingSchool::keysFor(const std::string& action) const {
    const std::optional<Action> a = actionFromName(action);
    if (!a) return {};
    const Settings& s = const_cast<DrivingSchool*>(this)->world().global<Settings>();
    std::string keys, pads;
    for (Key k : s.keysOf(*a)) keys += (keys.empty() ? "" : " or ") + std::string(keyName(k));
    for (PadButton b : s.padsOf(*a)) pads += (pads.empty() ? "" : " or ") + padName(b);
    // The triggers are added by hand, after any buttons that padsOf lists for these two actions.
    if (*a == Action::Throttle) pads += (pads.empty() ? "" : " or ") + std::string("right trigger");
    if (*a == Action::Brake) pads += (pads.empty() ? "" : " or ") + std::string("left trigger");
    std::string line;
    if (!keys.empty()) line += "Key: " + keys;
    if (!pads.empty()) line += (line.empty() ? "" : "     ") + std::string("Pad: ") + pads;
    return line;
}

std::string DrivingSchool::pressLine(const GameObject& press) const {
    // Enter presses the ringed button; a button of the drive's own has its action's keys too.
    const TextLabel* label = press.getComponent<TextLabel>();
    std::string line = "Enter: " + (label ? label->text : std::string("the ringed button"));
    const Button* b = press.getComponent<Button>();
    if (!b) return line;
    // Walks the space-separated shortcut names and stops at the first that is a screen button
    // action, even if it has no keys to show. After the last name, from becomes one more than the
    // length, which ends the loop.
    for (size_t from = 0; from < b->shortcuts.size();) {
        size_t end = b->shortcuts.find(' ', from);
        if (end == std::string::npos) end = b->shortcuts.size();
        const std::string name = b->shortcuts.substr(from, end - from);
        if (const std::optional<Action> a = actionFromName(name); a && isScreenButtonAction(*a)) {
            const std::string keys = keysFor(name);
            return keys.empty() ? line : line + "     " + keys;
        }
        from = end + 1;
    }
    return line;
}

void DrivingSchool::refreshPanel() {
    // What the panel says follows from these alone; most frames none of them moves.
    char key[96];
    // Anything new that the panel depends on has to go into this key as well, or the old text
    // stays until something else in it changes.
    std::snprintf(key, sizeof key, "%d %d %s %d %d %d %d %zu %d", lesson, step, phase.c_str(),
                  moveFirst ? 1 : 0, engineOff() ? 0 : 1, p.ignition.flag() ? 1 : 0, hints, hint.size(),
                  CraneMenu && CraneMenu->activeSelf() ? 1 : 0);
    if (shownFor == key && phase != "passed") return;
    shownFor = key;
    const Lesson* l = currentLesson();
    const int n = static_cast<int>(Lessons.size());
    const LessonStep* s = currentStep();
    // The crane panel's button, while a step needs the crane and its panel is closed (the player
    // may close it before the crate is on the bed).
    static const std::vector<std::string> craneSteps{"crane_open", "selected", "grabbed", "on_bed"};
    const bool craneStep = s && std::find(craneSteps.begin(), craneSteps.end(), s->check) != craneSteps.end();
    const bool loadShown = phase == "lesson" && !moveFirst && craneStep && !(CraneMenu && CraneMenu->activeSelf());
    pointAt = nullptr;
    keysLine.clear();
    std::string stepLine;
    if (phase == "lesson" && moveFirst) {
        goal = "This lesson starts elsewhere: stop the truck first (clutch down, brake).";
        // The slider is looked up under the cab by name; if either is not found, pointAt stays
        // null and no control is pointed at.
        GameObject* cab = Truck->findChild("Cab");
        pointAt = cab ? cab->findChild("PedalBrakeSlider") : nullptr;
        keysLine = keysFor("brake");
        stepLine = "Step 1 of " + std::to_string(l->steps.size());
    } else if (phase == "lesson" && s) {
        goal = s->goal;
        pointAt = s->control;
        keysLine = keysFor(s->action);
        if (s->control && s->control->getComponent<Joystick>())
            keysLine = "Crane: arrow keys or left stick" + (keysLine.empty() ? "" : "     " + keysLine);
        // The crane's panel closed under a step that needs it: its button opens it again.
        GameObject* press = loadShown && LoadBtn ? LoadBtn : s->press;
        if (loadShown && LoadBtn) pointAt = LoadBtn;
        // The button to press comes first, followed by the step's own keys. When the crane's
        // button stands in for a closed panel, the step's keys are left out, as they are of no use
        // until it is open.
        if (press) keysLine = pressLine(*press) + (keysLine.empty() || loadShown ? "" : "     " + keysLine);
        if (needsEngine(*s) && engineOff()) {
            // The engine has stopped under a step that drives: start it again first.
            GameObject* cab = Truck->findChild("Cab");
            // This replaces the step's goal, pointer and keys for as long as the engine is off.
            // The key comes first because the starter hint only makes sense with the ignition on.
            if (!p.ignition.flag()) {
                goal = "The engine is off: turn the ignition key on.";
                pointAt = cab ? cab->findChild("EngIgnSwitch") : nullptr;
                keysLine = keysFor("ignition");
            } else {
                goal = "The engine is off: clutch down, then hold START until it runs.";
                pointAt = cab ? cab->findChild("EngCrnkBtn") : nullptr;
                keysLine = keysFor("starter");
            }
        }
        stepLine = "Step " + std::to_string(step + 1) + " of " + std::to_string(l->steps.size());
    } else if (phase == "passed") {
        goal = lesson + 1 < n ? "Passed! Next: " + Lessons[static_cast<size_t>(lesson + 1)]->getComponent<Lesson>()->title
                              : "Passed! That was the last lesson.";
        stepLine = "Lesson passed";
    } else if (phase == "failed") {
        goal = "Not this time. Try the lesson again.";
        stepLine = "Lesson not passed";
    } else if (phase == "done") {
        goal = "The driving school is over.";
    }
    if (l) setText(TitleText, "<b>Lesson " + std::to_string(lesson + 1) + " of " + std::to_string(n) + ": " + l->title + "</b>");
    setText(GoalText, goal);
    setText(HintText, hint);
    setText(KeysText, keysLine);
    setText(StepText, stepLine);
    const char* main = phase == "passed" ? (lesson + 1 < n ? "Next lesson" : "Finish")
                       : phase == "failed" ? "Try again"
                       : phase == "done"   ? "Back to the game"
                                           : "Skip lesson";
    // These captions follow the same phases as MainButton, so the two must be changed together.
    setText(MainBtnText, main);
    // The same conditions as in WatchFilm, so the button is shown only when pressing it does
    // something.
    setObjectActive(FilmBtn, l && !l->film.empty() && films);
    setObjectActive(LoadBtn, loadShown);
    // Enter: in a lesson the step's button to press (the crane's, the coupling's), else the
    // panel's own (next lesson, try again, back to the game).
    Button* enter = nullptr;
    if (phase != "lesson") enter = MainBtnText ? MainBtnText->gameObject().getComponent<Button>() : nullptr;
    else if (loadShown && LoadBtn) enter = LoadBtn->getComponent<Button>();
    else if (s && s->press && !moveFirst) enter = s->press->getComponent<Button>();
    // Runs on each rebuild of the panel, so Enter moves to another button together with the text
    // that names it.
    setEnterButton(enter);
}

void DrivingSchool::lateUpdate() {
    // Uses unscaled time because the list of lessons sets the time scale to 0, which would stop a
    // scaled clock.
    blink += world().time().unscaledDeltaTime;
    // The keys on the school's buttons are the buttons' own (the school's screen): Enter the
    // one set below, Escape the list of lessons, the crane's by their actions' keys.
    refreshPanel();
    ringAround(world(), Highlight, menuOpen ? nullptr : pointAt, blink);
}

// Moves the word "default" from the last button to the new one, so that only one button holds the
// one added here. Null takes it away without giving it to another.
void DrivingSchool::setEnterButton(Button* b) {
    if (b == enterButton) return;
    if (enterButton) {
        // Drop the "default" this component added, leaving the button's own shortcuts.
        std::string& sc = enterButton->shortcuts;
        // Removes the last "default" together with the space before it. In "crane default" it is
        // found at 6, from is 5 and 8 characters go, leaving "crane"; a button that had no
        // shortcuts ends up empty again.
        if (const size_t at = sc.rfind("default"); at != std::string::npos) {
            const size_t from = at > 0 && sc[at - 1] == ' ' ? at - 1 : at;
            sc.erase(from, at + 7 - from);
        }
    }
    if (b) b->shortcuts += b->shortcuts.empty() ? "default" : " default";
    enterButton = b;
}

// ---- Operations ----------------------------------------------------------------------------

void DrivingSchool::MainButton() {
    // During a lesson this skips it: nextLesson sets no bit, so the lesson stays open and start
    // will come back to it on a later visit.
    if (phase == "lesson" || phase == "passed") nextLesson();
    else if (phase == "failed") startLesson(lesson, true);
    else if (phase == "done") LeaveSchool();
}

void DrivingSchool::WatchFilm() {
    const Lesson* l = currentLesson();
    if (!l || l->film.empty() || !films) return;
    // The lesson's film is the name of an operation on the LinkWebBrowser component, not a title
    // or a path.
    world().invoke(*films, l->film);
}

// Stops time and sound while the list is up. menuOpen makes a second call harmless and tells
// CloseLessons that there is something to undo.
void DrivingSchool::OpenLessons() {
    if (menuOpen) return;
    menuOpen = true;
    world().time().timeScale = 0.0f;
    world().audio().setPaused(true);
    const int n = static_cast<int>(Lessons.size());
    int count = 0;
    for (int k = 0; k < n; ++k) {
        // Reads bit k: with passed at 5, rows 1 and 3 are marked as passed and count ends at 2.
        const bool done = (passed >> k) & 1;
        count += done;
        GameObject* row = MenuRows[static_cast<size_t>(k)];
        setObjectActive(row, true);
        if (auto* label = row->getComponent<TextLabel>())
            setText(label, std::to_string(k + 1) + "  " + Lessons[static_cast<size_t>(k)]->getComponent<Lesson>()->title +
                               (done ? "   - passed" : ""));
    }
    for (size_t k = Lessons.size(); k < MenuRows.size(); ++k) setObjectActive(MenuRows[k], false);
    setText(MenuNote, std::to_string(count) + " of " + std::to_string(n) + " lessons passed");
    setObjectActive(MenuScreen, true);
}

void DrivingSchool::CloseLessons() {
    if (!menuOpen) return;
    menuOpen = false;
    setObjectActive(MenuScreen, false);
    // Sets normal speed rather than the scale from before the list was opened.
    world().time().timeScale = 1.0f;
    world().audio().setPaused(false);
}

void DrivingSchool::LeaveSchool() { world().requestQuit(); }

// Hides the button at once; the next refreshPanel sees the panel open and keeps it hidden.
void DrivingSchool::ShowCrane() {
    setObjectActive(LoadBtn, false);
    setObjectActive(CraneMenu, true);
}

// Does not bring the button back itself: refreshPanel shows it again if the current step still
// needs the crane.
void DrivingSchool::CloseCrane() { setObjectActive(CraneMenu, false); }

}  // namespace sl
