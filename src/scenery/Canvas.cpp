/*
 * Turns shapes into RGBA pixels. Circles, rings, rounded rectangles and strokes are first reduced
 * to closed point lists; fillPaths then measures how much of each pixel the outline covers, and
 * blend mixes the colour in by that share. Gradients skip the outline step and blend whole pixels.
 * Later shapes lie over earlier ones, so the order of calls decides what shows.
 */
#include "scenery/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
constexpr int kSub = 4;  // sub-scanlines per pixel row
}

Canvas::Canvas(int w, int h) {
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
}

// Source-over blending with colour not premultiplied by alpha. x and y are not checked here, so
// callers must stay inside the image. The early return also keeps oa above zero for the division
// in mix. Half-transparent white over opaque black gives 0.5, stored as 128; over an empty pixel
// the colour stays full white and only alpha becomes 128.
void Canvas::blend(int x, int y, Color c, float coverage) {
    const float a = clampf(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    uint8_t* p = &img.pixels[img.at(x, y)];
    const float da = p[3] / 255.0f;
    const float oa = a + da * (1.0f - a);
    auto mix = [&](uint8_t dst, float src) {
        const float v = (src * a + dst / 255.0f * da * (1.0f - a)) / oa;
        return static_cast<uint8_t>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

// The paths share one winding count, and coverage is gathered for a whole row before blending, so
// a translucent colour is laid on a pixel once per call.
void Canvas::fillPaths(const std::vector<std::vector<Vec2>>& paths, Color c) {
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& pts : paths)
        for (Vec2 p : pts) { minY = std::min(minY, p.y); maxY = std::max(maxY, p.y); }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<float> cover(static_cast<size_t>(img.width) + 2);
    std::vector<std::pair<float, int>> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        bool any = false;
        for (int s = 0; s < kSub; ++s) {
            const float sy = y + (s + 0.5f) / kSub;
            xs.clear();
            for (const auto& pts : paths) {
                const size_t n = pts.size();
                for (size_t i = 0; i < n; ++i) {
                    const Vec2 a = pts[i], b = pts[(i + 1) % n];
                    // The half-open test counts a vertex lying on the scanline once and skips
                    // level edges, so b.y - a.y below cannot be zero.
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    const float t = (sy - a.y) / (b.y - a.y);
                    xs.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
                }
            }
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                if (wind == 0) continue;
                const float xa = std::max(0.0f, xs[i].first), xb = std::min(static_cast<float>(img.width), xs[i + 1].first);
                if (xb <= xa) continue;
                any = true;
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                // Coverage is exact across and in quarters down: a span from 2.25 to 5.5 adds
                // 0.1875 to pixel 2, 0.25 to pixels 3 and 4, and 0.125 to pixel 5.
                if (ia == ib) { cover[ia] += (xb - xa) / kSub; continue; }
                cover[ia] += (ia + 1 - xa) / kSub;
                for (int x = ia + 1; x < ib; ++x) cover[x] += 1.0f / kSub;
                // A span that reaches the right edge has ib equal to the width, one past the last
                // pixel.
                if (ib < img.width) cover[ib] += (xb - ib) / kSub;
            }
        }
        if (!any) continue;
        for (int x = 0; x < img.width; ++x)
            if (cover[x] > 0.0f) blend(x, y, c, std::min(1.0f, cover[x]));
    }
}

void Canvas::fillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() >= 3) fillPaths({pts}, c);
}

std::vector<Vec2> circlePoints(Vec2 centre, float r, int segments) {
    if (segments <= 0) segments = std::clamp(static_cast<int>(r * 1.5f), 24, 180);
    std::vector<Vec2> pts;
    pts.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * i / segments;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return pts;
}

void Canvas::fillCircle(Vec2 centre, float r, Color c) { fillPolygon(circlePoints(centre, r), c); }

void Canvas::fillRing(Vec2 centre, float r0, float r1, Color c) {
    std::vector<Vec2> inner = circlePoints(centre, r0, std::clamp(static_cast<int>(r1 * 1.5f), 24, 180));
    // Reversed, the inner circle's winding cancels the outer one's, which leaves the hole at zero
    // and unfilled.
    std::reverse(inner.begin(), inner.end());
    fillPaths({circlePoints(centre, r1, std::clamp(static_cast<int>(r1 * 1.5f), 24, 180)), inner}, c);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float r, Color c) {
    // Limiting r to half the shorter side keeps the corner arcs from crossing.
    r = std::min({r, w * 0.5f, h * 0.5f});
    std::vector<Vec2> pts;
    const Vec2 corners[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    const float start[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i) {
            const float a = start[k] + 0.5f * kPi * i / 8;
            pts.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
    fillPolygon(pts, c);
}

void Canvas::line(Vec2 a, Vec2 b, float width, Color c) {
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Without a length there is no direction to take the normal from, so nothing is drawn.
    if (len <= 0.0f) return;
    const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    fillPolygon({a + n, b + n, b - n, a - n}, c);
}

void Canvas::verticalGradient(Color top, Color bottom) {
    for (int y = 0; y < img.height; ++y) {
        const float t = img.height > 1 ? static_cast<float>(y) / (img.height - 1) : 0.0f;
        const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < img.width; ++x) blend(x, y, c, 1.0f);
    }
}

}  // namespace sl
