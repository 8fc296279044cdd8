// The set-up of the component in a real world: which cab controls and sound sources each truck
// shows, its shift-pattern picture and the knobs' first positions.
#include <gtest/gtest.h>

#include "DriveSupport.h"
#include "PowertrainTestSupport.h"
#include "TestNames.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Ui.h"

using namespace sl;
using namespace sl::test;

namespace {

// Starts each listed truck on a flat road and checks the cab as the set-up leaves it, before the
// test operates a control. A CabCase pairs a selection with the expected buttons, picture and
// sound block; SetUpBySet hands it to the test, which builds a DriveFixture from the selection and
// reads the component's public fields. A separate test then moves the sliders and calls the
// release operations by name, to see that pedal values and slider positions follow one another.
struct CabCase {
    Selection sel;
    const char* gearButtons;  // '1' shown, '0' hidden, TRN0..TRN6
    bool transfer;            // both transfer buttons and the transfer lever
    int picture;
    int soundGroup;
    bool transferWhine;
};

// gtest finds this by argument type when it prints a parameter; without it a failing case would be
// shown as raw bytes.
void PrintTo(const CabCase& c, std::ostream* os) { PrintTo(c.sel, os); }

class SetUpBySet : public ::testing::TestWithParam<CabCase> {};

TEST_P(SetUpBySet, ShowsItsControlsPictureAndSounds) {
    const CabCase c = GetParam();
    DriveFixture d(c.sel.cls, c.sel.model, flatRoad());
    TRK_Powertrain& pt = *d.pt;
    // Character i stands for button TRNi, so "1001111" expects TRN1 and TRN2 hidden and the other
    // five shown.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pt.TRNGearBtnGO[i]->activeSelf(), c.gearButtons[i] == '1') << c.sel.letter << " TRN" << i;
    for (GameObject* b : pt.TRFGearBtnGO) EXPECT_EQ(b->activeSelf(), c.transfer) << c.sel.letter;
    EXPECT_EQ(pt.TRFLever->activeSelf(), c.transfer);
    for (GameObject* b : pt.FWDGearBtnGO) EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(pt.FWDLever->activeSelf());
    EXPECT_EQ(pt.ShiftPattern->getComponent<Sprite>()->image, "shift_pattern_" + std::to_string(c.picture));
    for (int i = 0; i < 15; ++i) {
        // The 15 sources form blocks of five starting at 0, 5 or 10. With soundGroup 5, sources 5
        // to 9 must be on and the other ten off.
        const bool inGroup = i >= c.soundGroup && i < c.soundGroup + 5;
        EXPECT_EQ(pt.AudSrcEng[i]->enabled(), inGroup) << c.sel.letter << " source " << i;
    }
    EXPECT_EQ(pt.AudSrcEng0, pt.AudSrcEng[c.soundGroup]);
    // The crank sound is the fifth source of the block: index 14 for soundGroup 10, which is also
    // the last of the array.
    EXPECT_EQ(pt.AudSrcCrk, pt.AudSrcEng[c.soundGroup + 4]);
    EXPECT_TRUE(pt.AudSrcTrn0->enabled());
    EXPECT_EQ(pt.AudScrTrf0->enabled(), c.transferWhine);
    // Stopped and safe.
    EXPECT_EQ(pt.TRNLever->localPosition(), (Vec3{50, -106.5f, 0}));
    EXPECT_EQ(pt.TRFLever->localPosition(), (Vec3{pt.TRFGearHIBtnPos.x, pt.TRFGearHIBtnPos.y, 0}));
    EXPECT_EQ(pt.FWDLever->localPosition(), (Vec3{pt.FWDGearOUTBtnPos.x, pt.FWDGearOUTBtnPos.y, 0}));
    EXPECT_FLOAT_EQ(pt.EngIgnSwitch->localRotation(), 45.0f);
    EXPECT_EQ(pt.HandBrakeLever->localPosition(), (Vec3{-117, -122, 0}));
    // Gear -1 is neutral; 0 is already a gear, reverse.
    EXPECT_EQ(pt.TrnGear, -1);
    EXPECT_FALSE(pt.EngIgnSwtBtn);
}

INSTANTIATE_TEST_SUITE_P(Sets, SetUpBySet,
                         ::testing::Values(CabCase{kAllSets[0], "1001111", true, 1, 0, false},
                                           CabCase{kAllSets[1], "1111101", false, 2, 5, false},
                                           CabCase{kAllSets[2], "1111101", false, 2, 5, false},
                                           CabCase{kAllSets[3], "1011111", true, 4, 10, false},
                                           CabCase{kAllSets[4], "1111101", true, 5, 5, false},
                                           CabCase{kAllSets[5], "1111111", true, 6, 10, true}),
                         sltest::PrintedName());

TEST(SetUp, PedalsAndHandThrottleWorkThroughTheirSliders) {
    DriveFixture d(1, 0, flatRoad());
    TRK_Powertrain& pt = *d.pt;
    pt.LeverThrottleSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(pt.PedalThrottle, 0.3f);  // its value-changed binding
    pt.PedalThrottleSlider->setValue(0.8f);
    EXPECT_FLOAT_EQ(pt.PedalThrottle, 0.8f);
    // Releasing the pedal falls back to the hand throttle's 0.3, not to zero, although the pedal's
    // own slider returns to 0.
    d.op("PEDThrottleRels");
    EXPECT_FLOAT_EQ(pt.PedalThrottle, 0.3f);
    EXPECT_FLOAT_EQ(pt.PedalThrottleSlider->value(), 0.0f);
    // The brake slider runs against the pedal: slider 0.25 means 1 - 0.25 = 0.75 of braking, and a
    // released pedal has its slider at 1. The clutch below works the same way.
    pt.PedalBrakeSlider->setValue(0.25f);
    EXPECT_FLOAT_EQ(pt.PedalBrake, 0.75f);
    d.op("PEDBrakeRels");
    EXPECT_FLOAT_EQ(pt.PedalBrake, 0.0f);
    EXPECT_FLOAT_EQ(pt.PedalBrakeSlider->value(), 1.0f);
    pt.PedalClutchSlider->setValue(0.1f);  // the set-up's listener
    EXPECT_FLOAT_EQ(pt.PedalClutch, 0.9f);
    d.op("PEDClutchRels");
    EXPECT_FLOAT_EQ(pt.PedalClutch, 0.0f);
    d.op("EngIgnSwitchClick");
    EXPECT_TRUE(pt.EngIgnSwtBtn);
    EXPECT_FLOAT_EQ(pt.EngIgnSwitch->localRotation(), 0.0f);
}

// The clutch pedal is one value, how far it is pressed; its slider shows it the other way up
// (1: let go). A finger on the slider, the pedal's press and release, and the clutch key all
// meet in that one value, exactly.
TEST(SetUp, TheClutchPedalIsHowFarItIsPressedAndItsSliderShowsItUpsideDown) {
    DriveFixture d(1, 0, flatRoad());
    TRK_Powertrain& pt = *d.pt;
    for (const float slider : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f}) {
        pt.PedalClutchSlider->setValue(slider);  // a finger drags it: the set-up's listener
        EXPECT_EQ(pt.PedalClutch, 1.0f - slider) << slider;
        pt.PedalClutch = -1.0f;  // whatever the pedal held, pressing reads the slider again
        d.op("PEDClutchPres");
        EXPECT_EQ(pt.PedalClutch, 1.0f - slider) << slider;
    }
    d.op("PEDClutchRels");
    EXPECT_EQ(pt.PedalClutch, 0.0f);
    EXPECT_EQ(pt.PedalClutchSlider->value(), 1.0f);
    // The clutch key pushes the pedal down and the slider with it.
    d.world.input().setKey(Key::Space, true);
    d.seconds(0.05f);
    EXPECT_GT(pt.PedalClutch, 0.0f);
    EXPECT_EQ(pt.PedalClutchSlider->value(), 1.0f - pt.PedalClutch);
    d.seconds(0.3f);
    EXPECT_EQ(pt.PedalClutch, 1.0f);
    EXPECT_EQ(pt.PedalClutchSlider->value(), 0.0f);
    d.world.input().setKey(Key::Space, false);
    d.seconds(1.0f);
    EXPECT_EQ(pt.PedalClutch, 0.0f);
    EXPECT_EQ(pt.PedalClutchSlider->value(), 1.0f);
}

}  // namespace
