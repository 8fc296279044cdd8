// One hitch for the trailer and the towed guns, through the real executable on the game's own
// scene: solo, the gun in reach couples; with the trailer on, coupling the trailer lets the gun
// go, the drive shows that the hitch is taken instead of the couple button, attaching couples
// nothing, and the truck drives off with its trailer instead of jamming against the gun, the
// trailer passing the gun where it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/ExeRun.h"

namespace sl {
namespace {

const std::string kGun = "Routes/Route01/Yard/Art00.HingeJoint.connected";
const std::string kGunX = "Routes/Route01/Yard/Art00.RigidBody.positionX";
const std::string kTruckX = "Trucks/TRK0025/M0/Chassis.RigidBody.positionX";
const std::string kAttach = "Menus/Drive/AttachBtn.active";
const std::string kNote = "Menus/Drive/HitchTakenNote.active";

class HitchTaken : public test::ExeRun {
protected:
    HitchTaken() : ExeRun("sl_hitch") {}
};

TEST_F(HitchTaken, AGunCouplesSoloButNotWhileTheTrailerHasTheHitch) {
    // The quarter-ton trailer is bought.
    std::ofstream(prefsPath()) << "supplylines-prefs 1\nf \"PLRCredits\" 2150\ni \"TRL0025modelsBought\" 1\nend 2\n";
    const std::string watch = "Menus/Drive.active,GameCtl.TRLClassBarCnt," + kAttach + "," + kNote + "," + kGun + "," +
                              kTruckX + "," + kGunX + ",TRK_Powertrain.TRKSpdMphStat";
    ASSERT_EQ(run(std::string(SL_CONTENT_DIR) + "/game.json", std::string(SL_FIXTURES_DIR) + "/cargo/hitch_taken.txt", watch,
                  5),
              0)
        << stderrText();

    // Solo: the gun in reach shows the couple button, not the note, and couples.
    EXPECT_EQ(num(2.4, "GameCtl.TRLClassBarCnt"), 0);
    EXPECT_EQ(num(2.4, kAttach), 1);
    EXPECT_EQ(num(2.4, kNote), 0);
    EXPECT_EQ(num(2.6, kGun), 1);
    // Through the garages again, the trailer coupled: the gun let go.
    EXPECT_EQ(num(4.0, "GameCtl.TRLClassBarCnt"), 1);
    EXPECT_EQ(num(4.0, kGun), 0);
    // In the drive, the gun in reach shows the note instead of the button; attaching couples nothing.
    EXPECT_EQ(num(6.4, "Menus/Drive.active"), 1);
    EXPECT_EQ(num(6.4, kAttach), 0);
    EXPECT_EQ(num(6.4, kNote), 1);
    EXPECT_EQ(num(6.6, kGun), 0);
    // The truck pulls away with its trailer, which passes the gun standing by the hitch instead
    // of shoving it down the road.
    EXPECT_GT(num(24.0, kTruckX), 50.0f);
    EXPECT_GT(num(24.0, "TRK_Powertrain.TRKSpdMphStat"), 15.0f);
    EXPECT_NEAR(num(24.0, kGunX), num(6.4, kGunX), 0.1f);
}

}  // namespace
}  // namespace sl
