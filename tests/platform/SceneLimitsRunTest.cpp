// Scene values the physics engine cannot take, through the real executable: each is refused at
// load with the file, the place and the reason (exit 2), never an abort on one of Box2D's
// assertions (exit 134) or steps that take seconds; the same scene within the bounds runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestFolder.h"
#include "TestNames.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: the pieces of a scene file, pasted into the JSON as they stand, so each
// string has to be valid JSON text in its place. An empty place marks the row as one that must
// load and run; otherwise both place and reason are looked for in the error output.
struct Limit {
    const char* label;
    std::string gravity;  ///< the scene's gravity
    std::string ground;   ///< the ground's position
    std::string terrain;  ///< the terrain's points
    std::string box;      ///< the box's object: position and components' extra fields
    std::string place;    ///< where the refusal points ("" : the scene runs)
    std::string reason;   ///< what it says
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Limit.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Limit& l, std::ostream* os) { *os << l.label; }

// The defaults make a scene that runs. Every refused row swaps exactly one of them, so the refusal
// can only come from that one piece.
const std::string kGravity = "[0, -9.81]";
const std::string kGround = "[0, 0]";
const std::string kTerrain = "[-50, 0, 50, 0]";
// Several keys of the object without its braces, not a single value. The order of the components
// matters: RigidBody is components[0] and BoxCollider components[1] in the expected places.
const std::string kBox = R"("position": [0, 2], "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1]}])";

class SceneLimitsRun : public ::testing::TestWithParam<Limit> {
protected:
    void SetUp() override { dir = sltest::freshTestFolder("sl_scene_limits"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(SceneLimitsRun, ValuesThePhysicsCannotTakeAreRefusedAtLoad) {
    const Limit& l = GetParam();
    const std::string scene = (dir / "scene.json").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the executable opens it. Ground comes first and Box second, which gives the places
    // $.objects[0] and $.objects[1].
    std::ofstream(scene) << "{\"version\": 1, \"gravity\": " << l.gravity << ", \"objects\": [\n"
                         << "  {\"name\": \"Ground\", \"position\": " << l.ground
                         << ", \"components\": [{\"type\": \"TerrainCollider\", \"points\": " << l.terrain << "}]},\n"
                         << "  {\"name\": \"Box\", " << l.box << "}]}\n";
    // The time taken covers process start, loading and the whole run, on a clock that does not
    // jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' --headless --scene '" +
                            scene + "' --prefs '" + (dir / "prefs.txt").string() + "' --seconds 2 2>'" +
                            (dir / "err").string() + "'";
    // This is a wait status, not an exit code. The shell in between may turn a child's abort into
    // exit 134, which passes the WIFEXITED check and is then caught by the exit code comparisons.
    const int status = std::system(cmd.c_str());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string err = sl::test::slurp(dir / "err");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << err;
    // Two simulated seconds at the default step of 0.02 s are 100 steps; the bound catches values
    // that load but make the steps crawl.
    EXPECT_LT(took, 5.0) << "100 steps";
    if (l.place.empty()) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << err;
        return;
    }
    EXPECT_EQ(WEXITSTATUS(status), 2) << err;
    // The colon after the place makes the match exact at its end: a refusal at $.gravity[1] would
    // not pass for $.gravity.
    EXPECT_NE(err.find(scene + ": " + l.place + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(l.reason), std::string::npos) << err;
}

// Points are a flat list x, y, x, y, so points[2] is the second point's x. In the row placed past
// a million neither value is too large alone, but 999990 + 50 = 1000040 passes 1e6. The gravity of
// 1000.5 sits just over its bound of 1000, while 3e38 still fits a float.
INSTANTIATE_TEST_SUITE_P(
    Values, SceneLimitsRun,
    ::testing::Values(
        Limit{"within_the_bounds", kGravity, kGround, kTerrain, kBox, "", ""},
        Limit{"a_terrain_point_at_1e30", kGravity, kGround, "[-50, 0, 1e30, 0]", kBox,
              "$.objects[0].components[0].points[2]", "points 1e+30 is beyond what the physics takes"},
        Limit{"a_terrain_point_placed_past_a_million", kGravity, "[999990, 0]", kTerrain, kBox,
              "$.objects[0].components[0].points[0]", "reaches beyond the 1e+06 m of the world"},
        Limit{"gravity_3e38", "[0, -3e38]", kGround, kTerrain, kBox, "$.gravity", "is beyond the 1000 m/s^2"},
        Limit{"gravity_just_past_1000", "[1000.5, 0]", kGround, kTerrain, kBox, "$.gravity", "is beyond the 1000 m/s^2"},
        Limit{"an_object_two_million_metres_away", kGravity, kGround, kTerrain,
              R"("position": [2e6, 2], "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1]}])",
              "$.objects[1].position", "beyond the 1e+06 m the physics takes"},
        Limit{"a_mass_of_1e30", kGravity, kGround, kTerrain,
              R"("position": [0, 2], "components": [{"type": "RigidBody", "mass": 1e30}, {"type": "BoxCollider", "size": [1, 1]}])",
              "$.objects[1].components[0].mass", "mass 1e+30 is beyond"},
        Limit{"a_box_of_1e30", kGravity, kGround, kTerrain,
              R"("position": [0, 2], "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider", "size": [1e30, 1]}])",
              "$.objects[1].components[1].size[0]", "size 1e+30 is beyond"},
        Limit{"scaled_1e30", kGravity, kGround, kTerrain,
              R"("position": [0, 2], "scale": [1e30, 1], "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1]}])",
              "$.objects[1].scale", "scaled 1e+30 times"},
        Limit{"a_motor_speed_of_1e30", kGravity, kGround, kTerrain,
              R"("position": [0, 2], "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1]},
                 {"type": "HingeJoint", "useMotor": true, "motorSpeed": 1e30, "maxMotorTorque": 10}])",
              "$.objects[1].components[2].motorSpeed", "motorSpeed 1e+30 is beyond"},
        Limit{"a_negative_density", kGravity, kGround, kTerrain,
              R"("position": [0, 2], "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1], "density": -5}])",
              "$.objects[1].components[1].density", "must not be below 0"}),
    sltest::PrintedName());

}  // namespace
