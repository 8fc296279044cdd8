#include "scenery/AdPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/draw/Renderer.h"
#include "platform/services/Ads.h"

namespace sl {

namespace {

constexpr Color kNight{0.07f, 0.07f, 0.08f, 1.0f};
constexpr Color kPaper{0.93f, 0.88f, 0.74f, 1.0f};
constexpr Color kRed{0.72f, 0.13f, 0.11f, 1.0f};
constexpr Color kBlue{0.12f, 0.20f, 0.42f, 1.0f};
constexpr Color kRay{0.96f, 0.80f, 0.42f, 1.0f};
constexpr Color kInk{0.10f, 0.09f, 0.08f, 1.0f};
constexpr Color kWhite{0.98f, 0.97f, 0.93f, 1.0f};

/// The 1280 x 720 UI canvas mapped onto the frame (origin at the middle, y up), as the UI is;
/// pt: pixels per point, for what must stay readable and touchable on a phone.
struct Canvas {
    Vec2 out;
    float k;
    float pt = 1.0f;
    Vec2 px(Vec2 ui) const { return {out.x * 0.5f + ui.x * k, out.y * 0.5f - ui.y * k}; }
    Vec2 len(Vec2 ui) const { return {ui.x * k, ui.y * k}; }
    /// A text's pixel height: its size on the canvas, but at least 12 points.
    float text(float ui) const { return std::max(ui * k, 12.0f * pt); }
    /// The side (UI units) a finger's target needs at least: 44 points.
    float fingerSide() const { return 44.0f * pt / k; }
};

void rect(Renderer& r, const Canvas& c, Vec2 centre, Vec2 size, Color col) {
    r.fillRect(c.px({centre.x - size.x * 0.5f, centre.y + size.y * 0.5f}), c.len(size), col);
}

void star(Renderer& r, const Canvas& c, Vec2 centre, float radius, float turn, Color col) {
    std::vector<Vec2> pts{c.px(centre)};
    for (int i = 0; i <= 10; ++i) {
        const float a = turn + 0.5f * kPi + static_cast<float>(i) * kPi / 5.0f;
        const float rr = i % 2 ? radius * 0.4f : radius;
        pts.push_back(c.px({centre.x + rr * std::cos(a), centre.y + rr * std::sin(a)}));
    }
    r.fillFan(pts, col);
}

}  // namespace

void paintAdvert(Renderer& r, const AdScreen& ad) {
    const Vec2 out = r.outputSize();
    const Canvas c{out, std::min(out.x / 1280.0f, out.y / 720.0f), r.pixelsPerPoint()};
    const float t = static_cast<float>(ad.elapsed);
    r.fillRect({0, 0}, out, kNight);

    // The poster: paper, a slowly turning sunburst behind a star, a waving banner.
    const Vec2 centre{0.0f, -10.0f};
    const Vec2 size{470.0f, 660.0f};
    rect(r, c, centre, size + Vec2{16, 16}, kBlue);
    rect(r, c, centre, size, kPaper);
    const Vec2 sun{0.0f, 110.0f};
    for (int i = 0; i < 12; ++i) {
        const float a = t * 0.35f + static_cast<float>(i) * 2.0f * kPi / 12.0f;
        const float w = kPi / 24.0f;
        r.fillFan({c.px(sun), c.px(sun + Vec2{std::cos(a - w), std::sin(a - w)} * 195.0f),
                   c.px(sun + Vec2{std::cos(a + w), std::sin(a + w)} * 195.0f)},
                  kRay);
    }
    const float pulse = 1.0f + 0.06f * std::sin(t * 4.0f);
    star(r, c, sun, 98.0f * pulse, 0.0f, kBlue);
    star(r, c, sun, 70.0f * pulse, 0.0f, kWhite);
    star(r, c, sun, 40.0f * pulse, 0.0f, kRed);

    // The banner ripples: each strip's height follows a travelling wave.
    const int strips = 24;
    const float left = -235.0f, width = 470.0f / strips, y0 = -80.0f;
    for (int i = 0; i < strips; ++i) {
        const float x = left + width * static_cast<float>(i);
        const float wave0 = 10.0f * std::sin(t * 3.0f - static_cast<float>(i) * 0.5f);
        const float wave1 = 10.0f * std::sin(t * 3.0f - static_cast<float>(i + 1) * 0.5f);
        r.fillFan({c.px({x, y0 + 60 + wave0}), c.px({x + width, y0 + 60 + wave1}), c.px({x + width, y0 - 60 + wave1}),
                   c.px({x, y0 - 60 + wave0})},
                  kRed);
    }
    r.drawText("BUY", c.px({0.0f, y0 + 28}), 52.0f * c.k, kWhite, 0);
    r.drawText("WAR BONDS", c.px({0.0f, y0 - 28}), 58.0f * c.k, kWhite, 0);
    r.drawText("Back the attack!", c.px({0.0f, -200.0f}), 40.0f * c.k, kBlue, 0);
    r.drawText("Every bond keeps the trucks rolling", c.px({0.0f, -250.0f}), c.text(22.0f), kInk, 0);
    r.drawText("to the men at the front.", c.px({0.0f, -280.0f}), c.text(22.0f), kInk, 0);
    rect(r, c, {0.0f, -318.0f}, {470.0f, 8.0f}, kBlue);

    // The countdown: a dial that empties, with the seconds left in it.
    const Vec2 dial{-540.0f, 290.0f};
    const float frac = ad.length > 0.0 ? std::clamp(static_cast<float>(ad.elapsed / ad.length), 0.0f, 1.0f) : 1.0f;
    std::vector<Vec2> ring{c.px(dial)};
    const int seg = 48;
    for (int i = 0; i <= seg; ++i) {
        const float a = 0.5f * kPi + 2.0f * kPi * (1.0f - frac) * static_cast<float>(i) / seg;
        ring.push_back(c.px(dial + Vec2{std::cos(a), std::sin(a)} * 46.0f));
    }
    r.fillFan(ring, kRay);
    std::vector<Vec2> hole{c.px(dial)};
    for (int i = 0; i <= seg; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / seg;
        hole.push_back(c.px(dial + Vec2{std::cos(a), std::sin(a)} * 34.0f));
    }
    r.fillFan(hole, kNight);
    r.drawText(std::to_string(ad.secondsLeft()), c.px(dial), 36.0f * c.k, kWhite, 0);
    r.drawText("Reward in " + std::to_string(ad.secondsLeft()) + " s", c.px(dial + Vec2{64.0f, 0.0f}), 24.0f * c.k,
               kPaper, -1);

    // The skip control.
    // (As large as a finger needs: the hit test takes the same size.)
    const Vec2 skip = adSkipSize(c.fingerSide());
    rect(r, c, kAdSkipCentre, skip, kPaper);
    rect(r, c, kAdSkipCentre, skip - Vec2{8, 8}, kNight);
    r.drawText("Skip  >>", c.px(kAdSkipCentre), c.text(28.0f), kPaper, 0);
    r.noteControl("advert skip", c.px(kAdSkipCentre), c.len(skip), c.len(skip));

    // How far the showing has come, along the bottom edge.
    const float half = 0.5f * out.x / c.k;
    r.fillRect(c.px({-half, -352.0f}), {out.x, 8.0f * c.k}, kBlue);
    r.fillRect(c.px({-half, -352.0f}), {out.x * frac, 8.0f * c.k}, kRay);
}

}  // namespace sl
