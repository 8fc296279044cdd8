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
                  "School.DrivingSchool.hints,TRK_Powertrain.EngSpd",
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
