// The pictures and sounds the build makes into files, and how the game takes them: the files
// hold exactly what the generators make, and where one is missing or damaged the game makes it
// in code instead, the same pixels and samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../platform/TestFolder.h"
#include "TestNames.h"
#include "app/GameAssets.h"
#include "app/Registration.h"
#include "shared/VehicleCatalogue.h"
#include "app/SoundBank.h"
#include "platform/audio/WavFile.h"
#include "platform/draw/Renderer.h"
#include "platform/services/ImageFiles.h"
#include "scenery/ArtBank.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

bool samePixels(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The build's own files, as the game and the benchmarks read them.
TEST(GameAssets, TheMadeFilesHoldWhatTheGeneratorsMake) {
    const std::vector<std::string> dirs{SL_ASSET_DIR};
    const auto generated = generatedArt(gameRoutes(), gameVehicles());
    const auto fromFiles = gameArtSources(dirs, gameRoutes(), gameVehicles());
    ASSERT_EQ(fromFiles.size(), generated.size());
    ASSERT_GT(generated.size(), 60u);
    for (size_t i = 0; i < generated.size(); ++i) {
        const std::string& name = generated[i].first;
        ASSERT_EQ(fromFiles[i].first, name);
        ASSERT_TRUE(fs::is_regular_file(fs::path(SL_ASSET_DIR) / "art" / (name + ".px"))) << name;
        EXPECT_TRUE(samePixels(fromFiles[i].second(), generated[i].second())) << name;
    }
    for (const std::string& name : soundClipNames()) {
        const AudioClip fromFile = readWav((fs::path(SL_ASSET_DIR) / "sounds" / (name + ".wav")).string());
        const AudioClip synth = synthesizeClip(name);
        EXPECT_EQ(fromFile.sampleRate, synth.sampleRate) << name;
        EXPECT_EQ(fromFile.samples, synth.samples) << name;
    }
}

struct Damage {
    const char* label;
    std::optional<std::string> bytes;  ///< what the file holds (none: there is no file)
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

class DamagedAsset : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAsset, IsMadeInCodeInstead) {
    const fs::path dir = sltest::freshTestFolder("sl_assets");
    fs::create_directories(dir / "art");
    fs::create_directories(dir / "sounds");
    if (const auto& bytes = GetParam().bytes) {
        std::ofstream(dir / "art" / "knob.px", std::ios::binary) << *bytes;
        std::ofstream(dir / "sounds" / "ignition.wav", std::ios::binary) << *bytes;
    }
    const std::vector<std::string> dirs{dir.string()};
    EXPECT_TRUE(samePixels(gameArt("knob", dirs), makeArt("knob")));
    EXPECT_EQ(gameSound("ignition", dirs).samples, synthesizeClip("ignition").samples);
    fs::remove_all(dir);
}

// CRC-32 as PNG and zlib have it (what the file's header holds of its chunks).
uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A picture file's header for a w x h picture, then what follows it: the header counts the
// chunks' bytes and holds their checksum, as the build writes them.
std::string artFile(uint32_t w, uint32_t h, const std::string& chunks) {
    std::string s = "SLPX";
    for (uint32_t v : {w, h, static_cast<uint32_t>(chunks.size()), crc32(chunks)})
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s + chunks;
}
// One byte of a sound file changed: a pixel off, the checksum no longer its own.
std::string flipped(std::string file, size_t at) {
    file[at] = static_cast<char>(file[at] ^ 0x40);
    return file;
}
// The header counting other bytes than follow it.
std::string recounted(std::string file, uint32_t count) {
    for (int i = 0; i < 4; ++i) file[12 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return file;
}
const std::string kRedRunOf2 = std::string("\x01\x00\xFF\x00\x00\xFF", 6);

INSTANTIATE_TEST_SUITE_P(Files, DamagedAsset,
                         ::testing::Values(Damage{"missing", std::nullopt}, Damage{"empty", ""},
                                           Damage{"not_a_picture_or_wav", "this is text"},
                                           Damage{"cut_short", std::string("SLPX\x02\x00\x00RIFF\x10\x00\x00\x00WAVE", 19)},
                                           Damage{"no_pixels", artFile(2, 1, "")},
                                           Damage{"fewer_pixels_than_its_size", artFile(3, 1, kRedRunOf2)},
                                           Damage{"more_pixels_than_its_size", artFile(1, 1, kRedRunOf2)},
                                           Damage{"bytes_after_the_last_pixel", artFile(2, 1, kRedRunOf2 + "x")},
                                           Damage{"a_pixel_cut_short", artFile(2, 1, kRedRunOf2.substr(0, 4))},
                                           Damage{"no_width", artFile(0, 1, "")},
                                           Damage{"too_large", artFile(100000, 100000, kRedRunOf2)},
                                           Damage{"a_side_past_4096", artFile(4097, 1, std::string("\x00\x10\xFF\x00\x00\xFF", 6))},
                                           Damage{"claims_8192_square_in_a_few_bytes", artFile(8192, 8192, kRedRunOf2)},
                                           Damage{"a_pixel_changed", flipped(artFile(2, 1, kRedRunOf2), 22)},
                                           Damage{"the_checksum_changed", flipped(artFile(2, 1, kRedRunOf2), 17)},
                                           Damage{"counts_more_bytes_than_follow", recounted(artFile(2, 1, kRedRunOf2), 7)},
                                           Damage{"the_old_header_without_count_or_checksum",
                                                  std::string("SLPX\x02\x00\x00\x00\x01\x00\x00\x00", 12) + kRedRunOf2}),
                         sltest::PrintedName());

// What a picture file holds reads back the same, whatever its runs: one pixel, runs and
// stretches of changing pixels longer than a chunk holds, see-through pixels.
struct ArtPixels {
    const char* label;
    int w, h;
    int period;  ///< pixels of one colour in a row before the next (1: every pixel differs)
};

void PrintTo(const ArtPixels& a, std::ostream* os) { *os << a.label; }

class ArtFileRoundTrip : public ::testing::TestWithParam<ArtPixels> {};

TEST_P(ArtFileRoundTrip, ReadsBackTheSamePixels) {
    const ArtPixels& a = GetParam();
    Image img;
    img.width = a.w;
    img.height = a.h;
    for (int i = 0; i < a.w * a.h; ++i) {
        const int k = i / a.period;
        img.pixels.insert(img.pixels.end(), {static_cast<uint8_t>(k * 7), static_cast<uint8_t>(k * 13 >> 3),
                                             static_cast<uint8_t>(k % 5 * 60), static_cast<uint8_t>(k % 3 * 120)});
    }
    const std::string file = encodeArtFile(img);
    EXPECT_TRUE(samePixels(decodeArtFile(file, "x.px"), img));
    if (a.period > 3) {
        EXPECT_LT(file.size(), img.pixels.size() / 2) << "runs are kept short";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ArtFileRoundTrip,
                         ::testing::Values(ArtPixels{"one_pixel", 1, 1, 1}, ArtPixels{"every_pixel_differs", 300, 200, 1},
                                           ArtPixels{"pairs", 64, 64, 2}, ArtPixels{"short_runs", 64, 64, 3},
                                           ArtPixels{"runs_longer_than_a_chunk", 1000, 200, 70000},
                                           ArtPixels{"one_colour", 512, 512, 1 << 30}),
                         sltest::PrintedName());

TEST(GameAssets, ADamagedPictureFileNamesTheFileAndWhatIsWrong) {
    try {
        decodeArtFile(artFile(3, 1, kRedRunOf2), "art/knob.px");
        FAIL() << "read a damaged file";
    } catch (const ImageError& e) {
        EXPECT_STREQ(e.what(), "art/knob.px: cut short after 2 of 3 pixels");
    }
}

// A picture only named is made the first time it is drawn, and never when it is not.
TEST(GameAssets, APictureIsMadeWhenFirstDrawnOnly) {
    std::string err;
    auto r = Renderer::offscreen(64, 64, err);
    ASSERT_TRUE(r) << err;
    int made = 0;
    r->addImageSource("drawn", [&made] {
        ++made;
        Image img;
        img.width = img.height = 4;
        img.pixels.assign(64, 255);
        return img;
    });
    r->addImageSource("never", [&made] {
        made += 100;
        return Image{};
    });
    r->addImageSource("empty", [] { return Image{}; });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(r->drawImage("drawn", {32, 32}, {16, 16}, 0.0f, Color{1, 1, 1, 1}));
    EXPECT_TRUE(r->drawImage("drawn", {32, 32}, {16, 16}, 0.0f, Color{1, 1, 1, 1}));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(r->readPixels().pixels[(32 * 64 + 32) * 4], 255) << "drawn once made";
    EXPECT_FALSE(r->drawImage("empty", {32, 32}, {16, 16}, 0.0f, Color{1, 1, 1, 1})) << "an empty picture is left out";
}

}  // namespace
}  // namespace sl
