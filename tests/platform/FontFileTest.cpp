// Finding the typeface: a content folder's own font before the system's, every place searched
// named when none is there, and the renderer drawing with the font it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TestFolder.h"
#include "platform/draw/FontFile.h"
#include "platform/draw/Renderer.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = sltest::freshTestFolder("sl_font");
        fs::create_directories(content / "fonts");
    }
    void TearDown() override { fs::remove_all(content); }
    fs::path content;
};

// Pixels of a frame that are not black.
int inked(const Image& img) {
    int n = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) n += img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2] > 0;
    return n;
}

int drawnWith(Renderer& r) {
    r.clear({0, 0, 0, 1});
    r.drawText("Supply Lines", {10, 10}, 30, {1, 1, 1, 1}, -1);
    return inked(r.readPixels());
}

TEST_F(FontFileTest, TheContentFoldersOwnFontComesFirstAndTheSystemsAfter) {
    const FontSearch none = findFont({content.string()});
    ASSERT_GE(none.searched.size(), 3u);
    EXPECT_EQ(none.searched[0], (content / "fonts" / "DejaVuSans.ttf").string());
    EXPECT_NE(std::find(none.searched.begin(), none.searched.end(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
              none.searched.end());
    if (none.path.empty()) {
        // No system font on this machine: the message names every place looked at.
        for (const std::string& s : none.searched) EXPECT_NE(none.error().find("\n  " + s), std::string::npos) << s;
        GTEST_SKIP() << none.error();
    }
    EXPECT_EQ(none.error(), "");
    fs::copy_file(none.path, content / "fonts" / "DejaVuSans.ttf");
    const FontSearch own = findFont({content.string()});
    EXPECT_EQ(own.path, (content / "fonts" / "DejaVuSans.ttf").string());
}

TEST_F(FontFileTest, TheRendererDrawsWithTheFontItIsGivenAndRefusesABadOne) {
    const FontSearch system = findFont({});
    if (system.path.empty()) GTEST_SKIP() << system.error();
    std::string err;
    auto r = Renderer::offscreen(300, 60, err);
    ASSERT_TRUE(r) << err;
    const int before = drawnWith(*r);
    EXPECT_GT(before, 200);

    const fs::path bad = content / "fonts" / "broken.ttf";
    std::ofstream(bad) << "not a font";
    const std::string why = r->setFont(bad.string());
    EXPECT_EQ(why.rfind(bad.string() + ": not a usable font", 0), 0u) << why;
    EXPECT_EQ(drawnWith(*r), before) << "the font in use is kept";

    fs::copy_file(system.path, content / "fonts" / "copy.ttf");
    EXPECT_EQ(r->setFont((content / "fonts" / "copy.ttf").string()), "");
    EXPECT_EQ(drawnWith(*r), before);
}

}  // namespace
