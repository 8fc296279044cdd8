/*
 * Builds a whole WAV image in a string before writing it, and reads a file whole into a string
 * before walking its chunks. Both directions go through the small helpers, which place the low
 * byte first by shifting, so the result does not depend on the host's byte order. Failure travels
 * as text: the writer returns it, while the reader stores it through why and gives back an empty
 * clip.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace sl {

namespace {

void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 255));
    s.push_back(static_cast<char>((v >> 8) & 255));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// Does no bounds check, so callers establish the size first. The cast through uint8_t keeps a byte
// such as 0xFF at 255 where char is signed; sign extension would otherwise fill the upper bits.
uint32_t get16(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}
uint32_t get32(const std::string& s, size_t at) { return get16(s, at) | (get16(s, at + 2) << 16); }

}  // namespace

std::string writeWav(const AudioClip& clip, const std::string& path) {
    const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::string s = "RIFF";
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples. 100 samples give 200 bytes and 236 here.
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, static_cast<uint32_t>(clip.sampleRate));
    put32(s, static_cast<uint32_t>(clip.sampleRate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, bytes);
    for (int16_t v : clip.samples) put16(s, static_cast<uint16_t>(v));
    std::ofstream f(path, std::ios::binary);
    // The flush brings out errors from buffered bytes, such as a full disk, while they can still
    // be reported.
    if (!f || !f.write(s.data(), static_cast<std::streamsize>(s.size())) || !f.flush()) return "cannot write " + path;
    return {};
}

AudioClip readWav(const std::string& path, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = path + ": " + reason;
        return AudioClip{};
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot be opened");
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return fail("not a WAV file");
    bool haveFormat = false;
    AudioClip clip;
    // Chunks: the format (mono 16-bit PCM only), then the samples; others are skipped.
    for (size_t at = 12; at + 8 <= s.size();) {
        const uint32_t len = get32(s, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // body + len could where size_t has 32 bits.
        if (len > s.size() - body) return fail("a chunk runs past the end of the file");
        if (s.compare(at, 4, "fmt ") == 0) {
            // The length test comes first because the last field read ends at byte 16 of the
            // chunk.
            if (len < 16 || get16(s, body) != 1 || get16(s, body + 2) != 1 || get16(s, body + 14) != 16)
                return fail("not mono 16-bit PCM");
            clip.sampleRate = static_cast<int>(get32(s, body + 4));
            if (clip.sampleRate <= 0 || clip.sampleRate > 384000) return fail("an impossible sample rate");
            haveFormat = true;
        } else if (s.compare(at, 4, "data") == 0) {
            if (!haveFormat) return fail("the samples come before their format");
            clip.samples.resize(len / 2);
            for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(get16(s, body + 2 * i));
            return clip;
        }
        // Chunks start on even offsets: a length of 5 is followed by one padding byte, so 6 are
        // passed.
        at = body + len + (len & 1);
    }
    return fail("no samples");
}

}  // namespace sl
