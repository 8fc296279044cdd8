// The four instruction films through the real executable, headless: each a recorded drive played
// in its own scene, its captions shown at their times (as the film's scene lists them), played to
// its end, where it closes by itself, and left in the state its last caption says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestNames.h"
#include "support/ExeRun.h"

namespace {

const std::string kFilms = std::string(SL_CONTENT_DIR) + "/school/films/";

struct Film {
    const char* name;
    const char* lastWords;  // what the last caption says the film ends with
    std::function<void(const std::map<std::string, std::string>& end)> state;
};
void PrintTo(const Film& f, std::ostream* os) { *os << f.name; }

float f(const std::map<std::string, std::string>& row, const std::string& field) { return std::stof(row.at(field)); }

// The film's captions as its scene lists them: each one's time and text.
struct Caption {
    double at;
    std::string text;
};
struct FilmScene {
    std::vector<Caption> captions;
    double end = 0.0, closeAfter = 0.0;
};
FilmScene readFilm(const std::string& name) {
    std::ifstream in(kFilms + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, true, true);
    FilmScene out;
    for (const auto& o : doc["objects"]) {
        if (o["name"] != "Film") continue;
        const nlohmann::json& player = o["components"][1];
        out.end = player["endAt"];
        out.closeAfter = player["closeAfter"];
        const auto& texts = o["children"][0]["children"];
        for (size_t i = 0; i < player["captionAt"].size(); ++i)
            out.captions.push_back({player["captionAt"][i].get<double>(),
                                    texts[i]["components"][0]["text"].get<std::string>()});
    }
    return out;
}

class Films : public sl::test::ExeRun, public ::testing::WithParamInterface<Film> {
protected:
    Films() : ExeRun("sl_film") {}
};

TEST_P(Films, PlayToTheirEndWithTheirCaptionsAtTheirTimesAndEndInTheStateTheySay) {
    const Film& film = GetParam();
    const FilmScene scene = readFilm(film.name);
    ASSERT_GE(scene.captions.size(), 5u);
    // Longer than the film: it ends the run itself when it closes.
    const double seconds = scene.end + scene.closeAfter + 10.0;
    ASSERT_EQ(run(kFilms + film.name + ".json", kFilms + film.name + ".txt",
                  "Film.FilmPlayer.caption,Screen/Top/Caption.TextLabel.text,Film.FilmPlayer.over,Screen/End.active,"
                  "TRK_Powertrain.EngSpd,TRK_Powertrain.TrnGear,TRK_Powertrain.TrfGear,TRK_Powertrain.FwdGear,"
                  "TRK_Powertrain.TRKSpdMph,TRK_Powertrain.RbWheel1PosX",
                  1, "--seconds " + std::to_string(seconds)),
              0)
        << stderrText();
    // Each caption from its time on (the row after the step that begins there), the one before
    // it until then.
    for (size_t i = 0; i < scene.captions.size(); ++i) {
        const Caption& c = scene.captions[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text(c.at + 0.02, "Film.FilmPlayer.caption"), std::to_string(i));
        EXPECT_EQ(text(c.at + 0.02, "Screen/Top/Caption.TextLabel.text"), c.text);
        if (i > 0 && c.at > 0.02) {
            EXPECT_EQ(text(c.at, "Film.FilmPlayer.caption"), std::to_string(i - 1));
        }
    }
    EXPECT_NE(scene.captions.back().text.find(film.lastWords), std::string::npos) << scene.captions.back().text;
    // Played to its end, the end shown, then it closed itself: the run's last row.
    EXPECT_EQ(text(scene.end, "Film.FilmPlayer.over"), "0");
    EXPECT_EQ(text(scene.end + 0.02, "Film.FilmPlayer.over"), "1");
    EXPECT_EQ(text(scene.end + 0.02, "Screen/End.active"), "1");
    EXPECT_NEAR(std::stod(rows.back().at("t")), scene.end + scene.closeAfter, 0.021);
    const Row& end = at(scene.end);
    EXPECT_GT(f(end, "TRK_Powertrain.EngSpd"), 400.0f) << "the engine runs";
    film.state(end);
}

INSTANTIATE_TEST_SUITE_P(
    Instruction, Films,
    ::testing::Values(
        Film{"InstrFilmStartEng", "first gear, the engine running",
             [](const auto& end) {
                 EXPECT_EQ(f(end, "TRK_Powertrain.TrnGear"), 1.0f);
                 EXPECT_GT(f(end, "TRK_Powertrain.TRKSpdMph"), 3.0f) << "moving";
             }},
        Film{"InstrFilmShiftSyncTrans", "Second gear is in",
             [](const auto& end) {
                 EXPECT_EQ(f(end, "TRK_Powertrain.TrnGear"), 2.0f);
                 EXPECT_GT(f(end, "TRK_Powertrain.TRKSpdMph"), 5.0f);
             }},
        Film{"InstrFilmShiftNonSyncTrans", "First gear is in",
             [](const auto& end) {
                 EXPECT_EQ(f(end, "TRK_Powertrain.TrnGear"), 1.0f);
                 EXPECT_GT(f(end, "TRK_Powertrain.TRKSpdMph"), 3.0f);
             }},
        Film{"InstrFilmEngageFWD_TRF", "low range, front drive in",
             [](const auto& end) {
                 EXPECT_EQ(f(end, "TRK_Powertrain.TrfGear"), 1.0f);
                 EXPECT_EQ(f(end, "TRK_Powertrain.FwdGear"), 1.0f);
                 EXPECT_GT(f(end, "TRK_Powertrain.RbWheel1PosX"), 887.0f) << "over the top of the grade";
             }}),
    sltest::PrintedName());

// A film by the keys: Enter pauses it (its Pause button: the film stands still, caption and
// all) and plays it on, Escape skips the rest (its Skip button). The film's recording, with the
// player's keys put in among its lines.
TEST_F(Films, EnterPausesAndEscapeSkips) {
    std::vector<std::pair<double, std::string>> lines;
    std::ifstream in(kFilms + std::string("InstrFilmStartEng.txt"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.emplace_back(std::stod(line), line);
    for (const char* key : {"3.0 key Enter down", "3.1 key Enter up", "5.0 key Enter down", "5.1 key Enter up",
                            "8.0 key Escape down", "8.1 key Escape up"})
        lines.emplace_back(std::stod(key), key);
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ofstream script(dir / "script.txt");
    for (const auto& l : lines) script << l.second << "\n";
    script.close();
    ASSERT_EQ(run(kFilms + "InstrFilmStartEng.json", (dir / "script.txt").string(),
                  "Film.FilmPlayer.caption,Film.FilmPlayer.over,Screen/Buttons/PauseBtn.TextLabel.text", 1,
                  "--seconds 60"),
              0)
        << stderrText();
    // Skipped at 8 s of the run, 6 s of the film's own time (2 s paused), long before its end.
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(std::stod(rows.back().at("t")), 6.0, 0.05);
    EXPECT_EQ(rows.back().at("Film.FilmPlayer.over"), "0");
    EXPECT_EQ(rows.back().at("Screen/Buttons/PauseBtn.TextLabel.text"), "Pause") << "played on";
}

}  // namespace
