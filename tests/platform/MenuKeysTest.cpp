// The keyboard on the screen's buttons (MenuKeys): Tab steps the focus in reading order and
// Shift+Tab back, the arrows move it by direction out of a drive, Enter clicks it or the screen's
// default button, Escape the cancel button or else the player's pause, a screen button's action
// key clicks it during a drive only; a dimmed screen drawn over others keeps their buttons out of
// reach; a settings row waiting for a key takes every key.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuKeys.h"
#include "platform/ui/Settings.h"

namespace sl {
namespace {

using uitest::UiWorld;

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // Two rows: Back (cancel) and Next (default) at the bottom, A B C in a row above.
        a = &button("A", {-300, 100}, "Tick");
        b = &button("B", {0, 104}, "Tick");
        c = &button("C", {300, 96}, "Tick");
        back = &button("Back", {-300, -200}, "Rel");
        back->shortcuts = "cancel";
        next = &button("Next", {300, -200}, "Pres");
        next->shortcuts = "default";
        u.world->activate();
    }
    Button& button(const std::string& name, Vec2 at, const std::string& op) {
        Button& btn = u.control<Button>(name, at, {120, 50});
        btn.onClick.push_back(u.bound(op));
        return btn;
    }
    KeyUse down(Key k) { return menuKeyDown(*u.world, k); }
    Button* focus() { return u.ui().focus(); }

    UiWorld u;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *back = nullptr, *next = nullptr;
};

TEST_F(MenuKeys, TabStepsThroughTheButtonsInReadingOrderAndShiftTabBack) {
    EXPECT_EQ(down(Key::Tab), KeyUse::Taken);
    EXPECT_EQ(focus(), a) << "rows top to bottom; buttons a few units apart in height share a row";
    down(Key::Tab);
    EXPECT_EQ(focus(), b);
    down(Key::Tab);
    EXPECT_EQ(focus(), c);
    down(Key::Tab);
    EXPECT_EQ(focus(), back);
    down(Key::Tab);
    EXPECT_EQ(focus(), next);
    down(Key::Tab);
    EXPECT_EQ(focus(), a) << "round from the last to the first";
    u.world->input().setKey(Key::LeftShift, true);
    down(Key::Tab);
    EXPECT_EQ(focus(), next);
    u.world->input().setKey(Key::LeftShift, false);
    down(Key::Up);
    EXPECT_EQ(focus(), c) << "the arrows move it by direction";
    down(Key::Left);
    EXPECT_EQ(focus(), b);
}

TEST_F(MenuKeys, EnterClicksTheFocusOrElseTheDefaultButtonAndEscapeTheCancelButton) {
    EXPECT_EQ(down(Key::Enter), KeyUse::Taken);
    EXPECT_EQ(u.counter->presses, 1) << "no focus: the default button";
    down(Key::Tab);
    down(Key::Tab);
    EXPECT_EQ(down(Key::Enter), KeyUse::Taken);
    EXPECT_EQ(u.counter->ticks, 1) << "the focused button";
    EXPECT_EQ(down(Key::Escape), KeyUse::Taken);
    EXPECT_EQ(u.counter->releases, 1) << "the cancel button";
    // Without a cancel button Escape is the player's pause.
    back->gameObject().setActive(false);
    EXPECT_EQ(down(Key::Escape), KeyUse::Pause);
    // A key the menus do not use is left to the cab.
    EXPECT_EQ(down(Key::Q), KeyUse::None);
}

TEST_F(MenuKeys, AScreenDrawnOverOthersKeepsTheirButtonsOutOfReach) {
    // A dimmed panel over the whole screen, with a Resume button on it (cancel and default).
    GameObject& dim = u.uiObject("Dim", {0, 0});
    dim.addComponent<Sprite>().size = {4000, 4000};
    Button& resume = button("Resume", {0, 0}, "Changed");
    resume.shortcuts = "cancel default";
    EXPECT_EQ(u.ui().reachableButtons(), std::vector<Button*>{&resume});
    down(Key::Tab);
    EXPECT_EQ(focus(), &resume);
    down(Key::Escape);
    EXPECT_EQ(u.counter->changes, 1);
    EXPECT_EQ(u.counter->releases, 0) << "the Back button under the dim is not reached";
    dim.setActive(false);
    resume.gameObject().setActive(false);
    EXPECT_EQ(u.ui().reachableButtons().size(), 5u);
}

TEST_F(MenuKeys, AScreenButtonsActionKeyClicksItDuringADriveOnly) {
    Button& unload = button("Unload", {0, 300}, "Tick");
    unload.shortcuts = "unload";
    // Out of a drive, U is nobody's.
    EXPECT_EQ(down(Key::U), KeyUse::None);
    EXPECT_EQ(u.counter->ticks, 0);
    Input& in = u.world->input();
    in.padDrives = true;
    EXPECT_EQ(down(Key::U), KeyUse::Taken);
    EXPECT_EQ(u.counter->ticks, 1);
    // During a drive the arrows and the cab's keys are the cab's; Tab and Enter still reach the
    // screen's buttons.
    EXPECT_EQ(down(Key::Left), KeyUse::None);
    EXPECT_EQ(down(Key::Space), KeyUse::None);
    EXPECT_EQ(down(Key::Tab), KeyUse::Taken);
    // Bound elsewhere, U is no longer the unload key.
    Settings s;
    s.keys[static_cast<size_t>(Action::Unload)] = {Key::RightShift};
    u.world->global<Settings>() = s;
    EXPECT_EQ(down(Key::U), KeyUse::None);
    EXPECT_EQ(down(Key::RightShift), KeyUse::Taken);
    EXPECT_EQ(u.counter->ticks, 2);
    // Paused (time stopped), the drive's buttons do not take their keys.
    u.world->time().timeScale = 0.0f;
    EXPECT_EQ(down(Key::RightShift), KeyUse::None);
}

TEST_F(MenuKeys, ASettingsRowWaitingForAKeyTakesEveryKey) {
    u.world->input().keysCaptured = true;
    EXPECT_EQ(down(Key::Tab), KeyUse::None);
    EXPECT_EQ(down(Key::Enter), KeyUse::None);
    EXPECT_EQ(down(Key::Escape), KeyUse::None);
    EXPECT_EQ(focus(), nullptr);
    EXPECT_EQ(u.counter->presses + u.counter->releases, 0);
}

}  // namespace
}  // namespace sl
