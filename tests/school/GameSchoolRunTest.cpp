// The driving school and the films in the game (content/game.json) through the real executable,
// headless: a new player is offered the school on the route map before route 1 and may skip it
// (the answer kept); a save with progress is not offered it; the school opens from the map and
// from the pause menu; a film from the pause menu plays over the paused drive, which then goes on
// where it stood.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExeRun.h"

namespace {

const std::string kGame = std::string(SL_CONTENT_DIR) + "/game.json";

class GameSchool : public sl::test::ExeRun {
protected:
    GameSchool() : ExeRun("sl_game_school") {}
    std::string script(const std::string& text) {
        const auto p = dir / "script.txt";
        std::ofstream(p) << text;
        return p.string();
    }
    // Whether stderr holds line a and, after it, line b.
    bool inOrder(const std::string& a, const std::string& b) const {
        const std::string err = stderrText();
        const size_t i = err.find(a + "\n");
        return i != std::string::npos && err.find(b + "\n", i) != std::string::npos;
    }
};

// From the map, into a drive of route 1 with the first truck and no trailer.
const char* kToTheDrive =
    "0.2 click Menus/M01/Panel/RouteMenuBtn\n0.3 click Menus/M02/TrucksBtn\n0.4 click Menus/M03/Panel/NextMenuBtn\n"
    "0.5 click Menus/M04/Panel/NextMenuBtn\n";

TEST_F(GameSchool, ANewPlayerIsOfferedTheSchoolBeforeRouteOneAndSkippingItIsKept) {
    const std::string watch = "Menus/M01/SchoolOffer.active,Menus/M01.active,Menus/School.SchoolOffer.offered,"
                              "Menus/M01/School/Note.TextLabel.text";
    ASSERT_EQ(run(kGame, script("0.2 click Menus/M01/SchoolOffer/SkipBtn\n0.4 quit\n"), watch, 5), 0) << stderrText();
    EXPECT_EQ(text(0.1, "Menus/M01.active"), "1");
    EXPECT_EQ(text(0.1, "Menus/M01/SchoolOffer.active"), "1") << "over the map, route 1 selected below it";
    EXPECT_EQ(text(0.1, "Menus/M01/School/Note.TextLabel.text"), "6 short lessons on driving the truck");
    EXPECT_EQ(text(0.3, "Menus/M01/SchoolOffer.active"), "0");
    EXPECT_EQ(text(0.3, "Menus/M01.active"), "1") << "the map stays, route 1 on it";
    EXPECT_EQ(saved().getInt("SchoolLessonsPassed"), 0);
    EXPECT_TRUE(saved().hasKey("SchoolLessonsPassed")) << "the answer is kept";
    // The next start: no offer; the school's button stays on the map.
    ASSERT_EQ(run(kGame, script("0.2 quit\n"), watch, 5), 0) << stderrText();
    EXPECT_EQ(text(0.1, "Menus/M01/SchoolOffer.active"), "0");
    EXPECT_EQ(text(0.1, "Menus/School.SchoolOffer.offered"), "0");
}

TEST_F(GameSchool, APlayerWithProgressIsNotOfferedTheSchool) {
    std::filesystem::copy_file(std::string(SL_FIXTURES_DIR) + "/menus/progress_prefs.txt", prefsPath());
    ASSERT_EQ(run(kGame, script("0.2 quit\n"), "Menus/M01/SchoolOffer.active,Menus/School.SchoolOffer.offered", 5), 0)
        << stderrText();
    EXPECT_EQ(text(0.1, "Menus/M01/SchoolOffer.active"), "0");
    EXPECT_EQ(saved().hasKey("SchoolLessonsPassed"), false) << "nothing asked, nothing written";
}

TEST_F(GameSchool, TheSchoolOpensFromTheOfferTheMapAndThePauseMenu) {
    struct Way {
        const char* name;
        std::string script;
    };
    const Way ways[] = {
        {"the offer", "0.2 click Menus/M01/SchoolOffer/GoBtn\n"},
        {"the offer by Enter", "0.2 key Enter down\n0.25 key Enter up\n"},
        {"the map's button", "0.2 click Menus/M01/SchoolOffer/SkipBtn\n0.3 click Menus/M01/School/SchoolBtn\n"},
        {"the pause menu", "0.1 click Menus/M01/SchoolOffer/SkipBtn\n" + std::string(kToTheDrive) +
                               "1.0 click Menus/Drive/PauseBtn\n1.2 click Menus/Pause/SchoolBtn\n"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        std::filesystem::remove(prefsPath());
        // The school plays on until the run's end (nobody leaves it headless).
        ASSERT_EQ(run(kGame, script(w.script), "Menus/M01.active", 5, "--seconds 3"), 0) << stderrText();
        EXPECT_NE(stderrText().find("scenes: playing school/school.json\n"), std::string::npos) << stderrText();
        EXPECT_EQ(saved().getInt("SchoolLessonsPassed"), 0);
        EXPECT_TRUE(saved().hasKey("SchoolLessonsPassed"));
    }
}

TEST_F(GameSchool, AFilmFromThePauseMenuPlaysOverThePausedDriveWhichGoesOnWhereItStood) {
    const std::string s = "0.1 click Menus/M01/SchoolOffer/SkipBtn\n" + std::string(kToTheDrive) +
                          "1.0 key I down\n1.1 key I up\n1.5 key E down\n3.0 key E up\n"
                          "4.0 click Menus/Drive/PauseBtn\n4.2 click Menus/Pause/FilmStartEngBtn\n"
                          "4.4 click Menus/Pause/ResumeBtn\n5.0 quit\n";
    ASSERT_EQ(run(kGame, script(s), "TRK_Powertrain.EngSpd,TRK_Powertrain.RbWheel1PosX,Menus/Pause.active", 1), 0)
        << stderrText();
    EXPECT_TRUE(inOrder("scenes: playing school/films/InstrFilmStartEng.json",
                        "scenes: back from school/films/InstrFilmStartEng.json"))
        << stderrText();
    // The drive's game time stood still from the pause (4.0 s) to the resume: the row after the
    // pause is the next step, the engine still idling, the truck where it stood.
    const Row& before = at(4.0);
    const Row& after = at(4.02);
    EXPECT_NEAR(std::stof(after.at("TRK_Powertrain.EngSpd")), std::stof(before.at("TRK_Powertrain.EngSpd")), 5.0f);
    EXPECT_GT(std::stof(after.at("TRK_Powertrain.EngSpd")), 400.0f);
    EXPECT_NEAR(std::stof(after.at("TRK_Powertrain.RbWheel1PosX")), std::stof(before.at("TRK_Powertrain.RbWheel1PosX")),
                0.01f);
    EXPECT_EQ(after.at("Menus/Pause.active"), "0") << "resumed after the film";
}

}  // namespace
