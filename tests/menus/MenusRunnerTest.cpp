// The menus end to end in the real executable: the seven-route world with its menu screens and
// the first truck; a script clicks the route buttons and the garages' buttons, the telemetry
// records texts, colours, shown objects and credits, and the save file afterwards holds what a
// purchase stored.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestNames.h"
#include "shared/VehicleCatalogue.h"
#include "support/RunCsv.h"
#include "support/SavedKeys.h"

namespace {

namespace fs = std::filesystem;

using sl::test::readCsv;
using sl::test::slurp;

// A save file with routes 1..finished delivered in full, the credits and extra integer keys.
std::string prefsFile(int finished, float credits, const std::map<std::string, int>& ints) {
    std::ostringstream out;
    int n = 1;
    out << "supplylines-prefs 1\nf \"PLRCredits\" " << credits << "\n";
    n += sl::test::writeFinishedRoutes(out, 1, finished);
    for (const auto& [key, value] : ints) out << "i \"" << key << "\" " << value << "\n", ++n;
    out << "end " << n << "\n";
    return out.str();
}

// The integer stored under key in a save file, or -1 without one.
int storedInt(const std::string& file, const std::string& key) {
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("i \"" + key + "\" ", 0) == 0) return std::stoi(line.substr(key.size() + 5));
    return -1;
}
std::string storedFloat(const std::string& file, const std::string& key) {
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("f \"" + key + "\" ", 0) == 0) return line.substr(key.size() + 5);
    return "";
}

const std::string kMap = "Menus/M01/", kPanel = "Menus/M01/Panel/", kTrucks = "Menus/M03/Panel/", kTrailers = "Menus/M04/Panel/";
const std::string kYellow = "1,0.92156863,0.015686275,1", kRed = "1,0,0,1";
const std::string kWhite = "1,1,1,1", kGrey = "0.49019608,0.49019608,0.49019608,1";

// The catalogue's prices and classes, as the garages show them.
int truckPrice(int c, int m) { return sl::gameVehicles().truck(c, m)->price; }
int trailerPrice(int c, int m) { return sl::gameVehicles().trailer(c, m)->price; }
int topTruckClass() { return static_cast<int>(sl::gameVehicles().trucks.size()) - 1; }
// Clicks from the route map into the truck garage, then class up to the top class, the next
// model, and class up once more.
std::vector<std::string> upPastTheTopClass() {
    std::vector<std::string> clicks{kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn"};
    for (int i = 0; i < topTruckClass(); ++i) clicks.push_back(kTrucks + "ClassUpBtn");
    clicks.push_back(kTrucks + "NextModelBtn");
    clicks.push_back(kTrucks + "ClassUpBtn");
    return clicks;
}

struct Case {
    const char* name;
    int finished;  // routes delivered in full in the save file
    float credits;
    std::map<std::string, int> ints;
    std::vector<std::string> clicks;  // objects clicked 0.1 s apart
    std::map<std::string, std::string> want;  // watched field -> value after the last click
    std::map<std::string, int> storedInts;     // save-file integers afterwards (-1: none)
    std::string storedCredits;                 // the save file's credits afterwards ("" none)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MenusRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sl_menus_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(MenusRun, ButtonsGiveTheTextsColoursObjectsAndStoredValues) {
    const Case& c = GetParam();
    const std::string fixtures = std::string(SL_FIXTURES_DIR) + "/game/";
    const std::string scene = (dir / "scene.json").string();
    std::ofstream(scene) << "{\"version\": 1, \"include\": [\"" << fixtures << "route_drive.json\"], "
                         << "\"objects\": [{\"name\": \"TRK0025\", \"position\": [1075, 0], "
                            "\"children\": [{\"name\": \"M0\", \"template\": \"TruckA\", \"overrides\": {\"Cab.active\": false}}]}, "
                            "{\"name\": \"Main Camera\", \"components\": [{\"type\": \"Camera\"}]}, "
                            "{\"name\": \"GameCam\", \"components\": [{\"type\": \"GameCam\", \"Cam\": \"Main Camera.Camera\"}]}]}";
    std::ofstream(dir / "prefs.txt") << prefsFile(c.finished, c.credits, c.ints);
    std::string script;
    double t = 0.1;
    for (const std::string& o : c.clicks) script += std::to_string(t) + " click " + o + "\n", t += 0.1;
    script += std::to_string(t + 0.1) + " quit\n";
    std::ofstream(dir / "script.txt") << script;
    std::string watch;
    for (const auto& [field, value] : c.want) watch += (watch.empty() ? "" : ",") + field;
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) + "' --headless --scene '" +
                            scene + "' --prefs '" + (dir / "prefs.txt").string() + "' --script '" +
                            (dir / "script.txt").string() + "' --telemetry '" + (dir / "out.csv").string() +
                            "' --watch '" + watch + "' 2>'" + (dir / "stderr").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "stderr");
    const auto rows = readCsv(slurp(dir / "out.csv"));
    ASSERT_FALSE(rows.empty());
    const auto& last = rows.back();
    for (const auto& [field, value] : c.want) {
        if (last.count(field)) {
            EXPECT_EQ(last.at(field), value) << field;
            continue;
        }
        // A colour (four columns) or a vector (three).
        const bool colour = last.count(field + ".r") > 0;
        std::string cells;
        for (const char* ch : colour ? std::vector<const char*>{".r", ".g", ".b", ".a"} : std::vector<const char*>{".x", ".y", ".z"})
            cells += (cells.empty() ? "" : ",") + last.at(field + ch);
        EXPECT_EQ(cells, value) << field;
    }
    const std::string saved = slurp(dir / "prefs.txt");
    for (const auto& [key, value] : c.storedInts) EXPECT_EQ(storedInt(saved, key), value) << key;
    EXPECT_EQ(storedFloat(saved, "PLRCredits"), c.storedCredits);
}

