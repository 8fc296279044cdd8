// The driving school's door: the offer stands for a player new to the game (no answer to it in
// the save file, no credits, nothing delivered, a reset's progress counting as none); opening or
// skipping answers it; the school's lessons are read from the content as it ships; a lesson
// scene with a mistake in it is refused where the mistake is written.
#include <gtest/gtest.h>

#include <functional>

#include "TestNames.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "school/SchoolOffer.h"
#include "support/RecordingScenes.h"

using namespace sl;

namespace {

// The offer's panel starts active, so a case that expects no offer passes only if the door itself
// switches the panel off.
const char* kDoor = R"({"objects": [
  {"name": "Offer", "active": true},
  {"name": "Note", "components": [{"type": "TextLabel"}]},
  {"name": "Door", "components": [{"type": "SchoolOffer", "OfferPanel": "Offer", "ProgressText": "Note.TextLabel"}]}]})";

// A save file's contents, written by fill into an empty store, and whether the offer should stand
// for it.
struct Save {
    const char* name;
    std::function<void(PrefStore&)> fill;
    bool offered;
};
void PrintTo(const Save& s, std::ostream* os) { *os << s.name; }

class Offer : public ::testing::TestWithParam<Save> {};

TEST_P(Offer, StandsForANewPlayerOnly) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    PrefStore prefs;
    // Filled before the world is built, because the offer is settled by the time activate()
    // returns: the checks below run no frame.
    GetParam().fill(prefs);
    // The world gets a pointer to prefs, so the store is declared first and thus outlives it.
    World w(reg, WorldServices{.prefs = &prefs});
    loadSceneText(w, kDoor, "door.json");
    w.activate();
    // The panel may be switched off by now, and findPathAny still finds it.
    EXPECT_EQ(w.findPathAny("Offer")->activeSelf(), GetParam().offered);
    EXPECT_EQ(dynamic_cast<SchoolOffer*>(w.findOnly("SchoolOffer"))->offered, GetParam().offered);
}

// The key of a skipped offer holds 0, yet it turns the offer off: its presence is the answer, not
// its value. For pounds delivered the amount matters, as 0.0001 leaves the offer standing and 200
// ends it.
INSTANTIATE_TEST_SUITE_P(
    Saves, Offer,
    ::testing::Values(Save{"an empty save", [](PrefStore&) {}, true},
                      Save{"the first truck owned only", [](PrefStore& p) { p.setInt("TRK0025modelsBought", 1); }, true},
                      Save{"a reset's progress", [](PrefStore& p) { p.setFloat("LVL01CrgPrg7", 0.0001f); }, true},
                      Save{"the offer skipped", [](PrefStore& p) { p.setInt("SchoolLessonsPassed", 0); }, false},
                      Save{"lessons passed", [](PrefStore& p) { p.setInt("SchoolLessonsPassed", 5); }, false},
                      Save{"credits", [](PrefStore& p) { p.setFloat("PLRCredits", 12.5f); }, false},
                      Save{"a crate delivered", [](PrefStore& p) { p.setInt("LVL03CrgBit0", 4); }, false},
                      Save{"pounds delivered", [](PrefStore& p) { p.setFloat("LVL07CrgPrg5", 200.0f); }, false}),
    sltest::PrintedName());

