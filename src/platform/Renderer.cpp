/*
 * Draws a World through an SDL renderer, either into an offscreen surface or into a window.
 * drawWorld updates the shared view from the camera, clears the target, draws sprites and terrain
 * from far to near, and then draws the UI objects on top. Images must be registered with addImage
 * before drawImage can find them; text textures are made on demand and cached in Impl, which owns
 * all SDL objects. Flat polygons are queued as triangles in Impl::verts and sent in one colour by
 * flushTriangles. A frame can be copied back with readPixels, or shown with present.
 */
#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/Window.h"
#include "platform/World.h"

namespace sl {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Upper limit on cached text textures; drawText evicts one before it would go past this.
constexpr size_t kTextCacheMax = 512;

// Channels are clamped before scaling, because a value outside 0 to 1 would wrap in the 8-bit
// cast. 0.5 becomes 127.5 and rounds to 128.
SDL_Color toSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The colour is part of the key because the glyphs are rendered in their final colour, so the same
// words in two colours need two textures.
struct TextKey {
    std::string text;
    int px;
    uint32_t rgba;
    bool operator<(const TextKey& o) const { return std::tie(text, px, rgba) < std::tie(o.text, o.px, o.rgba); }
};

// A cached text picture with its size in pixels. lastUse holds the value of Impl::useClock at the
// latest draw, so the smallest value marks the entry unused for longest.
struct TextTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    unsigned long long lastUse = 0;
};

}  // namespace

struct Renderer::Impl {
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Renderer* r = nullptr;
    bool ttfOpen = false;
    std::map<std::string, SDL_Texture*> textures;
    std::map<int, TTF_Font*> fonts;
    std::map<TextKey, TextTexture> texts;
    unsigned long long useClock = 0;
    RenderStyle style;
    std::vector<SDL_Vertex> verts;

    // The order matters: textures belong to the renderer and go before it, the software renderer
    // draws into the surface and goes before that, and fonts are closed before TTF_Quit.
    ~Impl() {
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex);
        for (auto& [k, t] : textures) SDL_DestroyTexture(t);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
        if (ttfOpen) TTF_Quit();
    }

    // Opens each size once. A failed open is stored as null too, so a missing font file is not
    // tried again on every draw.
    TTF_Font* font(int px) {
        auto it = fonts.find(px);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = ttfOpen ? TTF_OpenFont(kFontPath, px) : nullptr;
        fonts[px] = f;
        return f;
    }

    void setColor(Color c) {
        const SDL_Color s = toSdl(c);
        SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    }

    // Gives the whole queue one colour, draws it and empties it. Callers must flush before they
    // queue triangles of another colour. With no index list, every three vertices in a row form
    // one triangle.
    void flushTriangles(Color c) {
        if (verts.empty()) return;
        const SDL_Color s = toSdl(c);
        for (SDL_Vertex& v : verts) v.color = s;
        SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        verts.clear();
    }
    void tri(Vec2 a, Vec2 b, Vec2 c) {
        verts.push_back({{a.x, a.y}, {}, {}});
        verts.push_back({{b.x, b.y}, {}, {}});
        verts.push_back({{c.x, c.y}, {}, {}});
    }
};

// A failed TTF_Init is not fatal: ttfOpen stays false, font() yields null and drawText draws
// nothing, while shapes and images still work.
Renderer::Renderer(std::unique_ptr<Impl> impl) : p(std::move(impl)) {
    SDL_SetRenderDrawBlendMode(p->r, SDL_BLENDMODE_BLEND);
    p->ttfOpen = TTF_Init() == 0;
}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::offscreen(int width, int height, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    // If this fails, the Impl destructor frees the surface made above.
    impl->r = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->r) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Tries SDL's default driver choice first and falls back to software rendering. The window must
// outlive the renderer, which draws into it.
std::unique_ptr<Renderer> Renderer::forWindow(Window& window, bool vsync, std::string& error) {
    auto impl = std::make_unique<Impl>();
    auto* w = static_cast<SDL_Window*>(window.nativeHandle());
    impl->r = SDL_CreateRenderer(w, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!impl->r) impl->r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->r) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Expects four bytes a pixel with alpha last, and rows without padding. An empty image or a failed