INSTANTIATE_TEST_SUITE_P(
    FixtureWorld, MenusRun,
    ::testing::Values(
        // Routes 1..5 delivered: route 6 is open; the map says Medium, the route menu Hard.
        Case{"Route6OnTheMapAndInTheRouteMenu", 5, 0.0f, {}, {kMap + "RouteMap/Route06Btn", kPanel + "RouteMenuBtn"},
             {{"GameCtl.RouteSelected", "6"},
              {kMap + "RouteMap/Route06Btn.Sprite.color", kYellow},
              {kMap + "RouteMap/Route01Btn.Sprite.color", kRed},
              {kMap + "RouteMap/Route07Btn.Sprite.color", kRed},
              {kPanel + "Text2.TextLabel.text", "\nL'aigle, FR\nVersaille, FR\n75mi\nMedium"},
              {kPanel + "Text3.TextLabel.text", "0%"},
              {"Menus/M02/Text5.TextLabel.text", "\nL'aigle, FR\nVersaille, FR\n75mi\nHard"},
              {"Menus/M02/Text4.TextLabel.text",
               "0/20000 lbs\n0/40000 lbs\n0/10000 lbs\n0/20000 lbs\n0/0 lbs\n0/0 lbs\n0/5000 lbs\n\n0 lbs"},
              {"Menus/M02/Route06.active", "1"},
              {"Menus/M02/Route01.active", "0"},
              {"Menus/M02.active", "1"},
              {"Menus/M01.active", "0"}},
             {},
             "0"},
        Case{"Route1DeliveredInFull", 1, 0.0f, {}, {kMap + "RouteMap/Route01Btn", kPanel + "RouteMenuBtn"},
             {{kPanel + "Text3.TextLabel.text", "100%"},
              {"Menus/M02/Text3.TextLabel.text", "100%\n100%\n100%\n100%\n100%\n100%\n100%\n\n100%"},
              {"Menus/M02/M02_08CrgTotProgBar.Slider.value", "100"}},
             {},
             "0"},
        // Credits equal to the price: a grey buy button, and buying changes nothing.
        Case{"CreditsEqualToThePriceBuyNothing", 1, static_cast<float>(truckPrice(1, 0)), {},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "ClassUpBtn", kTrucks + "BuyBtn"},
             {{"GameCtl.TRKClassBarCnt", "1"},
              {"GameCtl.PLRCredits", std::to_string(truckPrice(1, 0))},
              {kTrucks + "BuyBtn.Button.color", kGrey},
              {kTrucks + "BuyBtn.active", "1"},
              {kTrucks + "NextMenuBtn.active", "0"},
              {kTrucks + "PriceTxt.TextLabel.text", std::to_string(truckPrice(1, 0))},
              {kTrucks + "CreditIndTxt.TextLabel.text", std::to_string(truckPrice(1, 0))},
              {kTrucks + "DetailsTxt.TextLabel.text", "TRK0050 model 0"},
              {kTrucks + "CurvesPic.Sprite.image", "truck_curves_1_0"},
              {"Catalogue/TRK0050.active", "1"},
              {"Catalogue/TRK0050/M0.active", "1"},
              {"TRK0025.active", "0"},
              {"GameCam.Offset", "3.8,0.2,-1"},  // the truck-garage framing
              {"GameCtl.Game_Playing_Active", "0"}},
             {{"TRK0050modelsBought", -1}},
             std::to_string(truckPrice(1, 0))},
        // Mask 1 and model 2 bought: 5 stored, and the lowered credits with it.
        Case{"BuyingModel2WithMask1Stores5", 1, static_cast<float>(truckPrice(1, 2)) + 3600.0f, {{"TRK0050modelsBought", 1}},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "ClassUpBtn", kTrucks + "NextModelBtn",
              kTrucks + "NextModelBtn", kTrucks + "BuyBtn"},
             {{"GameCtl.TRKCnt", "2"},
              {"GameCtl.PLRCredits", "3600"},
              {"GameCtl.TRK0050modelsBought", "5"},
              {kTrucks + "NextMenuBtn.active", "1"},
              {kTrucks + "BuyBtn.active", "0"},
              {kTrucks + "CreditIndTxt.TextLabel.text", "3600"},
              {"Catalogue/TRK0050/M2.active", "1"},
              {"Catalogue/TRK0050/M0.active", "0"}},
             {{"TRK0050modelsBought", 5}},
             "3600"},
        // Class up at the top class keeps it and resets the model.
        Case{"ClassUpAtTheTopClass", 6, 0.0f, {}, upPastTheTopClass(),
             {{"GameCtl.TRKClassBarCnt", std::to_string(topTruckClass())},
              {"GameCtl.TRKCnt", "0"},
              {kTrucks + "BuyBtn.active", "1"},
              {kTrucks + "BuyBtn.Button.color", kGrey},
              {kTrucks + "PriceTxt.TextLabel.text", std::to_string(truckPrice(topTruckClass(), 0))}},
             {},
             "0"},
        // A bought model of a locked class can be driven: the next button, not the locked picture.
        Case{"BoughtModelOfALockedClass", 0, 0.0f, {{"TRK0150modelsBought", 2}},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "ClassUpBtn", kTrucks + "ClassUpBtn",
              kTrucks + "ClassUpBtn", kTrucks + "NextModelBtn"},
             {{"GameCtl.TRKClassBarCnt", "3"},
              {"GameCtl.TRKCnt", "1"},
              {kTrucks + "NextMenuBtn.active", "1"},
              {kTrucks + "LockedPic.active", "0"},
              {kTrucks + "BuyBtn.active", "0"}},
             {{"TRK0150modelsBought", 2}},
             "0"},
        // Trailer class 0 stands for no trailer: always owned, its price 0.
        Case{"TrailerClass0", 0, 900.0f, {},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "NextMenuBtn", kTrailers + "NextModelBtn"},
             {{"GameCtl.TRLClassBarCnt", "0"},
              {"GameCtl.TRLCnt", "0"},
              {kTrailers + "NextMenuBtn.active", "1"},
              {kTrailers + "BuyBtn.active", "0"},
              {kTrailers + "PriceTxt.TextLabel.text", "0"},
              {kTrailers + "CreditIndTxt.TextLabel.text", "900"},
              {"Menus/M04.active", "1"},
              {"Menus/M03.active", "0"},
              {"GameCam.Offset", "-2,0.2,-1"}},  // the trailer-garage framing
             {},
             "900"},
        // A trailer bought: its mask and the credits together.
        Case{"TrailerPurchase", 0, static_cast<float>(trailerPrice(1, 0)) + 100.0f, {},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "NextMenuBtn", kTrailers + "ClassUpBtn",
              kTrailers + "BuyBtn"},
             {{"GameCtl.TRLClassBarCnt", "1"},
              {"GameCtl.PLRCredits", "100"},
              {kTrailers + "NextMenuBtn.active", "1"},
              {"Catalogue/TRL0025/M0.active", "1"}},
             {{"TRL0025modelsBought", 1}},
             "100"},
        // From the garages into the drive: the cab shows, the game plays; the pause menu's way back
        // to the map ends it again.
        Case{"IntoTheDrive", 0, 0.0f, {},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "NextMenuBtn", kTrailers + "NextMenuBtn"},
             {{"GameCtl.Game_Playing_Active", "1"},
              {"TRK0025/M0/Cab.active", "1"},
              {"Menus/Drive.active", "1"},
              {"Menus/M04.active", "0"},
              {"Menus/Pause.active", "0"}},
             {},
             "0"},
        Case{"PausedBackToTheMap", 0, 0.0f, {},
             {kPanel + "RouteMenuBtn", "Menus/M02/TrucksBtn", kTrucks + "NextMenuBtn", kTrailers + "NextMenuBtn",
              "Menus/Drive/PauseBtn", "Menus/Pause/MapBtn"},
             {{"GameCtl.Game_Playing_Active", "0"},
              {"TRK0025/M0/Cab.active", "0"},
              {"Menus/Drive.active", "0"},
              {"Menus/Pause.active", "0"},
              {"Menus/M01.active", "1"},
              {kPanel + "Text3.TextLabel.text", "0%"}},
             {},
             "0"}),
    sltest::PrintedName());

}  // namespace
