#include "app/GameAssets.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ContentPath.h"
#include "app/SoundBank.h"
#include "app/TruckCurvesArt.h"
#include "platform/audio/WavFile.h"
#include "platform/services/ImageFiles.h"
#include "scenery/ArtBank.h"
#include "scenery/MenuArt.h"
#include "scenery/VehicleArt.h"

namespace sl {

namespace fs = std::filesystem;

namespace {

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
    std::vector<std::pair<std::string, std::function<Image()>>> out;
    for (const std::string& name : artNames()) out.emplace_back(name, [name] { return makeArt(name); });
    out.emplace_back("route_map", [routes] { return routeMapArt(*routes); });
    for (auto& source : vehicleArt(vehicles)) out.push_back(std::move(source));
    for (auto& source : truckCurvesArtSources(vehicles)) out.push_back(std::move(source));
    return out;
}

namespace {

constexpr char kArtMagic[4] = {'S', 'L', 'P', 'X'};
constexpr size_t kArtHeader = 20;           // magic, width, height, chunk bytes, their checksum
// The largest picture read: the game's largest (the route map, 1024 x 779) with room to spare.
constexpr uint32_t kArtMaxSide = 4096;
constexpr size_t kArtMaxPixels = size_t(4) << 20;
constexpr size_t kArtMaxChunk = 0x8000;  // pixels in one chunk
constexpr uint16_t kArtLiteral = 0x8000;
// A chunk is 2 bytes and one pixel for up to kArtMaxChunk pixels, or 2 bytes and each of up to
// kArtMaxChunk pixels: what n pixels take lies between these.
size_t fewestChunkBytes(size_t n) { return (n + kArtMaxChunk - 1) / kArtMaxChunk * 6; }
size_t mostChunkBytes(size_t n) { return n * 6; }
constexpr size_t kArtMaxFileBytes = kArtHeader + kArtMaxPixels * 6;

uint32_t get32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// CRC-32 (the zlib and PNG one) of bytes from `from` on.
uint32_t crc32Of(const std::string& bytes, size_t from) {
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
    for (size_t i = from; i < bytes.size(); ++i) c = table[(c ^ uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Why a header does not fit the file it heads (the claim checked before anything is allocated
// for it), or "".
std::string headerProblem(uint32_t w, uint32_t h, uint64_t fileBytes) {
    if (w == 0 || h == 0 || w > kArtMaxSide || h > kArtMaxSide || size_t(w) * h > kArtMaxPixels)
        return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not 1 to " +
               std::to_string(kArtMaxSide) + " a side and at most " + std::to_string(kArtMaxPixels) + " in all";
    const size_t n = size_t(w) * h;
    const uint64_t chunks = fileBytes - kArtHeader;
    if (chunks < fewestChunkBytes(n) || chunks > mostChunkBytes(n))
        return "the file's " + std::to_string(fileBytes) + " bytes cannot hold " + std::to_string(w) + " x " +
               std::to_string(h) + " pixels";
    return "";
}

// art/NAME.px from the first folder holding it; empty when none does or the file is damaged or
// too large (the generator draws the same picture). The file's size and its header's claim are
// checked before it is read whole.
Image readArtFile(const std::string& name, const std::vector<std::string>& dirs) {
    const std::string path = findContentFile("art/" + name + ".px", dirs);
    if (path.empty()) return {};
    std::ifstream f(path, std::ios::binary);
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (!f || ec || !fs::is_regular_file(path, ec) || size < kArtHeader || size > kArtMaxFileBytes) return {};
    std::string bytes(kArtHeader, '\0');
    if (!f.read(bytes.data(), static_cast<std::streamsize>(kArtHeader))) return {};
    if (bytes.compare(0, 4, kArtMagic, 4) != 0 || !headerProblem(get32(bytes, 4), get32(bytes, 8), size).empty() ||
        get32(bytes, 12) != size - kArtHeader)
        return {};
    bytes.resize(static_cast<size_t>(size));
    if (!f.read(bytes.data() + kArtHeader, static_cast<std::streamsize>(size - kArtHeader))) return {};
    try {
        return decodeArtFile(bytes, path);
    } catch (const ImageError&) {
        return {};
    }
}

uint32_t pixelAt(const Image& img, size_t i) {
    uint32_t v;
    std::memcpy(&v, &img.pixels[i * 4], 4);
    return v;
}

void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

std::string encodeArtFile(const Image& image) {
    std::string out(kArtMagic, sizeof kArtMagic);
    put32(out, static_cast<uint32_t>(image.width));
    put32(out, static_cast<uint32_t>(image.height));
    put32(out, 0);  // the chunks' bytes and their checksum, once they are written
    put32(out, 0);
    const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    auto runAt = [&](size_t i) {
        size_t e = i + 1;
        while (e < n && e - i < kArtMaxChunk && pixelAt(image, e) == pixelAt(image, i)) ++e;
        return e - i;
    };
    for (size_t i = 0; i < n;) {
        if (const size_t run = runAt(i); run >= 3) {
            put16(out, static_cast<uint32_t>(run - 1));
            out.append(reinterpret_cast<const char*>(&image.pixels[i * 4]), 4);
            i += run;
            continue;
        }
        // Pixels that do not repeat go as they are, up to the next run worth one.
        size_t e = i + 1;
        while (e < n && e - i < kArtMaxChunk && runAt(e) < 3) ++e;
        put16(out, kArtLiteral | static_cast<uint32_t>(e - i - 1));
        out.append(reinterpret_cast<const char*>(&image.pixels[i * 4]), (e - i) * 4);
        i = e;
    }
    const std::string chunks = out.substr(kArtHeader);
    std::string head = out.substr(0, 12);
    put32(head, static_cast<uint32_t>(chunks.size()));
    put32(head, crc32Of(out, kArtHeader));
    return head + chunks;
}

Image decodeArtFile(const std::string& bytes, const std::string& file) {
    auto damaged = [&file](const std::string& why) { return ImageError(file + ": " + why); };
    if (bytes.size() < kArtHeader || bytes.compare(0, 4, kArtMagic, 4) != 0) throw damaged("not a picture file of the game's");
    const uint32_t w = get32(bytes, 4), h = get32(bytes, 8);
    if (const std::string why = headerProblem(w, h, bytes.size()); !why.empty()) throw damaged(why);
    if (get32(bytes, 12) != bytes.size() - kArtHeader)
        throw damaged("the header counts " + std::to_string(get32(bytes, 12)) + " bytes of pixels, the file holds " +
                      std::to_string(bytes.size() - kArtHeader));
    if (crc32Of(bytes, kArtHeader) != get32(bytes, 16)) throw damaged("the pixels do not match their checksum");
    Image img;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    const size_t n = size_t(w) * h;
    img.pixels.resize(n * 4);
    size_t at = kArtHeader, done = 0;
    while (done < n) {
        if (at + 2 > bytes.size()) throw damaged("cut short after " + std::to_string(done) + " of " + std::to_string(n) + " pixels");
        const uint32_t head = uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
        at += 2;
        const bool literal = head & kArtLiteral;
        const size_t count = (head & (kArtLiteral - 1)) + 1;
        if (done + count > n) throw damaged("more pixels than " + std::to_string(w) + " x " + std::to_string(h));
        const size_t need = literal ? count * 4 : 4;
        if (at + need > bytes.size()) throw damaged("cut short after " + std::to_string(done) + " of " + std::to_string(n) + " pixels");
        uint8_t* dst = &img.pixels[done * 4];
        if (literal) {
            std::memcpy(dst, &bytes[at], need);
        } else {
            for (size_t k = 0; k < count; ++k) std::memcpy(dst + 4 * k, &bytes[at], 4);
        }
        at += need;
        done += count;
    }
    if (at != bytes.size()) throw damaged("more bytes after the last pixel");
    return img;
}

std::vector<std::pair<std::string, std::function<Image()>>> gameArtSources(const std::vector<std::string>& dirs,
                                                                           const RouteTableRef& routes,
                                                                           const VehicleCatalogue& vehicles) {
    auto out = generatedArt(routes, vehicles);
    // (name copied by an init-capture: the web build's compiler cannot capture a structured binding.)
    for (auto& [name, generate] : out)
        generate = [name = name, dirs, generate = std::move(generate)] {
            Image img = readArtFile(name, dirs);
            return img.width > 0 ? img : generate();
        };
    return out;
}

Image gameArt(const std::string& name, const std::vector<std::string>& dirs) {
    Image img = readArtFile(name, dirs);
    return img.width > 0 ? img : makeArt(name);
}

AudioClip gameSound(const std::string& name, const std::vector<std::string>& dirs) {
    if (const std::string path = findContentFile("sounds/" + name + ".wav", dirs); !path.empty()) {
        AudioClip clip = readWav(path);
        if (!clip.samples.empty()) return clip;
    }
    return synthesizeClip(name);
}

void addGameSounds(AudioSystem& audio, const std::vector<std::string>& dirs) {
    for (const std::string& name : soundClipNames()) audio.addClip(name, gameSound(name, dirs));
}

}  // namespace sl
