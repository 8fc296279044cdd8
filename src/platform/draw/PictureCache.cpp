#include "platform/draw/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/ImageScale.h"
#include "platform/draw/RenderSdl.h"

namespace sl {

namespace {

constexpr int kBand = 8;          // rows per piece band
constexpr int kMinRun = 16;       // shorter opaque or empty stretches go with the blended ones
constexpr size_t kMaxSizesPerPicture = 3;
constexpr int kTile = 256;                 // side of the tiles pictures are resampled in
constexpr long kBuildBudget = 4 * kTile * kTile;  // tile pixels resampled per frame at most
constexpr size_t kMaxAheadPixels = size_t(2560) * 1024;  // larger pictures are made only where seen
constexpr float kTurnStepDeg = 0.25f;      // angles drawn alike (a 200 px needle's tip moves < 0.5 px)
constexpr size_t kMaxTurnedPerPicture = 4;  // both gauges share a needle picture; so do the wheels
constexpr size_t kMaxTurnPixels = size_t(1024) * 1024;  // larger turned pictures go through SDL
constexpr int kScratch = 1024;  // side of the texture stand-in edges are scaled into
constexpr int kAnyTurn = -1;    // a device's turned picture: the upright one, for every angle

}  // namespace

void PictureCache::Sized::destroy() {
    for (Tile& t : tiles) SDL_DestroyTexture(t.tex);
    tiles.clear();
}

void PictureCache::Picture::destroy() {
    native.destroy();
    for (Sized& sz : scaled) sz.destroy();
    for (Turned& t : turned) SDL_DestroyTexture(t.tex);
    scaled.clear();
    turned.clear();
}

PictureCache::PictureCache(SDL_Renderer* r, MakingBudget& budget) : r(r), buildLeft(kBuildBudget), budget(budget) {
    gpu = drawsOnDevice(r);
}

PictureCache::~PictureCache() {
    SDL_DestroyTexture(scratch);
    for (auto& [k, pic] : pictures) pic.destroy();
}

// Cuts a picture into bands of rows and each band into runs of columns: empty runs are left
// out, fully opaque runs are copied without blending, the rest is blended. Bands cut alike are
// merged, so a picture's solid body becomes one piece.
std::vector<PictureCache::Piece> PictureCache::cutPieces(const Image& img) {
    enum : uint8_t { kEmpty, kMixed, kOpaque };
    struct Run {
        int x0, x1;
        uint8_t kind;
        bool operator==(const Run&) const = default;
    };
    struct Band {
        int y0, y1;
        std::vector<Run> runs;
    };
    std::vector<Band> bands;
    const int w = img.width, h = img.height;
    std::vector<uint8_t> any(w), all(w);
    for (int y0 = 0; y0 < h; y0 += kBand) {
        const int y1 = std::min(h, y0 + kBand);
        std::fill(any.begin(), any.end(), 0);
        std::fill(all.begin(), all.end(), 1);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = &img.pixels[img.at(0, y)];
            for (int x = 0; x < w; ++x) {
                const uint8_t a = row[x * 4 + 3];
                any[x] |= a != 0;
                all[x] &= a == 255;
            }
        }
        std::vector<Run> runs;
        for (int x = 0; x < w;) {
            const uint8_t kind = all[x] ? kOpaque : (any[x] ? kMixed : kEmpty);
            int e = x + 1;
            while (e < w && (all[e] ? kOpaque : (any[e] ? kMixed : kEmpty)) == kind) ++e;
            runs.push_back({x, e, kind});
            x = e;
        }
        // Short runs between others are not worth a piece of their own; the picture's own
        // empty ends always go.
        for (size_t i = 0; i < runs.size(); ++i) {
            Run& r = runs[i];
            const bool inner = i > 0 && i + 1 < runs.size();
            if (r.kind != kMixed && r.x1 - r.x0 < kMinRun && (r.kind == kOpaque || inner)) r.kind = kMixed;
        }
        std::vector<Run> merged;
        for (const Run& r : runs) {
            if (!merged.empty() && merged.back().kind == r.kind) merged.back().x1 = r.x1;
            else merged.push_back(r);
        }
        std::erase_if(merged, [](const Run& r) { return r.kind == kEmpty; });
        if (merged.empty()) continue;
        if (!bands.empty() && bands.back().y1 == y0 && bands.back().runs == merged) {
            bands.back().y1 = y1;
            continue;
        }
        bands.push_back({y0, y1, std::move(merged)});
    }
    std::vector<Piece> out;
    for (const Band& b : bands)
        for (const Run& r : b.runs) out.push_back({{r.x0, b.y0, r.x1 - r.x0, b.y1 - b.y0}, r.kind == kMixed});
    return out;
}

