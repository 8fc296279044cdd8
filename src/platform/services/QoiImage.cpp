/*
 * Writes pictures as QOI through the reference encoder and reads them with a decoder of its own.
 * decodeQoi takes the sides from qoiHeader, checks them against the pixel limit and the byte
 * count, and only then allocates. Its loop reads one chunk at a time, each changing or repeating
 * the current pixel, until the picture is full. The input must then stand exactly at the end mark.
 */
#include "platform/services/QoiImage.h"

#include <cstring>
#include <memory>

#include "platform/services/ImageFiles.h"

// The reference encoder (Debian's libqoi-dev); the pictures are read by the decoder below, which
// writes straight into the picture (the reference one returns a buffer of its own to copy) and
// refuses anything but one whole image.
#define QOI_NO_STDIO
#define QOI_IMPLEMENTATION
#include <qoi.h>

namespace sl {

namespace {

// The first four are tags in the top two bits; the last two are whole bytes that also carry the
// run tag, so they have to be tested before it.
constexpr uint8_t kOpIndex = 0x00, kOpDiff = 0x40, kOpLuma = 0x80, kOpRun = 0xC0, kOpRgb = 0xFE, kOpRgba = 0xFF;
constexpr uint8_t kEndMark[kQoiEndBytes] = {0, 0, 0, 0, 0, 0, 0, 1};

uint32_t bigEndian32(const char* at) {
    const auto* b = reinterpret_cast<const uint8_t*>(at);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

}  // namespace

// The encoder is not told the length of the pixel buffer, so image.pixels must hold width * height
// * 4 bytes.
std::string encodeQoi(const Image& image) {
    const qoi_desc desc{static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), 4, QOI_SRGB};
    int size = 0;
    // The encoder's buffer comes from malloc, hence std::free; it is null when the encoder refuses
    // the picture, for example one with a zero side.
    const std::unique_ptr<void, void (*)(void*)> bytes(qoi_encode(image.pixels.data(), &desc, &size), std::free);
    if (!bytes) throw ImageError("a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                 " picture cannot be written as QOI");
    return std::string(static_cast<const char*>(bytes.get()), static_cast<size_t>(size));
}

bool qoiHeader(const char* bytes, size_t size, uint32_t& width, uint32_t& height) {
    if (size < kQoiHeaderBytes || std::memcmp(bytes, "qoif", 4) != 0) return false;
    const auto channels = static_cast<uint8_t>(bytes[12]), colourSpace = static_cast<uint8_t>(bytes[13]);
    if ((channels != 3 && channels != 4) || colourSpace > 1) return false;
    // Set only once the checks have passed, so a false return leaves both as they were.
    width = bigEndian32(bytes + 4);
    height = bigEndian32(bytes + 8);
    return true;
}

// Rounds up to whole runs: 62 pixels need one byte, 63 need (63 + 61) / 62 = 2, so at least 14 + 2
// + 8 = 24 bytes in all.
size_t fewestQoiBytes(size_t pixels) { return kQoiHeaderBytes + (pixels + 61) / 62 + kQoiEndBytes; }
// Five bytes are a tag and four channels; one pixel takes at most 14 + 5 + 8 = 27.
size_t mostQoiBytes(size_t pixels) { return kQoiHeaderBytes + pixels * 5 + kQoiEndBytes; }

Image decodeQoi(const char* bytes, size_t size, size_t maxPixels) {
    uint32_t w = 0, h = 0;
    if (!qoiHeader(bytes, size, w, h)) throw ImageError("not a QOI picture");
    const size_t n = size_t(w) * h;
    if (w == 0 || h == 0 || n > maxPixels)
        throw ImageError("the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not 1 to " +
                         std::to_string(maxPixels) + " in all");
    // Keeps a few bytes that claim a huge picture from causing a huge allocation.
    if (size < fewestQoiBytes(n) || size > mostQoiBytes(n))
        throw ImageError(std::to_string(size) + " bytes cannot hold " + std::to_string(w) + " x " + std::to_string(h) +
                         " pixels");
    Image img;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.pixels.resize(n * 4);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes);
    // Cannot go below zero: one pixel already requires 23 bytes. Chunks are read up to here, so
    // the end mark is never taken for pixels.
    const size_t chunksEnd = size - kQoiEndBytes;
    size_t at = kQoiHeaderBytes;
    uint8_t* out = img.pixels.data();
    uint8_t* const end = out + n * 4;
    uint8_t seen[64][4] = {};
    // The format starts from opaque black, and the first chunk may be a difference from it or a
    // run of it.
    uint8_t px[4] = {0, 0, 0, 255};
    auto cutShort = [&] {
        return ImageError("cut short after " + std::to_string((out - img.pixels.data()) / 4) + " of " + std::to_string(n) +
                          " pixels");
    };
    while (out < end) {
        if (at >= chunksEnd) throw cutShort();
        const uint8_t op = in[at++];
        size_t run = 1;
        if (op == kOpRgb || op == kOpRgba) {
            // A three-byte chunk leaves the alpha of the previous pixel in place.
            const size_t len = op == kOpRgb ? 3 : 4;
            if (at + len > chunksEnd) throw cutShort();
            std::memcpy(px, in + at, len);
            at += len;
        } else if ((op & 0xC0) == kOpIndex) {
            // The tag bits are zero here, so op itself is the slot, 0 to 63.
            std::memcpy(px, seen[op], 4);
        } else if ((op & 0xC0) == kOpDiff) {
            // Each two-bit field stands for -2 to 1. The cast wraps, so 255 plus 1 gives 0, as the
            // format requires.
            px[0] = static_cast<uint8_t>(px[0] + ((op >> 4) & 3) - 2);
            px[1] = static_cast<uint8_t>(px[1] + ((op >> 2) & 3) - 2);
            px[2] = static_cast<uint8_t>(px[2] + (op & 3) - 2);
        } else if ((op & 0xC0) == kOpLuma) {
            if (at >= chunksEnd) throw cutShort();
            const uint8_t rb = in[at++];
            // Green changes by -32 to 31, and red and blue by that plus -8 to 7. With op 0xA1 and
            // rb 0x97, green gains 1, red 1 - 8 + 9 = 2 and blue 1 - 8 + 7 = 0.
            const int dg = (op & 0x3F) - 32;
            px[0] = static_cast<uint8_t>(px[0] + dg - 8 + ((rb >> 4) & 0x0F));
            px[1] = static_cast<uint8_t>(px[1] + dg);
            px[2] = static_cast<uint8_t>(px[2] + dg - 8 + (rb & 0x0F));
        } else {
            static_assert((kOpRun & 0xC0) == kOpRun);
            // Stored less one: 0xC0 is a run of 1 and 0xFD a run of 62; the next two values are
            // the whole-pixel tags.
            run = (op & 0x3F) + 1u;
            // Checked before the copy below, which would otherwise write past the end of the
            // pixels.
            if (run > static_cast<size_t>(end - out) / 4)
                throw ImageError("more pixels than " + std::to_string(w) + " x " + std::to_string(h));
        }
        // The slot formula is part of the format and must match the encoder's. Opaque black, for
        // one, goes to 255 * 11 % 64 = 53.
        std::memcpy(seen[(px[0] * 3 + px[1] * 5 + px[2] * 7 + px[3] * 11) % 64], px, 4);
        for (size_t k = 0; k < run; ++k, out += 4) std::memcpy(out, px, 4);
    }
    // The loop stops as soon as the picture is full, so chunks left over show up only here.
    if (at != chunksEnd) throw ImageError("more bytes after the last pixel");
    if (std::memcmp(in + chunksEnd, kEndMark, kQoiEndBytes) != 0) throw ImageError("no end mark after the last pixel");
    return img;
}

}  // namespace sl
