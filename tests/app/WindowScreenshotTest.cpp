#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The real window under a virtual X display, drawn and read back at a game time.
TEST(WindowScreenshot, RealWindowUnderXvfbWritesTheFrame) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto png = std::filesystem::temp_directory_path() / "sl_window_shot.png";
    std::filesystem::remove(png);
    const std::string cmd = std::string("SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null xvfb-run -a -s \"-screen 0 1280x720x24\" ") +
                            SL_GAME_EXE + " --screenshot " + png.string() + " --at 3 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 20000u);
    std::filesystem::remove(png);
}

TEST(WindowScreenshot, BadAtValueIsRefused) {
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy ") + SL_GAME_EXE + " --screenshot /tmp/x.png --at soon 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
