// cmake --install into a temporary prefix with the layout the build was configured for (the
// suite's own, scripts/test.sh: Debian's games layout, the game in games/ and its data in
// share/games/supplylines): the executable, its content, the desktop entry, the icons drawn by
// the art generator at every size, the AppStream metadata and the manual page land where a
// desktop looks for them; the validators Debian packages accept them; and the installed game
// starts from there with the source and build trees out of its reach.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../platform/TestFolder.h"
#include "app/ContentPath.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;

using sl::test::slurp;

int exitCode(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have(const char* program) { return exitCode(std::string("command -v ") + program + " >/dev/null 2>&1") == 0; }

/// Whether a file's bytes hold text (as strings(1) would find it).
bool holds(const fs::path& file, const std::string& text) { return slurp(file).find(text) != std::string::npos; }

/// A command run where the source tree (and the build tree in it) is hidden under an empty
/// folder, when this machine lets a test make a mount namespace of its own (root, or a user
/// namespace); else the command as it is, and hidden says so.
std::string outOfReachOfTheTrees(const std::string& cmd, bool& hidden) {
    static const int can = exitCode("unshare -m --propagation private sh -c 'mount -t tmpfs none \"" +
                                    std::string(SL_SOURCE_DIR) + "\"' >/dev/null 2>&1");
    hidden = can == 0;
    if (!hidden) return cmd;
    std::string quoted;
    for (char c : cmd) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "unshare -m --propagation private sh -c 'mount -t tmpfs none \"" + std::string(SL_SOURCE_DIR) +
           "\" && mount -t tmpfs none \"" + std::string(SL_BUILD_DIR) + "\" 2>/dev/null; " + quoted + "'";
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sltest::freshTestFolder("sl_install");
        prefix = dir / "prefix";
        ASSERT_EQ(exitCode("'" + std::string(SL_CMAKE) + "' --install '" + SL_BUILD_DIR + "' --prefix '" +
                           prefix.string() + "' > '" + (dir / "install.log").string() + "' 2>&1"),
                  0)
            << slurp(dir / "install.log");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path exe() const { return prefix / SL_INSTALL_BINDIR / "supplylines"; }
    fs::path data() const { return prefix / SL_INSTALL_DATADIR / "supplylines"; }

    fs::path dir, prefix;
};

TEST_F(Install, PutsEveryFileWhereItsReaderLooks) {
    EXPECT_TRUE(fs::is_regular_file(exe()));
    EXPECT_TRUE(fs::is_regular_file(data() / "content/game.json"));
    EXPECT_TRUE(fs::is_regular_file(data() / "content/trucks/truck.json"));
    EXPECT_FALSE(fs::exists(data() / "content/menus/make_menus.py")) << "the generator stays home";
    // The pictures and sounds made at build time, read from there rather than made at start-up.
    EXPECT_TRUE(fs::is_regular_file(data() / "assets/art/gauge_speedo.qoi"));
    EXPECT_TRUE(fs::is_regular_file(data() / "assets/sounds/eng0.wav"));
    // What the desktop reads sits under share/ whatever the data folder is.
    const std::string desktop = slurp(prefix / "share/applications/supplylines.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Supply Lines\n", "\nExec=supplylines\n",
                             "\nIcon=supplylines\n", "\nCategories=Game;Simulation;\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line << " in\n" << desktop;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        const fs::path icon = prefix / "share/icons/hicolor" / (side + "x" + side) / "apps/supplylines.png";
        int w = 0, h = 0, n = 0;
        ASSERT_EQ(stbi_info(icon.c_str(), &w, &h, &n), 1) << icon;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    const fs::path metainfo = prefix / "share/metainfo" / (std::string(SL_APP_ID) + ".metainfo.xml");
    EXPECT_TRUE(holds(metainfo, "<id>" + std::string(SL_APP_ID) + "</id>"));
    EXPECT_TRUE(holds(metainfo, "<release version=\"" + std::string(SL_VERSION_TEXT) + "\""));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man6/supplylines.6.gz"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/supplylines/copyright"));
    // Nothing of where it was built: no path of the source or the build tree in the program.
    EXPECT_FALSE(holds(exe(), SL_SOURCE_DIR)) << exe() << " names " << SL_SOURCE_DIR;
    EXPECT_FALSE(holds(exe(), SL_BUILD_DIR)) << exe() << " names " << SL_BUILD_DIR;
}

