// The truck garage of the game's own scene shows each class's first model in that class's own
// picture: a headless screenshot of every class, looked at where the truck stands for the
// picture's paint (its commonest colour).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/ScreenshotKit.h"
#include "TestNames.h"
#include "scenery/VehicleArt.h"
#include "shared/VehicleCatalogue.h"
#include "support/PictureColours.h"

namespace {

namespace fs = std::filesystem;

struct GarageClass {
    int index;
    std::string picture;  // its first model's picture
};

// Every class of the game's catalogue.
std::vector<GarageClass> garageClasses() {
    std::vector<GarageClass> out;
    const sl::VehicleCatalogue& cat = sl::gameVehicles();
    for (size_t c = 0; c < cat.trucks.size(); ++c)
        out.push_back({static_cast<int>(c), sl::truckPictureName(cat.trucks[c].name, 0)});
    return out;
}

// Has to stay in the namespace of GarageClass, since GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const GarageClass& c, std::ostream* os) { *os << "class_" << c.index; }

class GarageClassShot : public ::testing::TestWithParam<GarageClass> {};

TEST_P(GarageClassShot, ShowsTheClassInItsOwnPicture) {
    const GarageClass gc = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("sl_garageshot_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(gc.index));
    fs::create_directories(dir);
    fs::copy_file(std::string(SL_FIXTURES_DIR) + "/menus/progress_prefs.txt", dir / "prefs.txt",
                  fs::copy_options::overwrite_existing);
    {
        std::ofstream script(dir / "script.txt");
        script << "0.1 click Menus/M01/Panel/RouteMenuBtn\n0.2 click Menus/M02/TrucksBtn\n";
        for (int i = 1; i <= gc.index; ++i) script << "0." << 2 + i << " click Menus/M03/Panel/ClassUpBtn\n";
        script << "2 quit\n";
    }
    const fs::path png = dir / "shot.png";
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null " + std::string(SL_GAME_EXE) +
                            " --headless --size 1280x720 --scene " + SL_CONTENT_DIR + "/game.json --prefs " +
                            (dir / "prefs.txt").string() + " --script " + (dir / "script.txt").string() +
                            " --screenshot " + png.string() + " --at 1.0 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    sltest::Shot s;
    ASSERT_TRUE(s.load(png));
    const auto [r, g, b] = sl::test::commonestOpaqueColour(sl::makeVehicleArt(sl::gameVehicles(), gc.picture));
    auto paint = [&](const unsigned char* c) {
        return std::abs(c[0] - r) <= 2 && std::abs(c[1] - g) <= 2 && std::abs(c[2] - b) <= 2;
    };
    // The truck stands left of the garage's panel.
    EXPECT_GT(s.count(0, 150, 670, 480, paint), 1500) << gc.picture << " is not what the garage shows";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryClass, GarageClassShot, ::testing::ValuesIn(garageClasses()), sltest::PrintedName());

}  // namespace
