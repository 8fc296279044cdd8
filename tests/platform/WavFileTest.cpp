// Sound clips as WAV files: what is written is read back sample for sample, and a file that is
// not mono 16-bit PCM is refused with the reason, never read as noise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestFolder.h"
#include "TestNames.h"
#include "platform/audio/WavFile.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// The samples include both ends of the 16-bit range, 32767 and -32768, and small values of either
// sign, so a lost sign or swapped bytes would show.
TEST(WavFile, WhatIsWrittenIsReadBack) {
    const fs::path dir = sltest::freshTestFolder("sl_wav");
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    ASSERT_EQ(writeWav(clip, (dir / "a.wav").string()), "");
    const AudioClip back = readWav((dir / "a.wav").string());
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.samples, clip.samples);
    fs::remove_all(dir);
}

// One refused file: its whole content and the text expected after the path in the message.
struct BadWav {
    const char* label;
    std::string bytes;
    const char* reason;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadWav.
// Failures then show the label, not raw bytes.
void PrintTo(const BadWav& b, std::ostream* os) { *os << b.label; }

class BadWavFile : public ::testing::TestWithParam<BadWav> {};

// Builds the 44 bytes before the samples. The sample rate, byte rate and block size stay those of
// mono 16-bit sound at 44100 Hz whatever the arguments.
std::string header(uint16_t format, uint16_t channels, uint16_t bits, uint32_t dataLen) {
    // Lowest byte first, as WAV stores numbers: le(1036, 4) gives 0C 04 00 00.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
        return s;
    };
    return "RIFF" + le(36 + dataLen, 4) + "WAVEfmt " + le(16, 4) + le(format, 2) + le(channels, 2) + le(44100, 4) +
           le(88200, 4) + le(2, 2) + le(bits, 2) + "data" + le(dataLen, 4);
}

TEST_P(BadWavFile, IsRefusedWithTheReason) {
    const fs::path dir = sltest::freshTestFolder("sl_wav");
    const std::string path = (dir / "bad.wav").string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // readWav opens the file.
    std::ofstream(path, std::ios::binary) << GetParam().bytes;
    std::string why;
    EXPECT_TRUE(readWav(path, &why).samples.empty());
    EXPECT_EQ(why, path + ": " + GetParam().reason);
    fs::remove_all(dir);
}

// "data_past_the_end" announces 1000 bytes but has 4. "no_data" is cut at byte 36, just after the
// format chunk, so its format is accepted and only the samples are lacking.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWavFile,
    ::testing::Values(BadWav{"empty", "", "not a WAV file"}, BadWav{"text", "hello there, not a sound", "not a WAV file"},
                      BadWav{"stereo", header(1, 2, 16, 4) + "abcd", "not mono 16-bit PCM"},
                      BadWav{"float", header(3, 1, 32, 4) + "abcd", "not mono 16-bit PCM"},
                      BadWav{"eight_bit", header(1, 1, 8, 4) + "abcd", "not mono 16-bit PCM"},
                      BadWav{"data_past_the_end", header(1, 1, 16, 1000) + "abcd", "a chunk runs past the end of the file"},
                      BadWav{"no_data", header(1, 1, 16, 0).substr(0, 36), "no samples"}),
    sltest::PrintedName());

TEST(WavFile, AMissingFileIsNamed) {
    std::string why;
    EXPECT_TRUE(readWav("/no/such/folder/x.wav", &why).samples.empty());
    EXPECT_EQ(why, "/no/such/folder/x.wav: cannot be opened");
}

}  // namespace
}  // namespace sl
