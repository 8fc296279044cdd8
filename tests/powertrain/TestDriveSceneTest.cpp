// The test-drive scene file: every drivable model is in it, the set-up finds each one's wheels
// and cab by name, each moves off over the hills, and the game's --truck option picks one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DriveSupport.h"
#include "PowertrainTestSupport.h"
#include "TestNames.h"
#include "platform/physics/Physics.h"
#include "shared/VehicleCatalogue.h"

using namespace sl;
using namespace sl::test;

namespace {

// Drives trucks from JSON scenes in two ways. In process, a DriveFixture is built for a class, a
// model and a scene, and the test reads the powertrain and wheel bodies it exposes; a new fixture
// per truck keeps one drive's state out of the next. Through the real executable, runGame starts a
// child process with a command line and hands back its exit code and standard error. Those tests
// keep save file, telemetry and captured messages in a temporary folder of their own, which must
// exist before the first run.
const std::string kScene = std::string(SL_CONTENT_DIR) + "/testdrive.json";

// Walks the catalogue by index: for a class with three models, m runs 0, 1, 2, and each pair gets
// its own fixture and so its own load of the scene.
TEST(TestDriveScene, HoldsEveryDrivableModelAndOnlyTheSelectedOneIsActive) {
    const VehicleCatalogue& cat = gameVehicles();
    const std::vector<int32_t> models = cat.truckModelCounts();
    for (int cls = 0; cls < static_cast<int>(models.size()); ++cls) {
        for (int m = 0; m < models[static_cast<size_t>(cls)]; ++m) {
            DriveFixture d(cls, m, kScene);
            // The scene holds a truck for each model, so a count of one shows that the unselected
            // ones are not found. It is an ASSERT because the lines below inspect d.pt as that
            // single truck.
            ASSERT_EQ(d.world.findAll<TRK_Powertrain>().size(), 1u) << cls << ":" << m;
            EXPECT_EQ(d.pt->gameObject().path(), "Trucks/" + truckObjectName(cat, cls, m));
            EXPECT_EQ(d.pt->NrAxles, cat.parameterSet(cls, m)->NrAxles);
            // Stops the test here if a joint was not found, since the next lines dereference two
            // of them.
            ASSERT_TRUE(d.pt->Whl1Joint && d.pt->Whl2Joint && d.pt->Whl3Joint);
            EXPECT_EQ(d.pt->Whl1Joint->connectedBody, d.pt->RbWheel1);
            EXPECT_EQ(d.pt->Whl3Joint->connectedBody, d.pt->RbWheel3);
            ASSERT_TRUE(d.pt->gameObject().findChild("Chassis"));
            // The state shared with the rest of the game must point at this truck's chassis body,
            // not at that of another truck in the scene. The ASSERT above has already shown that
            // the Chassis child exists.
            EXPECT_EQ(d.world.global<GameCtlState>().TRKActiveRb, d.pt->gameObject().findChild("Chassis")->getComponent<RigidBody>());
        }
    }
}

// A test drive of a catalogue of its own, two classes: its world drives that catalogue's trucks
// (its classes, models and parameter sets), each found under its class's name.
TEST(TestDriveScene, ACatalogueOfTwoClassesLoadsAndDrivesEveryTruckOfIt) {
    const std::string scene = std::string(SL_FIXTURES_DIR) + "/vehicles/two_class_drive.json";
    const auto cat = readVehicleCatalogue(std::string(SL_FIXTURES_DIR) + "/vehicles/two_classes.json");
    ASSERT_EQ(cat->trucks.size(), 2u);
    for (int cls = 0; cls < static_cast<int>(cat->trucks.size()); ++cls)
        for (int m = 0; m < static_cast<int>(cat->trucks[static_cast<size_t>(cls)].models.size()); ++m) {
            DriveFixture d(cls, m, scene);
            EXPECT_EQ(vehicleCatalogue(d.world).file, cat->file);
            ASSERT_EQ(d.world.findAll<TRK_Powertrain>().size(), 1u) << cls << ":" << m;
            EXPECT_EQ(d.pt->gameObject().path(), "Trucks/" + truckObjectName(*cat, cls, m));
            EXPECT_EQ(d.pt->NrAxles, cat->parameterSet(cls, m)->NrAxles);
            // Two trucks can share an axle count, so a second value from the parameter set is
            // compared to catch a truck that loaded the wrong one.
            EXPECT_EQ(d.pt->EngTrqMax_y, cat->parameterSet(cls, m)->EngTrqMax_y);
            d.startEngine();
            ASSERT_TRUE(d.moveOff(0.5f, 2.0f)) << cls << ":" << m;
            d.seconds(8.0f);
            EXPECT_GT(d.pt->TRKSpdMph, 2.0f) << cls << ":" << m;
            EXPECT_GT(d.pt->RbWheel1->position().x, 5.0f) << cls << ":" << m;
        }
    // Past its classes there is no truck: the catalogue says so.
    EXPECT_THROW(DriveFixture(static_cast<int>(cat->trucks.size()), 0, scene), std::runtime_error);
}

class TestDriveBySet : public ::testing::TestWithParam<Selection> {};

// Goes through the steps in the order a driver needs them: start the engine, move off, open the
// throttle and rev, then change to second. The ASSERTs end the test at the first step that fails,
// so the hill result is not judged on a truck that never got under way.
TEST_P(TestDriveBySet, MovesOffAndCrossesTheGentleHillsInSecond) {
    const Selection sel = GetParam();
    DriveFixture d(sel.cls, sel.model, kScene);
    EXPECT_EQ(d.pt->PedalThrottleSlider->gameObject().name(), "PedalThrottleSlider");
    d.startEngine();
    ASSERT_TRUE(d.moveOff(0.5f, 2.0f));
    d.throttle(1.0f);
    d.revTo(0.6f, 10.0f);
    ASSERT_TRUE(d.shiftTo(2, 0.8f));
    // Steps one at a time to stop at the first step with wheel 1 at x 470 or beyond. The 6000-step
    // limit ends the loop for a truck that stalls or rolls back, and the check below then reports
    // it.
    for (int i = 0; i < 6000 && d.pt->RbWheel1->position().x < 470.0f; ++i) d.steps(1);
    EXPECT_GT(d.pt->RbWheel1->position().x, 470.0f) << sel.letter;
    EXPECT_GT(d.minLockedRpm, 250.0f) << sel.letter;
}

INSTANTIATE_TEST_SUITE_P(Sets, TestDriveBySet, ::testing::ValuesIn(kAllSets),
                         sltest::PrintedName());

// Reads the whole file as bytes. A file that cannot be opened gives an empty string rather than an
// error, so a missing output shows up as a failed check on its content.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The code is the exit status, or -1 when the process did not exit normally; err is the full text
// of standard error.
struct GameRun {
    int code;
    std::string err;
};

// Runs the game through the shell with dummy video and null audio, so it needs no display or sound
// device. The args go into the command as they are, so callers must quote paths themselves.
// Standard output is dropped, and the stderr file in dir is overwritten by each run.
GameRun runGame(const std::string& args, const std::filesystem::path& dir) {
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' " + args +
                            " >/dev/null 2>'" + (dir / "stderr").string() + "'";
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "stderr")};
}

