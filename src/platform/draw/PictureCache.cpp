#include "platform/draw/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/ImageScale.h"
#include "platform/draw/RenderSdl.h"

// What both drawing paths share: the pictures, made when first drawn, their sizes and tiles,
// and where a drawing goes. The software renderer's way of drawing them is in
// PictureCacheSoftware.cpp, a graphics device's in PictureCacheDevice.cpp.

namespace sl {

namespace {

constexpr int kBand = 8;          // rows per piece band
constexpr int kMinRun = 16;       // shorter opaque or empty stretches go with the blended ones
constexpr size_t kMaxSizesPerPicture = 3;
constexpr int kTile = 256;                 // side of the tiles pictures are resampled in
constexpr long kBuildBudget = 4 * kTile * kTile;  // tile pixels resampled per frame at most
constexpr size_t kMaxAheadPixels = size_t(2560) * 1024;  // larger pictures are made only where seen
constexpr size_t kMaxTurnPixels = size_t(1024) * 1024;  // larger turned pictures go through SDL
constexpr int kAnyTurn = -1;    // a device's turned picture: the upright one, for every angle
// Textures and pieces lists of tiles gone, kept for the tiles made next (a zoom replaces one
// size's tiles with another's), up to this many texture pixels.
constexpr long kSpareTexturePixels = 48L * kTile * kTile;
constexpr size_t kSpareTextures = 64;
constexpr size_t kSpareCuts = 512;
constexpr size_t kCutRoom = 64;   // pieces a new tile's list has room for (most tiles have fewer)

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
    // The spare rooms are made with the cache, so that even the first zoom's tiles are made
    // without allocating (about 700 KB).
    spareTextures.reserve(kSpareTextures);
    spareCuts.resize(kSpareCuts);
    for (std::vector<Piece>& c : spareCuts) c.reserve(kCutRoom);
}

PictureCache::~PictureCache() {
    SDL_DestroyTexture(scratch);
    for (auto& [k, pic] : pictures) pic.destroy();
    for (SDL_Texture* t : spareTextures) SDL_DestroyTexture(t);
}

// A size's tiles go: their textures (while the spare room lasts; a device's only when the size
// has not been drawn for a while, since writing a texture it has queued makes it wait) and their
// pieces lists are kept for the tiles made next.
void PictureCache::release(Sized& sz) {
    const bool texturesKept = !gpu || sz.lastUse + 2 < frame;
    for (Tile& t : sz.tiles) {
        if (t.tex) {
            int w = 0, h = 0;
            SDL_QueryTexture(t.tex, nullptr, nullptr, &w, &h);
            if (texturesKept && spareTextures.size() < kSpareTextures &&
                spareTexturePixels + static_cast<long>(w) * h <= kSpareTexturePixels) {
                spareTexturePixels += static_cast<long>(w) * h;
                spareTextures.push_back(t.tex);
            } else {
                SDL_DestroyTexture(t.tex);
            }
            t.tex = nullptr;
        }
        if (t.pieces.capacity() > 0 && spareCuts.size() < kSpareCuts) {
            t.pieces.clear();
            spareCuts.push_back(std::move(t.pieces));
        }
    }
    // The slot and its tile list stay with the picture for its next size.
    sz.tiles.clear();
    sz.w = sz.h = sz.cols = sz.rows = 0;
    sz.lastUse = 0;
}

// A tile's texture of w x h: a spare one of that size, else a new one.
SDL_Texture* PictureCache::tileTexture(int w, int h) {
    for (size_t i = 0; i < spareTextures.size(); ++i) {
        int tw = 0, th = 0;
        SDL_QueryTexture(spareTextures[i], nullptr, nullptr, &tw, &th);
        if (tw != w || th != h) continue;
        SDL_Texture* t = spareTextures[i];
        spareTextures[i] = spareTextures.back();
        spareTextures.pop_back();
        spareTexturePixels -= static_cast<long>(w) * h;
        return t;
    }
    return SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
}

// Cuts a picture into bands of rows and each band into runs of columns: empty runs are left
// out, fully opaque runs are copied without blending, the rest is blended. Bands cut alike are
// merged, so a picture's solid body becomes one piece. Works in the cache's own rooms.
void PictureCache::cutPieces(const Image& img, std::vector<Piece>& out) {
    using Run = CutRooms::Run;
    CutRooms& c = cutRooms;
    const int w = img.width, h = img.height;
    c.any.assign(static_cast<size_t>(w), 0);
    c.all.assign(static_cast<size_t>(w), 1);
    c.bands.clear();
    c.bandRuns.clear();
    for (int y0 = 0; y0 < h; y0 += kBand) {
        const int y1 = std::min(h, y0 + kBand);
        std::fill(c.any.begin(), c.any.end(), 0);
        std::fill(c.all.begin(), c.all.end(), 1);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = &img.pixels[img.at(0, y)];
            for (int x = 0; x < w; ++x) {
                const uint8_t a = row[x * 4 + 3];
                c.any[x] |= a != 0;
                c.all[x] &= a == 255;
            }
        }
        std::vector<Run>& runs = c.runs;
        runs.clear();
        for (int x = 0; x < w;) {
            const uint8_t kind = c.all[x] ? Run::kOpaque : (c.any[x] ? Run::kMixed : Run::kEmpty);
            int e = x + 1;
            while (e < w && (c.all[e] ? Run::kOpaque : (c.any[e] ? Run::kMixed : Run::kEmpty)) == kind) ++e;
            runs.push_back({x, e, kind});
            x = e;
        }
        // Short runs between others are not worth a piece of their own; the picture's own
        // empty ends always go.
        for (size_t i = 0; i < runs.size(); ++i) {
            Run& r = runs[i];
            const bool inner = i > 0 && i + 1 < runs.size();
            if (r.kind != Run::kMixed && r.x1 - r.x0 < kMinRun && (r.kind == Run::kOpaque || inner)) r.kind = Run::kMixed;
        }
        std::vector<Run>& merged = c.merged;
        merged.clear();
        for (const Run& r : runs) {
            if (!merged.empty() && merged.back().kind == r.kind) merged.back().x1 = r.x1;
            else merged.push_back(r);
        }
        std::erase_if(merged, [](const Run& r) { return r.kind == Run::kEmpty; });
        if (merged.empty()) continue;
        if (!c.bands.empty()) {
            CutRooms::Band& last = c.bands.back();
            if (last.y1 == y0 && std::equal(merged.begin(), merged.end(), c.bandRuns.begin() + static_cast<std::ptrdiff_t>(last.first),
                                            c.bandRuns.begin() + static_cast<std::ptrdiff_t>(last.first + last.count))) {
                last.y1 = y1;
                continue;
            }
        }
        c.bands.push_back({y0, y1, c.bandRuns.size(), merged.size()});
        c.bandRuns.insert(c.bandRuns.end(), merged.begin(), merged.end());
    }
    out.clear();
    for (const CutRooms::Band& b : c.bands)
        for (size_t i = b.first; i < b.first + b.count; ++i) {
            const Run& r = c.bandRuns[i];
            out.push_back({{r.x0, b.y0, r.x1 - r.x0, b.y1 - b.y0}, r.kind == Run::kMixed});
        }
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
    pic.scaled.reserve(kMaxSizesPerPicture);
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
            if (sz.w != d.w || sz.h != d.h || static_cast<size_t>(sz.w) * sz.h > kMaxAheadPixels || !settled(sz)) continue;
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
    return fillTexture(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height),
                       img, scaledWhileDrawn);
}

