/*
 * Resizes RGBA images with a tent filter, first along the rows and then down the columns. makeTaps
 * works out once per axis which source pixels feed each output pixel and how strongly, and both
 * passes reuse those weights. Colours are multiplied by alpha before filtering and divided by it
 * at the end, and values stay in floats until then so rounding happens once.
 */
#include "platform/ImageScale.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

// For each output index, the first source index and the normalised weights of its taps.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;  // count[i] weights per output index, packed
    std::vector<size_t> offset;
};

Taps makeTaps(int srcLen, int dstLen) {
    Taps t;
    const float scale = static_cast<float>(dstLen) / static_cast<float>(srcLen);
    // Shrinking widens the tent so that no source pixel is skipped; enlarging keeps a radius of
    // one source pixel, which is linear interpolation.
    const float radius = std::max(1.0f, 1.0f / scale);
    t.first.resize(dstLen);
    t.count.resize(dstLen);
    t.offset.resize(dstLen);
    for (int i = 0; i < dstLen; ++i) {
        // Centre of output pixel i in source coordinates. Going from 4 pixels to 2, i = 0 gives c
        // = 0.5 with radius 2, so taps 0 to 2 weigh 0.75, 0.75 and 0.25 before normalising.
        const float c = (static_cast<float>(i) + 0.5f) / scale - 0.5f;
        // The +1 here and the -1 below leave out pixels exactly at the radius, whose weight would
        // be zero.
        int lo = static_cast<int>(std::floor(c - radius)) + 1;
        int hi = static_cast<int>(std::ceil(c + radius)) - 1;
        lo = std::max(lo, 0);
        hi = std::min(hi, srcLen - 1);
        if (hi < lo) lo = hi = std::clamp(static_cast<int>(std::lround(c)), 0, srcLen - 1);
        t.first[i] = lo;
        t.count[i] = hi - lo + 1;
        t.offset[i] = t.weights.size();
        float sum = 0.0f;
        for (int j = lo; j <= hi; ++j) {
            const float wgt = std::max(0.0f, 1.0f - std::fabs(static_cast<float>(j) - c) / radius);
            t.weights.push_back(wgt);
            sum += wgt;
        }
        if (sum <= 0.0f) {
            for (int j = 0; j < t.count[i]; ++j) t.weights[t.offset[i] + j] = 1.0f / static_cast<float>(t.count[i]);
        } else {
            // Weights must sum to 1, or the image would darken at its borders, where the clamped
            // range cuts off part of the tent.
            for (int j = 0; j < t.count[i]; ++j) t.weights[t.offset[i] + j] /= sum;
        }
    }
    return t;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Image scaleImage(const Image& src, int w, int h) {
    Image out;
    if (src.width <= 0 || src.height <= 0 || w <= 0 || h <= 0) return out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h * 4);
    // An exact copy, which also keeps the colour of fully transparent pixels that the filter path
    // would turn black.
    if (w == src.width && h == src.height) {
        out.pixels = src.pixels;
        return out;
    }
    // Premultiplied, so transparent pixels lend no colour to the edges beside them.
    std::vector<float> pre(static_cast<size_t>(src.width) * src.height * 4);
    for (size_t i = 0; i < pre.size(); i += 4) {
        const float a = src.pixels[i + 3];
        pre[i] = src.pixels[i] * a / 255.0f;
        pre[i + 1] = src.pixels[i + 1] * a / 255.0f;
        pre[i + 2] = src.pixels[i + 2] * a / 255.0f;
        pre[i + 3] = a;
    }
    const Taps tx = makeTaps(src.width, w);
    const Taps ty = makeTaps(src.height, h);
    // Already the output width but still the source height; the second pass blends whole rows of
    // it.
    std::vector<float> rows(static_cast<size_t>(w) * src.height * 4);
    for (int y = 0; y < src.height; ++y) {
        const float* in = &pre[static_cast<size_t>(y) * src.width * 4];
        float* o = &rows[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* wt = &tx.weights[tx.offset[x]];
            const float* p = in + static_cast<size_t>(tx.first[x]) * 4;
            for (int j = 0; j < tx.count[x]; ++j, p += 4)
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * wt[j];
            for (int c = 0; c < 4; ++c) o[x * 4 + c] = acc[c];
        }
    }
    std::vector<float> acc(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* wt = &ty.weights[ty.offset[y]];
        for (int j = 0; j < ty.count[y]; ++j) {
            const float* r = &rows[static_cast<size_t>(ty.first[y] + j) * w * 4];
            const float k = wt[j];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += r[i] * k;
        }
        uint8_t* o = &out.pixels[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const float a = acc[x * 4 + 3];
            const uint8_t ab = toByte(a);
            o[x * 4 + 3] = ab;
            // Also keeps a zero alpha away from the division below.
            if (ab == 0) {
                o[x * 4] = o[x * 4 + 1] = o[x * 4 + 2] = 0;
                continue;
            }
            // Uses the unrounded alpha. Opaque red averaged equally with a transparent pixel gives
            // red 127.5 and alpha 127.5, which comes back as full red 255 at alpha 128.
            const float inv = 255.0f / a;
            for (int c = 0; c < 3; ++c) o[x * 4 + c] = toByte(std::min(255.0f, acc[x * 4 + c] * inv));
        }
    }
    return out;
}

}  // namespace sl
