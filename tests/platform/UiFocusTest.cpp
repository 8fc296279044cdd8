// The gamepad's focus on the menus' buttons: the d-pad moves it to the nearest button in its
// direction, A clicks the focused one, through the window's event mapping; while a drive runs
// the d-pad and A are the cab's and the focus stays put, until the screen-buttons button (left
// stick click) hands them to the screen's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestWorld.h"
#include "platform/draw/Window.h"
#include "support/PadEvents.h"

namespace sl {
namespace {

using uitest::UiWorld;

class UiFocus : public ::testing::Test {
protected:
    void SetUp() override {
        // A row of three buttons and one above the middle; a hidden one nearer still.
        left = &u.control<Button>("Left", {-300, 0}, {120, 50});
        mid = &u.control<Button>("Mid", {0, 0}, {120, 50});
        right = &u.control<Button>("Right", {300, 0}, {120, 50});
        up = &u.control<Button>("Up", {40, 200}, {120, 50});
        hidden = &u.control<Button>("Hidden", {150, 10}, {120, 50});
        hidden->gameObject().setActive(false);
        // A button off the UI layer is neither drawn nor hit by a pointer: the focus skips it too.
        offLayer = &u.control<Button>("OffLayer", {150, -10}, {120, 50});
        offLayer->gameObject().setLayer(0);
        mid->onClick.push_back(u.bound("Tick"));
        u.world->activate();
        std::string why;
        window = Window::open("focus test", 320, 200, why);
        ASSERT_TRUE(window) << why;
        u.setScreen(1280, 720);
    }
    void press(SDL_GameControllerButton b) {
        test::pushPadButton(b, true);
        test::pushPadButton(b, false);
        window->pollEvents(*u.world);
        u.setScreen(1280, 720);
    }
    Button* focus() { return u.ui().focus(); }

    UiWorld u;
    std::unique_ptr<Window> window;
    Button *left = nullptr, *mid = nullptr, *right = nullptr, *up = nullptr, *hidden = nullptr, *offLayer = nullptr;
};

TEST_F(UiFocus, TheDpadMovesTheFocusToTheNearestButtonThatWayAndAClicksIt) {
    EXPECT_EQ(focus(), nullptr);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(), up) << "the first press lands on the topmost button";
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focus(), mid);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(), right) << "the hidden button and the one off the UI layer are skipped";
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(), right) << "nothing further that way";
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(u.counter->ticks, 1);
    mid->gameObject().setActive(false);
    EXPECT_EQ(focus(), nullptr) << "a focus on a hidden button is none";
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(u.counter->ticks, 1);
}

TEST_F(UiFocus, WhileTheCabDrivesWithThePadTheFocusStaysPutUnlessTimeIsStopped) {
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(focus(), mid);
    u.world->input().padDrives = true;
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(focus(), mid);
    EXPECT_EQ(u.counter->ticks, 0);
    u.world->time().timeScale = 0.0f;  // the pause menu
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(u.counter->ticks, 1);
    u.world->time().timeScale = 1.0f;
    press(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_TRUE(u.world->input().padOnScreen);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(), right) << "handed to the screen: the d-pad moves the focus";
    press(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_FALSE(u.world->input().padOnScreen);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focus(), right) << "back to the cab";
}

}  // namespace
}  // namespace sl