// texture is ignored, and any earlier picture of that name then stays in use.
void Renderer::addImage(const std::string& name, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return;
    SDL_Texture* t = SDL_CreateTexture(p->r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    bool opaque = true;
    // Looks at every fourth byte, starting with the first pixel's alpha at index 3, and stops at
    // the first pixel that is not fully opaque.
    for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
    // Blending costs the software renderer dearly; opaque pictures are copied instead.
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Pictures scaled down on screen look far better filtered.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // An old texture under the same name is destroyed first, or replacing the pointer would leak
    // it.
    auto it = p->textures.find(name);
    if (it != p->textures.end()) SDL_DestroyTexture(it->second);
    p->textures[name] = t;
}

bool Renderer::hasImage(const std::string& name) const { return p->textures.count(name) != 0; }

RenderStyle& Renderer::style() { return p->style; }

Vec2 Renderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(p->r, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::clear(Color c) {
    p->setColor(c);
    SDL_RenderClear(p->r);
}

// Every triangle shares the first point, so the outline should be convex. Four points give (0,1,2)
// and (0,2,3); fewer than three draw nothing. Writing i + 1 on the left avoids unsigned
// wrap-around on an empty list.
void Renderer::fillFan(const std::vector<Vec2>& pts, Color c) {
    for (size_t i = 1; i + 1 < pts.size(); ++i) p->tri(pts[0], pts[i], pts[i + 1]);
    p->flushTriangles(c);
}

void Renderer::fillRect(Vec2 topLeft, Vec2 size, Color c) {
    p->setColor(c);
    const SDL_FRect rc{topLeft.x, topLeft.y, size.x, size.y};
    SDL_RenderFillRectF(p->r, &rc);
}

// Returns false if no image has that name, which lets callers draw a plain rectangle instead. A
// negative width or height mirrors the picture on that axis.
bool Renderer::drawImage(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint) {
    auto it = p->textures.find(name);
    if (it == p->textures.end()) return false;
    const SDL_Color s = toSdl(tint);
    // The tint is stored in the texture and lasts beyond this call, so it has to be set on every
    // draw, even for white.
    SDL_SetTextureColorMod(it->second, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(it->second, s.a);
    const bool flipX = size.x < 0, flipY = size.y < 0;
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotationDeg == 0.0f && flip == 0) {
        SDL_RenderCopyF(p->r, it->second, nullptr, &dst);
        return true;
    }
    // A textured quad: the software renderer's rotated copy builds a new surface every call.
    const float cs = std::cos(rotationDeg * kDegToRad), sn = std::sin(rotationDeg * kDegToRad);
    const float hx = w * 0.5f, hy = h * 0.5f;
    // Mirroring swaps the texture coordinates and leaves the corners in place: with flipX, u runs
    // from 1 on the left to 0 on the right.
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const SDL_Color white{255, 255, 255, 255};
    auto corner = [&](float lx, float ly, float u, float v) {
        // Screen y points down, so a counter-clockwise turn on screen flips the sine's sign.
        return SDL_Vertex{{centre.x + lx * cs + ly * sn, centre.y - lx * sn + ly * cs}, white, {u, v}};
    };
    const SDL_Vertex q[4] = {corner(-hx, -hy, u0, v0), corner(hx, -hy, u1, v0), corner(hx, hy, u1, v1),
                             corner(-hx, hy, u0, v1)};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(p->r, it->second, q, 4, idx, 6);
    return true;
}

void Renderer::drawText(const std::string& text, Vec2 pos, float pixelHeight, Color c, int align) {
    if (text.empty()) return;
    // Very small sizes are raised to 6 pixels. Rounding to whole pixels also lets nearly equal
    // heights share a font and a cache entry.
    const int px = std::max(6, static_cast<int>(std::lround(pixelHeight)));
    const SDL_Color s = toSdl(c);
    const TextKey key{text, px, (uint32_t(s.r) << 24) | (uint32_t(s.g) << 16) | (uint32_t(s.b) << 8) | s.a};
    auto it = p->texts.find(key);
    if (it == p->texts.end()) {
        TTF_Font* f = p->font(px);
        if (!f) return;
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, text.c_str(), s);
        if (!surf) return;
        TextTexture tt;
        tt.tex = SDL_CreateTextureFromSurface(p->r, surf);
        tt.w = surf->w;
        tt.h = surf->h;
        SDL_FreeSurface(surf);
        // Leaving here, before the eviction, means a failed texture costs no cached entry.
        if (!tt.tex) return;
        if (p->texts.size() >= kTextCacheMax) {
            // Changing labels (the step-time readouts) would otherwise grow the cache forever.
            auto oldest = std::min_element(p->texts.begin(), p->texts.end(),
                                           [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
            SDL_DestroyTexture(oldest->second.tex);
            p->texts.erase(oldest);
        }
        it = p->texts.emplace(key, tt).first;
    }
    // Each draw gets a new, larger number, which is what the eviction above compares.
    it->second.lastUse = ++p->useClock;
    const float w = static_cast<float>(it->second.w), h = static_cast<float>(it->second.h);
    // A negative align puts the left edge at pos.x, a positive one the right edge, and zero the
    // middle. Vertically the text is centred on pos.y.
    const float x = align < 0 ? pos.x : (align > 0 ? pos.x - w : pos.x - w * 0.5f);
    // Whole-pixel positions keep the glyphs from being resampled and blurred.
    const SDL_FRect dst{std::round(x), std::round(pos.y - h * 0.5f), w, h};
    SDL_RenderCopyF(p->r, it->second.tex, nullptr, &dst);
}

namespace {

// One thing to draw in the world pass: exactly one of sprite and terrain is set. The pointers are
// borrowed, so the objects must stay alive until the drawing loop is done.
struct WorldItem {
    float z;
    int order;
    size_t seq;
    const Sprite* sprite;
    const TerrainCollider* terrain;
};

// Walks the tree depth first, parents before children. An inactive object hides its whole subtree.
// The layer is tested for each object separately, so a child of a UI object goes to the world list
// if it is on another layer. Disabled components are skipped here for the world, while UI objects
// are listed whole and drawWorld checks their components.
void collect(const GameObject& o, int uiLayer, std::vector<WorldItem>& world, std::vector<const GameObject*>& ui, size_t& seq) {
    if (!o.activeInHierarchy()) return;
    if (o.layer() == uiLayer) {
        ui.push_back(&o);
    } else {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* s = dynamic_cast<const Sprite*>(c.get()))
                world.push_back({o.position().z, s->order, seq++, s, nullptr});
            else if (auto* t = dynamic_cast<const TerrainCollider*>(c.get()))
                world.push_back({o.position().z, 0, seq++, nullptr, t});
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), uiLayer, world, ui, seq);
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

void Renderer::drawWorld(World& world) {
    const Vec2 out = outputSize();
    // This is the view held by the world's input, not a copy, so code reading it there sees the
    // same camera and output size as this frame.
    View& view = world.input().view;
    view.screenWidth = out.x;
    view.screenHeight = out.y;
    Color bg{0, 0, 0, 1};
    for (Camera* cam : world.findAll<Camera>()) {
        view.center = cam->gameObject().position().xy();
        // The lower limit keeps a zero or negative camera size from giving a zero or negative view
        // height.
        view.halfHeight = std::max(0.01f, cam->orthographicSize);
        bg = cam->backgroundColor;
        // Only the first camera counts. With none, the view keeps its last centre and height and
        // the background is black.
        break;
    }
    clear(bg);

    const int uiLayer = world.layer("UI");
    std::vector<WorldItem> items;
    std::vector<const GameObject*> uiObjects;
    size_t seq = 0;
    for (size_t i = 0; i < world.rootCount(); ++i) collect(*world.root(i), uiLayer, items, uiObjects, seq);
    // Larger z lies farther from the camera and is drawn first.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.z != b.z) return a.z > b.z;
        return a.order < b.order;
    });

    const float ppm = view.pixelsPerMetre();
    // Half the visible width in metres: 1280 pixels at 64 pixels a metre give 10.
    const float halfW = out.x * 0.5f / ppm;
    for (const WorldItem& it : items) {
        if (it.sprite) {
            const Sprite& s = *it.sprite;
            const GameObject& o = s.gameObject();
            const Vec2 scl = o.lossyScale();
            const Vec2 size{s.size.x * scl.x * ppm, s.size.y * scl.y * ppm};
            const Vec2 c = view.worldToScreen(o.position().xy());
            // Half of width plus height is never less than half the diagonal, so the test holds
            // for any rotation. A 30 by 40 sprite has a half-diagonal of 25 and a reach of 35.
            const float reach = 0.5f * (std::fabs(size.x) + std::fabs(size.y));
            if (c.x + reach < 0 || c.x - reach > out.x || c.y + reach < 0 || c.y - reach > out.y) continue;
            if (!drawImage(s.image, c, size, o.rotation(), s.color))
                fillRect(c - Vec2{std::fabs(size.x), std::fabs(size.y)} * 0.5f, {std::fabs(size.x), std::fabs(size.y)}, s.color);
        } else {
            const TerrainCollider& t = *it.terrain;
            const GameObject& o = t.gameObject();
            // The points are a flat list of x, y pairs, so n points give n - 1 segments, and fewer
            // than two give none.
            const size_t n = t.points.size() / 2;
            // A little below the lower screen edge, so the fill leaves no gap there.
            const float bottom = out.y + 2.0f;
            const float depth = p->style.terrainTopDepth * ppm;
            std::vector<std::pair<Vec2, Vec2>> segs;
            for (size_t i = 0; i + 1 < n; ++i) {
                const Vec2 a = o.transformPoint({t.points[2 * i] + t.offset.x, t.points[2 * i + 1] + t.offset.y});
                const Vec2 b = o.transformPoint({t.points[2 * i + 2] + t.offset.x, t.points[2 * i + 3] + t.offset.y});
                // Segments entirely outside the view, with a metre to spare on both sides, are
                // left out.
                if (std::max(a.x, b.x) < view.center.x - halfW - 1 || std::min(a.x, b.x) > view.center.x + halfW + 1) continue;
                segs.push_back({view.worldToScreen(a), view.worldToScreen(b)});
            }
            // The ground below each segment is a quad of two triangles reaching down to the bottom
            // line.
            for (const auto& [a, b] : segs) {
                p->tri(a, b, {b.x, bottom});
                p->tri(a, {b.x, bottom}, {a.x, bottom});
            }
            p->flushTriangles(p->style.terrainFill);
            // The top band is queued only after the fill of all segments has been flushed. It
            // needs its own colour, and this way no segment's fill covers a neighbour's band.
            for (const auto& [a, b] : segs) {
                p->tri(a, b, {b.x, b.y + depth});
                p->tri(a, {b.x, b.y + depth}, {a.x, a.y + depth});
            }
            p->flushTriangles(p->style.terrainTop);
        }
    }

    // UI: a 1280 x 720 canvas scaled to fit, origin at the middle, y up.
    const float k = std::min(out.x / 1280.0f, out.y / 720.0f);
    // On a 1024 x 768 output k is min(0.8, 1.067) = 0.8, so the canvas point (100, 50) lands at
    // (512 + 80, 384 - 40) = (592, 344).
    auto toScreen = [&](Vec2 ui) { return Vec2{out.x * 0.5f + ui.x * k, out.y * 0.5f - ui.y * k}; };
    // The list is in tree order, so children and later siblings are drawn over what came before.
    for (const GameObject* o : uiObjects) {
        const Vec2 pos = toScreen(world.ui().uiPosition(*o));
        const Vec2 scl = o->lossyScale();
        const Sprite* sprite = o->getComponent<Sprite>();
        const Button* button = o->getComponent<Button>();
        const Slider* slider = o->getComponent<Slider>();
        Color dim{1, 1, 1, 1};
        if (button && (!button->interactable || !button->enabled())) dim = {0.55f, 0.55f, 0.55f, 0.8f};
        // Tested second, so the pressed shade wins if the button is also disabled.
        if (button && button->pressed()) dim = {0.75f, 0.75f, 0.7f, 1.0f};
        // An enabled sprite serves as the face of a button on the same object. Without one the
        // button gets a plain framed box, unless its colour is fully transparent.
        if (sprite && sprite->enabled()) {
            const Vec2 size{sprite->size.x * scl.x * k, sprite->size.y * scl.y * k};
            const Color tint = button ? mul(mul(sprite->color, button->color), dim) : sprite->color;
            if (!drawImage(sprite->image, pos, size, o->rotation(), tint))
                fillRect(pos - Vec2{std::fabs(size.x), std::fabs(size.y)} * 0.5f, {std::fabs(size.x), std::fabs(size.y)}, tint);
        } else if (button && button->enabled() && button->color.a > 0.0f) {
            const Vec2 size{button->size.x * scl.x * k, button->size.y * scl.y * k};
            const Vec2 tl = pos - size * 0.5f;
            fillRect(tl, size, p->style.controlEdge);
            // The frame is 3 canvas units wide but at least one pixel, so it does not vanish on a
            // small output.
            const float e = std::max(1.0f, 3.0f * k);
            fillRect(tl + Vec2{e, e}, size - Vec2{2 * e, 2 * e}, mul(mul(p->style.control, button->color), dim));
        }
        if (slider && slider->enabled()) {
            const Vec2 size{slider->size.x * scl.x * k, slider->size.y * scl.y * k};
            const Vec2 tl = pos - size * 0.5f;
            const float range = slider->maxValue - slider->minValue;
            // The position of the value between the limits: 2.5 in a range from 0 to 10 gives
            // 0.25. Equal limits give 0 instead of a division by zero.
            const float f = range != 0.0f ? clampf((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            fillRect(tl, size, p->style.sliderTrack);
            if (slider->vertical) {
                const float inset = size.x * 0.3f;
                // Screen y grows downwards, so the fill starts at 1 - f of the height to rise from
                // the bottom.
                fillRect({tl.x + inset, tl.y + size.y * (1 - f)}, {size.x - 2 * inset, size.y * f}, p->style.sliderFill);
                const float hh = std::min(size.y * 0.25f, size.x * 0.6f);
                // The handle travels over the height less its own, so it stays inside the track.
                // For a 40 by 200 slider at f = 0.25, hh is min(50, 24) = 24 and the handle starts
                // 176 * 0.75 = 132 below the top.
                const float hy = tl.y + (size.y - hh) * (1 - f);
                fillRect({tl.x - 2 * k, hy}, {size.x + 4 * k, hh}, p->style.controlEdge);
                // Drawn over the slightly wider edge box, so 2 canvas units of edge show on all
                // four sides.
                fillRect({tl.x, hy + 2 * k}, {size.x, hh - 4 * k},
                         slider->pressed() ? darker(p->style.sliderHandle, 0.8f) : p->style.sliderHandle);
            } else {
                const float inset = size.y * 0.3f;
                fillRect({tl.x, tl.y + inset}, {size.x * f, size.y - 2 * inset}, p->style.sliderFill);
                const float hw = std::min(size.x * 0.25f, size.y * 0.6f);
                // The same travel rule along x, but without 1 - f, because x grows in the
                // direction of the value.
                const float hx = tl.x + (size.x - hw) * f;
                fillRect({hx, tl.y - 2 * k}, {hw, size.y + 4 * k}, p->style.controlEdge);
                fillRect({hx + 2 * k, tl.y}, {hw - 4 * k, size.y},
                         slider->pressed() ? darker(p->style.sliderHandle, 0.8f) : p->style.sliderHandle);
            }
        }
        // The label comes last so that it lies on top of the object's own button or slider.
        if (const TextLabel* label = o->getComponent<TextLabel>(); label && label->enabled()) {
            // Anything other than "left" or "right" is centred.
            const int align = label->align == "left" ? -1 : (label->align == "right" ? 1 : 0);
            drawText(label->text, pos, label->fontSize * scl.y * k, label->color, align);
        }
    }
}

// Call this before present(), since the contents of a window's back buffer are not defined
// afterwards. A failed read returns a default Image, not a partly filled one.
Image Renderer::readPixels() const {
    Image img;
    const Vec2 s = outputSize();
    img.width = static_cast<int>(s.x);
    img.height = static_cast<int>(s.y);
    img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    if (SDL_RenderReadPixels(p->r, nullptr, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), img.width * 4) != 0) return {};
    return img;
}

// Returns an empty string on success and the error text otherwise.
std::string writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return "nothing to write (the frame could not be read)";
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return "cannot write " + path;
    return {};
}

std::string Renderer::savePng(const std::string& path) const { return writePng(readPixels(), path); }

void Renderer::present() { SDL_RenderPresent(p->r); }

}  // namespace sl