TEST_F(Install, TheInstalledGameStartsFromThereWithTheTreesOutOfReach) {
    // Started from elsewhere, with its own save and settings folders: it finds its content.
    bool hidden = false;
    const std::string env = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() +
                            "' XDG_CONFIG_HOME='" + (dir / "cfg").string() +
                            "' SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + exe().string() + "' ";
    EXPECT_EQ(exitCode(outOfReachOfTheTrees(env + "--version > version.txt", hidden)), 0);
    EXPECT_EQ(slurp(dir / "version.txt"), std::string("supplylines ") + SL_VERSION_TEXT + "\n");
    ASSERT_EQ(exitCode(outOfReachOfTheTrees(env + "--screenshot shot.png --at 0.5 2> run.log", hidden)), 0)
        << slurp(dir / "run.log");
    if (!hidden) std::cout << "(no mount namespace here: the trees stayed in reach, unnamed by the program)\n";
    int w = 0, h = 0, n = 0;
    ASSERT_EQ(stbi_info((dir / "shot.png").c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The scene it read is the installed one: broken there, the game says so by its path.
    for (const char* scene : {"game.json", "testdrive.json"})
        std::ofstream(data() / "content" / scene, std::ios::trunc) << "{ not json";
    EXPECT_EQ(exitCode(outOfReachOfTheTrees(env + "--screenshot shot2.png --at 0.5 2> broken.log", hidden)), 2);
    EXPECT_NE(slurp(dir / "broken.log").find((data() / "content/").lexically_normal().string()), std::string::npos)
        << slurp(dir / "broken.log");
    // Without its data the game names every place it looked, the installed one among them.
    fs::remove_all(data());
    EXPECT_EQ(exitCode(outOfReachOfTheTrees(env + "--screenshot shot3.png 2> missing.log", hidden)), 2);
    const std::string missing = slurp(dir / "missing.log");
    EXPECT_NE(missing.find("game.json: the game's scene is missing"), std::string::npos) << missing;
    EXPECT_NE(missing.find(std::string(SL_INSTALL_FULL_DATADIR) + "/supplylines/content"), std::string::npos) << missing;
}

TEST_F(Install, TheValidatorsAcceptTheDesktopEntryTheMetadataAndTheManualPage) {
    int ran = 0;
    if (have("desktop-file-validate")) {
        ++ran;
        const fs::path entry = prefix / "share/applications/supplylines.desktop";
        EXPECT_EQ(exitCode("desktop-file-validate '" + entry.string() + "' > '" + (dir / "d.log").string() + "' 2>&1"), 0);
        EXPECT_EQ(slurp(dir / "d.log"), "");
    }
    if (have("appstreamcli")) {
        ++ran;
        const fs::path metainfo = prefix / "share/metainfo" / (std::string(SL_APP_ID) + ".metainfo.xml");
        EXPECT_EQ(exitCode("appstreamcli validate --no-net --pedantic --no-color '" + metainfo.string() + "' > '" +
                           (dir / "a.log").string() + "' 2>&1"),
                  0)
            << slurp(dir / "a.log");
        EXPECT_EQ(slurp(dir / "a.log").find(": "), std::string::npos) << "no remark at all:\n" << slurp(dir / "a.log");
    }
    if (have("man")) {
        ++ran;
        const fs::path page = prefix / "share/man/man6/supplylines.6.gz";
        EXPECT_EQ(exitCode("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l '" + page.string() +
                           "' > '" + (dir / "page.txt").string() + "' 2> '" + (dir / "m.log").string() + "'"),
                  0);
        EXPECT_EQ(slurp(dir / "m.log"), "");
        EXPECT_NE(slurp(dir / "page.txt").find("SUPPLYLINES(6)"), std::string::npos);
    }
    if (ran < 3) GTEST_SKIP() << "a validator is not installed (scripts/install-deps.sh installs them)";
}

/// The long and short options named in a text: "--name" and "-x" where a word starts.
std::set<std::string> optionsIn(const std::string& text) {
    std::set<std::string> out;
    static const std::regex option(R"((^|[\s\[|(,`])(--[a-z][a-z-]*[a-z]|-[a-zA-Z])(?=[\s\]|)=,`]|$))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        out.insert((*it)[2]);
    return out;
}

// The manual page's OPTIONS list the options --help lists, no more and no fewer, and its
// source is the docs/usage.md in the tree.
TEST(ManualPage, ListsTheOptionsTheHelpLists) {
    const std::string help = [] {
        const fs::path out = fs::temp_directory_path() / ("sl_help_" + std::to_string(::getpid()) + ".txt");
        EXPECT_EQ(exitCode("'" + std::string(SL_GAME_EXE) + "' --help > '" + out.string() + "'"), 0);
        const std::string text = slurp(out);
        fs::remove(out);
        return text;
    }();
    // Each option's line of the help starts with it.
    std::string helpLines;
    std::istringstream in(help);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("  -", 0) == 0) helpLines += l.substr(0, l.find("  ", 2)) + "\n";
    const std::set<std::string> fromHelp = optionsIn(helpLines);
    ASSERT_GE(fromHelp.size(), 20u) << helpLines;

    // The page's terms (.TP, then the term's line) between OPTIONS and the next section.
    const std::string roff = slurp(SL_MANPAGE);
    const size_t from = roff.find("\n.SH OPTIONS\n"), to = roff.find("\n.SH ", from + 1);
    ASSERT_NE(from, std::string::npos);
    std::string terms;
    std::istringstream page(roff.substr(from, to - from));
    for (std::string l; std::getline(page, l);)
        if (l == ".TP" && std::getline(page, l)) terms += l + "\n";
    std::string plain;
    for (size_t i = 0; i < terms.size(); ++i) {
        if (terms.compare(i, 3, "\\fB") == 0 || terms.compare(i, 3, "\\fR") == 0) i += 2;
        else if (terms.compare(i, 2, "\\-") == 0) plain += '-', ++i;
        else plain += terms[i];
    }
    EXPECT_EQ(optionsIn(plain), fromHelp) << "manual page terms:\n" << plain << "help:\n" << helpLines;

    // The page says what docs/usage.md says: it is made from it.
    const std::string usage = slurp(fs::path(SL_SOURCE_DIR) / "docs/usage.md");
    EXPECT_NE(usage.find("## OPTIONS"), std::string::npos);
    EXPECT_NE(roff.find("Made from docs/usage.md"), std::string::npos);
}

// Where the game looks for its data: beside itself, at the configured data folder relative to
// its own folder (an install moved elsewhere), at the configured data folder.
TEST(DataFolders, FollowTheInstallSettings) {
    const fs::path home = "/opt/elsewhere";
    const fs::path bin = home / SL_INSTALL_BINDIR;
    const std::vector<std::string> dirs = sl::dataDirs(bin.string());
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], bin.string());
    EXPECT_EQ(dirs[1], (home / SL_INSTALL_DATADIR / "supplylines").string());
    EXPECT_EQ(dirs[2], std::string(SL_INSTALL_FULL_DATADIR) + "/supplylines");
    const std::vector<std::string> content = sl::contentDirs(bin.string());
    ASSERT_EQ(content.size(), 4u);
    EXPECT_EQ(content[1], (home / SL_INSTALL_DATADIR / "supplylines/content").string());
    EXPECT_EQ(content[3], "content");
}

}  // namespace