// Writes a picture into a texture of its size (made or spare) and sets how it samples.
SDL_Texture* PictureCache::fillTexture(SDL_Texture* t, const Image& img, bool scaledWhileDrawn) {
    if (!t) return nullptr;
    argb.resize(img.pixels.size());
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
    Tile t;
    t.tex = makeTexture(img, true);
    cutPieces(img, t.pieces);
    t.built = true;
    s.tiles.push_back(std::move(t));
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
    // Sizes no longer drawn (before a zoom or resize) give way first, the oldest first; their
    // slots, free, go last.
    std::sort(pic.scaled.begin(), pic.scaled.end(), [](const Sized& x, const Sized& y) {
        if ((x.w > 0) != (y.w > 0)) return x.w > 0;
        return x.lastUse > y.lastUse;
    });
    size_t live = 0;
    while (live < pic.scaled.size() && pic.scaled[live].w > 0) ++live;
    while (live > 0 && (live >= kMaxSizesPerPicture || pic.scaled[live - 1].lastUse + 2 < frame)) release(pic.scaled[--live]);
    if (live == pic.scaled.size()) pic.scaled.emplace_back();  // within the room made with the picture
    Sized& s = pic.scaled[live];
    s.w = w;
    s.h = h;
    s.tileW = std::min(w, kTile);
    s.tileH = std::min(h, kTile);
    s.cols = (w + s.tileW - 1) / s.tileW;
    s.rows = (h + s.tileH - 1) / s.tileH;
    // Every slot of the picture has room for the most tiles any of its sizes has had, so that
    // a zoom back through sizes drawn before finds the room in whichever slot is free; twice
    // that when it grows, so that a zoom's next few sizes fit too.
    const size_t n = static_cast<size_t>(s.cols) * s.rows;
    if (n > pic.tileRoom) pic.tileRoom = 2 * n;
    for (Sized& slot : pic.scaled) slot.tiles.reserve(pic.tileRoom);
    s.tiles.resize(n);
    s.firstUse = s.lastUse = frame;
    return &s;
}

