/*
 * Paints the route map and three small menu pictures with Canvas. Geography is kept as longitude
 * and latitude in degrees, and at() turns it into map pixels just before drawing. The coastlines,
 * rivers and woods are fixed tables here, while roads, sea crossings and towns come from the
 * RouteTable passed in. Since each shape is blended over what is already there, the order of the
 * drawing calls decides what stays visible. The three small pictures use fixed pixel coordinates
 * and take no input.
 */
#include "scenery/MenuArt.h"

#include <cmath>
#include <vector>

#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"
#include "shared/RouteTable.h"

namespace sl {

namespace {

// The size and the bounds belong together: 1024 / 9 is about 114 pixels per degree of longitude,
// 779 / 4.4 about 177 per degree of latitude. That ratio, 1.56, is 1 / cos(50°), so land near 50°
// north keeps its shape; changing one value alone stretches it.
constexpr int kMapW = 1024, kMapH = 779;
constexpr float kLon0 = -5.8f, kLon1 = 3.2f, kLat0 = 48.0f, kLat1 = 52.4f;

// Latitude is subtracted from the northern bound because y grows downwards: (-1.3, 50.2) gives
// (512, 389.5). Nothing is clamped, so points beyond the bounds land outside the canvas.
Vec2 at(float lon, float lat) {
    return {(lon - kLon0) / (kLon1 - kLon0) * kMapW, (kLat1 - lat) / (kLat1 - kLat0) * kMapH};
}

Vec2 at(Vec2 lonLat) { return at(lonLat.x, lonLat.y); }

std::vector<Vec2> points(const std::vector<std::pair<float, float>>& lonLat) {
    std::vector<Vec2> out;
    for (const auto& [lon, lat] : lonLat) out.push_back(at(lon, lat));
    return out;
}

// Strokes have square ends, so a disc of half the width at each point fills the notches at the
// bends.
void outline(Canvas& c, const std::vector<Vec2>& pts, float width, Color col, bool closed) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) c.line(pts[i], pts[i + 1], width, col);
    if (closed && pts.size() > 2) c.line(pts.back(), pts.front(), width, col);
    for (const Vec2& p : pts) c.fillCircle(p, width * 0.5f, col);
}

// Dashes and gaps are equally long and the last dash is cut at b: length 30 with dash 7 draws 0-7,
// 14-21 and 28-30. The pattern restarts with each call.
void dashed(Canvas& c, Vec2 a, Vec2 b, float width, float dash, Color col) {
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding points would otherwise lead to a division by zero below.
    if (len < 1e-3f) return;
    for (float s = 0; s < len; s += 2 * dash) {
        const float e = std::min(len, s + dash);
        c.line(a + d * (s / len), a + d * (e / len), width, col);
    }
}

// Coastlines, roughly, as longitude and latitude.
const std::vector<std::pair<float, float>> kBritain = {
    {-4.4f, 52.6f}, {-4.4f, 52.3f}, {-4.7f, 52.1f}, {-5.1f, 52.0f}, {-5.3f, 51.85f}, {-5.1f, 51.7f}, {-4.7f, 51.65f},
    {-4.3f, 51.68f}, {-4.0f, 51.6f}, {-3.6f, 51.45f}, {-3.2f, 51.45f}, {-2.9f, 51.55f}, {-2.6f, 51.68f}, {-2.7f, 51.5f},
    {-3.0f, 51.35f}, {-3.1f, 51.2f}, {-3.5f, 51.2f}, {-3.9f, 51.2f}, {-4.2f, 51.1f}, {-4.2f, 51.0f}, {-4.5f, 50.8f},
    {-4.75f, 50.6f}, {-5.0f, 50.45f}, {-5.5f, 50.2f}, {-5.7f, 50.05f}, {-5.2f, 49.96f}, {-5.05f, 50.15f}, {-4.6f, 50.33f},
    {-4.15f, 50.35f}, {-3.95f, 50.28f}, {-3.65f, 50.22f}, {-3.5f, 50.5f}, {-3.45f, 50.62f}, {-3.05f, 50.7f},
    {-2.7f, 50.68f}, {-2.47f, 50.6f}, {-2.46f, 50.52f}, {-2.42f, 50.6f}, {-2.0f, 50.6f}, {-1.95f, 50.7f},
    {-1.6f, 50.73f}, {-1.3f, 50.85f}, {-1.0f, 50.8f}, {-0.78f, 50.72f}, {-0.4f, 50.8f}, {0.0f, 50.8f}, {0.25f, 50.74f},
    {0.6f, 50.85f}, {0.98f, 50.91f}, {1.1f, 51.05f}, {1.4f, 51.15f}, {1.45f, 51.35f}, {0.9f, 51.45f}, {0.6f, 51.5f},
    {0.9f, 51.6f}, {1.3f, 51.85f}, {1.75f, 52.1f}, {1.75f, 52.6f}};
