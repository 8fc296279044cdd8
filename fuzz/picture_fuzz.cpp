// Fuzzes the made pictures' reader: whatever a file holds, reading it never crashes and either
// refuses it (ImageError, naming the file) or gives a picture of the size its header says, which
// written again and read back is the same. The fuzzer's bytes are read as they are, and again
// with the count and checksum a build would put after them, so that what follows the checks is
// reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/GameAssets.h"
#include "platform/services/ImageFiles.h"

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void read(const std::string& file) {
    sl::Image img;
    try {
        img = sl::decodeArtFile(file, "art/fuzz.qoi");
    } catch (const sl::ImageError& e) {
        if (std::string(e.what()).rfind("art/fuzz.qoi: ", 0) != 0) std::abort();
        return;
    }
    if (img.width <= 0 || img.height <= 0 || img.pixels.size() != size_t(img.width) * size_t(img.height) * 4) std::abort();
    if (sl::decodeArtFile(sl::encodeArtFile(img), "again").pixels != img.pixels) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
    read(file);
    // As the build would close it: the count of the bytes and their checksum.
    const std::string image = size >= 8 ? file.substr(0, size - 8) : file;
    std::string closed = image;
    for (uint32_t v : {static_cast<uint32_t>(image.size()), crc32(image)})
        for (int i = 0; i < 4; ++i) closed.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    read(closed);
    return 0;
}
