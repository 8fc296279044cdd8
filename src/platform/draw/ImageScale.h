#pragma once
// Resampling pictures to the pixel size they are drawn at, once, so drawing copies them 1:1.
#include <cstddef>
#include <vector>

#include "platform/core/Image.h"

namespace sl {

/// The working rooms of resampling, kept by a caller that resamples often so that a resampling
/// allocates nothing once they have grown to the sizes it meets.
struct ImageScaleScratch {
    /// For each output index along one axis, the first source index and the normalised weights
    /// of its taps.
    struct Taps {
        std::vector<int> first;
        std::vector<int> count;
        std::vector<float> weights;  // count[i] weights per output index, packed
        std::vector<size_t> offset;
        int srcLen = -1, dstLen = -1;  // what they were worked out for (tiles of a size share them)
    };
    Taps tx, ty;
    std::vector<float> pre, rows, acc;
};

/// The picture resampled to w x h with a tent filter over premultiplied alpha (bilinear when
/// enlarging, averaging over the covered pixels when shrinking); fully opaque stays opaque.
Image scaleImage(const Image& src, int w, int h);
/// The rw x rh rectangle at (x0, y0) of scaleImage(src, w, h), computed from the source pixels it
/// needs only (clipped to the scaled picture).
Image scaleImageRegion(const Image& src, int w, int h, int x0, int y0, int rw, int rh);
/// The same rectangle written into out (its room reused), working in scratch.
void scaleImageRegionInto(const Image& src, int w, int h, int x0, int y0, int rw, int rh, Image& out,
                          ImageScaleScratch& scratch);

}  // namespace sl