TEST(SchoolDoor, OpeningOrSkippingAnswersTheOfferAndSaysHowFarThePlayerHasCome) {
    for (const char* op : {"OpenSchool", "SkipSchool"}) {
        SCOPED_TRACE(op);
        ComponentRegistry reg;
        registerAllComponents(reg);
        PrefStore prefs;
        // Keeps the requests to play a scene in a list, so the test can read what the door asked
        // for.
        sl::test::RecordingScenes scenes;
        World w(reg, WorldServices{.prefs = &prefs, .sideScenes = &scenes});
        loadSceneText(w, kDoor, "door.json");
        w.activate();
        w.frame(0.02f);
        EXPECT_EQ(w.findPath("Note")->getComponent<TextLabel>()->text, "6 short lessons on driving the truck");
        auto* door = w.findOnly("SchoolOffer");
        ASSERT_TRUE(w.invoke(*door, op));
        EXPECT_FALSE(w.findPathAny("Offer")->activeSelf());
        // Presence and value are checked apart, because 0 is a proper value here: the offer is
        // answered and no lesson passed.
        EXPECT_TRUE(prefs.hasKey("SchoolLessonsPassed"));
        EXPECT_EQ(prefs.getInt("SchoolLessonsPassed"), 0);
        const bool opened = std::string(op) == "OpenSchool";
        // Both operations answer the offer, but skipping must not ask for a scene.
        ASSERT_EQ(scenes.requests.size(), opened ? 1u : 0u);
        if (opened) {
            EXPECT_EQ(scenes.requests[0].scene, "school/school.json");
            EXPECT_TRUE(scenes.requests[0].script.empty());
        }
        // Lessons passed meanwhile (in the school, which writes the same save file).
        prefs.setInt("SchoolLessonsPassed", 0b10110);
        // The saved number holds one bit for each lesson: 0b10110 has three bits set, hence 3 of
        // 6, whichever lessons they are. The label follows the save during a frame, so one must
        // run before it is read.
        w.frame(0.02f);
        EXPECT_EQ(w.findPath("Note")->getComponent<TextLabel>()->text, "3 of 6 lessons passed");
        // 63 is 0b111111, all six bits, where the wording changes instead of saying 6 of 6.
        prefs.setInt("SchoolLessonsPassed", 63);
        w.frame(0.02f);
        EXPECT_EQ(w.findPath("Note")->getComponent<TextLabel>()->text, "Every lesson passed");
    }
}

TEST(SchoolDoor, ASchoolThatCannotBeOpenedSaysWhyOnTheMap) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    PrefStore prefs;
    sl::test::RecordingScenes scenes;
    scenes.refusal = "school/school.json: no such scene file in the content folders";
    World w(reg, WorldServices{.prefs = &prefs, .sideScenes = &scenes});
    // This door has no OfferPanel and no ProgressText, so opening must work without them, and the
    // label shows the note alone.
    loadSceneText(w, R"({"objects": [{"name": "Note", "components": [{"type": "TextLabel"}]},
      {"name": "Door", "components": [{"type": "SchoolOffer", "NoteText": "Note.TextLabel"}]}]})",
                  "door.json");
    w.activate();
    // invoke returns true although the school is refused: its result does not tell whether the
    // school opened.
    ASSERT_TRUE(w.invoke(*w.findOnly("SchoolOffer"), "OpenSchool"));
    // Read with no frame in between, so the note must be written during the call itself.
    EXPECT_EQ(w.findPath("Note")->getComponent<TextLabel>()->text, "The driving school could not be opened: " + scenes.refusal);
}

TEST(SchoolLessons, AMistakeInALessonIsRefusedWhereItIsWritten) {
    struct Bad {
        const char* step;
        const char* place;
        const char* reason;
    };
    // One mistake to a step. "reach" is a known check that lacks its target, so the place is the
    // absent field; "L1" does exist in the scene, but as the lesson and not as a button.
    const Bad bad[] = {
        {R"("goal": "Go.", "check": "engin")", "check", "'engin' is not one of"},
        {R"("goal": "Go.", "check": "reach")", "target", "needs an object to look at"},
        {R"("goal": "", "check": "engine")", "goal", "says what to do"},
        {R"("goal": "Go.", "check": "engine", "action": "starter_motor")", "action", "not an action"},
        {R"("goal": "Go.", "check": "engine", "press": "L1")", "press", "not a button"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.step);
        ComponentRegistry reg;
        registerAllComponents(reg);
        World w(reg);
        // The step's fields are spliced in after its type, inside a lesson that lists it by the
        // path L1/S1.
        const std::string text = std::string(R"({"objects": [{"name": "L1", "components": [{"type": "Lesson", "title": "One",
            "start": "L1", "steps": ["L1/S1"]}], "children": [{"name": "S1", "components": [{"type": "LessonStep", )") +
                                 b.step + "}]}]}]}";
        try {
            // The world is not activated, so the mistake has to be caught while loading.
            loadSceneText(w, text, "lessons.json");
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            const std::string what = e.what();
            // Three separate searches leave the message's wording and order free, as long as file,
            // field and reason are all in it.
            EXPECT_NE(what.find("lessons.json"), std::string::npos) << what;
            EXPECT_NE(what.find(b.place), std::string::npos) << what;
            EXPECT_NE(what.find(b.reason), std::string::npos) << what;
        }
    }
}

}  // namespace
