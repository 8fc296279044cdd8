#pragma once
// Pictures in QOI, the "Quite OK Image" format (qoiformat.org): a 14-byte header ("qoif", the
// width and height big-endian, the channels and the colour space), one-byte and two-byte chunks
// for runs of a pixel, small differences from the one before and pixels seen recently, whole
// pixels where nothing shorter fits, and an end mark of seven zero bytes and a one. Lossless and
// about half the size of plain runs; decoded at about the speed of a copy.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Image.h"

namespace sl {

inline constexpr size_t kQoiHeaderBytes = 14;
inline constexpr size_t kQoiEndBytes = 8;

/// The picture as a QOI image, its four channels as they are (the reference encoder's bytes).
std::string encodeQoi(const Image& image);

/// The width and height a QOI header claims, or false when `bytes` (at least its first 14) do
/// not begin one.
bool qoiHeader(const char* bytes, size_t size, uint32_t& width, uint32_t& height);

/// The fewest and the most bytes a QOI image of `pixels` pixels can take, header and end mark
/// included (a run of 62 pixels in one byte; every pixel in five).
size_t fewestQoiBytes(size_t pixels);
size_t mostQoiBytes(size_t pixels);

/// The pixels of exactly one whole QOI image, `size` bytes, of at most `maxPixels` pixels;
/// throws ImageError with the reason ("cut short after 10 of 12 pixels") when it is not one.
Image decodeQoi(const char* bytes, size_t size, size_t maxPixels);

}  // namespace sl
