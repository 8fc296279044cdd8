// Every lesson of the driving school, every instruction film and the school's offer on the route
// map in the game's real window under a virtual X display, at 1280 x 720 and on a phone held
// sideways (844 x 390): each shows its panel's text, the ring round the control to use, the truck,
// and nothing of its text runs over the screen's edges. With SL_UPDATE_SCREENSHOTS=1 the pictures
// are written into docs/ (docs/school.md and the README show them).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/ScreenshotKit.h"
#include "TestNames.h"

namespace {

namespace fs = std::filesystem;
using sltest::Shot;

bool near(const unsigned char* c, int r, int g, int b, int tol) {
    return std::abs(c[0] - r) <= tol && std::abs(c[1] - g) <= tol && std::abs(c[2] - b) <= tol;
}
// The panels' text (paper) and the ring's and the titles' brass.
bool paper(const unsigned char* c) { return near(c, 240, 232, 204, 18); }
bool brass(const unsigned char* c) { return near(c, 199, 163, 77, 22); }
// The trucks' olive drab.
bool olivePaint(const unsigned char* c) { return std::abs(c[1] - c[0]) < 16 && c[1] > c[2] + 25 && c[0] > 45 && c[0] < 115; }

const std::string kContent = SL_CONTENT_DIR;
const std::string kSchool = kContent + "/school/school.json";

// The keys of the first lesson, the engine running by 2.6 s.
const char* kEngine = "0.5 key I down\n0.6 key I up\n1.0 key E down\n2.5 key E up\n";

struct Picture {
    const char* name;        // docs/NAME.png (and NAME-phone.png)
    std::string scene;
    std::string script;      // a script's text, or "@file" for a file
    float at;
    bool truck = true;       // a truck in view
    bool freshSave = true;
};
void PrintTo(const Picture& p, std::ostream* os) { *os << p.name; }

const Picture kPictures[] = {
    {"lesson1-engine", kSchool, std::string("0.5 key I down\n0.6 key I up\n1.0 key E down\n3 quit\n"), 1.6f},
    {"lesson2-move-off", kSchool,
     std::string(kEngine) + "3.0 key Enter down\n3.1 key Enter up\n3.5 key Space down\n4.0 key KP2 down\n4.2 key KP2 up\n6 quit\n",
     4.6f},
    {"lesson3-gears", kSchool,
     std::string(kEngine) + "3.0 call School.DrivingSchool Lesson2\n3.5 key Space down\n4.0 key KP2 down\n4.2 key KP2 up\n"
                            "4.5 key Up down\n5.0 key Space up\n7.5 key Up up\n7.6 key Space down\n9 quit\n",
     7.8f},
    {"lesson4-stop-sign", kSchool,
     std::string(kEngine) + "3.0 call School.DrivingSchool Lesson3\n3.5 key Space down\n4.0 key KP2 down\n4.2 key KP2 up\n"
                            "4.5 key Up down\n5.0 key Space up\n14.4 key Up up\n14.4 key Space down\n14.4 key Down down\n16 quit\n",
     14.8f},
    {"lesson5-crane", kSchool,
     std::string("0.1 call School.DrivingSchool Lesson4\n0.5 key Enter down\n0.6 key Enter up\n1.0 key Enter down\n"
                 "1.1 key Enter up\n1.5 key Enter down\n1.6 key Enter up\n2.0 key Enter down\n2.1 key Enter up\n"
                 "2.5 key Up down\n3.0 key Up up\n3.0 key Right down\n5 quit\n"),
     4.3f},
    {"lesson6-low-range", kSchool,
     std::string(kEngine) + "3.0 call School.DrivingSchool Lesson5\n3.5 key A down\n3.7 key A up\n4.0 key Space down\n"
                            "4.3 key KP2 down\n4.5 key KP2 up\n4.6 key Up down\n5.0 key Space up\n10 quit\n",
     9.0f},
    {"film-start-engine", kContent + "/school/films/InstrFilmStartEng.json", "@" + kContent + "/school/films/InstrFilmStartEng.txt",
     11.0f},
    {"film-synchromesh", kContent + "/school/films/InstrFilmShiftSyncTrans.json",
     "@" + kContent + "/school/films/InstrFilmShiftSyncTrans.txt", 11.5f},
    {"film-crash-gearbox", kContent + "/school/films/InstrFilmShiftNonSyncTrans.json",
     "@" + kContent + "/school/films/InstrFilmShiftNonSyncTrans.txt", 14.1f},
    {"film-front-drive", kContent + "/school/films/InstrFilmEngageFWD_TRF.json",
     "@" + kContent + "/school/films/InstrFilmEngageFWD_TRF.txt", 19.0f},
    {"school-offer", kContent + "/game.json", std::string("1 quit\n"), 0.3f, false},
};

struct Size {
    int w, h;
    const char* suffix;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class SchoolScreenshot : public ::testing::TestWithParam<std::tuple<Picture, Size>> {};

TEST_P(SchoolScreenshot, ShowsThePanelTheRingAndTheTruckWithinTheScreen) {
    if (!sltest::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Picture& p = std::get<0>(GetParam());
    const Size& size = std::get<1>(GetParam());
    const fs::path dir = fs::temp_directory_path() / ("sl_schoolshot_" + std::to_string(::getpid()) + "_" + p.name + size.suffix);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string script = p.script;
    if (script[0] == '@') {
        script = script.substr(1);
    } else {
        std::ofstream(dir / "script.txt") << script;
        script = (dir / "script.txt").string();
    }
    std::ofstream(dir / "settings.txt") << "supplylines-settings 2\n";
    const fs::path png = dir / "shot.png";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 1280x720x24\" " +
                            std::string(SL_GAME_EXE) + " --size " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                            " --scene " + p.scene + " --prefs " + (dir / "prefs.txt").string() + " --settings " +
                            (dir / "settings.txt").string() + " --script " + script + " --screenshot " + png.string() +
                            " --at " + std::to_string(p.at) + " >" + (dir / "log").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "log").rdbuf();
    Shot s;
    ASSERT_TRUE(s.load(png));
    ASSERT_EQ(s.w, size.w);
    ASSERT_EQ(s.h, size.h);
    const float k = std::min(size.w / 1280.0f, size.h / 720.0f), area = k * k;
    // The panel's lines (the goal, the caption, the offer's words) and its brass: the title,
    // the keys and the ring. Small text keeps fewer pixels of its full colour: anti-aliasing.
    EXPECT_GT(s.count(paper), 2500 * area * (k < 1.0f ? 0.6f : 1.0f)) << "the panel's text";
    EXPECT_GT(s.count(brass), 400 * area * (k < 1.0f ? 0.6f : 1.0f)) << "the title, the keys, the ring";
    EXPECT_EQ(s.atEdges(paper, 2), 0) << "text at the screen's edges";
    if (p.truck) {
        EXPECT_GT(s.count(olivePaint), 3000 * area) << "the truck";
    }
    if (const char* v = std::getenv("SL_UPDATE_SCREENSHOTS"); v && std::string(v) == "1")
        fs::copy_file(png, fs::path(kContent) / ".." / "docs" / (std::string(p.name) + size.suffix + ".png"),
                      fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(School, SchoolScreenshot,
                         ::testing::Combine(::testing::ValuesIn(kPictures),
                                            ::testing::Values(Size{1280, 720, ""}, Size{844, 390, "-phone"})),
                         sltest::PrintedName());

}  // namespace
