// The road ahead and the end of the trip, through the real executable on the game's scene with
// route 1's trip (tests/fixtures/game/route1_trip.txt): the sign's distance with its unit, the
// warning before each STOP sign and light, each missed stop announced with its cost as the
// truck passes the sign; the unloading panel's count; the trip-finished menu's figures and both
// payments before the choice, equal to what each payment then pays; leaving unpaid asks first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ExeRun.h"

namespace sl {
namespace {

const std::string kHud = "Menus/Hud";
const std::string kM08 = "Menus/M08";

// Route 1's trip up to its unloading (the lines before `until` seconds), then `ending`.
std::string tripUntil(double until, const std::string& ending) {
    std::ifstream in(std::string(SL_FIXTURES_DIR) + "/game/route1_trip.txt");
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t = 0.0;
        if (line.empty() || line[0] == '#' || !(words >> t) || t < until) out += line + "\n";
    }
    return out + ending;
}

class TripRun : public test::ExeRun {
protected:
    TripRun() : ExeRun("sl_roadrun") {}
    int runScript(const std::string& script, const std::string& watch, int every) {
        const std::string path = (dir / "script.txt").string();
        std::ofstream(path) << script;
        std::filesystem::remove(prefsPath());
        return run(std::string(SL_CONTENT_DIR) + "/game.json", path, watch, every);
    }
    /// The rows' value of a field, with the game time of each.
    std::vector<std::pair<double, std::string>> series(const std::string& field) const {
        std::vector<std::pair<double, std::string>> out;
        for (const Row& r : rows) out.emplace_back(std::stod(r.at("t")), r.at(field));
        return out;
    }
};

TEST_F(TripRun, WarnsOfEverySignAheadAndAnnouncesEachMissedStopWithItsCost) {
    const std::string watch = kHud + ".RoadAhead.warning," + kHud + ".RoadAhead.notice," + kHud +
                              "/RoadNotice/Text.TextLabel.text," + kHud + "/RoadNotice.active," + kHud +
                              "/RoadWarning.active," + kHud + "/LVLRoadSignDist.TextLabel.text," + kHud +
                              "/LVLRoadSignUnit.TextLabel.text,TRK_Powertrain.RbWheel1PosX,GameCtl.LVLStopOrder";
    ASSERT_EQ(runScript(tripUntil(264.0, "264.0 quit\n"), watch, 5), 0) << stderrText();
    // In the yard no warning; the next sign's distance has its unit beside it.
    EXPECT_EQ(text(2.0, kHud + ".RoadAhead.warning"), "");
    EXPECT_EQ(num(2.0, kHud + "/RoadWarning.active"), 0);
    EXPECT_EQ(text(10.0, kHud + "/LVLRoadSignUnit.TextLabel.text"), "m");
    // The STOP sign at 260: named with its distance well before its zone, counting down.
    const auto warnings = series(kHud + ".RoadAhead.warning");
    double firstWarning = -1.0;
    for (const auto& [t, w] : warnings)
        if (firstWarning < 0.0 && !w.empty()) firstWarning = t;
    ASSERT_GT(firstWarning, 0.0);
    const float firstX = num(firstWarning, "TRK_Powertrain.RbWheel1PosX");
    EXPECT_LT(firstX, 260.0f - 10.0f - 30.0f) << "warned only " << 260.0f - firstX << " m before the sign";
    EXPECT_EQ(text(firstWarning, kHud + ".RoadAhead.warning").rfind("STOP sign in ", 0), 0u);
    EXPECT_EQ(num(firstWarning, kHud + "/RoadWarning.active"), 1);
    // Standing in its zone, stopped: told to drive on.
    EXPECT_EQ(text(37.5, kHud + ".RoadAhead.warning"), "Stopped: drive on");

    // Five stops missed (the lights at 720, 2100 and 3200, the STOP signs at 1500 and 2600):
    // each announced, with its cost, within one run of the route monitor after the truck
    // passes its sign, and the announcements come in the order of the road.
    const float signs[] = {720, 1500, 2100, 2600, 3200};
    const char* said[] = {"Ran the red light: 5 credits off the pay", "Missed the STOP sign: 5 credits off the pay",
                          "Ran the red light: 5 credits off the pay", "Missed the STOP sign: 5 credits off the pay",
                          "Ran the red light: 5 credits off the pay"};
    std::vector<double> starts;
    std::string last;
    for (const auto& [t, n] : series(kHud + ".RoadAhead.notice")) {
        if (!n.empty() && n != last) starts.push_back(t);
        last = n;
    }
    // The same words twice in a row are two notices when the plate went away between them.
    starts.clear();
    bool shown = false;
    for (const Row& r : rows) {
        const bool now = r.at(kHud + "/RoadNotice.active") == "1";
        if (now && !shown) starts.push_back(std::stod(r.at("t")));
        shown = now;
    }
    ASSERT_EQ(starts.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const double t = starts[i];
        EXPECT_EQ(text(t, kHud + "/RoadNotice/Text.TextLabel.text"), said[i]) << "at " << t;
        const float x = num(t, "TRK_Powertrain.RbWheel1PosX");
        EXPECT_GT(x, signs[i]) << "announced before the sign at " << signs[i];
        EXPECT_LT(x, signs[i] + 15.0f) << "announced late for the sign at " << signs[i];
        EXPECT_EQ(num(t, "GameCtl.LVLStopOrder"), static_cast<float>(i + 1));
    }
}

TEST_F(TripRun, TheUnloadingPanelCountsWhatLiesPastTheLine) {
    const std::string watch = "Menus/Drive/UnloadMenu.active,Menus/Drive/UnloadMenu/Count.TextLabel.text";
    ASSERT_EQ(runScript(tripUntil(264.0, "264.0 quit\n"), watch, 5), 0) << stderrText();
    // The crate on the bed and the gun in tow, standing beyond the line: both count.
    EXPECT_EQ(num(263.9, "Menus/Drive/UnloadMenu.active"), 1);
    EXPECT_EQ(text(263.9, "Menus/Drive/UnloadMenu/Count.TextLabel.text"),
              "2 of 2 items past the line: all will be delivered");
}

TEST_F(TripRun, TheTripFinishedMenuShowsBothPaymentsAndEachPaysWhatItShowed) {
    const std::string watch = kM08 + "/Values.TextLabel.text," + kM08 + "/PayBtn.TextLabel.text," + kM08 +
                              "/RewardBtn.TextLabel.text," + kM08 + "/AdBtn.active," + kM08 + "/RewardBtn.Button.interactable," +
                              "GameCtl.PLRCredits";
    // The plain payment.
    ASSERT_EQ(runScript(tripUntil(264.5, "264.5 click Menus/M08/PayBtn\n265 quit\n"), watch, 5), 0) << stderrText();
    const std::string before = text(264.3, kM08 + "/Values.TextLabel.text");
    EXPECT_NE(before.find("1500 lbs"), std::string::npos) << before;
    EXPECT_EQ(text(264.3, kM08 + "/PayBtn.TextLabel.text"), "Collect 125.0");
    EXPECT_EQ(text(264.3, kM08 + "/RewardBtn.TextLabel.text"), "Collect 162.5 (bonus)");
    EXPECT_EQ(num(264.3, kM08 + "/AdBtn.active"), 1);
    EXPECT_EQ(num(264.3, "GameCtl.PLRCredits"), 0.0f);
    EXPECT_EQ(text(264.6, kM08 + "/Values.TextLabel.text"), before) << "the payment wrote what the menu showed";
    EXPECT_EQ(num(264.6, "GameCtl.PLRCredits"), 125.0f);
    EXPECT_EQ(num(264.6, kM08 + "/AdBtn.active"), 0) << "nothing left for the advert to earn";

    // With the advert watched to the end: the bonus payment, as its button said.
    ASSERT_EQ(runScript(tripUntil(264.5, "264.3 click Menus/M08/AdBtn\n270.0 click Menus/M08/RewardBtn\n270.5 quit\n"),
                        watch, 5),
              0)
        << stderrText();
    EXPECT_EQ(text(264.2, kM08 + "/RewardBtn.TextLabel.text"), "Collect 162.5 (bonus)");
    EXPECT_EQ(num(269.9, kM08 + "/RewardBtn.Button.interactable"), 1);
    EXPECT_EQ(num(269.9, kM08 + "/AdBtn.active"), 0) << "the bonus is earned: the advert is not offered again";
    EXPECT_EQ(num(270.1, "GameCtl.PLRCredits"), 162.5f);
    const std::string paid = text(270.1, kM08 + "/Values.TextLabel.text");
    EXPECT_NE(paid.find("150.0\n+37.5\n\n-25.0\n162.5"), std::string::npos) << paid;
}

TEST_F(TripRun, LeavingWithTheTripUnpaidAsksFirst) {
    const std::string watch = kM08 + ".active," + kM08 + "/ConfirmLeave.active," + kM08 +
                              "/ConfirmLeave/Text.TextLabel.text,Menus/M01.active,GameCtl.PLRCredits";
    ASSERT_EQ(runScript(tripUntil(264.5, "264.5 click Menus/M08/ContinueBtn\n265.0 click Menus/M08/ConfirmLeave/StayBtn\n"
                                         "265.5 click Menus/M08/ContinueBtn\n266.0 click Menus/M08/ConfirmLeave/LeaveBtn\n"
                                         "266.5 quit\n"),
                        watch, 5),
              0)
        << stderrText();
    EXPECT_EQ(num(264.4, kM08 + "/ConfirmLeave.active"), 0);
    EXPECT_EQ(num(264.6, kM08 + "/ConfirmLeave.active"), 1);
    EXPECT_EQ(text(264.6, kM08 + "/ConfirmLeave/Text.TextLabel.text"),
              "Leave without collecting 125.0 credits?\nThis trip cannot be paid later.");
    EXPECT_EQ(num(264.6, "Menus/M01.active"), 0) << "still on the trip-finished menu";
    EXPECT_EQ(num(265.1, kM08 + "/ConfirmLeave.active"), 0) << "stayed";
    EXPECT_EQ(num(265.1, kM08 + ".active"), 1);
    EXPECT_EQ(num(266.1, "Menus/M01.active"), 1) << "left unpaid";
    EXPECT_EQ(num(266.1, "GameCtl.PLRCredits"), 0.0f);
}

}  // namespace
}  // namespace sl
