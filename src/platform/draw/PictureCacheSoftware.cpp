#include <algorithm>
#include <cmath>

#include "platform/draw/PictureCache.h"
#include "platform/draw/RenderSdl.h"

// The software renderer's way of drawing the pictures (headless screenshots, the golden
// images): every pixel costs the CPU, so tiles are copied piece by piece and only their edges
// blended, a stand-in for a tile not made yet is scaled from the original through a scratch
// texture, and turned pictures are turned in memory and copied 1:1.

namespace sl {

namespace {
constexpr int kScratch = 1024;  // side of the texture stand-in edges are scaled into
}  // namespace

template <class Copy>
void PictureCache::inModeOrder(const Tile& t, bool seeThrough, Copy&& copy) {
    const bool first = t.lastBlended || seeThrough;
    bool last = first;
    for (const bool pass : {first, !first}) {
        for (const Piece& pc : t.pieces) {
            const bool blended = pc.blend || seeThrough;
            if (blended != pass) continue;
            if (copy(pc, blended)) last = blended;
        }
        if (seeThrough) break;  // every piece blends
    }
    t.lastBlended = last;
}

// A piece of a picture that needs blending, scaled here (nearest, through the same mapping as
// the whole picture) into a free spot of the scratch texture and blended 1:1 from there:
// SDL's own scaled blend is several times slower per pixel. False when there is no scratch.
bool PictureCache::blendScaled(const Picture& pic, int x0, int y0, int w, int h, SDL_Rect from, SDL_Rect dst, SDL_Color tint) {
    if (dst.w > kScratch || dst.h > kScratch) return false;
    if (!scratch) {
        scratch = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScratch, kScratch);
        if (!scratch) return false;
        SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
    }
    // Shelves filled left to right, top to bottom; when full, SDL draws what is queued
    // before the texture is written again.
    if (shelfX + dst.w > kScratch) {
        shelfX = 0;
        shelfY += shelfH;
        shelfH = 0;
    }
    if (shelfY + dst.h > kScratch) shelfX = shelfY = shelfH = 0;
    const SDL_Rect spot{shelfX, shelfY, dst.w, dst.h};
    shelfX += dst.w;
    shelfH = std::max(shelfH, dst.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch, &spot, &pixels, &pitch) != 0) return false;
    const long iw = pic.image.width, ih = pic.image.height;
    cols.resize(static_cast<size_t>(dst.w));
    for (int i = 0; i < dst.w; ++i) {
        const long sx = ((2L * (dst.x + i - x0) + 1) * iw) / (2L * w);
        cols[i] = static_cast<int>(std::clamp<long>(sx, from.x, from.x + from.w - 1));
    }
    long lastSy = -1;
    for (int j = 0; j < dst.h; ++j) {
        const long sy = std::clamp<long>(((2L * (dst.y + j - y0) + 1) * ih) / (2L * h), from.y, from.y + from.h - 1);
        uint8_t* outRow = static_cast<uint8_t*>(pixels) + static_cast<size_t>(j) * pitch;
        if (sy == lastSy) {  // grown pictures repeat rows
            std::copy_n(outRow - pitch, static_cast<size_t>(dst.w) * 4, outRow);
            continue;
        }
        lastSy = sy;
        const uint8_t* in = &pic.image.pixels[pic.image.at(0, static_cast<int>(sy))];
        uint32_t* out = reinterpret_cast<uint32_t*>(outRow);
        for (int i = 0; i < dst.w; ++i) {
            const uint8_t* q = in + 4 * cols[i];
            out[i] = (uint32_t(q[3]) << 24) | (uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2];
        }
    }
    SDL_UnlockTexture(scratch);
    SDL_SetTextureColorMod(scratch, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(scratch, tint.a);
    SDL_RenderCopy(r, scratch, &spot, &dst);
    return true;
}

