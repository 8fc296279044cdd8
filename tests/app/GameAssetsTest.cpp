// The pictures and sounds the build makes into files, and how the game takes them: the files
// hold exactly what the generators make, and where one is missing or damaged the game makes it
// in code instead, the same pixels and samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../platform/TestFolder.h"
#include "app/GameAssets.h"
#include "app/SoundBank.h"
#include "platform/Renderer.h"
#include "platform/WavFile.h"
#include "scenery/ArtBank.h"
#include "TestNames.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

bool samePixels(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The build's own files, as the game and the benchmarks read them.
TEST(GameAssets, TheMadeFilesHoldWhatTheGeneratorsMake) {
    const std::vector<std::string> dirs{SL_ASSET_DIR};
    const auto generated = generatedArt();
    const auto fromFiles = gameArtSources(dirs);
    ASSERT_EQ(fromFiles.size(), generated.size());
    ASSERT_GT(generated.size(), 60u);
    for (size_t i = 0; i < generated.size(); ++i) {
        const std::string& name = generated[i].first;
        ASSERT_EQ(fromFiles[i].first, name);
        ASSERT_TRUE(fs::is_regular_file(fs::path(SL_ASSET_DIR) / "art" / (name + ".png"))) << name;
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
    const char* bytes;  ///< what the file holds (nullptr: there is no file)
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

class DamagedAsset : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAsset, IsMadeInCodeInstead) {
    const fs::path dir = sltest::freshTestFolder("sl_assets");
    fs::create_directories(dir / "art");
    fs::create_directories(dir / "sounds");
    if (const char* bytes = GetParam().bytes) {
        std::ofstream(dir / "art" / "knob.png", std::ios::binary) << bytes;
        std::ofstream(dir / "sounds" / "ignition.wav", std::ios::binary) << bytes;
    }
    const std::vector<std::string> dirs{dir.string()};
    EXPECT_TRUE(samePixels(gameArt("knob", dirs), makeArt("knob")));
    EXPECT_EQ(gameSound("ignition", dirs).samples, synthesizeClip("ignition").samples);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedAsset,
                         ::testing::Values(Damage{"missing", nullptr}, Damage{"empty", ""},
                                           Damage{"not_a_png_or_wav", "this is text"},
                                           Damage{"cut_short", "\x89PNG\r\nRIFF\x10\x00\x00\x00WAVE"}),
                         sltest::PrintedName());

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
