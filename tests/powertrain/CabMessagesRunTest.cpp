// What the cab tells the driver, through the real executable on the game's own scene: each
// message appears when its cause happens (with its reason), says it on the plate at the top of
// the screen, and goes a few seconds after the cause; a clean drive shows none at all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestNames.h"
#include "shared/CabMessages.h"
#include "support/ExeRun.h"

namespace sl {
namespace {

const std::string kCab = "Trucks/TRK0025/M0/Cab";
const std::string kWatch = kCab + ".CabPanel.event," + kCab + ".CabPanel.reason," + kCab +
                           "/MessagePlate.active," + kCab + "/MessagePlate/Text.TextLabel.text," + kCab +
                           ".CabPanel.serial,TRK_Powertrain.TRKSpdMph";

// From the map to the drive with the first truck, then the engine started by its keys: ignition
// (I) at 2 s, the starter (E) held from 2.1 to 3.5 s.
const char* kToTheDrive =
    "0.1 click Menus/M01/RouteMap/Route01Btn\n"
    "0.2 click Menus/M01/Panel/RouteMenuBtn\n"
    "0.3 click Menus/M02/TrucksBtn\n"
    "0.5 click Menus/M03/Panel/NextMenuBtn\n"
    "0.7 click Menus/M04/Panel/NextMenuBtn\n"
    "2.0 key I down\n2.05 key I up\n2.1 key E down\n3.5 key E up\n";
// Moving off in first on the low range (A): clutch (Space) down, first (the top row's 1),
// throttle (Up) held, the clutch let up; about 15 mph at 8 s.
const char* kMovingOff =
    "3.7 key A down\n3.8 key A up\n4.0 key Space down\n4.3 key 1 down\n4.5 key 1 up\n4.6 key Up down\n"
    "4.7 key Space up\n";

struct MessageCase {
    const char* name;
    std::string script;  // after kToTheDrive
    double at;           // a time the message shows
    CabEvent event;
    CabReason reason;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class CabMessageRun : public test::ExeRun, public ::testing::WithParamInterface<MessageCase> {
protected:
    CabMessageRun() : ExeRun("sl_cabmsg") {}
    int runScript(const std::string& script) {
        const std::string path = (dir / "script.txt").string();
        std::ofstream(path) << script;
        return run(std::string(SL_CONTENT_DIR) + "/game.json", path, kWatch, 5);
    }
};

TEST_P(CabMessageRun, AppearsWithItsReasonWhenItsCauseHappens) {
    const MessageCase& c = GetParam();
    ASSERT_EQ(runScript(kToTheDrive + c.script), 0) << stderrText();
    // Nothing said while the engine starts as it should.
    EXPECT_EQ(num(3.6, kCab + ".CabPanel.event"), 0);
    EXPECT_EQ(num(3.6, kCab + "/MessagePlate.active"), 0);
    EXPECT_EQ(num(c.at, kCab + ".CabPanel.event"), static_cast<int>(c.event));
    EXPECT_EQ(num(c.at, kCab + ".CabPanel.reason"), static_cast<int>(c.reason));
    EXPECT_EQ(num(c.at, kCab + "/MessagePlate.active"), 1);
    EXPECT_EQ(text(c.at, kCab + "/MessagePlate/Text.TextLabel.text"), cabMessageText(c.event, c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CabMessageRun,
    ::testing::Values(
        // First asked for with the clutch up: the gears grind.
        MessageCase{"clutch not pressed", "4.0 key 1 down\n5.0 key 1 up\n9 quit\n", 4.5, CabEvent::GearRefused,
                    CabReason::ClutchNotPressed},
        // Revved in neutral with the clutch in, then clutch down and first at once: the clutch
        // still spins at the engine's speed.
        MessageCase{"speeds not matched", "4.0 key Up down\n5.5 key Space down\n5.5 key Up up\n5.7 key 1 down\n6.5 key 1 up\n9 quit\n",
                    6.0, CabEvent::GearRefused, CabReason::SpeedsNotMatched},
        // In first, second asked for: the first press takes the gearbox out of gear only.
        MessageCase{"let go and press again",
                    "4.0 key Space down\n4.3 key 1 down\n4.5 key 1 up\n5.0 key 2 down\n6.0 key 2 up\n9 quit\n", 5.5,
                    CabEvent::GearRefused, CabReason::LetGoAndPressAgain},
        // Rolling at 15 mph: clutch down, neutral (0), then reverse (R).
        MessageCase{"stop first for reverse",
                    std::string(kMovingOff) +
                        "8.0 key Up up\n8.0 key Space down\n8.3 key 0 down\n8.5 key 0 up\n8.6 key R down\n9.5 key R up\n11 quit\n",
                    9.0, CabEvent::GearRefused, CabReason::StopFirstForReverse},
        // Second asked for under full throttle: the gear stays in.
        MessageCase{"ease off the throttle", std::string(kMovingOff) + "8.0 key 2 down\n8.6 key 2 up\n10 quit\n", 8.4,
                    CabEvent::GearRefused, CabReason::EaseOffThrottle},
        // The high range (Z) asked for at 15 mph.
        MessageCase{"range above 2 mph", std::string(kMovingOff) + "8.0 key Z down\n8.5 key Z up\n10 quit\n", 8.4,
                    CabEvent::Grind, CabReason::RangeBelow2Mph},
        // The front drive out (S) at 15 mph.
        MessageCase{"front drive above 2 mph", std::string(kMovingOff) + "8.0 key S down\n8.5 key S up\n10 quit\n", 8.4,
                    CabEvent::Grind, CabReason::FrontBelow2Mph},
        // The ignition turned off again, the starter held.
        MessageCase{"starter without ignition", "4.0 key I down\n4.05 key I up\n4.5 key E down\n5.5 key E up\n9 quit\n",
                    5.0, CabEvent::StarterIgnitionOff, CabReason::None},
        // Pulling away with the handbrake (H) on.
        MessageCase{"handbrake on", "4.0 key H down\n4.05 key H up\n4.2 key Space down\n4.5 key 1 down\n4.7 key 1 up\n"
                                    "4.8 key Up down\n5.0 key Space up\n8 quit\n",
                    6.0, CabEvent::HandbrakeOn, CabReason::None},
        // In first at a standstill, the clutch let up without throttle.
        MessageCase{"stall", "4.0 key Space down\n4.3 key 1 down\n4.5 key 1 up\n4.6 key Space up\n9 quit\n", 6.0,
                    CabEvent::Stall, CabReason::None}),
    sltest::PrintedName());

TEST_F(CabMessageRun, GoesAFewSecondsAfterItsCause) {
    ASSERT_EQ(runScript(std::string(kToTheDrive) + "4.0 key 1 down\n5.0 key 1 up\n9 quit\n"), 0) << stderrText();
    EXPECT_EQ(num(4.1, kCab + "/MessagePlate.active"), 1);
    // Let go at 5 s: still shown just under three seconds later, gone after.
    EXPECT_EQ(num(7.9, kCab + "/MessagePlate.active"), 1);
    EXPECT_EQ(num(8.1, kCab + "/MessagePlate.active"), 0);
    EXPECT_EQ(num(8.1, kCab + ".CabPanel.event"), 0);
    EXPECT_EQ(num(8.9, kCab + ".CabPanel.serial"), 1) << "one message, given once";
}

// The game's own route-1 trip, driven as it should be (the clean drive of GameTripRunnerTest),
// and the suite's golden drive: not one message in either.
TEST_F(CabMessageRun, ACleanDriveShowsNone) {
    ASSERT_EQ(run(std::string(SL_CONTENT_DIR) + "/game.json", std::string(SL_FIXTURES_DIR) + "/game/route1_trip.txt",
                  kWatch, 5),
              0)
        << stderrText();
    ASSERT_GT(rows.size(), 2000u);
    for (const Row& r : rows) {
        ASSERT_EQ(r.at(kCab + ".CabPanel.serial"), "0") << "at " << r.at("t") << ": " << r.at(kCab + "/MessagePlate/Text.TextLabel.text");
        ASSERT_EQ(r.at(kCab + "/MessagePlate.active"), "0") << "at " << r.at("t");
    }
    const std::string golden = "TRK0025/M0/Cab";
    std::filesystem::remove(prefsPath());  // the golden drive starts from a fresh save
    ASSERT_EQ(run(std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json",
                  std::string(SL_FIXTURES_DIR) + "/replay/golden_drive.txt",
                  golden + ".CabPanel.serial," + golden + "/MessagePlate.active,TRK_Powertrain.TRKSpdMph", 5),
              0)
        << stderrText();
    ASSERT_GT(rows.size(), 200u);
    float fastest = 0.0f;
    for (const Row& r : rows) {
        ASSERT_EQ(r.at(golden + ".CabPanel.serial"), "0") << "at " << r.at("t");
        fastest = std::max(fastest, std::stof(r.at("TRK_Powertrain.TRKSpdMph")));
    }
    EXPECT_GT(fastest, 5.0f) << "the golden drive drives";
}

}  // namespace
}  // namespace sl
