#include "platform/draw/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/draw/PictureCache.h"
#include "platform/draw/RenderSdl.h"
#include "platform/draw/Renderer.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

/// Calls f(centre) with the screen centre of each copy of a sprite's row (one copy for a plain
/// sprite) that lies within reach pixels of the screen. Only the copies near the screen are
/// visited, however long the row.
template <class F>
void forEachCopyOnScreen(const Sprite& s, const View& view, float reach, F&& f) {
    const GameObject& o = s.gameObject();
    auto near = [&](Vec2 c) {
        return c.x + reach >= 0 && c.x - reach <= view.screenWidth && c.y + reach >= 0 && c.y - reach <= view.screenHeight;
    };
    if (s.tileCount <= 1) {
        const Vec2 c = view.worldToScreen(o.position().xy());
        if (near(c)) f(c);
        return;
    }
    const float step = s.step();
    const Vec2 c0 = view.worldToScreen(o.transformPoint({0.0f, 0.0f}));
    const Vec2 d = view.worldToScreen(o.transformPoint({step, 0.0f})) - c0;
    // Copy i lies at c0 + i d: the indices whose centre is within reach, per axis.
    double lo = 0.0, hi = static_cast<double>(s.tileCount) - 1.0;
    auto limit = [&](float start, float delta, float extent) {
        const double a = -static_cast<double>(reach) - start, b = static_cast<double>(extent) + reach - start;
        if (delta == 0.0f) {
            if (a > 0.0 || b < 0.0) hi = -1.0;
            return;
        }
        const double i0 = a / delta, i1 = b / delta;
        lo = std::max(lo, std::floor(std::min(i0, i1)));
        hi = std::min(hi, std::ceil(std::max(i0, i1)));
    };
    limit(c0.x, d.x, view.screenWidth);
    limit(c0.y, d.y, view.screenHeight);
    if (!(lo <= hi)) return;
    for (auto i = static_cast<int64_t>(lo); i <= static_cast<int64_t>(hi); ++i) {
        const Vec2 c = view.worldToScreen(o.transformPoint({static_cast<float>(i) * step, 0.0f}));
        if (near(c)) f(c);
    }
}

}  // namespace

WorldPainter::WorldPainter(SDL_Renderer* r) : r(r), gpu(drawsOnDevice(r)) {}

void WorldPainter::collect(const GameObject& o, int uiLayer, const UiSystem& layout, bool compact, bool inTop,
                           size_t& seq) {
    if (!o.activeInHierarchy()) return;
    if (o.layer() == uiLayer) {
        // A UI subtree of the other layout only is not drawn; one drawn over the rest waits.
        if (const UiLayoutOnly* only = o.getComponent<UiLayoutOnly>(); only && only->enabled() &&
                                                                       (only->layout == "compact") != compact)
            return;
        if (compact && !inTop && layout.onTop(o)) inTop = true;
        (inTop ? uiTop : ui).push_back(&o);
    } else {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* s = dynamic_cast<const Sprite*>(c.get()))
                items.push_back({o.position().z, s->order, seq++, s, nullptr});
            else if (auto* t = dynamic_cast<const TerrainCollider*>(c.get()))
                items.push_back({o.position().z, 0, seq++, nullptr, t});
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), uiLayer, layout, compact, inTop, seq);
}

void WorldPainter::gather(World& world) {
    items.clear();
    ui.clear();
    const int uiLayer = world.layer("UI");
    size_t seq = 0;
    uiTop.clear();
    const bool compact = world.ui().compact();
    for (size_t i = 0; i < world.rootCount(); ++i) collect(*world.root(i), uiLayer, world.ui(), compact, false, seq);
    ui.insert(ui.end(), uiTop.begin(), uiTop.end());
    // Larger z lies farther from the camera and is drawn first; scene order breaks ties (a plain
    // sort on it keeps the order a stable sort would, without its buffer each frame).
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
}

bool WorldPainter::backdropCoversFrame(const View& view, PictureCache& pictures) const {
    const float ppm = view.pixelsPerMetre();
    bool hidden = false;
    for (size_t i = 0; i < items.size() && items[i].z == items[0].z && !hidden; ++i) {
        const Sprite* s = items[i].sprite;
        if (!s) continue;
        const GameObject& o = s->gameObject();
        const Vec2 scl = o.lossyScale();
        const Vec2 size{s->size.x * scl.x * ppm, s->size.y * scl.y * ppm};
        forEachCopyOnScreen(*s, view, 0.5f * (std::fabs(size.x) + std::fabs(size.y)), [&](Vec2 c) {
            hidden = hidden || pictures.coversFrame(s->image, c, size, o.rotation(), s->color);
        });
    }
    return hidden;
}

