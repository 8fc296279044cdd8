// A whole trip through the menu screens in the real executable, on the window fixture (the
// seven-route world, the first truck in route 1's loading area with a crate ahead of it): map,
// route menu, garages, the drive with the crane panel (select, grab, steer, release, exit), the
// drive past the end line, the unloading panel and the trip-finished menu. The telemetry shows
// the panels, the crane panel's texts and picture, the crate's colour and place; the save file
// holds the delivery and the credits afterwards.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;
using Row = std::map<std::string, std::string>;
using sl::test::readCsv;
using sl::test::slurp;

const std::string kPanel = "Menus/Drive/LoadMenu/", kCrate = "Route01Yard/Crate";
const std::string kNothing = "Nothing selected: touch a crate, a can or a gun";
const std::string kCrateInfo = "General cargo: rations and spares, 500 lbs";

// A watched value at a game time: a cell, or the cells of a colour or vector joined by commas.
struct Check {
    double t;
    std::string field, value;
};

class MenuTrip : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sl_menutrip_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(std::string(SL_FIXTURES_DIR) + "/menus/progress_prefs.txt", dir / "prefs.txt");
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::vector<std::string>& watch) {
        std::string fields;
        for (const std::string& f : watch) fields += (fields.empty() ? "" : ",") + f;
        const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/menus/";
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                                "' --headless --scene '" + fixtures + "menus_window.json' --prefs '" +
                                (dir / "prefs.txt").string() + "' --script '" + fixtures + "trip.txt' --telemetry '" +
                                (dir / "out.csv").string() + "' --watch '" + fields + "' 2>'" + (dir / "stderr").string() + "'";
        const int status = std::system(cmd.c_str());
        rows = readCsv(slurp(dir / "out.csv"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The value of a field at game time t, as the check writes it.
    std::string at(double t, const std::string& field) const {
        for (const Row& r : rows) {
            if (std::fabs(std::stod(r.at("t")) - t) > 1e-6) continue;
            if (r.count(field)) return r.at(field);
            const bool colour = r.count(field + ".r") > 0;
            std::string cells;
            for (const char* ch : colour ? std::vector<const char*>{".r", ".g", ".b", ".a"} : std::vector<const char*>{".x", ".y", ".z"})
                if (r.count(field + ch)) cells += (cells.empty() ? "" : ",") + r.at(field + ch);
            return cells;
        }
        return "(no row at t = " + std::to_string(t) + ")";
    }
    float number(double t, const std::string& field) const { return std::stof(at(t, field)); }

    fs::path dir;
    std::vector<Row> rows;
};

TEST_F(MenuTrip, FromTheMapThroughLoadingAndDrivingToTheTripFinishedMenu) {
    const std::vector<Check> checks = {
        // Route 1 on the map, its route menu, the truck garage, the trailer garage.
        {0.08, "GameCtl.RouteSelected", "1"},
        {0.12, "Menus/M02.active", "1"},
        {0.12, "Menus/M01.active", "0"},
        {0.22, "Menus/M03.active", "1"},
        {0.32, "Menus/M04.active", "1"},
        // Into the drive from the trailer garage; the route monitor's first run (1 s) shows the
        // loading button in the loading area.
        {1.5, "Menus/Drive.active", "1"},
        {1.5, "Menus/M04.active", "0"},
        {1.5, "GameCtl.Game_Playing_Active", "1"},
        {1.5, "Menus/Drive/LoadMenuBtn.active", "1"},
        {1.5, "Menus/Drive/LoadMenu.active", "0"},
        // The crane panel opened in the button's place, nothing selected: the dummy's text, the
        // picture transparent, neither button live.
        {1.7, "Menus/Drive/LoadMenu.active", "1"},
        {1.7, "Menus/Drive/LoadMenuBtn.active", "0"},
        {1.7, kPanel + "Info/InfoText.TextLabel.text", kNothing},
        {1.7, kPanel + "Info/InfoFrame/InfoPic.Sprite.color", "1,1,1,0"},
        {1.7, kPanel + "Controls/GrabBtn.Button.interactable", "0"},
        {1.7, kPanel + "Controls/ReleaseBtn.Button.interactable", "0"},
        // The crate touched: red, its picture and info text in the panel, grab live.
        {1.96, kCrate + ".Sprite.color", "1,0,0,1"},
        {1.96, kPanel + "Info/InfoText.TextLabel.text", kCrateInfo},
        {1.96, kPanel + "Info/InfoFrame/InfoPic.Sprite.image", "crate"},
        {1.96, kPanel + "Info/InfoFrame/InfoPic.Sprite.color", "1,1,1,1"},
        {1.96, kPanel + "Controls/GrabBtn.Button.interactable", "1"},
        // Grabbed and lifted with the joystick pushed up, then carried back over the bed.
        {2.5, "LoadUnload.CargoGrabbed", "1"},
        {2.5, kPanel + "Controls/GrabBtn.Button.interactable", "0"},
        {2.5, kPanel + "Controls/ReleaseBtn.Button.interactable", "1"},
        {2.5, "LoadUnload.JoystickCraneYpos", "4"},
        {3.2, "LoadUnload.JoystickCraneXpos", "-4"},
        // Released: white again, the dummy's text back.
        {4.2, "LoadUnload.CargoGrabbed", "0"},
        {4.2, kCrate + ".Sprite.color", "1,1,1,1"},
        {4.2, kPanel + "Info/InfoText.TextLabel.text", kNothing},
        {4.2, kPanel + "Controls/ReleaseBtn.Button.interactable", "0"},
        // Out of the crane panel: its button is back.
        {4.6, "Menus/Drive/LoadMenu.active", "0"},
        {4.6, "Menus/Drive/LoadMenuBtn.active", "1"},
        // Driving: no unloading panel before the end line, then past it.
        {44.0, "Menus/Drive/UnloadMenu.active", "0"},
        {51.5, "Menus/Drive/UnloadMenu.active", "1"},
        {51.5, kCrate + ".active", "1"},
        // Unloaded: the crate is delivered (hidden), the trip-finished menu replaces the drive.
        {52.2, kCrate + ".active", "0"},
        {52.2, "Menus/M08.active", "1"},
        {52.2, "Menus/Drive.active", "0"},
        // Collected: the crate's 500 lbs pay 50, less three missed stops on the way.
        {52.98, "Menus/M08/Values.TextLabel.text",
         "\n\n\n500 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n0 lbs\n\n500 lbs\n\n50.0\n+0.0\n\n-15.0\n35.0"},
        {52.98, "GameCtl.LVLStopOrder", "3"},
        // Continue: the drive is over, the map shows again.
        {53.02, "Menus/M01.active", "1"},
        {53.02, "GameCtl.Game_Playing_Active", "0"},
        // The next drive opens without the last one's unloading panel (the route monitor's first
        // run is a second away), and the delivered crate stays delivered.
        {53.42, "Menus/Drive.active", "1"},
        {53.42, "Menus/Drive/UnloadMenu.active", "0"},
        {53.42, "Menus/Drive/LoadMenuBtn.active", "0"},
        {53.42, kCrate + ".active", "0"},
    };
    std::vector<std::string> watch = {kCrate + ".position", "TRK_Powertrain.RbWheel1PosX", "GameCtl.PLRCredits"};
    for (const Check& c : checks)
        if (std::find(watch.begin(), watch.end(), c.field) == watch.end()) watch.push_back(c.field);
    ASSERT_EQ(run(watch), 0) << slurp(dir / "stderr");
    for (const Check& c : checks) EXPECT_EQ(at(c.t, c.field), c.value) << c.field << " at t = " << c.t;

    // Released over the bed (x 987.45 .. 990.45, top 1.37), the crate rides on it.
    EXPECT_NEAR(number(4.4, kCrate + ".position.x"), 989.0f, 0.6f);
    EXPECT_GT(number(4.4, kCrate + ".position.y"), 1.37f + 0.25f);
    EXPECT_LT(number(4.4, kCrate + ".position.y"), 1.37f + 0.35f);
    const float truckAtEnd = number(51.5, "TRK_Powertrain.RbWheel1PosX");
    EXPECT_GT(truckAtEnd, 1500.0f);
    EXPECT_NEAR(number(51.5, kCrate + ".position.x"), truckAtEnd - 1.0f, 1.5f) << "the crate stayed on the bed";

    // The delivery and the paid credits are stored.
    const float before = number(52.2, "GameCtl.PLRCredits");
    EXPECT_FLOAT_EQ(number(52.98, "GameCtl.PLRCredits"), before + 35.0f);
    const std::string saved = slurp(dir / "prefs.txt");
    EXPECT_NE(saved.find("i \"LVL01CrgBit0\" 1\n"), std::string::npos) << saved;
    std::ostringstream credits;
    credits << "f \"PLRCredits\" " << before + 35.0f << "\n";
    EXPECT_NE(saved.find(credits.str()), std::string::npos) << saved;
}

}  // namespace