// The first and last points lie south of the map's 48.0 bound, which keeps the polygon's closing
// edge out of sight.
const std::vector<std::pair<float, float>> kFrance = {
    {-5.0f, 47.9f}, {-4.8f, 48.1f}, {-4.78f, 48.4f}, {-4.75f, 48.55f}, {-4.2f, 48.7f}, {-3.5f, 48.82f}, {-3.0f, 48.8f},
    {-2.6f, 48.55f}, {-2.3f, 48.65f}, {-2.0f, 48.62f}, {-1.6f, 48.65f}, {-1.55f, 48.85f}, {-1.6f, 49.2f},
    {-1.85f, 49.5f}, {-1.95f, 49.72f}, {-1.6f, 49.65f}, {-1.27f, 49.7f}, {-1.25f, 49.55f}, {-1.18f, 49.42f},
    {-1.05f, 49.35f}, {-0.9f, 49.38f}, {-0.5f, 49.35f}, {-0.2f, 49.3f}, {0.1f, 49.4f}, {0.2f, 49.48f}, {0.15f, 49.7f},
    {0.6f, 49.87f}, {1.1f, 49.95f}, {1.5f, 50.15f}, {1.6f, 50.4f}, {1.6f, 50.75f}, {1.85f, 50.95f}, {2.4f, 51.05f},
    {3.3f, 51.35f}, {3.3f, 47.9f}};
const std::vector<std::pair<float, float>> kWight = {
    {-1.58f, 50.67f}, {-1.3f, 50.77f}, {-1.08f, 50.7f}, {-1.3f, 50.57f}};
const std::vector<std::pair<float, float>> kSeine = {
    {0.2f, 49.45f}, {0.7f, 49.4f}, {1.1f, 49.44f}, {1.3f, 49.25f}, {1.6f, 49.05f}, {2.0f, 48.95f}, {2.35f, 48.86f}};
// Starts on a vertex of kBritain, so the river meets the coast.
const std::vector<std::pair<float, float>> kThames = {{0.6f, 51.5f}, {0.0f, 51.5f}, {-0.6f, 51.5f}, {-0.97f, 51.45f}};

}  // namespace