// The part of a picture at w x h (top-left at x0, y0) that falls in clip, scaled from the
// original while drawing, for a tile not resampled yet. It goes piece by piece of the
// original: SDL's scaled blend costs many times its scaled copy, so only the picture's edges
// are blended and its empty parts are skipped. SDL scales a copy reaching past the frame
// edge through a temporary picture of its full size, so every piece is clipped first.
void PictureCache::drawStandIn(const Picture& pic, int x0, int y0, int w, int h, SDL_Rect clip, SDL_Color tint) {
    SDL_Texture* whole = pic.texture();
    const Tile& orig = pic.native.tiles[0];
    const long iw = pic.image.width, ih = pic.image.height;
    // Source column (row) edges land on these destination edges, so neighbouring pieces meet.
    auto dstX = [&](long sx) { return x0 + static_cast<int>((sx * w + iw / 2) / iw); };
    auto dstY = [&](long sy) { return y0 + static_cast<int>((sy * h + ih / 2) / ih); };
    const float kx = static_cast<float>(iw) / w, ky = static_cast<float>(ih) / h;
    const int cx1 = clip.x + clip.w, cy1 = clip.y + clip.h;
    SDL_SetTextureColorMod(whole, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(whole, tint.a);
    SDL_BlendMode current = SDL_BLENDMODE_INVALID;
    // The pieces land apart on screen, so they are copied a blend mode at a time.
    inModeOrder(orig, tint.a < 255, [&](const Piece& pc, bool blended) {
        const int px0 = dstX(pc.r.x), px1 = dstX(pc.r.x + pc.r.w);
        const int py0 = dstY(pc.r.y), py1 = dstY(pc.r.y + pc.r.h);
        const int d0x = std::max(px0, clip.x), d1x = std::min(px1, cx1);
        const int d0y = std::max(py0, clip.y), d1y = std::min(py1, cy1);
        if (d1x <= d0x || d1y <= d0y) return false;
        SDL_Rect src = pc.r;
        if (d0x != px0 || d1x != px1) {
            const int s0 = std::max(pc.r.x, static_cast<int>(std::floor((d0x - x0) * kx)));
            const int s1 = std::min(pc.r.x + pc.r.w, std::max(s0 + 1, static_cast<int>(std::ceil((d1x - x0) * kx))));
            src.x = s0;
            src.w = s1 - s0;
        }
        if (d0y != py0 || d1y != py1) {
            const int s0 = std::max(pc.r.y, static_cast<int>(std::floor((d0y - y0) * ky)));
            const int s1 = std::min(pc.r.y + pc.r.h, std::max(s0 + 1, static_cast<int>(std::ceil((d1y - y0) * ky))));
            src.y = s0;
            src.h = s1 - s0;
        }
        const SDL_Rect dst{d0x, d0y, d1x - d0x, d1y - d0y};
        if (pc.blend && blendScaled(pic, x0, y0, w, h, pc.r, dst, tint)) return false;  // not from `whole`
        const SDL_BlendMode mode = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (mode != current) SDL_SetTextureBlendMode(whole, current = mode);
        SDL_RenderCopy(r, whole, &src, &dst);
        return true;
    });
}

// Tiles copied 1:1, piece by piece (opaque stretches without blending, nothing off screen);
// tiles not made yet are scaled from the original while drawing.
void PictureCache::drawUprightInSoftware(Picture& pic, Sized& sz, const TilesShown& on, SDL_Color tint) {
    const int x0 = on.x0, y0 = on.y0, w = on.w, h = on.h, ow = on.ow, oh = on.oh;
    const bool seeThrough = tint.a < 255;
    for (int row = on.r0; row <= on.r1; ++row)
        for (int col = on.c0; col <= on.c1; ++col) {
            Tile& t = sz.tiles[static_cast<size_t>(row) * sz.cols + col];
            const int tx = x0 + col * sz.tileW, ty = y0 + row * sz.tileH;
            if (!t.built && !build(pic, sz, t, col, row)) {
                const int tw = std::min(sz.tileW, w - col * sz.tileW), th = std::min(sz.tileH, h - row * sz.tileH);
                const SDL_Rect clip{std::max(tx, 0), std::max(ty, 0), 0, 0};
                const int dx1 = std::min(tx + tw, ow), dy1 = std::min(ty + th, oh);
                if (dx1 > clip.x && dy1 > clip.y)
                    drawStandIn(pic, x0, y0, w, h, {clip.x, clip.y, dx1 - clip.x, dy1 - clip.y}, tint);
                continue;
            }
            if (!t.tex) continue;
            SDL_SetTextureColorMod(t.tex, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(t.tex, tint.a);
            SDL_BlendMode current = SDL_BLENDMODE_INVALID;
            inModeOrder(t, seeThrough, [&](const Piece& pc, bool blended) {
                const SDL_Rect dst{tx + pc.r.x, ty + pc.r.y, pc.r.w, pc.r.h};
                if (dst.x >= ow || dst.y >= oh || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return false;
                const SDL_BlendMode mode = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
                if (mode != current) SDL_SetTextureBlendMode(t.tex, current = mode);
                SDL_RenderCopy(r, t.tex, &pc.r, &dst);
                return true;
            });
        }
}

// Resampled once to w x h (pic.upright) and turned with bilinear sampling into a texture of
// its own, the least used one's texture reused once a picture has its fill of turned sizes.
PictureCache::Turned* PictureCache::turnInSoftware(Picture& pic, int w, int h, int step, int flip) {
    const float a = static_cast<float>(step) * kTurnStepDeg * kDegToRad;
    const float cs = std::cos(a), sn = std::sin(a);
    const int outW = static_cast<int>(std::ceil(std::fabs(w * cs) + std::fabs(h * sn))) + 2;
    const int outH = static_cast<int>(std::ceil(std::fabs(w * sn) + std::fabs(h * cs))) + 2;
    Turned* slot = nullptr;
    if (pic.turned.size() < kMaxTurnedPerPicture) {
        slot = &pic.turned.emplace_back();
    } else {
        slot = &*std::min_element(pic.turned.begin(), pic.turned.end(),
                                  [](const Turned& x, const Turned& y) { return x.lastUse < y.lastUse; });
    }
    if (!slot->tex || slot->texW < outW || slot->texH < outH) {
        SDL_DestroyTexture(slot->tex);
        slot->texW = std::max(outW, slot->texW);
        slot->texH = std::max(outH, slot->texH);
        slot->tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, slot->texW, slot->texH);
        if (!slot->tex) {
            pic.turned.clear();
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot->tex, SDL_BLENDMODE_BLEND);
    }
    *slot = {w, h, step, flip, slot->tex, slot->texW, slot->texH, outW, outH, frame};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot->tex, nullptr, &pixels, &pitch) != 0) return nullptr;
    turnInto(pic.upright, cs, sn, flip, static_cast<uint32_t*>(pixels), pitch / 4, outW, outH, slot->texW, slot->texH);
    SDL_UnlockTexture(slot->tex);
    return slot;
}

