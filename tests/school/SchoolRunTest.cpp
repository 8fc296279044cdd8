// The driving school through the real executable, headless: every lesson passed from scripted
// input alone (keys; touches on the cab's controls and the school's buttons; a gamepad), the mistakes
// a newcomer makes named with what to try, a lesson failed on purpose and tried again, lessons
// passed remembered in the save file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestNames.h"
#include "support/ExeRun.h"

namespace {

const std::string kSchool = std::string(SL_CONTENT_DIR) + "/school/school.json";
std::string fixture(const std::string& name) { return std::string(SL_FIXTURES_DIR) + "/school/" + name; }

class SchoolRun : public sl::test::ExeRun {
protected:
    SchoolRun() : ExeRun("sl_school") {}
    /// The first row at which the school's passed mask reads mask (its game time), -1 if none.
    double firstTimePassed(int mask) const {
        for (const Row& r : rows)
            if (std::stoi(r.at("School.DrivingSchool.passed")) == mask) return std::stod(r.at("t"));
        return -1.0;
    }
};

struct Input {
    const char* name;
    const char* script;
};
void PrintTo(const Input& i, std::ostream* os) { *os << i.name; }

class EveryLesson : public SchoolRun, public ::testing::WithParamInterface<Input> {};

TEST_P(EveryLesson, PassesFromScriptedInputAloneAndIsKeptInTheSaveFile) {
    ASSERT_EQ(run(kSchool, fixture(GetParam().script),
                  "School.DrivingSchool.lesson,School.DrivingSchool.passed,School.DrivingSchool.phase,"
                  "School.DrivingSchool.hints,TRK_Powertrain.EngSpd,Screen/Panel/Goal.TextLabel.text",
                  5),
              0)
        << stderrText();
    // The lessons pass one after the other, in order: the mask gains one bit at a time.
    double last = 0.0;
    for (int k = 0; k < 6; ++k) {
        const int mask = (1 << (k + 1)) - 1;
        const double t = firstTimePassed(mask);
        SCOPED_TRACE("lesson " + std::to_string(k + 1));
        ASSERT_GT(t, last) << "passed after the one before it";
        last = t;
    }
    // The engine, once started, never stops: the panel never asks for it again (an engine that
    // bogs down pulling away is still running).
    const double started = firstTimePassed(1);
    for (const Row& r : rows) {
        if (std::stod(r.at("t")) <= started) continue;
        EXPECT_EQ(r.at("Screen/Panel/Goal.TextLabel.text").rfind("The engine is off", 0), std::string::npos)
            << "at " << r.at("t");
    }
    // The whole school, for a newcomer who makes no mistake, in under two and a half minutes.
    EXPECT_LT(last, 150.0);
    const Row& end = rows.back();
    EXPECT_EQ(end.at("School.DrivingSchool.phase"), "done");
    EXPECT_EQ(end.at("School.DrivingSchool.hints"), "0") << "a clean drive is told of no mistake";
    EXPECT_GT(std::stof(end.at("TRK_Powertrain.EngSpd")), 400.0f) << "the engine still runs at the end";
    const sl::PrefStore save = saved();
    EXPECT_EQ(save.getInt("SchoolLessonsPassed"), 63);
    EXPECT_EQ(save.size(), 1u) << "the school writes its own key and nothing of the progress";
}

INSTANTIATE_TEST_SUITE_P(School, EveryLesson,
                         ::testing::Values(Input{"keys", "all_lessons_keys.txt"}, Input{"touch", "all_lessons_touch.txt"},
                                           Input{"gamepad", "all_lessons_pad.txt"}),
                         sltest::PrintedName());

TEST_F(SchoolRun, NamesEachMistakeTheMomentItHappensWithWhatToTry) {
    ASSERT_EQ(run(kSchool, fixture("mistakes_keys.txt"),
                  "Screen/Panel/Hint.TextLabel.text,TRK_Powertrain.EngSpd,TRK_Powertrain.TrnGear,TRK_Powertrain.PedalClutch,"
                  "TRK_Powertrain.TrnGearBtnRlsd",
                  1),
              0)
        << stderrText();
    const std::string hint = "Screen/Panel/Hint.TextLabel.text";
    struct Mistake {
        double before, at;  // nothing said yet / said by then
        const char* words;
    };
    // The gear pressed with the clutch up (3.5 s), the clutch let in fast without throttle (6.0 s),
    // second held on after it took the gearbox out of gear (15.1 s), first asked for with the
    // engine far above what first would turn it at (17.0 s).
    const Mistake mistakes[] = {{3.6, 3.8, "Gear refused: press the clutch."},
                                {6.0, 6.6, "Stalled: let the clutch in more slowly, with some throttle."},
                                {15.4, 15.8, "Gear refused: let the button go, then press again."},
                                {17.1, 17.4, "Gear refused: match the two bars."}};
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.words);
        EXPECT_NE(text(m.before, hint), m.words);
        EXPECT_EQ(text(m.at, hint), m.words);
    }
    // Each is what the truck did.
    EXPECT_EQ(num(3.8, "TRK_Powertrain.TrnGear"), -1.0f);
    EXPECT_LT(num(3.8, "TRK_Powertrain.PedalClutch"), 0.85f);
    EXPECT_LT(num(6.6, "TRK_Powertrain.EngSpd"), 100.0f);
    EXPECT_EQ(num(6.6, "TRK_Powertrain.TrnGear"), 1.0f);
    EXPECT_EQ(num(15.8, "TRK_Powertrain.TrnGear"), -1.0f);
    EXPECT_EQ(num(15.8, "TRK_Powertrain.TrnGearBtnRlsd"), 0.0f);
    EXPECT_EQ(num(17.4, "TRK_Powertrain.TrnGear"), -1.0f);
    EXPECT_GT(num(17.4, "TRK_Powertrain.PedalClutch"), 0.85f);
}

