// Pictures from files: PNGs from the content folders read back pixel for pixel, and a clear
// error naming the file and the reason for every picture that cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFolder.h"
#include "TestNames.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Renderer.h"
#include "platform/services/ImageFiles.h"
#include "platform/world/World.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

// A 3 x 2 picture with every channel varied and see-through pixels.
Image sample() {
    // Row by row in RGBA order, 3 x 2 x 4 = 24 bytes. The third pixel is blue with alpha 0, so a
    // round trip that drops or blanks the colour of a see-through pixel fails the comparison.
    Image img;
    img.width = 3;
    img.height = 2;
    img.pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                  10, 20, 30, 40, 250, 240, 230, 255, 1, 2, 3, 4};
    return img;
}

class ImageFilesTest : public ::testing::Test {
protected:
    // Both folders get a "signs" subfolder up front because write() makes no folders of its own: a
    // stream opened in a folder that does not exist would write nothing and raise no error.
    void SetUp() override {
        root = sltest::freshTestFolder("sl_images");
        fs::create_directories(root / "first" / "signs");
        fs::create_directories(root / "second" / "signs");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string dir(const char* name) const { return (root / name).string(); }
    // Binary mode keeps the line-end bytes of the PNG signature as they are on every platform. The
    // stream is a temporary, so the file is flushed and closed before the next statement loads it.
    void write(const fs::path& p, const std::string& bytes) const { std::ofstream(p, std::ios::binary) << bytes; }
    fs::path root;
};

TEST_F(ImageFilesTest, APngFromTheContentFoldersReadsBackPixelForPixel) {
    // Written to the second folder alone, so the load has to pass over the first folder, which
    // exists but lacks the name.
    ASSERT_EQ(writePng(sample(), (root / "second" / "signs" / "stop.png").string()), "");
    FolderImages images({dir("first"), dir("second")});
    const Image got = images.load("signs/stop.png");
    EXPECT_EQ(got.width, 3);
    EXPECT_EQ(got.height, 2);
    EXPECT_EQ(got.pixels, sample().pixels);

    // The first folder holding the name wins.
    Image other = sample();
    // Changes the red of the first pixel from 255 to 7, enough to tell the two files apart. The
    // same FolderImages is asked again, so the earlier find in the second folder must not hide the
    // newer file in the first.
    other.pixels[0] = 7;
    ASSERT_EQ(writePng(other, (root / "first" / "signs" / "stop.png").string()), "");
    EXPECT_EQ(images.load("signs/stop.png").pixels[0], 7);
}

struct BadPicture {
    const char* label;
    std::string name;        ///< the picture asked for
    std::string file;        ///< what "first/<name>" holds ("" = nothing written)
    std::string expected;    ///< the message or how it begins; DIR and SECOND stand for the folders
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadPicture.
void PrintTo(const BadPicture& c, std::ostream* os) { *os << c.label; }

class BadPictures : public ImageFilesTest, public ::testing::WithParamInterface<BadPicture> {};

// An IHDR chunk of w x h pixels after the signature (CRCs are not checked before the size is).
std::string pngHeader(uint32_t w, uint32_t h) {
    // The length is given because the literal holds zero bytes that would end it early: 8 bytes of
    // signature, 4 of chunk length (13) and 4 of chunk type.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the high byte first: 9000 is 0x2328 and goes out as 00 00 23 28.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods, each
    // 0. With the two sizes this makes up the 13 bytes announced.
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string(4, '\0');
    return s;
}

TEST_P(BadPictures, AreRefusedNamingTheFileAndTheReason) {
    const BadPicture& c = GetParam();
    // An empty string means no file at all, which is why the empty_file case holds a single zero
    // byte instead.
    if (!c.file.empty()) write(root / "first" / c.name, c.file);
    FolderImages images({dir("first"), dir("second")});
    std::string expected = c.expected;
    // Runs until no DIR is left, so the folder's own path must not contain that word in capitals,
    // or the loop would not end. The same goes for SECOND below.
    for (size_t at; (at = expected.find("DIR")) != std::string::npos;) expected.replace(at, 3, dir("first"));
    for (size_t at; (at = expected.find("SECOND")) != std::string::npos;) expected.replace(at, 6, dir("second"));
    try {
        images.load(c.name);
        FAIL() << "loaded";
    } catch (const ImageError& e) {
        // Compares as many characters as the case expects, so a case may give just the start of a
        // message; a message shorter than that still fails.
        EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
    }
}

// The truncated case keeps 20 bytes, which ends after the width and before the height. The folder
// case asks for "signs", which exists in both places as a directory, so existing is not enough to
// count as a picture.
INSTANTIATE_TEST_SUITE_P(FolderImages, BadPictures, ::testing::Values(
    BadPicture{"missing", "signs/none.png", "",
               "signs/none.png: no such picture file; looked in DIR, SECOND"},
    BadPicture{"not_a_png", "signs/text.png", "GIF89a, or a text file", "DIR/signs/text.png: not a PNG file"},
    BadPicture{"empty_file", "signs/empty.png", std::string("\0", 1), "DIR/signs/empty.png: not a PNG file"},
    BadPicture{"truncated", "signs/cut.png", pngHeader(4, 4).substr(0, 20),
               "DIR/signs/cut.png: the picture is damaged"},
    BadPicture{"too_large", "signs/huge.png", pngHeader(9000, 10),
               "DIR/signs/huge.png: the picture is 9000 x 10 pixels, more than 8192 a side"},
    BadPicture{"no_pixels", "signs/hollow.png", pngHeader(4, 4),
               "DIR/signs/hollow.png: the picture is damaged"},
    BadPicture{"outside_the_folder", "../second/signs/x.png", "",
               "../second/signs/x.png: a picture name has no '.' or '..' parts"},
    BadPicture{"absolute", "/etc/passwd", "", "/etc/passwd: a picture is named by its path inside the content folder"},
    BadPicture{"dot_part", "signs/./x.png", "", "signs/./x.png: a picture name has no '.' or '..' parts"},
    BadPicture{"backslash", "signs\\x.png", "", "signs\\x.png: picture names use '/' between folders"},
    BadPicture{"control_character", "signs/x\n.png", "", "signs/x\n.png: a picture name holds no control characters"},
    BadPicture{"empty_name", "", "", ": a picture needs a file name"},
    BadPicture{"folder", "signs", "", "signs: no such picture file; looked in DIR, SECOND"}),
    sltest::PrintedName());

TEST(NullImages, HoldOnlyThePicturesGivenAndAWorldStartsWithNone) {
    NullImages images;
    images.add("signs/stop.png", sample());
    EXPECT_EQ(images.load("signs/stop.png").pixels, sample().pixels);
    EXPECT_THROW(images.load("signs/go.png"), ImageError);

    ComponentRegistry reg;
    World world(reg);
    try {
        world.images().load("signs/stop.png");
        FAIL() << "a world without picture files loaded one";
    } catch (const ImageError& e) {
        // rfind with position 0 matches at the start or nowhere, so this asks for the name as a
        // prefix and leaves the reason open.
        EXPECT_EQ(std::string(e.what()).rfind("signs/stop.png: ", 0), 0u) << e.what();
    }
}

}  // namespace
