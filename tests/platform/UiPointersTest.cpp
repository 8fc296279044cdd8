// Several pointers at once: each holds the control it went down on until it lifts.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/world/World.h"

namespace sl {
namespace {

using uitest::Counter;
using uitest::UiWorld;

class UiPointers : public ::testing::Test {
protected:
    void SetUp() override {
        clutch = &pedal("Clutch", -500, clutchLog);
        throttle = &pedal("Throttle", 500, throttleLog);
        u.world->activate();
    }

    // A vertical 0..1 pedal 200 units tall centred at (x, -200), with its own counter.
    Slider& pedal(const std::string& name, float x, Counter*& log) {
        auto& s = u.control<Slider>(name, {x, -200}, {100, 200});
        s.vertical = true;
        log = &u.world->createObject(name + "Log").addComponent<Counter>();
        s.onPress.push_back(Listener{log, "Pres", {}});
        s.onRelease.push_back(Listener{log, "Rel", {}});
        return s;
    }

    UiWorld u;
    Slider* clutch = nullptr;
    Slider* throttle = nullptr;
    Counter* clutchLog = nullptr;
    Counter* throttleLog = nullptr;
};

TEST_F(UiPointers, TwoFingersHoldTwoSlidersIndependently) {
    u.ui().pointerDown(1, u.px({-500, -250}));  // clutch a quarter down
    u.ui().pointerDown(2, u.px({500, -150}));   // throttle three quarters
    EXPECT_FLOAT_EQ(clutch->value(), 0.25f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.75f);

    u.ui().pointerMove(1, u.px({-500, -200}));
    EXPECT_FLOAT_EQ(clutch->value(), 0.5f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.75f);
    // The throttle finger slides over the clutch: it still works the throttle.
    u.ui().pointerMove(2, u.px({-500, -280}));
    EXPECT_FLOAT_EQ(throttle->value(), 0.1f);
    EXPECT_FLOAT_EQ(clutch->value(), 0.5f);
    EXPECT_EQ(clutchLog->presses, 2);
    EXPECT_EQ(throttleLog->presses, 2);

    // Each release goes to the control its pointer pressed, wherever it lifts.
    u.ui().pointerUp(2, u.px({-500, -280}));
    EXPECT_EQ(throttleLog->releases, 1);
    EXPECT_EQ(clutchLog->releases, 0);
    EXPECT_TRUE(clutch->pressed());
    EXPECT_FALSE(throttle->pressed());
    u.ui().pointerMove(1, u.px({-500, -100}));
    EXPECT_FLOAT_EQ(clutch->value(), 1.0f);
    u.ui().pointerUp(1, u.px({-500, -100}));
    EXPECT_EQ(clutchLog->releases, 1);
    EXPECT_FALSE(clutch->pressed());
}

TEST_F(UiPointers, APointerThatHitNothingMovesNothing) {
    u.ui().pointerDown(1, u.px({0, 0}));
    EXPECT_EQ(u.ui().capturedBy(1), nullptr);
    u.ui().pointerMove(1, u.px({500, -250}));
    u.ui().pointerUp(1, u.px({500, -250}));
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    EXPECT_EQ(throttleLog->presses + throttleLog->releases, 0);
    // Moves and ups of pointers never seen are ignored too.
    u.ui().pointerMove(9, u.px({-500, -250}));
    u.ui().pointerUp(9, u.px({-500, -250}));
    EXPECT_EQ(clutchLog->presses + clutchLog->releases, 0);
}

TEST_F(UiPointers, TwoFingersOnOneSliderBothHoldIt) {
    u.ui().pointerDown(1, u.px({-500, -250}));
    u.ui().pointerDown(2, u.px({-500, -150}));
    EXPECT_FLOAT_EQ(clutch->value(), 0.75f);
    u.ui().pointerUp(2, u.px({-500, -150}));
    EXPECT_TRUE(clutch->pressed()) << "the first finger still holds it";
    u.ui().pointerMove(1, u.px({-500, -300}));
    EXPECT_FLOAT_EQ(clutch->value(), 0.0f);
    u.ui().pointerUp(1, u.px({-500, -300}));
    EXPECT_FALSE(clutch->pressed());
    EXPECT_EQ(clutchLog->releases, 2);
}

TEST_F(UiPointers, ADownWithoutItsUpReleasesTheOldControlFirst) {
    u.ui().pointerDown(1, u.px({-500, -250}));
    u.ui().pointerDown(1, u.px({500, -250}));  // the up was lost
    EXPECT_FALSE(clutch->pressed());
    EXPECT_EQ(clutchLog->releases, 1);
    EXPECT_TRUE(throttle->pressed());
    EXPECT_EQ(u.ui().capturedBy(1), throttle);
}

}  // namespace
}  // namespace sl
