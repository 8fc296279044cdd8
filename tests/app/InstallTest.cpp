// cmake --install into a temporary prefix: the executable, its content, the desktop entry, the
// icon drawn by the art generator and the usage page land where a desktop looks for them, and
// the installed game starts from there (a headless screenshot) reading its installed content.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TestFolder.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

using sl::test::slurp;

int exitCode(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, IntoAPrefixThatThenStartsTheGameFromThere) {
    const fs::path dir = sltest::freshTestFolder("sl_install");
    const fs::path prefix = dir / "prefix";
    ASSERT_EQ(exitCode("'" + std::string(SL_CMAKE) + "' --install '" + SL_BUILD_DIR + "' --prefix '" + prefix.string() +
                       "' > '" + (dir / "install.log").string() + "' 2>&1"),
              0)
        << slurp(dir / "install.log");

    EXPECT_TRUE(fs::is_regular_file(prefix / "bin/supplylines"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/supplylines/content/game.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/supplylines/content/trucks/truck.json"));
    EXPECT_FALSE(fs::exists(prefix / "share/supplylines/content/menus/make_menus.py")) << "the generator stays home";
    // The pictures and sounds made at build time, read from there rather than made at start-up.
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/supplylines/assets/art/gauge_speedo.px"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/supplylines/assets/sounds/eng0.wav"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/supplylines/usage.md"));
    const std::string desktop = slurp(prefix / "share/applications/supplylines.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Supply Lines\n", "\nExec=supplylines\n",
                             "\nIcon=supplylines\n", "\nCategories=Game;Simulation;\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line << " in\n" << desktop;
    int w = 0, h = 0, n = 0;
    const std::string icon = (prefix / "share/icons/hicolor/256x256/apps/supplylines.png").string();
    ASSERT_EQ(stbi_info(icon.c_str(), &w, &h, &n), 1) << icon;
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);

    // Started from elsewhere, with its own save and settings folders: it finds its content.
    const std::string env = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() +
                            "' XDG_CONFIG_HOME='" + (dir / "cfg").string() +
                            "' SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + (prefix / "bin/supplylines").string() + "' ";
    EXPECT_EQ(exitCode(env + "--version > version.txt"), 0);
    EXPECT_EQ(slurp(dir / "version.txt").rfind("supplylines ", 0), 0u);
    ASSERT_EQ(exitCode(env + "--screenshot shot.png --at 0.5 2> run.log"), 0) << slurp(dir / "run.log");
    ASSERT_EQ(stbi_info((dir / "shot.png").c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The scene it read is the installed one: broken there, the game says so by its path.
    for (const char* scene : {"game.json", "testdrive.json"})
        std::ofstream(prefix / "share/supplylines/content" / scene, std::ios::trunc) << "{ not json";
    EXPECT_EQ(exitCode(env + "--screenshot shot2.png --at 0.5 2> broken.log"), 2);
    EXPECT_NE(slurp(dir / "broken.log").find((prefix / "share/supplylines/content/").string()), std::string::npos)
        << slurp(dir / "broken.log");
    fs::remove_all(dir);
}

}  // namespace
