/*
 * Decides whether coordinates form shapes the physics engine will build, answering with an empty
 * string or a message that starts with `what`. pairUp makes the points that polygonProblem and
 * chainProblem take. polygonProblem narrows them step by step, through welding, hull, area and
 * convexity, each step relying on the one before.
 */
#include "platform/core/ShapeCheck.h"

#include <cfloat>
#include <cmath>

namespace sl::shapecheck {

namespace {

// Corners closer than this are merged into one by the engine (half its linear slop).
constexpr float kWeldDistance = 0.0025f;
// The engine asserts a polygon area above FLT_EPSILON; keep a wide margin above it.
constexpr float kMinPolygonArea = 1e-6f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float lengthSquared(Vec2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace

std::string finiteProblem(const std::vector<float>& values, const std::string& what) {
    for (size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i])) return what + " has a non-finite number at index " + std::to_string(i);
    return {};
}

std::string finiteProblem(float value, const std::string& what) {
    return std::isfinite(value) ? std::string() : what + " must be a finite number";
}

std::vector<Vec2> pairUp(const std::vector<float>& coords, const std::string& what, std::string& problem) {
    std::vector<Vec2> out;
    // On success `problem` is left as it was, so it has to be empty before the call to tell the
    // two apart.
    if (coords.size() % 2 != 0) {
        problem = what + " has an odd number of coordinates (" + std::to_string(coords.size()) + ")";
        return out;
    }
    for (size_t i = 0; i + 1 < coords.size(); i += 2) out.push_back({coords[i], coords[i + 1]});
    return out;
}

std::string polygonProblem(const std::vector<Vec2>& points, const std::string& what, bool requireConvex) {
    const int count = static_cast<int>(points.size());
    if (count < 3) return what + " has " + std::to_string(count) + " points; at least 3";
    if (count > kMaxPolygonPoints)
        return what + " has " + std::to_string(count) + " points; at most " + std::to_string(kMaxPolygonPoints);
    // A NaN makes comparisons false and would pass the weld below unnoticed, so it is refused
    // first.
    for (const Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return what + " has a non-finite point";

    // Weld and wrap exactly as the engine does, so that whatever passes here builds there.
    std::vector<Vec2> ps;
    for (const Vec2& v : points) {
        bool unique = true;
        // Compared with kept points only: of x = 0, 0.002 and 0.004, the second is dropped and the
        // third stays, being 0.004 from the first.
        for (const Vec2& q : ps)
            if (lengthSquared(v - q) < kWeldDistance * kWeldDistance) unique = false;
        if (unique) ps.push_back(v);
    }
    // Past this line a convex request has lost no points, so an index into ps is also the caller's
    // index, as the last message needs.
    if (ps.size() < points.size() && requireConvex) return what + " has points closer than 2.5 mm";
    const int n = static_cast<int>(ps.size());
    if (n < 3) return what + " points are too close together";

    // The rightmost point, the lower one on a tie, is sure to be a hull corner.
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    std::vector<int> hull;
    int ih = i0;
    while (true) {
        // Rounding could keep the walk from returning to i0; this bound stops it from looping
        // forever.
        if (static_cast<int>(hull.size()) >= n) return what + " points do not form a convex outline";
        hull.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const Vec2 r = ps[ie] - ps[hull.back()];
            const Vec2 v = ps[j] - ps[hull.back()];
            const float c = cross(r, v);
            // A negative cross puts j to the right of the line towards ie, so j lies further out;
            // the hull therefore runs counter-clockwise and its area sums positive.
            if (c < 0.0f) ie = j;
            // In line, the farther point wins, which leaves mid-edge points out: (1,0) between
            // (0,0) and (2,0) is no corner and fails requireConvex.
            if (c == 0.0f && lengthSquared(v) > lengthSquared(r)) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    const int m = static_cast<int>(hull.size());
    if (m < 3) return what + " points are collinear";
    float area = 0.0f;
    for (int i = 1; i + 1 < m; ++i)
        area += 0.5f * cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
    for (int i = 0; i < m; ++i)
        if (lengthSquared(ps[hull[(i + 1) % m]] - ps[hull[i]]) <= FLT_EPSILON * FLT_EPSILON)
            return what + " points are too close together";
    if (area < kMinPolygonArea) return what + " points are collinear or enclose no area";
    if (requireConvex && m < n) {
        for (int i = 0; i < n; ++i) {
            bool corner = false;
            for (int h : hull) corner = corner || h == i;
            if (!corner) return what + " is not convex: point " + std::to_string(i) + " is not a corner";
        }
    }
    return {};
}

std::string chainProblem(const std::vector<Vec2>& points, const std::string& what) {
    if (points.size() < 2) return what + " needs at least 2 points (has " + std::to_string(points.size()) + ")";
    for (const Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return what + " has a non-finite point";
    // Only neighbours are compared, so a chain that crosses itself passes.
    for (size_t i = 1; i < points.size(); ++i)
        if (lengthSquared(points[i] - points[i - 1]) <= kMinChainGap * kMinChainGap)
            return what + " points closer than 5 mm at index " + std::to_string(i);
    return {};
}

}  // namespace sl::shapecheck
