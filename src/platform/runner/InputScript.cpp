/*
 * Plays a text script of timed input into a world. The constructor turns each line into an Action,
 * checks its form and sorts the actions by time; resolve() then sets the tick each is due on and
 * looks up what it names, and runDue() performs the due ones as the ticks go by. Each check is
 * made as early as it can be: spelling and number of arguments while parsing, objects and
 * operations in resolve(), and whether a control is active or a touch is down when the action
 * runs. A bad action throws a ScriptError that names the script and its line.
 */
#include "platform/runner/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/core/CharConv.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/services/HouseAds.h"
#include "platform/ui/MenuKeys.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// The number must fill the whole word, so "1.5x" gives nothing, and neither does a result that is
// infinite or not a number.
std::optional<double> parseNumber(const std::string& s) {
    double v = 0.0;
    const auto res = sl::fromChars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Marks a verb whose argument count varies and is checked by its own parser, as parseTouch() does
// for touch.
constexpr size_t kAnyArgs = static_cast<size_t>(-1);

// args counts the words after the time and the verb, and usage is what the error shows when that
// count is wrong.
struct VerbShape {
    const char* verb;
    size_t args;
    const char* usage;
};

// The constructor refuses a verb without a row here. A new one also needs a branch in run(), and
// one in the constructor or resolve() if its arguments need checking there.
constexpr VerbShape kVerbs[] = {
    {"call", 2, "call TARGET Operation"},   {"click", 1, "click OBJECT"},
    {"press", 1, "press OBJECT"},           {"release", 1, "release OBJECT"},
    {"slider", 2, "slider OBJECT VALUE"},   {"key", 2, "key NAME down|up"},
    {"pointer", 3, "pointer down|up X Y"},  {"joystick", 2, "joystick X Y"},
    {"ad", 1, "ad skip|tap"},              {"ads", 1, "ads MODE"},
    {"quit", 0, "quit"},                    {"pause", 0, "pause"},
    {"touch", kAnyArgs, "touch ID down|move|drag|up ..."},
    {"pad", 2, "pad BUTTON down|up, or pad AXIS VALUE"},
    {"mouse", 2, "mouse right down|up"},
};

// A number of a recorded touch, read straight into the float it was written from.
std::optional<float> parseFloat(const std::string& s) {
    float v = 0.0f;
    // Reading a double first and then narrowing it would round twice and could end one float away
    // from the recorded value.
    const auto res = sl::fromChars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

InputScript::InputScript(const std::string& text, const std::string& name) : file(name) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Drops everything from the first '#'; without one, find gives npos and the whole line
        // stays. Lines left empty are skipped but still counted, so errors give the line number of
        // the text.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        Action a;
        a.line = lineNo;
        const std::optional<long long> t = parseSeconds(w[0]);
        if (!t)
            fail(a, "a line starts with its time in seconds, a decimal number from 0 to " + std::to_string(kMaxSeconds) +
                        " such as 1.25, got '" + w[0] + "'");
        a.time = *t;
        if (w.size() < 2) fail(a, "a time needs a verb (call, click, press, release, slider, key, mouse, pointer, joystick, ad, ads, pause, touch, quit)");
        a.verb = w[1];
        a.args.assign(w.begin() + 2, w.end());
        const VerbShape* shape = nullptr;
        for (const VerbShape& s : kVerbs)
            if (a.verb == s.verb) shape = &s;
        if (!shape) fail(a, "unknown verb '" + a.verb + "'");
        if (shape->args != kAnyArgs && a.args.size() != shape->args) fail(a, std::string("expected: <seconds> ") + shape->usage);
        // Reads argument i, counted after the verb, and fails the line if it is no finite float.
        auto number = [&](size_t i) {
            const std::optional<double> v = parseNumber(a.args[i]);
            if (!v) fail(a, "expected a number, got '" + a.args[i] + "'");
            // Positions and values are floats: a double beyond them does not convert.
            if (std::fabs(*v) > std::numeric_limits<float>::max())
                fail(a, "number out of range for a float, got '" + a.args[i] + "'");
            return static_cast<float>(*v);
        };
        if (a.verb == "key") {
            const std::optional<Key> k = keyFromName(a.args[0]);
            if (!k) fail(a, "unknown key '" + a.args[0] + "' (Space, Escape, Enter, Tab, KP0..KP9, 0..9, A..Z, ...)");
            a.key = *k;
            if (a.args[1] != "down" && a.args[1] != "up") fail(a, "expected down or up, got '" + a.args[1] + "'");
            a.down = a.args[1] == "down";
        } else if (a.verb == "pad") {
            // Button names are tried before axis names. Both forms have two arguments, so one row
            // in the verb table serves them, and the name decides whether the second is down or up
            // or a value.
            if (padButtonFromName(a.args[0])) {
                if (a.args[1] != "down" && a.args[1] != "up") fail(a, "expected down or up, got '" + a.args[1] + "'");
                a.down = a.args[1] == "down";
            } else if (const auto axis = padAxisFromName(a.args[0])) {
                a.xy.x = number(1);
                // A trigger moves only one way from rest: -0.5 is accepted for LeftX but refused
                // for TriggerLeft.
                const bool trigger = *axis == PadAxis::TriggerLeft || *axis == PadAxis::TriggerRight;
                if (a.xy.x > 1.0f || a.xy.x < (trigger ? 0.0f : -1.0f))
                    fail(a, std::string("pad ") + padAxisName(*axis) + " lies in " + (trigger ? "0..1" : "-1..1"));
            } else {
                fail(a, "unknown pad button or axis '" + a.args[0] + "' (A, B, X, Y, Start, LeftShoulder, DpadUp, ..., "
                        "LeftX, RightY, TriggerLeft, ...)");
            }
        } else if (a.verb == "mouse") {
            if (a.args[0] != "right") fail(a, "the mouse's button here is right (the left is a touch), got '" + a.args[0] + "'");
            if (a.args[1] != "down" && a.args[1] != "up") fail(a, "expected down or up, got '" + a.args[1] + "'");
            a.down = a.args[1] == "down";
        } else if (a.verb == "pointer") {
            if (a.args[0] != "down" && a.args[0] != "up") fail(a, "expected down or up, got '" + a.args[0] + "'");
            a.down = a.args[0] == "down";
            a.xy = {number(1), number(2)};
        } else if (a.verb == "joystick") {
            a.xy = {number(0), number(1)};
            if (std::fabs(a.xy.x) > 1.0f || std::fabs(a.xy.y) > 1.0f) fail(a, "joystick values lie in -1..1");
        } else if (a.verb == "slider") {
            a.xy.x = number(1);
        } else if (a.verb == "ad") {
            if (a.args[0] != "skip" && a.args[0] != "tap") fail(a, "expected skip or tap, got '" + a.args[0] + "'");
        } else if (a.verb == "ads") {
            if (!houseAdsModeFromName(a.args[0]))
                fail(a, "expected one of " + houseAdsModeNames() + ", got '" + a.args[0] + "'");
        } else if (a.verb == "touch") {
            parseTouch(a);
        }
        actions.push_back(std::move(a));
    }
    // Equal times keep their file order.
    std::stable_sort(actions.begin(), actions.end(), [](const Action& x, const Action& y) { return x.time < y.time; });
}

