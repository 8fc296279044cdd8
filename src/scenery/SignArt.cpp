/*
 * Paints the road signs, a lamp and a soldier, each function filling a new Canvas and returning
 * the finished Image through take(). Metres become pixels in px(), and the shapes are then placed
 * largely as fractions of W and H. Later shapes cover earlier ones, so posts come first and
 * details last.
 */
#include "scenery/SignArt.h"

#include <cmath>

#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"

namespace sl {

namespace {

constexpr float kPpm = 100.0f;  // pixels per metre: signs stand a few metres from the camera

// Rounds to the nearest pixel, so a product falling just short of a whole number does not lose
// one.
int px(float metres) { return static_cast<int>(std::lround(metres * kPpm)); }

constexpr Color kSignRed{0.76f, 0.10f, 0.08f, 1.0f};
constexpr Color kPost{0.42f, 0.42f, 0.40f, 1.0f};

/// A post down the middle from the sign's foot up to y (pixels from the top).
void post(Canvas& c, int W, int H, float top) { c.fillRoundRect(W * 0.44f, top, W * 0.12f, H - top, 2, kPost); }

std::vector<Vec2> octagon(Vec2 centre, float r) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 8; ++k) {
        // The 0.125 puts the first corner at 22.5 degrees and the next at 67.5, so flat sides, not
        // corners, face up, down, left and right.
        const float a = static_cast<float>(M_PI) * (0.125f + 0.25f * static_cast<float>(k));
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return pts;
}

}  // namespace

Image stopSignArt() {
    const int W = px(0.9f), H = px(2.4f);
    Canvas c(W, H);
    post(c, W, H, W * 0.5f);
    const Vec2 centre{W * 0.5f, W * 0.5f};
    c.fillPolygon(octagon(centre, W * 0.48f), palette::star);
    c.fillPolygon(octagon(centre, W * 0.42f), kSignRed);
    // A white bar where the word stands.
    c.fillRoundRect(W * 0.18f, W * 0.43f, W * 0.64f, W * 0.14f, 3, palette::star);
    return c.take();
}

Image trafficLightArt() {
    const int W = px(0.6f), H = px(2.8f);
    Canvas c(W, H);
    // The post starts at 120 pixels, inside the housing that ends at 132, so no gap can show
    // between them.
    post(c, W, H, W * 2.0f);
    c.fillRoundRect(0, 0, W, W * 2.2f, 8, palette::dash);
    // With W at 60 the centres fall at 24, 66 and 108 with radius 15, the same width as lampArt's
    // 30-pixel picture.
    for (int k = 0; k < 3; ++k) c.fillCircle({W * 0.5f, W * (0.4f + 0.7f * static_cast<float>(k))}, W * 0.25f, palette::dashEdge);
    return c.take();
}

Image lampArt(bool green) {
    const int S = px(0.3f);
    Canvas c(S, S);
    const Color lit = green ? Color{0.25f, 0.85f, 0.35f, 1} : Color{0.95f, 0.18f, 0.12f, 1};
    c.fillCircle({S * 0.5f, S * 0.5f}, S * 0.48f, shade(lit, 0.7f));
    c.fillCircle({S * 0.5f, S * 0.5f}, S * 0.36f, lit);
    return c.take();
}

Image roadSignArt() {
    const int W = px(0.9f), H = px(2.4f);
    Canvas c(W, H);
    post(c, W, H, W * 0.5f);
    c.fillRoundRect(0, W * 0.1f, W, W * 0.6f, 6, palette::ink);
    c.fillRoundRect(4, W * 0.1f + 4, W - 8, W * 0.6f - 8, 4, palette::star);
    c.fillPolygon({{W * 0.15f, W * 0.34f}, {W * 0.6f, W * 0.34f}, {W * 0.6f, W * 0.22f}, {W * 0.85f, W * 0.4f},
                   {W * 0.6f, W * 0.58f}, {W * 0.6f, W * 0.46f}, {W * 0.15f, W * 0.46f}},
                  palette::ink);
    return c.take();
}

Image soldierArt() {
    const int W = px(0.45f), H = px(1.7f);
    Canvas c(W, H);
    c.fillRoundRect(W * 0.22f, H * 0.02f, W * 0.56f, H * 0.09f, 10, palette::oliveDark);  // helmet
    c.fillCircle({W * 0.5f, H * 0.13f}, W * 0.2f, Color{0.86f, 0.70f, 0.56f, 1});         // face
    c.fillRoundRect(W * 0.18f, H * 0.2f, W * 0.64f, H * 0.36f, 8, palette::olive);         // jacket
    // Drawn after the jacket so that it overlaps the jacket's left edge.
    c.fillRoundRect(0, H * 0.22f, W * 0.3f, H * 0.3f, 6, palette::canvasTarp);              // pack
    c.fillRoundRect(W * 0.24f, H * 0.55f, W * 0.22f, H * 0.42f, 4, palette::oliveDark);    // legs
    c.fillRoundRect(W * 0.54f, H * 0.55f, W * 0.22f, H * 0.42f, 4, palette::oliveDark);
    c.fillRoundRect(W * 0.2f, H * 0.95f, W * 0.62f, H * 0.05f, 3, palette::rubber);         // boots
    return c.take();
}

}  // namespace sl
