#pragma once
// Resampling pictures to the pixel size they are drawn at, once, so drawing copies them 1:1.
#include "platform/core/Image.h"

namespace sl {

/// The picture resampled to w x h with a tent filter over premultiplied alpha (bilinear when
/// enlarging, averaging over the covered pixels when shrinking); fully opaque stays opaque.
Image scaleImage(const Image& src, int w, int h);
/// The rw x rh rectangle at (x0, y0) of scaleImage(src, w, h), computed from the source pixels it
/// needs only (clipped to the scaled picture).
Image scaleImageRegion(const Image& src, int w, int h, int x0, int y0, int rw, int rh);

}  // namespace sl
