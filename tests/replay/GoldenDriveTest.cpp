// The determinism guard: a fixed scene and drive whose end-state hash is committed, and the
// hash's parts telling which part of the state a change touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRunFixture.h"
#include "TestNames.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/runner/WorldHash.h"
#include "platform/world/World.h"
#include "support/RunCsv.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

// Plays a scripted drive headless and compares what the run prints, the end-state hash and its
// parts, with a committed text. The same fixture then checks that a repeated run prints the same
// and that a slightly later input does not. The HashParts tests skip the script: they start a
// Session, alter one thing in its world and compare the hash parts from just before and just
// after.
const std::string kFixtures = SL_FIXTURES_DIR;
// This and the next two are built from kFixtures during static initialisation, which follows the
// order of definition, so kFixtures has to stay above them.
const std::string kScene = kFixtures + "/cargo/cargo_route.json";
const std::string kDrive = kFixtures + "/replay/golden_drive.txt";
const std::string kGolden = kFixtures + "/replay/golden_hash.txt";

class GoldenDrive : public sltest::GameRunFixture {
protected:
    GoldenDrive() : GameRunFixture("sl_golden", kScene) {}
    void SetUp() override {
        // The base set-up must come first: it creates dir, which the save file path below is built
        // from.
        GameRunFixture::SetUp();
        setup.out = &out;
        options.headless = true;
        options.script = kDrive;
        options.prefs = (dir / "prefs.txt").string();
    }

    // The set-up keeps a pointer to out, so what a run prints collects here until the test clears
    // it.
    std::ostringstream out, err;
};

TEST_F(GoldenDrive, EndsInTheCommittedState) {
    ASSERT_EQ(runHeadless(options, setup, err), kRunOk) << err.str();
    const std::string golden = sl::test::slurp(kGolden);
    // The file is rewritten only if the output differs and the variable is set. The test is then
    // skipped rather than passed, so that a rewrite stands out in the results.
    if (out.str() != golden && std::getenv("SL_UPDATE_GOLDEN")) {
        std::ofstream(kGolden, std::ios::binary) << out.str();
        GTEST_SKIP() << kGolden << " rewritten";
    }
    EXPECT_EQ(out.str(), golden)
        << "The golden drive ended in another state: this change alters the simulation (the differing\n"
           "line names the part). If that is intended, rewrite the committed hash with\n"
           "  SL_UPDATE_GOLDEN=1 build/tests/sl_tests --gtest_filter='GoldenDrive.*'\n"
           "(or supplylines --headless --scene tests/fixtures/cargo/cargo_route.json --script\n"
           "  tests/fixtures/replay/golden_drive.txt --prefs /tmp/fresh.txt --hash --hash-parts\n"
           "  > tests/fixtures/replay/golden_hash.txt) and say why in the commit message.";
}

TEST_F(GoldenDrive, RunsTheSameTwiceAndDependsOnTheDrive) {
    ASSERT_EQ(runHeadless(options, setup, err), kRunOk) << err.str();
    const std::string first = out.str();
    // The second run has to start as the first did, without a save file from it. The output is
    // cleared as well, because the stream would otherwise hold both runs.
    fs::remove(dir / "prefs.txt");
    out.str("");
    ASSERT_EQ(runHeadless(options, setup, err), kRunOk) << err.str();
    EXPECT_EQ(out.str(), first);

    // Half throttle held a tenth of a second later: another end state.
    std::string drive = sl::test::slurp(kDrive);
    // The search text has two spaces. Four characters, "7.0 ", give way to "7.1 ", so the second
    // space and the rest of the line stay as they were. If the script's line is reworded, the
    // ASSERT stops the test before replace() is called with npos.
    const auto at = drive.find("7.0  slider");
    ASSERT_NE(at, std::string::npos);
    drive.replace(at, 4, "7.1 ");
    std::ofstream(dir / "later.txt", std::ios::binary) << drive;
    options.script = (dir / "later.txt").string();
    fs::remove(dir / "prefs.txt");
    out.str("");
    ASSERT_EQ(runHeadless(options, setup, err), kRunOk) << err.str();
    // Sixteen characters is the width of one printed hash, so the lines for the parts do not enter
    // into this comparison.
    EXPECT_NE(out.str().substr(0, 16), first.substr(0, 16));
}

/// One change to the world and the one part of the hash it must change.
struct Change {
    const char* label;
    // Must match the name of a HashPart exactly, as the test compares the two as text.
    const char* part;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they need from the world.
    void (*apply)(World&);
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.label; }

// Writes a field by name through the component's type description, whose set() returns an empty
// text on success. A failed ASSERT leaves this helper but not the test that called it; the failure
// is still recorded.
void setField(World& w, const std::string& type, const std::string& field, const FieldValue& v) {
    Component* c = w.findOnly(type);
    ASSERT_NE(c, nullptr) << type;
    const FieldDesc* d = c->type().field(field);
    ASSERT_NE(d, nullptr) << field;
    ASSERT_EQ(d->set(*c, v), "");
}

const Change kChanges[] = {
    {"a crate nudged", "bodies",
     [](World& w) {
         auto* rb = w.findPath("Yard/CrateA")->getComponent<RigidBody>();
         rb->setVelocity(rb->velocity() + Vec2{0.0f, 1e-3f});
     }},
    {"credits", "GameCtl", [](World& w) { setField(w, "GameCtl", "PLRCredits", 12.5f); }},
    {"engine speed", "TRK_Powertrain", [](World& w) { setField(w, "TRK_Powertrain", "EngSpd", 1234.0f); }},
    {"crane speed", "LoadUnload", [](World& w) { setField(w, "LoadUnload", "JoystickCraneXpos", 0.25f); }},
};

class HashParts : public GoldenDrive, public ::testing::WithParamInterface<Change> {};

TEST_P(HashParts, NameThePartThatChanged) {
    // The fixture's set-up chose the golden drive, which is not wanted here.
    options.script.clear();
    options.seconds = 0.5;
    int code = -1;
    const auto session = Session::start(options, setup, err, code);
    ASSERT_TRUE(session) << err.str();
    World& w = session->world();
    for (int i = 0; i < 10; ++i) w.fixedStep();
    // No step runs between the two hashes, so the applied change is the sole difference between
    // them.
    const std::vector<HashPart> before = hashWorld(w, hashedComponentTypes());
    GetParam().apply(w);
    const std::vector<HashPart> after = hashWorld(w, hashedComponentTypes());
    ASSERT_EQ(before.size(), after.size());
    // Checks both directions at once: the named part must differ and the others must not. For
    // "credits", GameCtl gives true on both sides and bodies gives false on both.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].hash != after[i].hash, before[i].name == GetParam().part) << before[i].name;
    EXPECT_NE(combinedHash(before), combinedHash(after));
}

INSTANTIATE_TEST_SUITE_P(Changes, HashParts, ::testing::ValuesIn(kChanges), sltest::PrintedName());

}  // namespace