Image routeMapArt(const RouteTable& routes) {
    Canvas c(kMapW, kMapH);
    c.verticalGradient(Color{0.38f, 0.53f, 0.64f, 1}, Color{0.45f, 0.60f, 0.70f, 1});
    const Color land{0.80f, 0.77f, 0.60f, 1}, coast{0.30f, 0.28f, 0.20f, 1};
    const Color grid{1, 1, 1, 0.18f};
    for (float lon = -5; lon <= 3; lon += 1) c.line(at(lon, 52.4f), at(lon, 48.0f), 1.2f, grid);
    for (float lat = 49; lat <= 52; lat += 1) c.line(at(-5.8f, lat), at(3.2f, lat), 1.2f, grid);
    for (const auto* shape : {&kBritain, &kFrance, &kWight}) {
        const std::vector<Vec2> pts = points(*shape);
        c.fillPolygon(pts, land);
        // Only the island needs its outline closed; the other two shapes close beyond the map's
        // edge.
        outline(c, pts, 2.0f, coast, shape == &kWight);
    }
    c.fillCircle(at(-2.13f, 49.21f), 6, land);  // Jersey
    c.fillCircle(at(-2.58f, 49.46f), 5, land);  // Guernsey
    for (const auto* river : {&kSeine, &kThames}) outline(c, points(*river), 2.0f, Color{0.38f, 0.53f, 0.64f, 1}, false);
    // A few fields and woods, so the land reads as country.
    const Color wood{0.56f, 0.62f, 0.40f, 0.55f};
    // Longitude, latitude, then a radius in pixels, which at() does not scale.
    const float woods[][3] = {{-1.2f, 51.2f, 9}, {-3.2f, 50.9f, 11}, {0.3f, 51.1f, 8}, {-0.6f, 49.0f, 10},
                              {1.0f, 49.2f, 12}, {1.8f, 48.6f, 9}, {-2.6f, 48.3f, 13}, {-3.8f, 50.6f, 8}};
    for (const auto& w : woods) c.fillCircle(at(w[0], w[1]), w[2], wood);
    const Color road{0.55f, 0.16f, 0.10f, 1};
    // Each route's road, town by town.
    for (const RouteRow& r : routes.routes)
        for (size_t i = 0; i + 1 < r.mapRoad.size(); ++i) dashed(c, at(r.mapRoad[i]), at(r.mapRoad[i + 1]), 3.5f, 7.0f, road);
    // The crossings by sea (the Channel from Portland to Utah Beach).
    for (const auto& [from, to] : routes.crossings) dashed(c, at(from), at(to), 2.0f, 9.0f, Color{1, 1, 1, 0.7f});
    // Drawn after the roads and crossings, so that the discs cover the dashes' ends.
    for (const MapPlace& t : routes.places) {
        c.fillCircle(at(t.lonLat), 6, coast);
        c.fillCircle(at(t.lonLat), 3.5f, palette::face);
    }
    // The map's frame.
    c.line({0, 0}, {kMapW, 0}, 8, palette::oliveDark);
    // Half of each 8-pixel stroke falls outside the canvas, leaving a 4-pixel border.
    c.line({0, kMapH}, {kMapW, kMapH}, 8, palette::oliveDark);
    c.line({0, 0}, {0, kMapH}, 8, palette::oliveDark);
    c.line({kMapW, 0}, {kMapW, kMapH}, 8, palette::oliveDark);
    return c.take();
}

Image routeButtonArt() {
    const int S = 96;
    Canvas c(S, S);
    // The white disc covers all but a 6-pixel rim of this one.
    c.fillCircle({48, 48}, 46, palette::ink);
    c.fillCircle({48, 48}, 40, Color{1, 1, 1, 1});
    c.fillRing({48, 48}, 30, 33, Color{0.75f, 0.75f, 0.75f, 1});
    return c.take();
}

Image classMarkerArt() {
    const int S = 64;
    Canvas c(S, S);
    c.fillPolygon({{6, 6}, {58, 32}, {6, 58}}, Color{1, 1, 1, 1});
    return c.take();
}

Image padlockArt() {
    const int S = 96;
    Canvas c(S, S);
    // The body drawn next hides the ring below y = 40, leaving just the arch of the shackle.
    c.fillRing({48, 38}, 18, 27, palette::steel);
    c.fillRoundRect(14, 40, 68, 50, 8, palette::brass);
    c.fillCircle({48, 60}, 7, palette::ink);
    c.fillRoundRect(45, 62, 6, 16, 2, palette::ink);
    return c.take();
}

}  // namespace sl
