/*
 * Supplies pictures and sounds by name, preferring a made file and falling back to the generator.
 * generatedArt lists the generators, and gameArtSources wraps each so that the file is looked for
 * when the picture is asked for, not when the list is built. Files pass through readArtFile, which
 * checks size and header before reading the rest, and decodeArtFile, which checks count and
 * checksum before decoding. An empty image is the internal sign for "use the generator".
 */
#include "app/GameAssets.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/ContentPath.h"
#include "app/SoundBank.h"
#include "app/TruckCurvesArt.h"
#include "platform/audio/WavFile.h"
#include "platform/services/ImageFiles.h"
#include "platform/services/QoiImage.h"
#include "scenery/ArtBank.h"
#include "scenery/MenuArt.h"
#include "scenery/VehicleArt.h"

namespace sl {

namespace fs = std::filesystem;

namespace {

// A static inside a function is built on first use, so folders can be added even while other
// globals are being initialised.
std::vector<std::string>& addedAssetFolders() {
    static std::vector<std::string> dirs;
    return dirs;
}

}  // namespace

void addAssetFolder(const std::string& dir) { addedAssetFolders().push_back(dir); }

std::vector<std::string> assetDirs(const std::string& exeDir) {
    std::vector<std::string> dirs = addedAssetFolders();
    for (const std::string& d : dataDirs(exeDir)) dirs.push_back((fs::path(d) / "assets").string());
    return dirs;
}

std::vector<std::pair<std::string, std::function<Image()>>> generatedArt(const RouteTableRef& routes,
                                                                         const VehicleCatalogue& vehicles) {
    // The closures run later, so they hold their own copies of the name and of the route table
    // reference.
    std::vector<std::pair<std::string, std::function<Image()>>> out;
    for (const std::string& name : artNames()) out.emplace_back(name, [name] { return makeArt(name); });
    out.emplace_back("route_map", [routes] { return routeMapArt(*routes); });
    for (auto& source : vehicleArt(vehicles)) out.push_back(std::move(source));
    for (auto& source : truckCurvesArtSources(vehicles)) out.push_back(std::move(source));
    return out;
}

namespace {

// The checks that follow the QOI image: the count of its bytes and their CRC-32.
constexpr size_t kArtCheckBytes = 8;
// The largest picture read: the game's largest (the route map, 1024 x 779) with room to spare.
constexpr uint32_t kArtMaxSide = 4096;
// 4,194,304 pixels: 4096 x 1024 just fits, while 4096 x 4096 passes the side limit but not this
// one.
constexpr size_t kArtMaxPixels = size_t(4) << 20;
// Five bytes a pixel is QOI's worst case: one tag byte and four channels.
constexpr size_t kArtMaxFileBytes = kQoiHeaderBytes + kArtMaxPixels * 5 + kQoiEndBytes + kArtCheckBytes;

uint32_t get32(const std::string& b, size_t at) {
    // Each char goes through uint8_t first; where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign over the higher bits. The caller makes sure that four bytes are
    // there.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// CRC-32 (the zlib and PNG one) of the first `count` bytes.
uint32_t crc32Of(const std::string& bytes, size_t count) {
    // Built once, on the first call: each entry is the CRC step for one byte value, worked bit by
    // bit with the reflected polynomial, so the loop below takes a byte at a time.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) c = table[(c ^ uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Why a QOI header does not fit the file it heads (the claim checked before anything is
// allocated for it), or "".
std::string headerProblem(const std::string& head, uint64_t fileBytes) {
    uint32_t w = 0, h = 0;
    if (!qoiHeader(head.data(), head.size(), w, h)) return "not a picture file of the game's (no QOI header)";
    // The sides are tested before the product, which is worked out in size_t.
    if (w == 0 || h == 0 || w > kArtMaxSide || h > kArtMaxSide || size_t(w) * h > kArtMaxPixels)
        return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not 1 to " +
               std::to_string(kArtMaxSide) + " a side and at most " + std::to_string(kArtMaxPixels) + " in all";
    const size_t n = size_t(w) * h;
    // A tiny file claiming a huge picture is refused here, as is a file too long for its picture.
    // Passing also proves that the 8 check bytes are present, which decodeArtFile relies on.
    if (fileBytes < fewestQoiBytes(n) + kArtCheckBytes || fileBytes > mostQoiBytes(n) + kArtCheckBytes)
        return "the file's " + std::to_string(fileBytes) + " bytes cannot hold " + std::to_string(w) + " x " +
               std::to_string(h) + " pixels";
    return "";
}

// art/NAME.qoi from the first folder holding it; empty when none does or the file is damaged or
// too large (the generator draws the same picture). The file's size and its header's claim are
// checked before it is read whole.
Image readArtFile(const std::string& name, const std::vector<std::string>& dirs) {
    const std::string path = findContentFile("art/" + name + ".qoi", dirs);
    if (path.empty()) return {};
    std::ifstream f(path, std::ios::binary);
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (!f || ec || !fs::is_regular_file(path, ec) || size < kQoiHeaderBytes || size > kArtMaxFileBytes) return {};
    std::string bytes(kQoiHeaderBytes, '\0');
    // Just the header is read at first, so a false claim costs no large allocation.
    if (!f.read(bytes.data(), static_cast<std::streamsize>(kQoiHeaderBytes)) || !headerProblem(bytes, size).empty())
        return {};
    // Growing the string keeps the header at its front; the rest is read in behind it.
    bytes.resize(static_cast<size_t>(size));
    if (!f.read(bytes.data() + kQoiHeaderBytes, static_cast<std::streamsize>(size - kQoiHeaderBytes))) return {};
    try {
        return decodeArtFile(bytes, path);
    } catch (const ImageError&) {
        return {};
    }
}

}  // namespace

std::string encodeArtFile(const Image& image) {
    std::string out = encodeQoi(image);
    // Count and checksum are both taken before anything is appended, so they cover the QOI bytes
    // alone.
    const auto count = static_cast<uint32_t>(out.size());
    const uint32_t crc = crc32Of(out, out.size());
    put32(out, count);
    put32(out, crc);
    return out;
}

Image decodeArtFile(const std::string& bytes, const std::string& file) {
    auto damaged = [&file](const std::string& why) { return ImageError(file + ": " + why); };
    if (const std::string why = headerProblem(bytes.substr(0, kQoiHeaderBytes), bytes.size()); !why.empty())
        throw damaged(why);
    // Can't wrap below zero, since headerProblem has refused shorter files. In a file of 1008
    // bytes the picture takes 1000, the count lies at 1000 and the CRC at 1004.
    const size_t qoiBytes = bytes.size() - kArtCheckBytes;
    if (get32(bytes, qoiBytes) != qoiBytes)
        throw damaged("cut short or added to: its end counts " + std::to_string(get32(bytes, qoiBytes)) +
                      " bytes of picture, it holds " + std::to_string(qoiBytes));
    if (crc32Of(bytes, qoiBytes) != get32(bytes, qoiBytes + 4)) throw damaged("the picture does not match its checksum");
    try {
        return decodeQoi(bytes.data(), qoiBytes, kArtMaxPixels);
    } catch (const ImageError& e) {
        // Puts the file's name in front of the decoder's reason, as in the other errors.
        throw damaged(e.what());
    }
}

std::vector<std::pair<std::string, std::function<Image()>>> gameArtSources(const std::vector<std::string>& dirs,
                                                                           const RouteTableRef& routes,
                                                                           const VehicleCatalogue& vehicles) {
    auto out = generatedArt(routes, vehicles);
    // (name copied by an init-capture: the web build's compiler cannot capture a structured binding.)
    for (auto& [name, generate] : out)
        generate = [name = name, dirs, generate = std::move(generate)] {
            if (Image img = readArtFile(name, dirs); img.width > 0) return img;
            return generate();
        };
    return out;
}

Image gameArt(const std::string& name, const std::vector<std::string>& dirs) {
    // Falls back to makeArt alone, so the route map and the vehicle pictures have to come through
    // gameArtSources.
    if (Image img = readArtFile(name, dirs); img.width > 0) return img;
    return makeArt(name);
}

AudioClip gameSound(const std::string& name, const std::vector<std::string>& dirs) {
    if (const std::string path = findContentFile("sounds/" + name + ".wav", dirs); !path.empty()) {
        AudioClip clip = readWav(path);
        // A clip without samples counts as unusable, and the sound is synthesised instead.
        if (!clip.samples.empty()) return clip;
    }
    return synthesizeClip(name);
}

void addGameSounds(AudioSystem& audio, const std::vector<std::string>& dirs) {
    // Unlike the pictures, every clip is loaded or synthesised right here, during the call.
    for (const std::string& name : soundClipNames()) audio.addClip(name, gameSound(name, dirs));
}

}  // namespace sl
