// The pictures and sounds the build makes into files, and how the game takes them: the files
// hold exactly what the generators make, and where one is missing or damaged the game makes it
// in code instead, the same pixels and samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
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

#include <qoi.h>

namespace sl {
namespace {

namespace fs = std::filesystem;

std::string slurpFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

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
        ASSERT_TRUE(fs::is_regular_file(fs::path(SL_ASSET_DIR) / "art" / (name + ".qoi"))) << name;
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
        std::ofstream(dir / "art" / "knob.qoi", std::ios::binary) << *bytes;
        std::ofstream(dir / "sounds" / "ignition.wav", std::ios::binary) << *bytes;
    }
    const std::vector<std::string> dirs{dir.string()};
    EXPECT_TRUE(samePixels(gameArt("knob", dirs), makeArt("knob")));
    EXPECT_EQ(gameSound("ignition", dirs).samples, synthesizeClip("ignition").samples);
    fs::remove_all(dir);
}

// CRC-32 as PNG and zlib have it (what the file holds of its picture, after it).
uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void putLittle32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

const std::string kEndMark = std::string(7, '\0') + '\x01';

// A QOI image of w x h four-channel pixels holding `chunks`, with its end mark.
std::string qoi(uint32_t w, uint32_t h, const std::string& chunks, const std::string& end = kEndMark) {
    std::string s = "qoif";
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    s += std::string("\x04\x00", 2);
    return s + chunks + end;
}
// A picture file of that image: it, then the count of its bytes and their checksum, as the build
// writes them.
std::string artFile(const std::string& image) {
    std::string s = image;
    putLittle32(s, static_cast<uint32_t>(image.size()));
    putLittle32(s, crc32(image));
    return s;
}
// One byte of a file changed: a pixel off, the checksum no longer its own.
std::string flipped(std::string file, size_t at) {
    file[at] = static_cast<char>(file[at] ^ 0x40);
    return file;
}
// The count at the end saying another number of bytes than come before it.
std::string recounted(std::string file, uint32_t count) {
    for (int i = 0; i < 4; ++i) file[file.size() - 8 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return file;
}
// Two red pixels: the whole pixel, then a run of one more.
const std::string kRedPixel = std::string("\xFE\xFF\x00\x00", 4);
const std::string kRedRunOf2 = kRedPixel + "\xC0";
std::string knobFileCut(size_t keep) { return encodeArtFile(makeArt("knob")).substr(0, keep); }

INSTANTIATE_TEST_SUITE_P(Files, DamagedAsset,
                         ::testing::Values(Damage{"missing", std::nullopt}, Damage{"empty", ""},
                                           Damage{"not_a_picture_or_wav", "this is text"},
                                           Damage{"cut_short", std::string("qoif\x00\x00RIFF\x10\x00\x00\x00WAVE", 18)},
                                           Damage{"a_made_file_cut_in_half", knobFileCut(encodeArtFile(makeArt("knob")).size() / 2)},
                                           Damage{"a_made_file_less_its_last_byte", knobFileCut(encodeArtFile(makeArt("knob")).size() - 1)},
                                           Damage{"no_pixels", artFile(qoi(2, 1, ""))},
                                           Damage{"fewer_pixels_than_its_size", artFile(qoi(3, 1, kRedRunOf2))},
                                           Damage{"a_run_past_its_size", artFile(qoi(2, 1, kRedPixel + "\xC1"))},
                                           Damage{"bytes_after_the_last_pixel", artFile(qoi(2, 1, kRedRunOf2 + "\xC0"))},
                                           Damage{"a_pixel_cut_short", artFile(qoi(2, 1, kRedPixel.substr(0, 3)))},
                                           Damage{"no_end_mark", artFile(qoi(2, 1, kRedRunOf2, std::string(8, '\x01')))},
                                           Damage{"three_channels_said_five", artFile(flipped(qoi(2, 1, kRedRunOf2), 12))},
                                           Damage{"no_width", artFile(qoi(0, 1, ""))},
                                           Damage{"too_large", artFile(qoi(100000, 100000, kRedRunOf2))},
                                           Damage{"a_side_past_4096", artFile(qoi(4097, 1, kRedPixel + std::string(67, '\xFD')))},
                                           Damage{"claims_8192_square_in_a_few_bytes", artFile(qoi(8192, 8192, kRedRunOf2))},
                                           Damage{"a_pixel_changed", flipped(artFile(qoi(2, 1, kRedRunOf2)), 15)},
                                           Damage{"the_checksum_changed", flipped(artFile(qoi(2, 1, kRedRunOf2)), 30)},
                                           Damage{"counts_more_bytes_than_come_before", recounted(artFile(qoi(2, 1, kRedRunOf2)), 7)},
                                           Damage{"a_qoi_image_without_count_or_checksum",
                                                  qoi(64, 1, kRedPixel + std::string(20, '\xC0'))},
                                           Damage{"the_old_plain_runs", std::string("SLPX\x02\x00\x00\x00\x01\x00\x00\x00", 12) +
                                                                            std::string("\x01\x00\xFF\x00\x00\xFF", 6)}),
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
    EXPECT_TRUE(samePixels(decodeArtFile(file, "x.qoi"), img));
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

// What the game says of a damaged file: the file and what is wrong with it.
struct Refusal {
    const char* label;
    std::string bytes;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.label; }

class PictureFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(PictureFileRefusal, NamesTheFileAndWhatIsWrong) {
    try {
        decodeArtFile(GetParam().bytes, "art/knob.qoi");
        FAIL() << "read a damaged file";
    } catch (const ImageError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureFileRefusal,
    ::testing::Values(
        Refusal{"fewer_pixels", artFile(qoi(3, 1, kRedRunOf2)), "art/knob.qoi: cut short after 2 of 3 pixels"},
        Refusal{"a_run_too_many", artFile(qoi(2, 1, kRedPixel + "\xC1")), "art/knob.qoi: more pixels than 2 x 1"},
        Refusal{"last_byte_gone", artFile(qoi(2, 1, kRedRunOf2)).substr(0, 30),
                "art/knob.qoi: the file's 30 bytes cannot hold 2 x 1 pixels"},
        Refusal{"counts_other_bytes", recounted(artFile(qoi(2, 1, kRedRunOf2)), 7),
                "art/knob.qoi: cut short or added to: its end counts 7 bytes of picture, it holds 27"},
        Refusal{"a_pixel_changed", flipped(artFile(qoi(2, 1, kRedRunOf2)), 15),
                "art/knob.qoi: the picture does not match its checksum"},
        Refusal{"no_end_mark", artFile(qoi(2, 1, kRedRunOf2, std::string(8, '\x01'))),
                "art/knob.qoi: no end mark after the last pixel"},
        Refusal{"not_qoi", artFile("PNG and more bytes than a header"),
                "art/knob.qoi: not a picture file of the game's (no QOI header)"},
        Refusal{"too_large", artFile(qoi(8192, 8192, kRedRunOf2)),
                "art/knob.qoi: the picture is 8192 x 8192 pixels, not 1 to 4096 a side and at most 4194304 in all"}),
    sltest::PrintedName());

// A picture of no pixels is not written: the build says so rather than write a file no reader takes.
TEST(GameAssets, AnEmptyPictureIsNotWritten) {
    EXPECT_THROW(encodeArtFile(Image{}), ImageError);
}

// The made files are standard QOI images before their checks: the format's reference decoder
// reads the same pixels from them.
TEST(GameAssets, AMadeFileIsAQoiImageAnyReaderOpens) {
    for (const std::string name : {"knob", "route_map", "gauge_speedo"}) {
        const std::string file = slurpFile(fs::path(SL_ASSET_DIR) / "art" / (name + ".qoi"));
        ASSERT_GT(file.size(), 8u) << name;
        qoi_desc desc{};
        std::unique_ptr<void, void (*)(void*)> px(qoi_decode(file.data(), static_cast<int>(file.size() - 8), &desc, 4),
                                                  std::free);
        ASSERT_TRUE(px) << name;
        const Image ours = decodeArtFile(file, name);
        ASSERT_EQ(desc.width, static_cast<unsigned>(ours.width)) << name;
        ASSERT_EQ(desc.height, static_cast<unsigned>(ours.height)) << name;
        EXPECT_EQ(std::memcmp(px.get(), ours.pixels.data(), ours.pixels.size()), 0) << name;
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
