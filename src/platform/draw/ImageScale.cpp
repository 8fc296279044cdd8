/*
 * Resamples a picture in two passes, across and then down, with weights worked out once per axis.
 * scaleImage and scaleImageRegion both end in scaleImageRegionInto, which clips the region, finds
 * the source rectangle its taps reach, premultiplies that, filters it and divides the alpha out
 * again. Taps are indexed by position in the whole scaled picture, not in the region, so tiles
 * computed separately meet without seams. The scratch buffers hold one call's work at a time, so
 * simultaneous calls need separate ones.
 */
#include "platform/draw/ImageScale.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

using Taps = ImageScaleScratch::Taps;

// Fills t with the source pixels and weights behind each output index. The weights depend on the
// two lengths alone, so a matching pair is reused. Both lengths must be positive.
void makeTaps(int srcLen, int dstLen, Taps& t) {
    if (t.srcLen == srcLen && t.dstLen == dstLen) return;
    t.srcLen = srcLen;
    t.dstLen = dstLen;
    const float scale = static_cast<float>(dstLen) / static_cast<float>(srcLen);
    // Shrinking widens the tent to cover the source pixels that merge: 4 to 2 gives radius 2,
    // while enlarging keeps 1.
    const float radius = std::max(1.0f, 1.0f / scale);
    t.first.resize(dstLen);
    t.count.resize(dstLen);
    t.offset.resize(dstLen);
    t.weights.clear();
    for (int i = 0; i < dstLen; ++i) {
        // Pixel centres lie at half positions. For 4 to 2, output 0 is centred on source 0.5, and
        // its taps 0, 1 and 2 weigh 0.75, 0.75 and 0.25 before normalising.
        const float c = (static_cast<float>(i) + 0.5f) / scale - 0.5f;
        // Pixels exactly one radius away would weigh zero, so both ends leave them out.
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
            // Taps cut off at the picture's border leave a smaller sum; dividing by it keeps the
            // edges from fading.
            for (int j = 0; j < t.count[i]; ++j) t.weights[t.offset[i] + j] /= sum;
        }
    }
}

// Clamping comes first, so the largest value is 255.5, which truncates to 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

Image scaleImage(const Image& src, int w, int h) { return scaleImageRegion(src, w, h, 0, 0, w, h); }

Image scaleImageRegion(const Image& src, int w, int h, int x0, int y0, int rw, int rh) {
    Image out;
    ImageScaleScratch scratch;
    scaleImageRegionInto(src, w, h, x0, y0, rw, rh, out, scratch);
    return out;
}

void scaleImageRegionInto(const Image& src, int w, int h, int x0, int y0, int rw, int rh, Image& out,
                          ImageScaleScratch& scratch) {
    // out is emptied before src is read, so they must be different images. A refused size or
    // region leaves it 0 x 0.
    out.width = out.height = 0;
    out.pixels.clear();
    if (src.width <= 0 || src.height <= 0 || w <= 0 || h <= 0) return;
    x0 = std::clamp(x0, 0, w);
    y0 = std::clamp(y0, 0, h);
    rw = std::clamp(rw, 0, w - x0);
    rh = std::clamp(rh, 0, h - y0);
    if (rw <= 0 || rh <= 0) return;
    out.width = rw;
    out.height = rh;
    out.pixels.resize(static_cast<size_t>(rw) * rh * 4);
    // At the original size the bytes are copied unfiltered, which also keeps the colour of
    // transparent pixels.
    if (w == src.width && h == src.height) {
        for (int y = 0; y < rh; ++y)
            std::copy_n(&src.pixels[src.at(x0, y0 + y)], static_cast<size_t>(rw) * 4, &out.pixels[static_cast<size_t>(y) * rw * 4]);
        return;
    }
    Taps& tx = scratch.tx;
    Taps& ty = scratch.ty;
    makeTaps(src.width, w, tx);
    makeTaps(src.height, h, ty);
    // Only the source rectangle the region's taps reach is premultiplied and filtered.
    int sx0 = src.width, sx1 = 0, sy0 = src.height, sy1 = 0;
    // The ends are exclusive. For 4 to 2, a region holding only column 1 needs source columns 1 to
    // 3, so sx0 is 1 and sx1 is 4.
    for (int x = x0; x < x0 + rw; ++x) {
        sx0 = std::min(sx0, tx.first[x]);
        sx1 = std::max(sx1, tx.first[x] + tx.count[x]);
    }
    for (int y = y0; y < y0 + rh; ++y) {
        sy0 = std::min(sy0, ty.first[y]);
        sy1 = std::max(sy1, ty.first[y] + ty.count[y]);
    }
    const int sw = sx1 - sx0, sh = sy1 - sy0;
    // Premultiplied, so transparent pixels lend no colour to the edges beside them.
    std::vector<float>& pre = scratch.pre;
    pre.resize(static_cast<size_t>(sw) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* in = &src.pixels[src.at(sx0, sy0 + y)];
        float* o = &pre[static_cast<size_t>(y) * sw * 4];
        for (int i = 0; i < sw * 4; i += 4) {
            const float a = in[i + 3];
            o[i] = in[i] * a / 255.0f;
            o[i + 1] = in[i + 1] * a / 255.0f;
            o[i + 2] = in[i + 2] * a / 255.0f;
            o[i + 3] = a;
        }
    }
    std::vector<float>& rows = scratch.rows;
    // One row per source row reached, already at the region's width, for the downward pass to
    // combine.
    rows.resize(static_cast<size_t>(rw) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const float* in = &pre[static_cast<size_t>(y) * sw * 4];
        float* o = &rows[static_cast<size_t>(y) * rw * 4];
        for (int x = 0; x < rw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* wt = &tx.weights[tx.offset[x0 + x]];
            // first counts from the picture's left edge but pre starts at sx0, hence the
            // subtraction.
            const float* p = in + static_cast<size_t>(tx.first[x0 + x] - sx0) * 4;
            for (int j = 0; j < tx.count[x0 + x]; ++j, p += 4)
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * wt[j];
            for (int c = 0; c < 4; ++c) o[x * 4 + c] = acc[c];
        }
    }
    std::vector<float>& acc = scratch.acc;
    acc.resize(static_cast<size_t>(rw) * 4);
    for (int y = 0; y < rh; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* wt = &ty.weights[ty.offset[y0 + y]];
        for (int j = 0; j < ty.count[y0 + y]; ++j) {
            const float* r = &rows[static_cast<size_t>(ty.first[y0 + y] - sy0 + j) * rw * 4];
            const float k = wt[j];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += r[i] * k;
        }
        uint8_t* o = &out.pixels[static_cast<size_t>(y) * rw * 4];
        for (int x = 0; x < rw; ++x) {
            const float a = acc[x * 4 + 3];
            const uint8_t ab = toByte(a);
            o[x * 4 + 3] = ab;
            // Alpha that rounds to 0 gets no colour, and skipping here keeps a zero alpha out of
            // the division below.
            if (ab == 0) {
                o[x * 4] = o[x * 4 + 1] = o[x * 4 + 2] = 0;
                continue;
            }
            // Undoes the premultiplying: colour 100 at alpha 127.5 is doubled back to 200.
            const float inv = 255.0f / a;
            for (int c = 0; c < 3; ++c) o[x * 4 + c] = toByte(std::min(255.0f, acc[x * 4 + c] * inv));
        }
    }
}

}  // namespace sl
