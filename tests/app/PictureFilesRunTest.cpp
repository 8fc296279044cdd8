// The made picture files as the real executable reads them: a damaged one (a pixel changed, a
// file far larger than any picture, a header claiming more than the file holds) is noticed
// before anything is allocated for it and the picture generated instead, as for a missing one:
// the frame is the same, byte for byte, and comes as quickly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestNames.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;
using sl::test::slurp;

struct Picture {
    const char* label;
    int kind;  ///< 0 a pixel changed, 1 a 2 GiB file (sparse), 2 a header claiming 8192 x 8192
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.label; }

class PictureFilesRun : public ::testing::TestWithParam<Picture> {
protected:
    void SetUp() override {
        // The game looks for its pictures beside itself first: a link to it in a folder of its
        // own (in the build folder, so that a hard link can be made) has an assets folder there.
        home = fs::path(SL_GAME_EXE).parent_path() / ("sl_pictures_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(GetParam().kind));
        fs::remove_all(home);
        fs::create_directories(home / "assets" / "art");
        fs::create_hard_link(SL_GAME_EXE, home / "supplylines");
        // Its content beside it too, as the build tree has it (no path of the tree is in the game).
        fs::create_directory_symlink(SL_CONTENT_DIR, home / "content");
    }
    void TearDown() override { fs::remove_all(home); }
    // A headless screenshot of the cargo route by the executable at exe; the seconds it took.
    double shot(const fs::path& exe, const std::string& png) const {
        const auto start = std::chrono::steady_clock::now();
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + exe.string() + "' --headless --scene '" +
                                SL_FIXTURES_DIR + "/cargo/cargo_route.json' --prefs '" + (home / "prefs.txt").string() +
                                "' --screenshot '" + (home / png).string() + "' --at 0.1 >/dev/null 2>'" +
                                (home / "err").string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(home / "err");
        fs::remove(home / "prefs.txt");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fs::path home;
};

TEST_P(PictureFilesRun, ADamagedOrOversizedPictureFileIsGeneratedInstead) {
    const fs::path wheel = home / "assets" / "art" / "wheel.qoi";
    const std::string good = slurp(fs::path(SL_ASSET_DIR) / "art" / "wheel.qoi");
    ASSERT_GT(good.size(), 100u);
    if (GetParam().kind == 0) {
        // A byte in the middle of the pixels: still a picture, but not the game's.
        std::string bad = good;
        bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x55);
        std::ofstream(wheel, std::ios::binary) << bad;
    } else if (GetParam().kind == 1) {
        std::ofstream(wheel, std::ios::binary) << good;
        fs::resize_file(wheel, uintmax_t(2) << 30);  // sparse: no disk is used
    } else {
        std::string bad = good;
        for (int i = 0; i < 4; ++i) bad[4 + i] = bad[8 + i] = static_cast<char>((8192u >> (24 - 8 * i)) & 0xFF);
        std::ofstream(wheel, std::ios::binary) << bad;
    }
    shot(SL_GAME_EXE, "as_made.png");
    const double took = shot(home / "supplylines", "from_the_damaged_file.png");
    EXPECT_EQ(slurp(home / "from_the_damaged_file.png"), slurp(home / "as_made.png")) << "the generated wheel, the same pixels";
    EXPECT_LT(took, 5.0) << "the file was not read whole";
}

INSTANTIATE_TEST_SUITE_P(Files, PictureFilesRun,
                         ::testing::Values(Picture{"a_pixel_changed", 0}, Picture{"two_gibibytes", 1},
                                           Picture{"claims_8192_square", 2}),
                         sltest::PrintedName());

}  // namespace