// Resamples one tile when this frame's budget allows; false leaves it for a later frame.
bool PictureCache::build(const Picture& pic, Sized& sz, Tile& t, int col, int row) {
    const int x0 = col * sz.tileW, y0 = row * sz.tileH;
    const int tw = std::min(sz.tileW, sz.w - x0), th = std::min(sz.tileH, sz.h - y0);
    if (buildLeft <= 0 || !budget.workLeft()) return false;
    buildLeft -= static_cast<long>(tw) * th;
    const MakingBudget::Making timed(budget);
    scaleImageRegionInto(pic.image, sz.w, sz.h, x0, y0, tw, th, made, scaleRooms);
    if (t.pieces.capacity() == 0) {
        if (!spareCuts.empty()) {
            t.pieces.swap(spareCuts.back());
            spareCuts.pop_back();
        } else {
            t.pieces.reserve(kCutRoom);
        }
    }
    cutPieces(made, t.pieces);
    t.tex = t.pieces.empty() ? nullptr : fillTexture(tileTexture(tw, th), made, false);
    t.built = true;
    return true;
}

// Draws a picture at w x h with its top-left at (x0, y0), unturned, in tiles (the tiles on
// screen, each made when the frame's budget allows), the way the renderer draws.
void PictureCache::drawUpright(Picture& pic, int x0, int y0, int w, int h, SDL_Color tint) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    if (x0 >= ow || y0 >= oh || x0 + w <= 0 || y0 + h <= 0) return;
    Sized& sz = *sized(pic, w, h);
    if (&sz != &pic.native) drawnSizes.push_back({&pic, w, h});
    const TilesShown shown{x0, y0, w, h, ow, oh,
                           std::max(0, -x0 / sz.tileW), std::min(sz.cols - 1, (ow - 1 - x0) / sz.tileW),
                           std::max(0, -y0 / sz.tileH), std::min(sz.rows - 1, (oh - 1 - y0) / sz.tileH)};
    if (gpu) drawUprightOnDevice(pic, sz, shown, tint);
    else drawUprightInSoftware(pic, sz, shown, tint);
}

// The picture at w x h turned by a multiple of the angle step (counter-clockwise on screen)
// and mirrored as asked, kept while the same angle is drawn again; made from the picture
// resampled once to w x h. nullptr while the frame's budget is spent.
PictureCache::Turned* PictureCache::turned(Picture& pic, int w, int h, int step, int flip) {
    if (gpu) step = flip = kAnyTurn;  // the device turns and mirrors the upright picture
    for (Turned& t : pic.turned)
        if (t.w == w && t.h == h && t.step == step && t.flip == flip) {
            t.lastUse = frame;
            return &t;
        }
    if (!budget.workLeft()) return nullptr;  // the picture as loaded is turned while drawing meanwhile
    const MakingBudget::Making timed(budget);
    if (pic.upright.width != w || pic.upright.height != h) scaleImageRegionInto(pic.image, w, h, 0, 0, w, h, pic.upright, scaleRooms);
    return gpu ? turnOnDevice(pic, w, h, step, flip) : turnInSoftware(pic, w, h, step, flip);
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
    if (gpu) drawTurnedOnDevice(*t, centre, pw, ph, rotationDeg, flip);
    else drawTurnedInSoftware(*t, centre);
    return true;
}

}  // namespace sl
