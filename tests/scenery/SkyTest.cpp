// The sky reaches the top of any window: the sky picture is a band about the camera's height, and
// above it the camera clears to the colour of the picture's top row, so a tall phone window shows
// one sky, not a picture ending partway up against another blue.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../app/ScreenshotKit.h"
#include "app/Registration.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Camera.h"
#include "platform/world/World.h"
#include "scenery/ArtBank.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

const ComponentRegistry& registry() {
    static const ComponentRegistry reg = [] {
        ComponentRegistry r;
        registerAllComponents(r);
        return r;
    }();
    return reg;
}

int byte(float channel) { return static_cast<int>(channel * 255.0f + 0.5f); }

TEST(Sky, TheDrivesCamerasClearToTheSkyPicturesTopColour) {
    const Image sky = makeArt("sky");
    ASSERT_GT(sky.width, 0);
    const uint8_t* top = &sky.pixels[sky.at(sky.width / 2, 0)];
    for (const char* scene : {"game.json", "testdrive.json"}) {
        World w(registry());
        loadScene(w, std::string(SL_CONTENT_DIR) + "/" + scene);
        w.activate();
        const auto cameras = w.findAll<Camera>();
        ASSERT_FALSE(cameras.empty()) << scene;
        const Color c = cameras.front()->backgroundColor;
        EXPECT_NEAR(byte(c.r), top[0], 1) << scene;
        EXPECT_NEAR(byte(c.g), top[1], 1) << scene;
        EXPECT_NEAR(byte(c.b), top[2], 1) << scene;
    }
}

TEST(Sky, ATallPhoneWindowShowsNoSeamWhereTheSkyPictureEnds) {
    const fs::path dir = fs::temp_directory_path() / ("sl_sky_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path png = dir / "tall.png";
    const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                            "' --headless --scene '" + SL_CONTENT_DIR + "/testdrive.json' --size 1080x2340 --screenshot '" +
                            png.string() + "' --at 1 >'" + (dir / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "log").rdbuf();
    sltest::Shot s;
    ASSERT_TRUE(s.load(png));
    ASSERT_EQ(s.w, 1080);
    ASSERT_EQ(s.h, 2340);
    // Down two columns clear of the HUD, from below its top row to above the clouds (the sky
    // picture's top edge stands about 700 pixels down): the colour changes smoothly, row by row.
    for (const int x : {540, 1070}) {
        int worst = 0, worstRow = 0;
        for (int y = 160; y < 740; ++y) {
            const unsigned char* a = s.at(x, y);
            const unsigned char* b = s.at(x, y + 1);
            for (int ch = 0; ch < 3; ++ch) {
                const int d = std::abs(a[ch] - b[ch]);
                if (d > worst) worst = d, worstRow = y;
            }
        }
        EXPECT_LE(worst, 3) << "column " << x << ": a step of " << worst << " between rows " << worstRow << " and "
                            << worstRow + 1;
        // And it is the sky's blue all the way up.
        const unsigned char* c = s.at(x, 160);
        EXPECT_GT(c[2], c[0] + 25) << "column " << x;
    }
    fs::remove_all(dir);
}

}  // namespace
