#include "scenery/CargoArt.h"

#include <cmath>

#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"

namespace sl {

namespace {

// Pixels per metre: the crane panel shows an item's picture about 80 pixels across.
constexpr float kPpm = 200.0f;

int px(float metres) { return static_cast<int>(std::lround(metres * kPpm)); }

constexpr Color kWood{0.66f, 0.50f, 0.30f, 1.0f};

}  // namespace

Image crateArt() {
    const int S = px(0.6f);
    Canvas c(S, S);
    c.fillRoundRect(0, 0, S, S, 4, shade(kWood, 0.7f));
    c.fillRoundRect(6, 6, S - 12, S - 12, 2, kWood);
    for (int k = 1; k < 4; ++k) c.line({6, 6 + k * (S - 12) / 4.0f}, {S - 6.0f, 6 + k * (S - 12) / 4.0f}, 2, shade(kWood, 0.8f));
    c.line({10, 10}, {S - 10.0f, S - 10.0f}, 10, shade(kWood, 0.75f));
    c.line({S - 10.0f, 10}, {10, S - 10.0f}, 10, shade(kWood, 0.75f));
    return c.take();
}

Image ammoBoxArt() {
    const int W = px(0.6f), H = px(0.4f);
    Canvas c(W, H);
    c.fillRoundRect(0, 0, W, H, 5, palette::oliveDark);
    c.fillRoundRect(5, 12, W - 10, H - 17, 3, palette::olive);
    c.fillRoundRect(W * 0.4f, 2, W * 0.2f, 10, 3, palette::steel);  // the carrying handle
    // A yellow band and stencilled rounds.
    c.fillRoundRect(5, H * 0.45f, W - 10, 10, 0, Color{0.86f, 0.74f, 0.20f, 1});
    for (int k = 0; k < 3; ++k) {
        const float x = W * 0.3f + k * W * 0.2f;
        c.fillRoundRect(x - 4, H * 0.62f, 8, H * 0.26f, 3, palette::star);
    }
    return c.take();
}

Image canArt(bool water) {
    const int W = px(0.4f), H = px(0.6f);
    Canvas c(W, H);
    const Color body = water ? Color{0.80f, 0.80f, 0.74f, 1} : palette::olive;
    c.fillRoundRect(6, 14, W - 12, H - 14, 8, shade(body, 0.7f));
    c.fillRoundRect(10, 18, W - 20, H - 22, 6, body);
    c.fillRoundRect(W * 0.15f, 2, W * 0.4f, 14, 4, shade(body, 0.6f));  // the handles
    c.fillRoundRect(W * 0.68f, 4, W * 0.14f, 14, 3, palette::steel);   // the spout
    // The pressed cross of a jerrycan; water cans carry a white one on their side.
    const Color mark = water ? palette::star : shade(body, 0.8f);
    c.line({18, 26}, {W - 18.0f, H - 12.0f}, 6, mark);
    c.line({W - 18.0f, 26}, {18, H - 12.0f}, 6, mark);
    if (!water) c.fillCircle({W * 0.5f, H * 0.55f}, 10, palette::needle);
    return c.take();
}

Image fieldGunArt() {
    const int W = px(1.4f), H = px(0.3f);
    Canvas c(W, H);
    // The trail down to the left, the carriage in the middle, the barrel to the right.
    c.fillPolygon({{0, H - 8.0f}, {W * 0.45f, H * 0.45f}, {W * 0.5f, H * 0.7f}, {6, H - 0.0f}}, palette::oliveDark);
    c.fillRoundRect(W * 0.38f, H * 0.25f, W * 0.2f, H * 0.6f, 6, palette::olive);
    c.fillRoundRect(W * 0.45f, H * 0.32f, W * 0.55f, H * 0.18f, 4, palette::oliveDark);
    c.fillRoundRect(W * 0.93f, H * 0.28f, W * 0.07f, H * 0.26f, 3, palette::oliveDark);  // the muzzle
    c.fillPolygon({{W * 0.55f, 0}, {W * 0.6f, 0}, {W * 0.6f, H * 0.9f}, {W * 0.55f, H * 0.8f}}, palette::olive);  // the shield
    return c.take();
}

}  // namespace sl