// An empty reason means the text was read. Otherwise the error names only the path, since there is
// no line to point to yet.
InputScript InputScript::load(const std::string& path) {
    std::string text;
    const std::string why = readRegularFile(path, kMaxScriptBytes, text);
    if (!why.empty()) throw ScriptError(path + ": cannot read the script: " + why);
    return InputScript(text, path);
}

// Each phase sets where its numbers start and how many must follow, and one loop at the end reads
// them. For "touch 3 down world 1 2 0.5 0.5" there are seven arguments, first is 3 and count is 4.
void InputScript::parseTouch(Action& a) const {
    static const char* usage =
        "expected: <seconds> touch ID down world|advert X Y U V, touch ID down OBJECT [VALUE | X Y], "
        "touch ID move X Y U V, touch ID drag VALUE | X Y, or touch ID up U V";
    const std::vector<std::string>& w = a.args;
    if (w.size() < 2) fail(a, usage);
    int64_t id = -1;
    const auto res = sl::fromChars(w[0].data(), w[0].data() + w[0].size(), id);
    if (res.ec != std::errc() || res.ptr != w[0].data() + w[0].size() || id < 0)
        fail(a, "a touch's ID is a whole number, 0 or more, got '" + w[0] + "'");
    a.pointer = id;
    a.phase = w[1];
    size_t first = 2;  // where the numbers start
    size_t count = 0;  // how many there must be
    if (a.phase == "down") {
        if (w.size() < 3) fail(a, usage);
        first = 3;
        // These two words are tested before any object lookup, so they always mean the place and
        // not an object of that name.
        if (w[2] == "world" || w[2] == "advert") {
            a.place = w[2];
            count = 4;
        } else {
            // How many numbers an object takes depends on its control, which needs the world. Up
            // to two are let through here, and resolve() checks the count against the control.
            count = w.size() - 3;
            if (count > 2) fail(a, usage);
        }
    } else if (a.phase == "move") {
        count = 4;
    } else if (a.phase == "drag") {
        // One number drags a slider and two drag a joystick; which of them the touch holds is
        // known only in runTouch().
        count = w.size() - 2;
        if (count < 1 || count > 2) fail(a, usage);
    } else if (a.phase == "up") {
        count = 2;
    } else {
        fail(a, "a touch goes down, move, drag or up, got '" + a.phase + "'");
    }
    // For a drag or an object the count was taken from the line itself, so this test bites only
    // where the count is fixed.
    if (w.size() != first + count) fail(a, usage);
    for (size_t i = first; i < w.size(); ++i) {
        const std::optional<float> v = parseFloat(w[i]);
        if (!v) fail(a, "expected a number, got '" + w[i] + "'");
        a.values.push_back(*v);
    }
}

