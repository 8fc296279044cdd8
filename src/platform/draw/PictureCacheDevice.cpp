#include <algorithm>

#include "platform/draw/PictureCache.h"
#include "platform/draw/RenderSdl.h"

// A graphics device's way of drawing the pictures (OpenGL; Mesa's llvmpipe under Xvfb): it
// scales, turns and blends at no cost per pixel to the CPU, but waits for everything queued
// whenever a texture it is drawing with is written again. So no texture is written in a steady
// frame: a stand-in is the picture's own texture scaled, a turned picture its upright texture
// turned while drawing, and every tile one copy.

namespace sl {

// Until every tile on screen is made, the device scales the whole picture: one copy, and no
// texture written again while drawing. Then one copy a tile. Tiles are made once their size
// has settled (a zoom draws every frame at a new one).
void PictureCache::drawUprightOnDevice(Picture& pic, Sized& sz, const TilesShown& on, SDL_Color tint) {
    const int x0 = on.x0, y0 = on.y0, w = on.w, h = on.h;
    const bool seeThrough = tint.a < 255;
    bool ready = true;
    const bool make = settled(sz);
    for (int row = on.r0; row <= on.r1; ++row)
        for (int col = on.c0; col <= on.c1; ++col) {
            Tile& t = sz.tiles[static_cast<size_t>(row) * sz.cols + col];
            if (!t.built && (!make || !build(pic, sz, t, col, row))) ready = false;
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
    for (int row = on.r0; row <= on.r1; ++row)
        for (int col = on.c0; col <= on.c1; ++col) {
            Tile& t = sz.tiles[static_cast<size_t>(row) * sz.cols + col];
            const int tx = x0 + col * sz.tileW, ty = y0 + row * sz.tileH;
            if (!t.tex) continue;
            SDL_SetTextureColorMod(t.tex, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(t.tex, tint.a);
            // One copy a tile: a device blends at no cost, each draw costs the same.
            const bool blend = seeThrough || std::any_of(t.pieces.begin(), t.pieces.end(), [](const Piece& pc) { return pc.blend; });
            SDL_SetTextureBlendMode(t.tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            const SDL_Rect dst{tx, ty, std::min(sz.tileW, w - col * sz.tileW), std::min(sz.tileH, h - row * sz.tileH)};
            SDL_RenderCopy(r, t.tex, nullptr, &dst);
        }
}

// The picture resampled to w x h (pic.upright) as a texture of its own, drawn turned and
// mirrored at every angle; the least used one goes once a picture has its fill.
PictureCache::Turned* PictureCache::turnOnDevice(Picture& pic, int w, int h, int step, int flip) {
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

// A turned picture: its upright texture turned and mirrored while drawing.
void PictureCache::drawTurnedOnDevice(const Turned& t, Vec2 centre, int pw, int ph, float rotationDeg, int flip) {
    // SDL turns clockwise on screen.
    const SDL_FRect dst{centre.x - pw * 0.5f, centre.y - ph * 0.5f, static_cast<float>(pw), static_cast<float>(ph)};
    SDL_RenderCopyExF(r, t.tex, nullptr, &dst, -rotationDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace sl
