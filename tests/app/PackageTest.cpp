// The Debian package (cpack -G DEB of this build, for /usr): its dependencies are real
// Debian packages this machine has (the typeface among them), it installs into an empty root
// with dpkg whose package list is this machine's (so dpkg itself checks every dependency, and
// nothing is forced), it lists its files where a desktop looks for them, the game starts from
// there by its menu entry with the source and build trees out of reach, and lintian, where it
// is installed, finds nothing above a remark.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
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

bool have(const char* program) { return exitCode(std::string("command -v ") + program + " >/dev/null 2>&1") == 0; }

/// The command with the source tree (and the build tree in it) hidden, where a mount
/// namespace can be had; else the command as it is.
std::string outOfReachOfTheTrees(const std::string& cmd) {
    static const int can = exitCode("unshare -m --propagation private sh -c 'mount -t tmpfs none \"" +
                                    std::string(SL_SOURCE_DIR) + "\"' >/dev/null 2>&1");
    if (can != 0) return cmd;
    std::string quoted;
    for (char c : cmd) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "unshare -m --propagation private sh -c 'mount -t tmpfs none \"" + std::string(SL_SOURCE_DIR) +
           "\" && mount -t tmpfs none \"" + std::string(SL_BUILD_DIR) + "\" 2>/dev/null; " + quoted + "'";
}

class DebPackage : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"dpkg", "dpkg-deb", "dpkg-shlibdeps"})
            if (!have(tool)) GTEST_SKIP() << tool << " is not installed (dpkg-dev: scripts/install-deps.sh)";
        // A package of the games section holds the game where Debian keeps games.
        if (std::string(SL_INSTALL_BINDIR) != "games" || std::string(SL_INSTALL_DATADIR) != "share/games")
            GTEST_SKIP() << "the build is not configured with Debian's games layout "
                            "(-DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games, as scripts/test.sh does)";
        dir = sltest::freshTestFolder("sl_deb");
        ASSERT_EQ(exitCode("cd '" + dir.string() + "' && '" + SL_CPACK + "' -G DEB --config '" + SL_BUILD_DIR +
                           "/CPackConfig.cmake' -B '" + (dir / "out").string() +
                           "' -D CPACK_PACKAGING_INSTALL_PREFIX=/usr > cpack.log 2>&1"),
                  0)
            << slurp(dir / "cpack.log");
        deb = dir / "out" / ("supplylines_" + std::string(SL_VERSION_TEXT) + "_amd64.deb");
        if (!fs::exists(deb))
            for (const auto& e : fs::directory_iterator(dir / "out"))
                if (e.path().extension() == ".deb") deb = e.path();
        ASSERT_TRUE(fs::is_regular_file(deb)) << slurp(dir / "cpack.log");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string field(const std::string& name) const {
        EXPECT_EQ(exitCode("dpkg-deb -f '" + deb.string() + "' " + name + " > '" + (dir / "field").string() + "'"), 0);
        std::string v = slurp(dir / "field");
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }

    fs::path dir, deb;
};

TEST_F(DebPackage, DependsOnRealPackagesTheTypefaceAmongThem) {
    EXPECT_EQ(field("Package"), "supplylines");
    EXPECT_EQ(field("Version"), SL_VERSION_TEXT);
    EXPECT_EQ(field("Section"), "games");
    const std::string depends = field("Depends");
    // The libraries the game is linked with, found by dpkg-shlibdeps, and the typeface it opens.
    for (const char* p : {"fonts-dejavu-core", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libopenal1", "libbox2d2",
                          "libstb0", "libc6", "libstdc++6"})
        EXPECT_NE(depends.find(p), std::string::npos) << p << " in " << depends;
    // Every one a package of this machine's (the first of each set of alternatives).
    std::istringstream list(depends);
    for (std::string dep; std::getline(list, dep, ',');) {
        const std::string name = std::regex_replace(dep, std::regex(R"(^\s*([^\s(|]+).*$)"), "$1");
        EXPECT_EQ(exitCode("dpkg-query -W -f='${Status}' '" + name + "' 2>/dev/null | grep -q 'install ok installed'"),
                  0)
            << name << " is not an installed package";
    }
}

