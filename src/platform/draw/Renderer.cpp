#include "platform/draw/Renderer.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>

#include "platform/draw/MakingBudget.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/RenderSdl.h"
#include "platform/draw/TextCache.h"
#include "platform/draw/UiPainter.h"
#include "platform/draw/Window.h"
#include "platform/draw/WorldPainter.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFrameLog.h"
#include "platform/world/World.h"

namespace sl {

namespace {

constexpr int kSolidBlock = 256;         // side of the blocks opaque fills are copied from
constexpr float kSolidFillMinWidth = 400;  // wider fills are fast in SDL itself
constexpr size_t kSolidMax = 32;

// The drawing target; it goes last, after every texture made for it.
struct Target {
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Renderer* r = nullptr;

    ~Target() {
        if (r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
    }
};

}  // namespace

struct Renderer::Impl {
    std::function<void(Renderer&, const AdScreen&)> advertPainter;
    Impl(SDL_Surface* surface, SDL_Renderer* r) : target{surface, r}, r(r), pictures(r, making), text(r, making), world(r) {
        gpu = drawsOnDevice(r);
    }
    ~Impl() {
        for (auto& [k, t] : solids) SDL_DestroyTexture(t);
    }

    Target target;
    SDL_Renderer* r;
    MakingBudget making;
    PictureCache pictures;
    TextCache text;
    WorldPainter world;
    RenderStyle style;
    bool gpu = false;  // a graphics device draws (its fills cost the CPU nothing per pixel)
    UiFrameLog* log = nullptr;  // the frame being drawn is recorded there
    float pixelsPerPoint = 1.0f;
    bool compact = false;
    std::map<uint32_t, SDL_Texture*> solids;
    std::string description;  // which renderer draws, and why

