#pragma once
// A small anti-aliased rasteriser for the game's generated art.
#include <vector>

#include "platform/core/Image.h"
#include "platform/core/Math.h"

namespace sl {

/// Draws filled shapes into an Image (pixel coordinates, y down), blended over what is there.
class Canvas {
public:
    /// A transparent canvas of w x h pixels.
    Canvas(int w, int h);
    /// Width in pixels.
    int width() const { return img.width; }
    /// Height in pixels.
    int height() const { return img.height; }
    /// Fills a polygon (any winding, non-zero rule), edges anti-aliased.
    void fillPolygon(const std::vector<Vec2>& pts, Color c);
    /// Fills a circle.
    void fillCircle(Vec2 centre, float r, Color c);
    /// Fills a ring between two radii.
    void fillRing(Vec2 centre, float r0, float r1, Color c);
    /// Fills a rectangle with rounded corners.
    void fillRoundRect(float x, float y, float w, float h, float r, Color c);
    /// A straight stroke of the given width with square ends.
    void line(Vec2 a, Vec2 b, float width, Color c);
    /// Fills the whole canvas with a vertical gradient.
    void verticalGradient(Color top, Color bottom);
    /// The picture.
    const Image& image() const { return img; }
    /// Hands the picture over.
    Image take() { return std::move(img); }

private:
    void blend(int x, int y, Color c, float coverage);
    void fillPaths(const std::vector<std::vector<Vec2>>& paths, Color c);
    Image img;
};

/// Points of a circle as a polygon.
std::vector<Vec2> circlePoints(Vec2 centre, float r, int segments = 0);

}  // namespace sl