void WorldPainter::paint(Renderer& out, const View& view, const RenderStyle& style) {
    const float ppm = view.pixelsPerMetre();
    const float halfW = view.screenWidth * 0.5f / ppm;
    for (const Item& it : items) {
        if (it.sprite) {
            const Sprite& s = *it.sprite;
            const GameObject& o = s.gameObject();
            const Vec2 scl = o.lossyScale();
            const Vec2 size{s.size.x * scl.x * ppm, s.size.y * scl.y * ppm};
            const float reach = 0.5f * (std::fabs(size.x) + std::fabs(size.y));
            forEachCopyOnScreen(s, view, reach, [&](Vec2 c) {
                if (!out.drawImage(s.image, c, size, o.rotation(), s.color))
                    out.fillRect(c - Vec2{std::fabs(size.x), std::fabs(size.y)} * 0.5f,
                                 {std::fabs(size.x), std::fabs(size.y)}, s.color);
            });
        } else {
            const TerrainCollider& t = *it.terrain;
            const GameObject& o = t.gameObject();
            const size_t n = t.points.size() / 2;
            const float depth = style.terrainTopDepth * ppm;
            segs.clear();
            segs.reserve(n);  // room for every segment once, whatever the zoom shows
            for (size_t i = 0; i + 1 < n; ++i) {
                const Vec2 a = o.transformPoint({t.points[2 * i] + t.offset.x, t.points[2 * i + 1] + t.offset.y});
                const Vec2 b = o.transformPoint({t.points[2 * i + 2] + t.offset.x, t.points[2 * i + 3] + t.offset.y});
                if (std::max(a.x, b.x) < view.center.x - halfW - 1 || std::min(a.x, b.x) > view.center.x + halfW + 1) continue;
                segs.push_back({view.worldToScreen(a), view.worldToScreen(b)});
            }
            drawTerrain(segs, depth, style);
        }
    }
}

// Ground below a line of screen segments, one pixel column at a time (the software renderer
// fills rectangles far faster than triangles): the grass band, the dirt down to the lowest
// point of each stretch of columns, and one rectangle for the rest of each stretch.
void WorldPainter::drawTerrain(const std::vector<std::pair<Vec2, Vec2>>& segs, float depth, const RenderStyle& style) {
    if (gpu) {
        drawTerrainOnDevice(segs, depth, style);
        return;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    if (ow <= 0 || oh <= 0) return;
    constexpr float kNone = -1e30f;
    colTop.assign(static_cast<size_t>(ow), kNone);
    for (const auto& [a0, b0] : segs) {
        const Vec2 a = a0.x <= b0.x ? a0 : b0, b = a0.x <= b0.x ? b0 : a0;
        if (b.x - a.x <= 0.0f) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(a.x - 0.5f)));
        const int x1 = std::min(ow - 1, static_cast<int>(std::ceil(b.x - 0.5f)) - 1);
        const float slope = (b.y - a.y) / (b.x - a.x);
        for (int x = x0; x <= x1; ++x) colTop[x] = a.y + slope * (static_cast<float>(x) + 0.5f - a.x);
    }
    constexpr int kStretch = 64;
    // At most one grass and one dirt rectangle a column, and one below each stretch: room for
    // them all, made once for the frame's width.
    grassRects.clear();
    dirtRects.clear();
    grassRects.reserve(static_cast<size_t>(ow));
    dirtRects.reserve(static_cast<size_t>(ow) + static_cast<size_t>(ow / kStretch) + 1);
    const int bottom = oh + 1;
    for (int x = 0; x < ow;) {
        if (colTop[x] == kNone) { ++x; continue; }
        int e = x;
        while (e < ow && e - x < kStretch && colTop[e] != kNone) ++e;
        int level = -1 << 30;
        for (int c = x; c < e; ++c) level = std::max(level, static_cast<int>(std::lround(colTop[c] + depth)));
        level = std::clamp(level, 0, bottom);
        for (int c = x; c < e; ++c) {
            const int top = std::clamp(static_cast<int>(std::lround(colTop[c])), 0, bottom);
            const int grass = std::clamp(static_cast<int>(std::lround(colTop[c] + depth)), 0, bottom);
            if (grass > top) grassRects.push_back({c, top, 1, grass - top});
            if (level > grass) dirtRects.push_back({c, grass, 1, level - grass});
        }
        if (bottom > level) dirtRects.push_back({x, level, e - x, bottom - level});
        x = e;
    }
    setDrawColor(r, style.terrainFill);
    SDL_RenderFillRects(r, dirtRects.data(), static_cast<int>(dirtRects.size()));
    setDrawColor(r, style.terrainTop);
    SDL_RenderFillRects(r, grassRects.data(), static_cast<int>(grassRects.size()));
}

// The same ground as one batch of triangles for a graphics device, which draws a few large
// batches far faster than thousands of one-pixel rectangles: under each segment the grass band,
// and the dirt below it down past the frame's bottom edge.
void WorldPainter::drawTerrainOnDevice(const std::vector<std::pair<Vec2, Vec2>>& segs, float depth, const RenderStyle& style) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const float bottom = static_cast<float>(oh + 1);
    const SDL_Color grass = toSdl(style.terrainTop), dirt = toSdl(style.terrainFill);
    terrainVerts.clear();
    // Room for every segment of the line once (as segs has), whatever the zoom shows.
    terrainVerts.reserve(segs.capacity() * 12);
    auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color col) {
        for (const Vec2& v : {a, b, c, a, c, d}) terrainVerts.push_back({{v.x, v.y}, col, {0, 0}});
    };
    for (const auto& [a0, b0] : segs) {
        const Vec2 a = a0.x <= b0.x ? a0 : b0, b = a0.x <= b0.x ? b0 : a0;
        if (b.x - a.x <= 0.0f) continue;
        const Vec2 ad{a.x, a.y + depth}, bd{b.x, b.y + depth};
        quad(a, b, bd, ad, grass);
        quad(ad, bd, {b.x, std::max(bottom, bd.y)}, {a.x, std::max(bottom, ad.y)}, dirt);
    }
    if (terrainVerts.empty()) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r, nullptr, terrainVerts.data(), static_cast<int>(terrainVerts.size()), nullptr, 0);
}

}  // namespace sl
