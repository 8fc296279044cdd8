// Buttons and sliders driven by pointers routed through the UI system, and by code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestNames.h"
#include "UiTestWorld.h"
#include "platform/world/World.h"

namespace sl {
namespace {

using uitest::UiWorld;

// Drives a button and a slider through pointer events sent to the UI system and through direct
// calls, then checks the control's state and how often its listeners ran. The fixtures place the
// control and bind listeners to the shared counter before they activate the world. Positions are
// written in UI units, and u.px turns them into the screen points the UI system takes. A gesture
// keeps one pointer id from down through move to up, because a pressed control stays tied to that
// id until the release.
class UiButton : public ::testing::Test {
protected:
    void SetUp() override {
        btn = &u.control<Button>("Btn", {100, 0}, {100, 50});
        btn->onClick.push_back(u.bound("Tick"));
        btn->onPress.push_back(u.bound("Pres"));
        btn->onRelease.push_back(u.bound("Rel"));
        u.world->activate();
    }
    UiWorld u;
    Button* btn = nullptr;
};

// One press at down, a drag to up and a release there, with the listener counts expected once the
// whole gesture is over.
struct Gesture {
    const char* what;
    Vec2 down, up;  // UI points
    int ticks, presses, releases;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Gesture.
void PrintTo(const Gesture& g, std::ostream* os) { *os << g.what; }

class UiButtonGesture : public UiButton, public ::testing::WithParamInterface<Gesture> {};

TEST_P(UiButtonGesture, ClicksOnlyWhenPressedAndReleasedOnIt) {
    const Gesture g = GetParam();
    u.ui().pointerDown(0, u.px(g.down));
    u.ui().pointerMove(0, u.px(g.up));
    u.ui().pointerUp(0, u.px(g.up));
    EXPECT_EQ(u.counter->ticks, g.ticks) << g.what;
    EXPECT_EQ(u.counter->presses, g.presses) << g.what;
    EXPECT_EQ(u.counter->releases, g.releases) << g.what;
    EXPECT_FALSE(btn->pressed());
}

// The button is centred on (100, 0) and measures 100 x 50, so it spans x 50 to 150 and y -25 to
// 25. The edge case presses and releases one unit inside opposite corners. Sliding off to x = 300
// loses the click but still runs the release listener, so each press is matched by a release.
INSTANTIATE_TEST_SUITE_P(Gestures, UiButtonGesture,
                         ::testing::Values(Gesture{"tap", {100, 0}, {110, 10}, 1, 1, 1},
                                           Gesture{"press, slide off, release", {100, 0}, {300, 0}, 0, 1, 1},
                                           Gesture{"press elsewhere, release on it", {-300, 0}, {100, 0}, 0, 0, 0},
                                           Gesture{"on the very edge", {149, 24}, {51, -24}, 1, 1, 1}),
                         sltest::PrintedName());

TEST_F(UiButton, IsPressedWhileHeld) {
    // An id other than 0 shows that the capture is looked up by pointer id.
    u.ui().pointerDown(7, u.px({100, 0}));
    EXPECT_TRUE(btn->pressed());
    EXPECT_EQ(u.ui().capturedBy(7), btn);
    EXPECT_EQ(u.counter->ticks, 0) << "the click comes with the release";
    u.ui().pointerUp(7, u.px({100, 0}));
    EXPECT_FALSE(btn->pressed());
    EXPECT_EQ(u.ui().capturedBy(7), nullptr);
    EXPECT_EQ(u.counter->ticks, 1);
}

TEST_F(UiButton, NotInteractableIgnoresPointerAndClick) {
    btn->interactable = false;
    u.ui().pointerDown(0, u.px({100, 0}));
    u.ui().pointerUp(0, u.px({100, 0}));
    EXPECT_FALSE(btn->click());
    EXPECT_EQ(u.counter->ticks + u.counter->presses + u.counter->releases, 0);
}

TEST_F(UiButton, LockedWhileHeldReleasesButDoesNotClick) {
    u.ui().pointerDown(0, u.px({100, 0}));
    // Locking the button in mid-press withholds the click only; the release listener still runs to
    // match the press already reported.
    btn->interactable = false;
    u.ui().pointerUp(0, u.px({100, 0}));
    EXPECT_EQ(u.counter->ticks, 0);
    EXPECT_EQ(u.counter->releases, 1);
    EXPECT_FALSE(btn->pressed());
}

TEST_F(UiButton, HiddenWhileHeldLetsGo) {
    u.ui().pointerDown(0, u.px({100, 0}));
    // Deactivating drops the hold at once and runs no release listener. The later pointerUp
    // therefore finds nothing held, although the button is active again by then.
    btn->gameObject().setActive(false);
    EXPECT_FALSE(btn->pressed());
    btn->gameObject().setActive(true);
    u.ui().pointerUp(0, u.px({100, 0}));
    EXPECT_EQ(u.counter->ticks, 0);
    EXPECT_EQ(u.counter->releases, 0);
    // And it works normally afterwards.
    u.ui().pointerDown(0, u.px({100, 0}));
    u.ui().pointerUp(0, u.px({100, 0}));
    EXPECT_EQ(u.counter->ticks, 1);
}

TEST_F(UiButton, ClickRunsPressReleaseAndClickOnce) {
    EXPECT_TRUE(btn->click());
    EXPECT_EQ(u.counter->presses, 1);
    EXPECT_EQ(u.counter->releases, 1);
    EXPECT_EQ(u.counter->ticks, 1);
    EXPECT_FALSE(btn->pressed());
}

TEST_F(UiButton, ClickOnAnInactiveButtonDoesNothing) {
    // The button is still interactable here, so the inactive object alone makes click() return
    // false.
    btn->gameObject().setActive(false);
    EXPECT_FALSE(btn->click());
    EXPECT_EQ(u.counter->ticks + u.counter->presses, 0);
}

TEST_F(UiButton, AButtonThatClosesItsMenuClicksOnce) {
    // The click hides the button: the second half of a double tap finds nothing.
    u.counter->hideOnTick = &btn->gameObject();
    for (int i = 0; i < 2; ++i) {
        u.ui().pointerDown(0, u.px({100, 0}));
        u.ui().pointerUp(0, u.px({100, 0}));
    }
    EXPECT_EQ(u.counter->ticks, 1);
    EXPECT_FALSE(u.ui().pointerOverControl(u.px({100, 0})));
}

TEST_F(UiButton, CodeListenersRunAlongsideBindings) {
    int calls = 0;
    // This listener has no target object, only a callable. It captures calls by reference, so
    // calls must outlive the click below.
    btn->onClick.push_back(Listener{nullptr, {}, [&] { ++calls; }});
    btn->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(u.counter->ticks, 1);
}

TEST(UiButtonPrefs, EveryBoundOperationWritesThePreferencesOnce) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "sl-ui-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable and holds the real
    // directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    Log log;
    PrefStore prefs;
    prefs.open((dir / "prefs.txt").string(), log);
    {
        // The world uses prefs through a pointer, so it lives in an inner scope and is gone before
        // the write count and the file are checked.
        UiWorld u(WorldServices{nullptr, &prefs});
        auto& b = u.control<Button>("Save", {0, 0}, {50, 50});
        b.onClick = {u.bound("SaveA"), u.bound("SaveB")};
        u.world->activate();
        u.ui().pointerDown(0, u.px({0, 0}));
        u.ui().pointerUp(0, u.px({0, 0}));
    }
    // One click runs two bound operations and each writes once, which gives 2.
    EXPECT_EQ(prefs.writeCount(), 2);
    // A second store reads the file afresh, so the values must have reached the disk and not just
    // the first store's memory.
    PrefStore reread;
    reread.open((dir / "prefs.txt").string(), log);
    EXPECT_EQ(reread.getInt("A"), 1);
    EXPECT_EQ(reread.getInt("B"), 2);
    fs::remove_all(dir);
}

class UiSlider : public ::testing::Test {
protected:
    void SetUp() override {
        // 200 units long from x = -100 to 100, values 10 .. 20.
        s = &u.control<Slider>("S", {0, 0}, {200, 40});
        s->minValue = 10;
        s->maxValue = 20;
        s->initialValue = 15;
        s->onValueChanged.push_back(u.bound("Changed"));
        s->onPress.push_back(u.bound("Pres"));
        s->onRelease.push_back(u.bound("Rel"));
        // The press listener records this slider's value in seen, which the drag test compares.
        u.counter->watch = s;
        u.world->activate();
    }
    UiWorld u;
    Slider* s = nullptr;
};

TEST_F(UiSlider, StartsAtItsInitialValueWithoutNotifying) {
    EXPECT_FLOAT_EQ(s->value(), 15.0f);
    EXPECT_EQ(u.counter->changes, 0);
}

TEST(UiSliderStart, InitialValueIsClampedAndAValueSetBeforeCreationIsKept) {
    UiWorld u;
    auto& low = u.control<Slider>("Low", {0, 0}, {100, 20});
    low.initialValue = -5;
    auto& early = u.control<Slider>("Early", {0, 100}, {100, 20});
    early.setValue(0.25f);  // before the world runs: the start value, nothing notified
    // Bound before activation, so a notification caused by the clamp from 0.25 to 0.2 at creation
    // would be counted.
    early.onValueChanged.push_back(u.bound("Changed"));
    early.maxValue = 0.2f;  // the range is final only at creation
    u.world->activate();
    EXPECT_FLOAT_EQ(low.value(), 0.0f);
    EXPECT_FLOAT_EQ(early.value(), 0.2f);
    EXPECT_EQ(u.counter->changes, 0);
}

TEST_F(UiSlider, SetValueClampsAndNotifiesOnlyOnChange) {
    struct Step {
        float set;
        bool quiet;
        float value;
        int changes;  // total so far
    };
    // Each step starts from the value the last one left. 99 clamps to 20 and counts as a change,
    // but 25 clamps to the same 20 and does not. The quiet 12 moves the value uncounted, so
    // setting 12 again changes nothing and 13 is the fourth change.
    const Step steps[] = {{18, false, 18, 1}, {18, false, 18, 1}, {99, false, 20, 2}, {25, false, 20, 2},
                          {-3, false, 10, 3}, {12, true, 12, 3},  {12, false, 12, 3}, {13, false, 13, 4}};
    for (const Step& st : steps) {
        if (st.quiet) s->setValueWithoutNotify(st.set);
        else s->setValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value) << "after setting " << st.set;
        EXPECT_EQ(u.counter->changes, st.changes) << "after setting " << st.set;
    }
}

TEST_F(UiSlider, DraggingSetsTheClampedValueAndPressRunsOnEveryDrag) {
    u.ui().pointerDown(3, u.px({-50, 0}));  // a quarter along
    EXPECT_FLOAT_EQ(s->value(), 12.5f);
    // x = 50 is 150 of the 200 units along, so the value is 10 + 0.75 * 10 = 17.5; the y of 300
    // plays no part.
    u.ui().pointerMove(3, u.px({50, 300}));  // off the slider sideways still drags
    EXPECT_FLOAT_EQ(s->value(), 17.5f);
    u.ui().pointerMove(3, u.px({400, 0}));
    EXPECT_FLOAT_EQ(s->value(), 20.0f);
    u.ui().pointerMove(3, u.px({500, 0}));  // still clamped: no change to report
    EXPECT_FLOAT_EQ(s->value(), 20.0f);
    EXPECT_EQ(u.counter->changes, 3);
    // The press listener runs for the pointerDown and for each of the three moves, even the last
    // one, which changes no value.
    EXPECT_EQ(u.counter->presses, 4);
    // Operations bound to the press see the value the pointer set.
    EXPECT_EQ(u.counter->seen, (std::vector<float>{12.5f, 17.5f, 20.0f, 20.0f}));
    EXPECT_EQ(u.counter->releases, 0);
    u.ui().pointerUp(3, u.px({500, 0}));
    EXPECT_EQ(u.counter->releases, 1);
    u.ui().pointerMove(3, u.px({-100, 0}));  // a released pointer no longer drags
    EXPECT_FLOAT_EQ(s->value(), 20.0f);
}

TEST(UiSliderVertical, GrowsUpwards) {
    UiWorld u;
    // The slider spans y -300 to -100, so y = -250 is 50 of 200 units up and gives 0.25. The first
    // and last cases press exactly on its ends.
    auto& pedal = u.control<Slider>("Pedal", {300, -200}, {100, 200});
    pedal.vertical = true;
    u.world->activate();
    struct Case {
        float y, value;
    };
    for (const Case c : {Case{-300, 0}, Case{-250, 0.25f}, Case{-200, 0.5f}, Case{-110, 0.95f}, Case{-100, 1}}) {
        u.ui().pointerDown(0, u.px({300, c.y}));
        EXPECT_NEAR(pedal.value(), c.value, 1e-5f) << "at y " << c.y;
        u.ui().pointerUp(0, u.px({300, c.y}));
    }
}

TEST_F(UiSlider, NotInteractableIsNotDragged) {
    s->interactable = false;
    // If the drag worked, these points would give 19.5 and 10.5, so an unchanged 15 shows that
    // neither event got through.
    u.ui().pointerDown(0, u.px({90, 0}));
    u.ui().pointerMove(0, u.px({-90, 0}));
    EXPECT_FLOAT_EQ(s->value(), 15.0f);
    EXPECT_EQ(u.counter->presses, 0);
}

}  // namespace
}  // namespace sl