TEST_F(DebPackage, InstallsIntoACleanRootAndStartsTheGameByItsMenuEntry) {
    // An empty root whose package list is this machine's: dpkg checks the dependencies itself.
    const fs::path root = dir / "root";
    fs::create_directories(root / "var/lib/dpkg/info");
    fs::create_directories(root / "var/lib/dpkg/updates");
    fs::copy_file("/var/lib/dpkg/status", root / "var/lib/dpkg/status");
    ASSERT_EQ(exitCode("dpkg --root='" + root.string() + "' --log=/dev/null -i '" + deb.string() + "' > '" +
                       (dir / "dpkg.log").string() + "' 2>&1"),
              0)
        << slurp(dir / "dpkg.log");
    ASSERT_EQ(exitCode("dpkg --root='" + root.string() + "' -L supplylines > '" + (dir / "files").string() + "'"), 0);
    std::set<std::string> files;
    std::istringstream in(slurp(dir / "files"));
    for (std::string l; std::getline(in, l);) files.insert(l);
    std::vector<std::string> expected = {
        "/usr/games/supplylines",
        "/usr/share/games/supplylines/content/game.json",
        "/usr/share/games/supplylines/content/testdrive.json",
        "/usr/share/games/supplylines/assets/art/gauge_speedo.qoi",
        "/usr/share/games/supplylines/assets/sounds/eng0.wav",
        "/usr/share/applications/supplylines.desktop",
        "/usr/share/metainfo/" + std::string(SL_APP_ID) + ".metainfo.xml",
        "/usr/share/man/man6/supplylines.6.gz",
        "/usr/share/doc/supplylines/copyright",
        "/usr/share/doc/supplylines/changelog.gz",
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
        expected.push_back("/usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                           "/apps/supplylines.png");
    for (const std::string& f : expected) {
        EXPECT_TRUE(files.count(f)) << f << " is not listed";
        EXPECT_TRUE(fs::is_regular_file(root / f.substr(1))) << f << " is not in place";
    }
    for (const std::string& f : files) {
        if (f == "/." || f == "/usr") continue;
        EXPECT_EQ(f.rfind("/usr/", 0), 0u) << f << " outside /usr";
        EXPECT_EQ(f.find("/usr/local"), std::string::npos) << f;
    }
    // Stripped, and naming neither tree.
    const std::string program = slurp(root / "usr/games/supplylines");
    EXPECT_EQ(program.find(SL_SOURCE_DIR), std::string::npos);
    EXPECT_EQ(program.find(".debug_info"), std::string::npos) << "the packaged program keeps its debugging sections";

    // The menu entry's command, on a PATH with the root's games folder.
    const std::string entry = slurp(root / "usr/share/applications/supplylines.desktop");
    std::smatch exec;
    ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\nExec=([^\n]*)\n"))) << entry;
    const std::string run = "cd '" + dir.string() + "' && PATH='" + (root / "usr/games").string() +
                            ":/usr/bin:/bin' XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                            (dir / "cfg").string() + "' SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null " + exec[1].str() +
                            " --screenshot shot.png --at 0.5 2> run.log";
    ASSERT_EQ(exitCode(outOfReachOfTheTrees(run)), 0) << slurp(dir / "run.log");
    int w = 0, h = 0, n = 0;
    ASSERT_EQ(stbi_info((dir / "shot.png").c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    // And it goes again as it came.
    ASSERT_EQ(exitCode("dpkg --root='" + root.string() + "' --log=/dev/null -P supplylines > '" +
                       (dir / "purge.log").string() + "' 2>&1"),
              0)
        << slurp(dir / "purge.log");
    EXPECT_FALSE(fs::exists(root / "usr/games/supplylines"));
    EXPECT_FALSE(fs::exists(root / "usr/share/games/supplylines"));
}

TEST_F(DebPackage, LintianFindsNothingAboveARemark) {
    if (!have("lintian")) GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(exitCode("lintian --tag-display-limit 0 --pedantic -E --display-info '" + deb.string() + "' > '" +
                       (dir / "lintian.log").string() + "' 2>&1"),
              0)
        << slurp(dir / "lintian.log");
    const std::string said = slurp(dir / "lintian.log");
    std::cout << "lintian:\n" << said;
    std::istringstream in(said);
    for (std::string l; std::getline(in, l);)
        EXPECT_TRUE(l.rfind("I: ", 0) == 0 || l.rfind("P: ", 0) == 0 || l.find("root privileges") != std::string::npos)
            << l;
}

}  // namespace