// Never returns. The callers rely on that and use a checked optional or pointer right after the
// call without an else.
void InputScript::fail(const Action& a, const std::string& why) const {
    throw ScriptError(file + ":" + std::to_string(a.line) + ": " + why);
}

// Must run before runDue(), because run() uses the targets and objects stored here without testing
// them for null. An object named by a click, press, release, slider or touch has to exist now,
// even if its action comes much later.
void InputScript::resolve(World& world, double dt) {
    const long long step = stepNanos(dt);
    for (Action& a : actions) {
        a.tick = firstStepAtOrAfter(a.time, step);
        try {
            if (a.verb == "call") {
                a.target.emplace(world, a.args[0]);
                const std::string& op = a.args[1];
                std::string why;
                // The component may not be found yet. The target's own type then stands in, so a
                // misspelt operation is still caught here, and run() looks the component up again.
                const Component* c = a.target->get(why);
                const ComponentType& t = c ? c->type() : a.target->type();
                if (!t.operation(op)) fail(a, t.name + " has no operation '" + op + "'");
            } else if (a.verb == "click" || a.verb == "press" || a.verb == "release" || a.verb == "slider") {
                a.object = world.findPathAny(a.args[0]);
                if (!a.object) fail(a, "no object '" + a.args[0] + "'");
                // The narrower tests come before the one for a control, so the message names the
                // missing button or slider.
                if (a.verb == "click" && !a.object->getComponent<Button>()) fail(a, "'" + a.args[0] + "' has no button");
                if (a.verb == "slider" && !a.object->getComponent<Slider>()) fail(a, "'" + a.args[0] + "' has no slider");
                if (!a.object->getComponent<Control>()) fail(a, "'" + a.args[0] + "' has no control");
            } else if (a.verb == "touch" && a.phase == "down" && a.place.empty()) {
                a.object = world.findPathAny(a.args[2]);
                if (!a.object) fail(a, "no object '" + a.args[2] + "'");
                if (!a.object->getComponent<Control>()) fail(a, "'" + a.args[2] + "' has no control");
                const bool slider = a.object->getComponent<Slider>() != nullptr;
                const bool stick = a.object->getComponent<Joystick>() != nullptr;
                // Settles the count that parseTouch() left open, so that runTouch() can read v[0],
                // or v[0] and v[1], without a test.
                if (slider && a.values.size() != 1) fail(a, "'" + a.args[2] + "' is a slider: touch ID down OBJECT VALUE");
                if (stick && a.values.size() != 2) fail(a, "'" + a.args[2] + "' is a joystick: touch ID down OBJECT X Y");
                if (!slider && !stick && !a.values.empty())
                    fail(a, "'" + a.args[2] + "' takes no values (it is no slider or joystick)");
            } else if (a.verb == "ad" || a.verb == "ads") {
                // run() casts the service to HouseAds by reference, which would throw a bare cast
                // error if it were another kind.
                if (!dynamic_cast<HouseAds*>(&world.ads())) fail(a, "this run has no house-advert service");
            }
        } catch (const ScriptError&) {
            // This error already carries its line, so it passes unchanged; the handler below adds
            // the line to other runtime errors.
            throw;
        } catch (const std::runtime_error& e) {
            fail(a, e.what());
        }
    }
}