void PictureCache::add(const std::string& name, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return;
    Picture pic;
    if (!load(pic, image)) return;
    auto it = pictures.find(name);
    if (it != pictures.end()) it->second.destroy();
    pictures[name] = std::move(pic);
}

void PictureCache::addSource(const std::string& name, std::function<Image()> make) {
    auto it = pictures.find(name);
    if (it != pictures.end()) it->second.destroy();
    Picture pic;
    pic.source = std::move(make);
    pictures[name] = std::move(pic);
}

// Makes a picture's texture from its image; false when there is none.
bool PictureCache::load(Picture& pic, const Image& image) {
    pic.image = image;
    pic.native = makeWhole(image);
    if (!pic.texture()) return false;
    pic.opaque = true;
    for (size_t i = 3; i < image.pixels.size() && pic.opaque; i += 4) pic.opaque = image.pixels[i] == 255;
    return true;
}

// Makes a named picture now; false when it came out empty and was left out.
bool PictureCache::make(PictureMap::iterator it) {
    Picture& pic = it->second;
    std::erase(wanted, it);
    const MakingBudget::Making timed(budget);
    const std::function<Image()> source = std::move(pic.source);
    pic.source = nullptr;
    const Image image = source();
    const bool bad = image.width <= 0 || image.height <= 0 || !load(pic, image);
    if (bad) pictures.erase(it);
    return !bad;
}

// The picture of that name, made now if it was only named (or, drawing with the frame's
// budget spent, wanted first thing next frame); nullptr when there is none.
PictureCache::Picture* PictureCache::find(const std::string& name, Find* later) {
    auto it = pictures.find(name);
    if (it == pictures.end()) return nullptr;
    Picture& pic = it->second;
    if (pic.source) {
        if (later && !budget.workLeft()) {
            if (std::find(wanted.begin(), wanted.end(), it) == wanted.end()) wanted.push_back(it);
            *later = Find::Later;
            return nullptr;
        }
        if (!make(it)) return nullptr;
    }
    return &pic;
}

void PictureCache::beginFrame() {
    ++frame;
    buildLeft = kBuildBudget;
    drawnSizes.clear();
    // The pictures a frame wanted and could not make come first, while the budget lasts (the
    // first always): they show nothing until made, where tiles and turned sizes have stand-ins.
    while (!wanted.empty() && budget.workLeft()) {
        if (wanted.front()->second.source) make(wanted.front());  // (which takes it off the list)
        else wanted.erase(wanted.begin());                        // made meanwhile
    }
}

void PictureCache::renewBudget() { buildLeft = kBuildBudget; }

// What is left of the frame's budget goes to the off-screen tiles of the sizes drawn, so
// scrolling brings ready tiles on screen.
void PictureCache::buildAhead() {
    if (!budget.workLeft()) {
        drawnSizes.clear();
        return;
    }
    for (const DrawnSize& d : drawnSizes) {
        for (Sized& sz : d.pic->scaled) {
            if (sz.w != d.w || sz.h != d.h || static_cast<size_t>(sz.w) * sz.h > kMaxAheadPixels) continue;
            bool more = true;
            for (int row = 0; row < sz.rows && more; ++row)
                for (int col = 0; col < sz.cols && more; ++col) {
                    Tile& t = sz.tiles[static_cast<size_t>(row) * sz.cols + col];
                    if (!t.built) more = build(*d.pic, sz, t, col, row);
                }
        }
        if (buildLeft <= 0 || !budget.workLeft()) break;
    }
    drawnSizes.clear();
}