    // A block of one opaque colour, for copying fills from.
    SDL_Texture* solid(SDL_Color c) {
        const uint32_t argb = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        auto it = solids.find(argb);
        if (it != solids.end()) return it->second;
        if (solids.size() >= kSolidMax) {
            for (auto& [k, t] : solids) SDL_DestroyTexture(t);
            solids.clear();
        }
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSolidBlock, kSolidBlock);
        if (!t) return nullptr;
        std::vector<uint32_t> px(static_cast<size_t>(kSolidBlock) * kSolidBlock, argb);
        SDL_UpdateTexture(t, nullptr, px.data(), kSolidBlock * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        solids[argb] = t;
        return t;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : p(std::move(impl)) { SDL_SetRenderDrawBlendMode(p->r, SDL_BLENDMODE_BLEND); }

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::offscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto out = std::unique_ptr<Renderer>(new Renderer(std::make_unique<Impl>(surface, r)));
    out->p->description = "software (drawing in memory)";
    return out;
}

bool openGlWouldBeSoftware() {
#if defined(__linux__)
    // Mesa's own switches to its software rasterisers.
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::strcmp(v, "0") != 0) return true;
    if (const char* v = std::getenv("GALLIUM_DRIVER"); v && (std::strcmp(v, "llvmpipe") == 0 ||
                                                            std::strcmp(v, "softpipe") == 0))
        return true;
    // A graphics device shows as a node in /dev/dri (Mesa's and the open drivers') or as
    // /dev/nvidia0; without one, OpenGL is drawn by the processor. Finding that out from OpenGL
    // itself would mean loading it, which is most of what choosing the software renderer saves.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

namespace {

// The index SDL gives the renderer of that name, or -1.
int renderDriverIndex(const char* name) {
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcasecmp(info.name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::forWindow(Window& window, bool vsync, std::string& error, RendererChoice choice) {
    auto* w = static_cast<SDL_Window*>(window.nativeHandle());
    const Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The software renderer draws into the window's own pixels; without this SDL shows them
    // through an OpenGL texture, starting a whole OpenGL driver for it.
    auto softwareFramebuffer = [] { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); };
    // SDL sends a renderer's drawing in batches unless a renderer is asked for by name (for
    // programs that draw with OpenGL themselves besides it, which this one never does). Batching
    // saves OpenGL a call per picture; SDL_RENDER_BATCHING still has the last word.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The command line is the most explicit choice, then SDL_RENDER_DRIVER; otherwise OpenGL
    // drawn by the processor (llvmpipe: ~44 ms of CPU a 1280 x 720 frame, against ~3 ms for
    // SDL's software renderer on one thread) gives way to the software renderer.
    std::string why;
    const char* asked = nullptr;  // the renderer asked for by name
    if (choice != RendererChoice::Automatic) {
        asked = choice == RendererChoice::OpenGl ? "opengl" : "software";
        why = std::string("--renderer ") + (choice == RendererChoice::OpenGl ? "gl" : "software");
    } else if (const char* env = SDL_GetHint(SDL_HINT_RENDER_DRIVER); env && *env) {
        asked = env;
        why = "SDL_RENDER_DRIVER";
    } else if (openGlWouldBeSoftware()) {
        asked = "software";
        why = "OpenGL here would be drawn by the processor";
    } else {
        why = "SDL's first choice";
    }
    SDL_Renderer* r = nullptr;
    std::string refused;  // why the renderer asked for could not start
    if (asked) {
        if (SDL_strcasecmp(asked, "software") == 0) softwareFramebuffer();
        const int index = renderDriverIndex(asked);
        if (index < 0) {
            refused = "SDL has no renderer called " + std::string(asked);
        } else {
            r = SDL_CreateRenderer(w, index, flags);
            if (!r) refused = SDL_GetError();
        }
    } else {
        r = SDL_CreateRenderer(w, -1, flags);
        if (!r) refused = SDL_GetError();
    }
    if (!r) {
        // What cannot start gives way to the software renderer, which always can.
        softwareFramebuffer();
        r = SDL_CreateRenderer(w, renderDriverIndex("software"), flags);
        why = (asked ? std::string(asked) : std::string("SDL's first choice")) + " could not start: " + refused;
    }
    if (!r) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    auto out = std::unique_ptr<Renderer>(new Renderer(std::make_unique<Impl>(nullptr, r)));
    SDL_RendererInfo info{};
    const std::string name = SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
    out->p->description = name + " (" + why + ")";
    out->setPacedMaking(true);
    return out;
}

const std::string& Renderer::describe() const { return p->description; }

void Renderer::addImage(const std::string& name, const Image& image) { p->pictures.add(name, image); }

void Renderer::addImageSource(const std::string& name, std::function<Image()> make) {
    p->pictures.addSource(name, std::move(make));
}

void Renderer::setPacedMaking(bool on) { p->making.setPaced(on); }

void Renderer::setAdvertPainter(std::function<void(Renderer&, const AdScreen&)> paint) {
    p->advertPainter = std::move(paint);
}

RenderStyle& Renderer::style() { return p->style; }

Vec2 Renderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(p->r, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::clear(Color c) {
    p->pictures.renewBudget();
    setDrawColor(p->r, c);
    SDL_RenderClear(p->r);
}

void Renderer::fillFan(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    const SDL_Color s = toSdl(c);
    std::vector<SDL_Vertex> verts;
    verts.reserve((pts.size() - 2) * 3);
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        for (const Vec2& v : {pts[0], pts[i], pts[i + 1]}) verts.push_back({{v.x, v.y}, s, {0, 0}});
    SDL_RenderGeometry(p->r, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void Renderer::fillRect(Vec2 topLeft, Vec2 size, Color c) {
    setDrawColor(p->r, c);
    const SDL_FRect rc{topLeft.x, topLeft.y, size.x, size.y};
    const SDL_Color s = toSdl(c);
    // SDL's opaque fill streams past the cache and is many times slower on panel-sized
    // rectangles than on full rows; copying from a block of the colour is not.
    if (p->gpu || s.a != 255 || size.x >= kSolidFillMinWidth || size.x <= 0 || size.y <= 0) {
        SDL_RenderFillRectF(p->r, &rc);
        return;
    }
    SDL_Texture* t = p->solid(s);
    if (!t) {
        SDL_RenderFillRectF(p->r, &rc);
        return;
    }
    // The same pixels SDL's own fill would cover.
    const int x0 = static_cast<int>(rc.x), y0 = static_cast<int>(rc.y);
    const int w = static_cast<int>(rc.w), h = static_cast<int>(rc.h);
    for (int y = 0; y < h; y += kSolidBlock)
        for (int x = 0; x < w; x += kSolidBlock) {
            const SDL_Rect src{0, 0, std::min(kSolidBlock, w - x), std::min(kSolidBlock, h - y)};
            const SDL_Rect dst{x0 + x, y0 + y, src.w, src.h};
            SDL_RenderCopy(p->r, t, &src, &dst);
        }
}

bool Renderer::hidesFrame(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint) {
    // Reaching past every edge first: a picture is not made here for less.
    const Vec2 out = outputSize();
    const float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
    if (centre.x - hw > -1.0f || centre.y - hh > -1.0f || centre.x + hw < out.x + 1.0f || centre.y + hh < out.y + 1.0f)
        return false;
    if (p->pictures.has(name)) return p->pictures.coversFrame(name, centre, size, rotationDeg, tint);
    return toSdl(tint).a == 255;  // the fill drawn instead, unturned
}

bool Renderer::drawImage(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint) {
    return p->pictures.draw(name, centre, size, rotationDeg, tint);
}

std::string Renderer::setFont(const std::string& path) { return p->text.setFont(path); }

std::pair<Vec2, Vec2> Renderer::drawText(const std::string& text, Vec2 pos, float pixelHeight, Color c, int align,
                                         float wrapWidth) {
    const TextCache::Box box = p->text.draw(text, pos, pixelHeight, c, align, wrapWidth);
    if (p->log && !text.empty()) p->log->texts.push_back({text, {}, pixelHeight, box.topLeft, box.size, false});
    return {box.topLeft, box.size};
}

void Renderer::noteControl(const std::string& name, Vec2 centre, Vec2 size, Vec2 fingerSize) {
    if (p->log) p->log->controls.push_back({name, centre, size, fingerSize, true, true});
}

UiFrameLog* Renderer::frameLog() { return p->log; }

float Renderer::pixelsPerPoint() const { return p->pixelsPerPoint; }

bool Renderer::compactUi() const { return p->compact; }

void Renderer::drawWorld(World& world) {
    p->making.beginFrame();
    p->pictures.beginFrame();
    const Vec2 out = outputSize();
    // The world's view is the one pointer positions are mapped through too.
    View& view = world.input().view;
    view.screenWidth = out.x;
    view.screenHeight = out.y;
    p->pixelsPerPoint = view.pixelsPerPoint > 0.0f ? view.pixelsPerPoint : 1.0f;
    p->compact = world.ui().compact();
    UiFrameLog& log = world.global<UiFrameLog>();
    p->log = log.on ? &log : nullptr;
    if (p->log) {
        log.texts.clear();
        log.controls.clear();
        log.screen = out;
        log.pixelsPerPoint = p->pixelsPerPoint;
        log.compact = p->compact;
    }
    Color bg{0, 0, 0, 1};
    for (const Component* c : world.liveComponents()) {  // the first camera draws
        const auto* cam = dynamic_cast<const Camera*>(c);
        if (!cam || !cam->isActiveAndEnabled()) continue;
        cam->aim(view);
        bg = cam->backgroundColor;
        break;
    }
    p->world.gather(world);
    // A UI object that hides the whole frame (a menu screen's backdrop) hides the world and the
    // UI before it: they are neither drawn nor made.
    const std::vector<const GameObject*>& ui = p->world.uiObjects();
    const std::optional<size_t> hiding = lastUiHidingFrame(*this, world, ui);
    if (!hiding) {
        // A backdrop that hides the whole frame (the sky) makes clearing it first wasted work.
        if (!p->world.backdropCoversFrame(view, p->pictures)) clear(bg);
        p->world.paint(*this, view, p->style);
    }
    paintUi(*this, world, std::span(ui).subspan(hiding.value_or(0)));
    // A full-screen advert covers the whole frame, UI included.
    if (const AdScreen* ad = world.ads().screen(); ad && p->advertPainter) {
        // What it covers is not seen.
        if (p->log) {
            p->log->texts.clear();
            p->log->controls.clear();
        }
        p->advertPainter(*this, *ad);
    }
    p->pictures.buildAhead();
}

Image Renderer::readPixels() const {
    Image img;
    const Vec2 s = outputSize();
    img.width = static_cast<int>(s.x);
    img.height = static_cast<int>(s.y);
    img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    if (SDL_RenderReadPixels(p->r, nullptr, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), img.width * 4) != 0) return {};
    return img;
}

std::string writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return "nothing to write (the frame could not be read)";
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return "cannot write " + path;
    return {};
}

std::string Renderer::savePng(const std::string& path) const { return writePng(readPixels(), path); }

void Renderer::present() { SDL_RenderPresent(p->r); }

}  // namespace sl
