#pragma once
// Geometry checks that keep shapes the physics engine would abort on out of it. The same
// checks run on scene data (in the object's own units) and on the final shape in its body's
// frame (after offsets, child transforms and scale).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl::shapecheck {

/// Polygons have at most this many corners.
constexpr int kMaxPolygonPoints = 8;
/// Neighbouring terrain points must be farther apart than this, metres.
constexpr float kMinChainGap = 0.005f;

/// "" when every number is finite, else the reason naming the field and index.
std::string finiteProblem(const std::vector<float>& values, const std::string& what);
/// "" when the value is finite, else the reason naming the field.
std::string finiteProblem(float value, const std::string& what);
/// Pairs x,y into points; reports an odd count as a problem (in `problem`).
std::vector<Vec2> pairUp(const std::vector<float>& coords, const std::string& what, std::string& problem);
/// "" when the points make a polygon the engine accepts; `requireConvex` also refuses points
/// that are not corners of the convex hull.
std::string polygonProblem(const std::vector<Vec2>& points, const std::string& what, bool requireConvex);
/// "" when the points make an open chain the engine accepts.
std::string chainProblem(const std::vector<Vec2>& points, const std::string& what);

}  // namespace sl::shapecheck