// Performs the actions due by this tick in order and returns false at a quit, leaving whatever
// follows it undone, even at the same tick. Ticks the caller skipped are caught up, since an
// action is due at its tick or later. The loop stops at the first action still ahead, so it needs
// the ticks to rise along the sorted list.
bool InputScript::runDue(World& world, long long tick) {
    while (next < actions.size() && actions[next].tick <= tick) {
        // next moves on before the action runs, so an action that throws is not tried again by a
        // later call.
        Action& a = actions[next++];
        if (a.verb == "quit") return false;
        run(world, a);
    }
    return true;
}

void InputScript::run(World& world, Action& a) {
    Input& in = world.input();
    if (a.verb == "call") {
        std::string why;
        // Looked up at the time of the call, as resolve() accepts a target whose component is not
        // there yet.
        Component* c = a.target->get(why);
        if (!c) fail(a, why);
        if (!world.invoke(*c, a.args[1])) fail(a, c->type().name + " has no operation '" + a.args[1] + "'");
    } else if (a.verb == "click") {
        Button* b = a.object->getComponent<Button>();
        if (!b->isActiveAndEnabled()) fail(a, "button '" + a.args[0] + "' is not active");
        if (!b->interactable || !b->click()) fail(a, "button '" + a.args[0] + "' is not interactable");
    } else if (a.verb == "press" || a.verb == "release") {
        Control* c = a.object->getComponent<Control>();
        if (!c->isActiveAndEnabled()) fail(a, "control '" + a.args[0] + "' is not active");
        const Vec2 centre = a.object->position().xy();
        // The event goes straight to the named control at its centre, without asking the UI what
        // lies under that point.
        if (a.verb == "press") c->pointerDown(centre);
        else c->pointerUp(centre);
    } else if (a.verb == "slider") {
        Slider* s = a.object->getComponent<Slider>();
        if (!s->isActiveAndEnabled()) fail(a, "slider '" + a.args[0] + "' is not active");
        s->setValue(a.xy.x);
    } else if (a.verb == "key") {
        // As in the window: the menus' keys and the screen buttons' shortcuts work the buttons,
        // Escape without a cancel button pauses, and the rest are held for the cab.
        if (!a.down) {
            in.setKey(a.key, false);
        } else if (!in.key(a.key)) {
            // A repeated down for a key already held does nothing. A key taken by the menus is not
            // recorded as held, so a second down reaches the menus again, while a key that pauses
            // is recorded as well.
            const KeyUse use = menuKeyDown(world, a.key);
            if (use == KeyUse::Pause) world.togglePause();
            if (use != KeyUse::Taken) in.setKey(a.key, true);
        }
    } else if (a.verb == "mouse") {
        in.rightButton = a.down;
    } else if (a.verb == "pad") {
        // The constructor accepted this name as a button or an axis, so when it is no button the
        // axis lookup has a value.
        if (const auto b = padButtonFromName(a.args[0])) in.pad.buttons[static_cast<size_t>(*b)] = a.down;
        else in.pad.axes[static_cast<size_t>(*padAxisFromName(a.args[0]))] = a.xy.x;
    } else if (a.verb == "pointer") {
        // The script gives a world point, but pointers are kept in screen coordinates. Down and up
        // use the same primary id, so the second ends the first.
        const Vec2 screen = in.view.worldToScreen(a.xy);
        in.pointers[in.primaryId] = Pointer{a.down, screen};
        if (a.down) world.ui().pointerDown(in.primaryId, screen);
        else world.ui().pointerUp(in.primaryId, screen);
    } else if (a.verb == "joystick") {
        // The on-screen joystick controls hold their knobs there, as a finger would.
        in.joystick = a.xy;
        for (Joystick* j : world.findAll<Joystick>()) j->setKnob(a.xy);
    } else if (a.verb == "ad") {
        auto& ads = dynamic_cast<HouseAds&>(world.ads());
        if (!(a.args[0] == "skip" ? ads.skip() : ads.tap())) fail(a, "no advert is on screen");
    } else if (a.verb == "ads") {
        dynamic_cast<HouseAds&>(world.ads()).setMode(*houseAdsModeFromName(a.args[0]));
    } else if (a.verb == "pause") {
        world.togglePause();
    } else if (a.verb == "touch") {
        runTouch(world, a);
    }
    // Reached after an action that succeeded; a failing one throws past it.
    world.flushPrefs();
}