// A texture in the drawing target's own pixel format, so SDL copies and blends it with its
// fast blitters rather than converting every pixel. One a device scales or turns while drawing
// samples smoothly; one only ever copied 1:1 (a tile) takes the nearest pixel, the same
// picture that llvmpipe copies several times faster.
SDL_Texture* PictureCache::makeTexture(const Image& img, bool scaledWhileDrawn) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) return nullptr;
    std::vector<uint8_t> argb(img.pixels.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), img.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureScaleMode(t, gpu && scaledWhileDrawn ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// A picture as a single tile, ready to draw.
PictureCache::Sized PictureCache::makeWhole(const Image& img) {
    Sized s;
    s.w = s.tileW = img.width;
    s.h = s.tileH = img.height;
    s.cols = s.rows = 1;
    s.tiles.push_back({makeTexture(img, true), cutPieces(img), true});
    s.lastUse = frame;
    return s;
}

// Whether drawing this picture there (as draw would) leaves none of the frame showing.
bool PictureCache::coversFrame(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint) {
    // Asking makes nothing: a picture not made yet covers nothing (this frame is cleared).
    const auto it = pictures.find(name);
    const Picture* pic = it == pictures.end() || it->second.source ? nullptr : &it->second;
    if (!pic || !pic->opaque || rotationDeg != 0.0f || size.x <= 0 || size.y <= 0 || toSdl(tint).a != 255) return false;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const int pw = static_cast<int>(std::lround(size.x)), ph = static_cast<int>(std::lround(size.y));
    // Either copy path covers at least the pixels whose centres fall inside.
    const int x0 = static_cast<int>(std::ceil(centre.x - pw * 0.5f)) + 1, y0 = static_cast<int>(std::ceil(centre.y - ph * 0.5f)) + 1;
    return x0 <= 0 && y0 <= 0 && x0 + pw - 2 >= ow && y0 + ph - 2 >= oh;
}

// The picture at exactly w x h pixels: the original or a grid of tiles to be filled in.
PictureCache::Sized* PictureCache::sized(Picture& pic, int w, int h) {
    if (w == pic.native.w && h == pic.native.h) return &pic.native;
    for (Sized& s : pic.scaled)
        if (s.w == w && s.h == h) {
            s.lastUse = frame;
            return &s;
        }
    // Sizes no longer drawn (before a zoom or resize) give way first.
    std::sort(pic.scaled.begin(), pic.scaled.end(), [](const Sized& x, const Sized& y) { return x.lastUse > y.lastUse; });
    while (!pic.scaled.empty() && (pic.scaled.size() >= kMaxSizesPerPicture || pic.scaled.back().lastUse + 2 < frame)) {
        pic.scaled.back().destroy();
        pic.scaled.pop_back();
    }
    Sized s;
    s.w = w;
    s.h = h;
    s.tileW = std::min(w, kTile);
    s.tileH = std::min(h, kTile);
    s.cols = (w + s.tileW - 1) / s.tileW;
    s.rows = (h + s.tileH - 1) / s.tileH;
    s.tiles.resize(static_cast<size_t>(s.cols) * s.rows);
    s.lastUse = frame;
    pic.scaled.push_back(std::move(s));
    return &pic.scaled.back();
}

// Resamples one tile when this frame's budget allows; false leaves it for a later frame.
bool PictureCache::build(const Picture& pic, Sized& sz, Tile& t, int col, int row) {
    const int x0 = col * sz.tileW, y0 = row * sz.tileH;
    const int tw = std::min(sz.tileW, sz.w - x0), th = std::min(sz.tileH, sz.h - y0);
    if (buildLeft <= 0 || !budget.workLeft()) return false;
    buildLeft -= static_cast<long>(tw) * th;
    const MakingBudget::Making timed(budget);
    const Image img = scaleImageRegion(pic.image, sz.w, sz.h, x0, y0, tw, th);
    t.pieces = cutPieces(img);
    t.tex = t.pieces.empty() ? nullptr : makeTexture(img, false);
    t.built = true;
    return true;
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
    for (const Piece& pc : orig.pieces) {
        const int px0 = dstX(pc.r.x), px1 = dstX(pc.r.x + pc.r.w);
        const int py0 = dstY(pc.r.y), py1 = dstY(pc.r.y + pc.r.h);
        const int d0x = std::max(px0, clip.x), d1x = std::min(px1, cx1);
        const int d0y = std::max(py0, clip.y), d1y = std::min(py1, cy1);
        if (d1x <= d0x || d1y <= d0y) continue;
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
        if (pc.blend && blendScaled(pic, x0, y0, w, h, pc.r, dst, tint)) continue;
        const SDL_BlendMode mode = pc.blend || tint.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (mode != current) SDL_SetTextureBlendMode(whole, current = mode);
        SDL_RenderCopy(r, whole, &src, &dst);
    }
}

// Draws a picture at w x h with its top-left at (x0, y0), unturned: tiles copied 1:1, piece
// by piece (opaque stretches without blending, nothing off screen); tiles not made yet are
// scaled from the original while drawing.
void PictureCache::drawUpright(Picture& pic, int x0, int y0, int w, int h, SDL_Color tint) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    if (x0 >= ow || y0 >= oh || x0 + w <= 0 || y0 + h <= 0) return;
    Sized& sz = *sized(pic, w, h);
    if (&sz != &pic.native) drawnSizes.push_back({&pic, w, h});
    const bool seeThrough = tint.a < 255;
    const int c0 = std::max(0, -x0 / sz.tileW), c1 = std::min(sz.cols - 1, (ow - 1 - x0) / sz.tileW);
    const int r0 = std::max(0, -y0 / sz.tileH), r1 = std::min(sz.rows - 1, (oh - 1 - y0) / sz.tileH);
    if (gpu) {
        // Until every tile on screen is made, the device scales the whole picture: one copy,
        // and no texture written again while drawing.
        bool ready = true;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                Tile& t = sz.tiles[static_cast<size_t>(row) * sz.cols + col];
                if (!t.built && !build(pic, sz, t, col, row)) ready = false;
            }
        if (!ready) {
            SDL_Texture* whole = pic.texture();
            SDL_SetTextureColorMod(whole, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(whole, tint.a);
            SDL_SetTextureBlendMode(whole, pic.opaque && !seeThrough ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect dst{x0, y0, w, h};
            SDL_RenderCopy(r, whole, nullptr, &dst);
            return;
        }
    }
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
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
            if (gpu) {
                // One copy a tile: a device blends at no cost, each draw costs the same.
                const bool blend = seeThrough || std::any_of(t.pieces.begin(), t.pieces.end(), [](const Piece& pc) { return pc.blend; });
                SDL_SetTextureBlendMode(t.tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                const SDL_Rect dst{tx, ty, std::min(sz.tileW, w - col * sz.tileW), std::min(sz.tileH, h - row * sz.tileH)};
                SDL_RenderCopy(r, t.tex, nullptr, &dst);
                continue;
            }
            SDL_BlendMode current = SDL_BLENDMODE_INVALID;
            for (const Piece& pc : t.pieces) {
                const SDL_Rect dst{tx + pc.r.x, ty + pc.r.y, pc.r.w, pc.r.h};
                if (dst.x >= ow || dst.y >= oh || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) continue;
                const SDL_BlendMode mode = pc.blend || seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
                if (mode != current) SDL_SetTextureBlendMode(t.tex, current = mode);
                SDL_RenderCopy(r, t.tex, &pc.r, &dst);
            }
        }
}

// The picture at w x h turned by a multiple of the angle step (counter-clockwise on screen)
// and mirrored as asked: made by resampling once to w x h and turning that with bilinear
// sampling, kept while the same angle is drawn again.
PictureCache::Turned* PictureCache::turned(Picture& pic, int w, int h, int step, int flip) {
    if (gpu) step = flip = kAnyTurn;  // the device turns and mirrors the upright picture
    for (Turned& t : pic.turned)
        if (t.w == w && t.h == h && t.step == step && t.flip == flip) {
            t.lastUse = frame;
            return &t;
        }
    if (!budget.workLeft()) return nullptr;  // the picture as loaded is turned while drawing meanwhile
    const MakingBudget::Making timed(budget);
    if (pic.upright.width != w || pic.upright.height != h) pic.upright = scaleImage(pic.image, w, h);
    if (gpu) {
        if (pic.turned.size() >= kMaxTurnedPerPicture) {
            auto oldest = std::min_element(pic.turned.begin(), pic.turned.end(),
                                           [](const Turned& x, const Turned& y) { return x.lastUse < y.lastUse; });
            SDL_DestroyTexture(oldest->tex);
            pic.turned.erase(oldest);
        }
        SDL_Texture* tex = makeTexture(pic.upright, true);
        if (!tex) return nullptr;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        pic.turned.push_back({w, h, step, flip, tex, w, h, w, h, frame});
        return &pic.turned.back();
    }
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
void PictureCache::turnInto(const Image& src, float cs, float sn, int flip, uint32_t* dst, int stride, int outW, int outH, int texW,
              int texH) {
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

bool PictureCache::draw(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint) {
    Find later = Find::Ready;
    Picture* found = find(name, &later);
    if (!found) return later == Find::Later;  // a device draws it from the next frame on
    Picture& pic = *found;
    const bool flipX = size.x < 0, flipY = size.y < 0;
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    const int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
    if (pw <= 0 || ph <= 0) return true;
    const SDL_Color s = toSdl(tint);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const float turns = rotationDeg / 360.0f;
    const int step = static_cast<int>(std::lround((turns - std::floor(turns)) * 360.0f / kTurnStepDeg)) %
                     static_cast<int>(std::lround(360.0f / kTurnStepDeg));
    if (step == 0 && flip == 0) {
        drawUpright(pic, static_cast<int>(std::lround(centre.x - pw * 0.5f)), static_cast<int>(std::lround(centre.y - ph * 0.5f)),
                       pw, ph, s);
        return true;
    }
    // Turned ourselves and copied 1:1: SDL's textured triangles cost several times more per pixel.
    Turned* t = static_cast<size_t>(pw) * ph <= kMaxTurnPixels ? turned(pic, pw, ph, step, flip) : nullptr;
    if (!t) {
        SDL_Texture* tex = pic.texture();
        SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
        SDL_SetTextureAlphaMod(tex, s.a);
        SDL_SetTextureBlendMode(tex, pic.opaque && s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // A textured quad: the software renderer's rotated copy builds a new surface every call.
        const float cs = std::cos(rotationDeg * kDegToRad), sn = std::sin(rotationDeg * kDegToRad);
        const float hx = w * 0.5f, hy = h * 0.5f;
        const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
        const SDL_Color white{255, 255, 255, 255};
        auto corner = [&](float lx, float ly, float u, float v) {
            // Screen y points down, so a counter-clockwise turn on screen flips the sine's sign.
            return SDL_Vertex{{centre.x + lx * cs + ly * sn, centre.y - lx * sn + ly * cs}, white, {u, v}};
        };
        const SDL_Vertex q[4] = {corner(-hx, -hy, u0, v0), corner(hx, -hy, u1, v0), corner(hx, hy, u1, v1),
                                 corner(-hx, hy, u0, v1)};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, tex, q, 4, idx, 6);
        return true;
    }
    SDL_SetTextureColorMod(t->tex, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t->tex, s.a);
    if (gpu) {
        // SDL turns clockwise on screen.
        const SDL_FRect dst{centre.x - pw * 0.5f, centre.y - ph * 0.5f, static_cast<float>(pw), static_cast<float>(ph)};
        SDL_RenderCopyExF(r, t->tex, nullptr, &dst, -rotationDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
        return true;
    }
    const SDL_Rect src{0, 0, t->outW, t->outH};
    const SDL_Rect dst{static_cast<int>(std::lround(centre.x - t->outW * 0.5f)), static_cast<int>(std::lround(centre.y - t->outH * 0.5f)),
                       t->outW, t->outH};
    SDL_RenderCopy(r, t->tex, &src, &dst);
    return true;
}

}  // namespace sl