TEST_F(SchoolRun, DrivingPastTheStopSignFailsTheLessonAndTryAgainPutsTheTruckBackStanding) {
    ASSERT_EQ(run(kSchool, fixture("stop_sign_missed.txt"),
                  "School.DrivingSchool.lesson,School.DrivingSchool.phase,Screen/Panel/Hint.TextLabel.text,"
                  "Screen/Panel/MainBtn.TextLabel.text,TRK_Powertrain.RbWheel1PosX,TRK_Powertrain.TRKSpdMph",
                  5),
              0)
        << stderrText();
    EXPECT_EQ(text(15.0, "School.DrivingSchool.phase"), "lesson");
    EXPECT_EQ(text(16.0, "School.DrivingSchool.phase"), "failed");
    EXPECT_EQ(text(16.0, "Screen/Panel/Hint.TextLabel.text"),
              "You drove past the STOP sign without stopping: stop in the last 10 m before it.");
    EXPECT_EQ(text(16.0, "Screen/Panel/MainBtn.TextLabel.text"), "Try again");
    EXPECT_GT(num(16.0, "TRK_Powertrain.RbWheel1PosX"), 660.0f) << "past the sign";
    // Try again, standing: the same lesson from its start, before the sign.
    EXPECT_EQ(text(23.5, "School.DrivingSchool.phase"), "lesson");
    EXPECT_EQ(text(23.5, "School.DrivingSchool.lesson"), "3");
    EXPECT_NEAR(num(23.5, "TRK_Powertrain.RbWheel1PosX"), 590.0f, 0.5f);
    EXPECT_EQ(saved().getInt("SchoolLessonsPassed"), 1) << "only the first lesson passed";
}

TEST_F(SchoolRun, ComingBackItBeginsWithTheFirstLessonNotPassedWhereThatLessonStarts) {
    std::ofstream(prefsPath()) << "supplylines-prefs 1\ni \"SchoolLessonsPassed\" 3\nend 1\n";
    std::ofstream(dir / "script.txt") << "0.5 quit\n";
    ASSERT_EQ(run(kSchool, (dir / "script.txt").string(),
                  "School.DrivingSchool.lesson,Screen/Panel/Title.TextLabel.text,TRK_Powertrain.RbWheel1PosX", 5),
              0)
        << stderrText();
    EXPECT_EQ(text(0.1, "School.DrivingSchool.lesson"), "2");
    EXPECT_EQ(text(0.1, "Screen/Panel/Title.TextLabel.text"), "<b>Lesson 3 of 6: Change up and down</b>");
    EXPECT_NEAR(num(0.1, "TRK_Powertrain.RbWheel1PosX"), 126.0f, 0.5f) << "on the hill's top";
    EXPECT_EQ(saved().getInt("SchoolLessonsPassed"), 3);
}

}  // namespace

namespace {

TEST_F(SchoolRun, TheCranesButtonComesBackWhenThePanelIsClosedBeforeTheCrateIsOnTheBed) {
    std::ofstream(dir / "script.txt") << "0.1 call School.DrivingSchool Lesson4\n0.5 key Enter down\n0.6 key Enter up\n"
                                         "1.0 click Screen/CraneMenu/Controls/ExitBtn\n1.5 quit\n";
    ASSERT_EQ(run(kSchool, (dir / "script.txt").string(),
                  "School.DrivingSchool.step,Screen/LoadBtn.active,Screen/CraneMenu.active,Screen/Ring.active", 5),
              0)
        << stderrText();
    EXPECT_EQ(text(0.4, "Screen/LoadBtn.active"), "1");
    EXPECT_EQ(text(0.4, "Screen/Ring.active"), "1") << "round the button to press";
    EXPECT_EQ(text(0.8, "Screen/CraneMenu.active"), "1") << "Enter pressed the ringed Load cargo";
    EXPECT_EQ(text(0.8, "Screen/LoadBtn.active"), "0");
    EXPECT_EQ(text(0.8, "School.DrivingSchool.step"), "1");
    EXPECT_EQ(text(1.2, "Screen/CraneMenu.active"), "0");
    EXPECT_EQ(text(1.2, "Screen/LoadBtn.active"), "1") << "to open it again";
}

}  // namespace