// Replays one finger under its own id. A touch on the world or an advert is free and goes on with
// move lines, while a touch on an object captures its control and goes on with drag lines. State
// is tested before it is changed, so most bad lines leave the input as it was.
void InputScript::runTouch(World& world, Action& a) {
    Input& in = world.input();
    UiSystem& ui = world.ui();
    const std::string id = std::to_string(a.pointer);
    const std::vector<float>& v = a.values;
    const bool isDown = in.pointers.count(a.pointer) != 0;
    if (a.phase == "down") {
        if (isDown) fail(a, "touch " + id + " is down already");
        if (!a.place.empty()) {
            // The values are X Y U V: the last two are a UI point, turned into a screen point for
            // the input, and the first two are passed along as they are.
            const Vec2 uiPoint{v[2], v[3]};
            // Tested before the pointer goes down, so a failing line leaves no touch behind.
            if (a.place == "advert" && !world.ads().screen()) fail(a, "no advert is on screen");
            in.pointerDown(a.pointer, ui.uiToScreen(uiPoint), Vec2{v[0], v[1]});
            if (a.place == "advert") world.ads().pointerDown(uiPoint, ui.fingerSide());
            return;
        }
        Control* c = a.object->getComponent<Control>();
        if (!c->isActiveAndEnabled()) fail(a, "control '" + a.args[2] + "' is not active");
        if (!c->interactable) fail(a, "control '" + a.args[2] + "' is not interactable");
        const Vec2 centre = ui.uiPosition(*a.object);
        in.pointerDown(a.pointer, ui.uiToScreen(centre));
        // The capture is what later drag lines find by this id, so it is set before the control
        // hears of the press.
        ui.capture(a.pointer, *c);
        // Sliders and joysticks take the recorded value itself, which does not depend on where the
        // control lies on the screen. Other controls get a press at their centre.
        if (auto* s = dynamic_cast<Slider*>(c)) s->pressValue(v[0]);
        else if (auto* j = dynamic_cast<Joystick*>(c)) j->pressKnob({v[0], v[1]});
        else c->pointerDown(centre);
    } else if (a.phase == "move") {
        if (!isDown) fail(a, "touch " + id + " is not down");
        if (ui.capturedBy(a.pointer)) fail(a, "touch " + id + " holds a control (it drags, it does not move)");
        in.pointerMoved(a.pointer, ui.uiToScreen({v[2], v[3]}), Vec2{v[0], v[1]});
    } else if (a.phase == "drag") {
        Control* c = ui.capturedBy(a.pointer);
        // If the touch holds no control, both casts of null give null and the line ends in the
        // failure below. The same happens when one value meets a joystick or two meet a slider.
        auto* s = dynamic_cast<Slider*>(c);
        auto* j = dynamic_cast<Joystick*>(c);
        if (v.size() == 1 && s) s->dragValue(v[0]);
        else if (v.size() == 2 && j) j->dragKnob({v[0], v[1]});
        else fail(a, "touch " + id + (v.size() == 1 ? " holds no slider" : " holds no joystick"));
    } else {
        if (!isDown) fail(a, "touch " + id + " is not down");
        // An up line has only U V. The UI lets go of the touch before the input is told that it
        // ended.
        ui.release(a.pointer, {v[0], v[1]});
        in.pointerUp(a.pointer);
    }
}

}  // namespace sl