// Turns a picture into an ARGB target of outW x outH around both centres (inverse mapping,
// bilinear over premultiplied colour, stored straight); the rest of the texture is cleared.
void PictureCache::turnInto(const Image& src, float cs, float sn, int flip, uint32_t* dst, int stride, int outW, int outH,
                            int texW, int texH) {
    const int w = src.width, h = src.height;
    // Premultiplied and mirrored as asked, with a transparent border so every tap is inside.
    const int pw = w + 2;
    turnSrc.assign(static_cast<size_t>(pw) * (h + 2), 0u);
    const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = &src.pixels[src.at(0, fy ? h - 1 - y : y)];
        uint32_t* o = &turnSrc[static_cast<size_t>(y + 1) * pw + 1];
        for (int x = 0; x < w; ++x) {
            const uint8_t* q = in + 4 * (fx ? w - 1 - x : x);
            const uint32_t al = q[3];
            auto pm = [&](uint32_t c) { return (c * al + 127) / 255; };
            o[x] = (al << 24) | (pm(q[0]) << 16) | (pm(q[1]) << 8) | pm(q[2]);
        }
    }
    static const std::vector<uint32_t> inverse = [] {
        std::vector<uint32_t> v(256, 0);
        for (int al = 1; al < 256; ++al) v[al] = static_cast<uint32_t>((255u << 16) / al);
        return v;
    }();
    const float cx = outW * 0.5f, cy = outH * 0.5f, scx = w * 0.5f - 0.5f, scy = h * 0.5f - 0.5f;
    for (int y = 0; y < texH; ++y) {
        uint32_t* row = dst + static_cast<size_t>(y) * stride;
        std::fill(row, row + texW, 0u);
        if (y >= outH) continue;
        // Screen y points down: a counter-clockwise turn on screen maps back through +angle.
        const float dy = y + 0.5f - cy;
        float u = (0.5f - cx) * cs - dy * sn + scx, v = (0.5f - cx) * sn + dy * cs + scy;
        for (int x = 0; x < outW; ++x, u += cs, v += sn) {
            if (u <= -1.0f || v <= -1.0f || u >= w || v >= h) continue;
            const float fu = u + 1.0f, fv = v + 1.0f;  // in the bordered source
            const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
            const uint32_t ax = static_cast<uint32_t>((fu - x0) * 256.0f), ay = static_cast<uint32_t>((fv - y0) * 256.0f);
            const uint32_t* t0 = &turnSrc[static_cast<size_t>(y0) * pw + x0];
            const uint32_t* t1 = t0 + pw;
            const uint32_t w00 = (256 - ax) * (256 - ay), w10 = ax * (256 - ay), w01 = (256 - ax) * ay, w11 = ax * ay;
            auto ch = [&](int sh) {
                return (((t0[0] >> sh) & 255) * w00 + ((t0[1] >> sh) & 255) * w10 + ((t1[0] >> sh) & 255) * w01 +
                        ((t1[1] >> sh) & 255) * w11 + 32768) >> 16;
            };
            const uint32_t al = ch(24);
            if (al == 0) continue;
            const uint32_t inv = inverse[al];
            auto straight = [&](uint32_t c) { return std::min(255u, (c * inv + 32768) >> 16); };
            row[x] = (al << 24) | (straight(ch(16)) << 16) | (straight(ch(8)) << 8) | straight(ch(0));
        }
    }
}

// A turned picture copied 1:1 around the centre.
void PictureCache::drawTurnedInSoftware(const Turned& t, Vec2 centre) {
    const SDL_Rect src{0, 0, t.outW, t.outH};
    const SDL_Rect dst{static_cast<int>(std::lround(centre.x - t.outW * 0.5f)), static_cast<int>(std::lround(centre.y - t.outH * 0.5f)),
                       t.outW, t.outH};
    SDL_RenderCopy(r, t.tex, &src, &dst);
}

}  // namespace sl