namespace {

TEST_F(SchoolRun, ALessonsFilmPlaysOverTheSchoolWhichThenGoesOnWhereItStood) {
    std::ofstream(dir / "script.txt") << "0.5 key I down\n0.6 key I up\n0.8 click Screen/Panel/FilmBtn\n1.0 quit\n";
    ASSERT_EQ(run(kSchool, (dir / "script.txt").string(),
                  "School.DrivingSchool.lesson,School.DrivingSchool.step,School.DrivingSchool.schoolTime", 1),
              0)
        << stderrText();
    const std::string err = stderrText();
    const size_t playing = err.find("scenes: playing school/films/InstrFilmStartEng.json\n");
    ASSERT_NE(playing, std::string::npos) << err;
    EXPECT_NE(err.find("scenes: back from school/films/InstrFilmStartEng.json\n", playing), std::string::npos) << err;
    // The school's own time ran on only by its own steps: the film's 23 s are not its.
    EXPECT_NEAR(std::stof(rows.back().at("School.DrivingSchool.schoolTime")), 1.0f, 0.05f);
    EXPECT_EQ(rows.back().at("School.DrivingSchool.step"), "1") << "the ignition on, the next step: START";
}

}  // namespace

namespace {

// The school's own buttons by the keys alone: L opens and closes the crane's panel (its button's
// action, as in a drive), Enter presses the ringed button, N the crane's Next item, Escape opens
// the list of lessons (the school stands still meanwhile) and closes it, and in the list Enter
// and the arrows choose a lesson.
TEST_F(SchoolRun, ItsButtonsWorkByTheKeysAlone) {
    std::ofstream(dir / "script.txt")
        << "0.1 call School.DrivingSchool Lesson4\n0.5 key L down\n0.6 key L up\n1.0 key L down\n1.1 key L up\n"
           "1.5 key Enter down\n1.6 key Enter up\n2.0 key N down\n2.1 key N up\n2.5 key N down\n2.6 key N up\n"
           "3.0 key Escape down\n3.1 key Escape up\n3.5 key Escape down\n3.6 key Escape up\n"
           "4.0 key Escape down\n4.1 key Escape up\n4.5 key Enter down\n4.6 key Enter up\n5.0 key Down down\n"
           "5.1 key Down up\n5.5 key Enter down\n5.6 key Enter up\n7 quit\n";
    ASSERT_EQ(run(kSchool, (dir / "script.txt").string(),
                  "School.DrivingSchool.lesson,School.DrivingSchool.step,Screen/CraneMenu.active,Screen/LoadBtn.active,"
                  "Screen/Panel/Keys.TextLabel.text",
                  5),
              0)
        << stderrText();
    EXPECT_EQ(text(0.4, "Screen/Panel/Keys.TextLabel.text"), "Enter: Load cargo     Key: L");
    EXPECT_EQ(text(0.8, "Screen/CraneMenu.active"), "1") << "L opened the crane's panel";
    EXPECT_EQ(text(0.8, "Screen/Panel/Keys.TextLabel.text"), "Enter: Next item     Key: N");
    EXPECT_EQ(text(1.3, "Screen/CraneMenu.active"), "0") << "L closed it";
    EXPECT_EQ(text(1.3, "Screen/LoadBtn.active"), "1");
    EXPECT_EQ(text(1.3, "Screen/Panel/Keys.TextLabel.text"), "Enter: Load cargo     Key: L") << "the way back in";
    EXPECT_EQ(text(1.8, "Screen/CraneMenu.active"), "1") << "Enter pressed Load cargo";
    EXPECT_EQ(text(2.3, "School.DrivingSchool.step"), "1") << "the first Next item is the gun, nearer the truck";
    EXPECT_EQ(text(2.8, "School.DrivingSchool.step"), "2") << "the second the crate";
    // Escape at 3.0 opened the list and at 3.5 closed it; at 4.0 it opened it again, and Enter,
    // Down and Enter chose the second lesson: 2 s in which the school stood still.
    EXPECT_EQ(text(3.4, "School.DrivingSchool.lesson"), "4");
    EXPECT_EQ(text(3.6, "School.DrivingSchool.lesson"), "1");
    EXPECT_EQ(text(3.6, "School.DrivingSchool.step"), "0");
    EXPECT_NEAR(std::stod(rows.back().at("t")), 5.0, 0.05);
}

}  // namespace