TEST(TestDriveScene, TruckOptionDrivesTheChosenTruckThroughItsCabAndRefusesBadChoices) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sl_testdrive_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string csv = (dir / "out.csv").string();
    const std::string common = "--headless --scene '" + kScene + "' --prefs '" + (dir / "prefs.txt").string() + "'";
    const GameRun ok = runGame(common + " --truck 4:0 --script '" + std::string(SL_FIXTURES_DIR) +
                               "/powertrain/move_off_heavy.txt' --telemetry '" + csv +
                               "' --watch TRK_Powertrain.TrnGear,TRK_Powertrain.TRKSpdMph,TRK_Powertrain.EngSpd --every 50",
                           dir);
    ASSERT_EQ(ok.code, 0) << ok.err;
    std::stringstream rows(slurp(csv));
    // Keeps the last line that has text, so a trailing blank line does not hide the final
    // telemetry row.
    std::string line, last;
    while (std::getline(rows, line))
        if (!line.empty()) last = line;
    float t = 0, gear = 0, mph = 0, rpm = 0;
    // The time comes first, then the watched fields in the order given to --watch. A last line
    // that is not numbers, or no line at all, yields fewer than four matches and stops the test.
    ASSERT_EQ(std::sscanf(last.c_str(), "%f,%f,%f,%f", &t, &gear, &mph, &rpm), 4) << last;
    EXPECT_EQ(gear, 1.0f);
    EXPECT_GT(mph, 5.0f);
    EXPECT_GT(rpm, 1000.0f);

    // The two refusals differ: 1:9 is well formed but names a model the catalogue lacks, while x
    // does not have the form at all. Both must exit with 2.
    for (const auto& [arg, reason] : {std::pair<std::string, std::string>{"1:9", "no drivable truck"},
                                      {"x", "CLASS:MODEL"}}) {
        const GameRun bad = runGame(common + " --seconds 1 --truck " + arg, dir);
        EXPECT_EQ(bad.code, 2) << arg;
        EXPECT_NE(bad.err.find(reason), std::string::npos) << bad.err;
    }
    // Here 1:0 is a truck of the catalogue, but this scene contains no object for it, so the
    // refusal names the scene file and the missing object.
    const GameRun noTruck = runGame("--headless --scene '" + std::string(SL_FIXTURES_DIR) +
                                    "/game/seven_routes.json' --prefs '" + (dir / "prefs.txt").string() +
                                    "' --seconds 1 --truck 1:0",
                                dir);
    EXPECT_EQ(noTruck.code, 2);
    EXPECT_NE(noTruck.err.find("seven_routes.json: --truck: the scene has no truck TRK0050/M0"), std::string::npos)
        << noTruck.err;
    std::filesystem::remove_all(dir);
}

// Through the real executable: --truck picks among the scene's catalogue's trucks, and one past
// them is refused with what that catalogue holds.
TEST(TestDriveScene, TruckOptionChoosesAmongTheScenesOwnCatalogue) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sl_twoclass_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string common = "--headless --scene '" + std::string(SL_FIXTURES_DIR) + "/vehicles/two_class_drive.json' --prefs '" +
                               (dir / "prefs.txt").string() + "' --seconds 1";
    const GameRun ok = runGame(common + " --truck 1:1", dir);
    EXPECT_EQ(ok.code, 0) << ok.err;
    // Classes count from zero, so with two classes 1:1 above is the second model of the last class
    // and 2:0 is one past the end.
    const GameRun bad = runGame(common + " --truck 2:0", dir);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("two_class_drive.json: --truck: no drivable truck 2:0 in the catalogue (classes 0..1;"),
              std::string::npos)
        << bad.err;
    std::filesystem::remove_all(dir);
}

}  // namespace
