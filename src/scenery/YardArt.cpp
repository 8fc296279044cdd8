/*
 * Paints the backdrop pieces for the routes' farms, quays, beach and towns, and offers them by
 * name. yardArt() hands out a table of painters rather than pictures, so nothing is drawn until a
 * caller invokes an entry, and each invocation draws afresh. A painter sizes its Canvas in metres
 * through px(), places its shapes largely as fractions of W and H, and lets later shapes cover
 * earlier ones, so the order of the calls matters. Irregular pieces take their scatter from loop
 * counters instead of random numbers, so a picture comes out the same each time.
 */
#include "scenery/YardArt.h"

#include <cmath>
#include <vector>

#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"

namespace sl {

namespace {

// Pixels per metre, coarser than the 100 the signs use. Sizes written directly in pixels, such as
// window widths and line thicknesses, do not follow a change here; only px() and fractions of W
// and H do.
constexpr float kPpm = 40.0f;

int px(float metres) { return static_cast<int>(std::lround(metres * kPpm)); }

constexpr Color kBrick{0.58f, 0.30f, 0.22f, 1.0f};
constexpr Color kSlate{0.30f, 0.32f, 0.36f, 1.0f};
constexpr Color kTimber{0.45f, 0.33f, 0.22f, 1.0f};
constexpr Color kStraw{0.84f, 0.72f, 0.38f, 1.0f};
constexpr Color kStone{0.62f, 0.61f, 0.57f, 1.0f};
constexpr Color kRust{0.55f, 0.30f, 0.16f, 1.0f};
constexpr Color kNavyGrey{0.47f, 0.51f, 0.55f, 1.0f};
constexpr Color kSea{0.26f, 0.42f, 0.55f, 1.0f};
constexpr Color kSand{0.86f, 0.77f, 0.55f, 1.0f};
constexpr Color kPlaster{0.85f, 0.80f, 0.68f, 1.0f};
constexpr Color kZinc{0.40f, 0.44f, 0.48f, 1.0f};
constexpr Color kWindow{0.20f, 0.22f, 0.25f, 1.0f};

/// A row of dark windows of w x h pixels, n of them spread over [x0, x1] at height y.
void windows(Canvas& c, float x0, float x1, float y, int n, float w, float h, Color col = kWindow) {
    for (int k = 0; k < n; ++k) {
        // The window's own width is taken off the span first, so the last one ends exactly at x1:
        // from 36 to 108 with two windows of 16, they start at 36 and 92. A single window would
        // divide by zero here, so it takes the middle instead.
        const float x = x0 + (x1 - x0 - w) * (n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.5f);
        c.fillRoundRect(x, y, w, h, 1, col);
    }
}

/// Blocks of a ground strip (quay stones, cobbles): rows of offset rectangles in a colour that
/// varies a little from block to block.
Image blockStrip(float wM, float hM, Color base, float blockW, float blockH, Color joint) {
    // wM and hM are metres, but blockW and blockH are pixels. Both block sizes must be above zero,
    // or the loops below would never advance.
    const int W = px(wM), H = px(hM);
    Canvas c(W, H);
    // The joints are not drawn as lines: the whole strip gets their colour first, and it stays
    // visible between the blocks.
    c.fillRoundRect(0, 0, static_cast<float>(W), static_cast<float>(H), 0, joint);
    int row = 0;
    for (float y = 0; y < static_cast<float>(H); y += blockH, ++row) {
        int k = 0;
        // Odd rows start half a block to the left, outside the picture, so that the upright joints
        // do not line up. With 40-pixel blocks on a 320-pixel strip, an even row holds 8 whole
        // blocks and an odd row 7 with a half at either end.
        for (float x = (row % 2) ? -blockW * 0.5f : 0.0f; x < static_cast<float>(W); x += blockW, ++k) {
            // The sine of a mix of column and row keeps the factor between 0.82 and 0.98, so
            // blocks differ slightly yet repeat exactly on each painting.
            const float f = 0.9f + 0.08f * std::sin(static_cast<float>(k * 7 + row * 13));
            // One pixel is left free on each side, which makes a joint two pixels wide between
            // neighbours.
            c.fillRoundRect(x + 1, y + 1, blockW - 2, blockH - 2, 2, shade(base, f));
        }
    }
    return c.take();
}

// ---- Route 1: an English farm and depot -------------------------------------------------------

Image barn() {
    const int W = px(9), H = px(5.5f);
    Canvas c(W, H);
    const float eave = H * 0.45f;
    // The roof spans the full width while the walls below are inset by 3 percent on each side,
    // which leaves the eaves overhanging.
    c.fillPolygon({{0, eave}, {W * 0.5f, 0}, {static_cast<float>(W), eave}}, kSlate);
    c.fillRoundRect(W * 0.03f, eave, W * 0.94f, H - eave, 0, kBrick);
    // The brick courses run right across the wall, so they must come before the doors and windows
    // that cover them.
    for (float y = eave + 6; y < H; y += 8) c.line({W * 0.03f, y}, {W * 0.97f, y}, 1, shade(kBrick, 0.85f));
    c.fillRoundRect(W * 0.38f, H * 0.58f, W * 0.24f, H * 0.42f, 0, kTimber);  // the big doors
    c.line({W * 0.38f, H * 0.58f}, {W * 0.62f, static_cast<float>(H)}, 3, shade(kTimber, 1.3f));
    c.line({W * 0.62f, H * 0.58f}, {W * 0.38f, static_cast<float>(H)}, 3, shade(kTimber, 1.3f));
    windows(c, W * 0.1f, W * 0.3f, H * 0.6f, 2, 16, 20);
    windows(c, W * 0.7f, W * 0.9f, H * 0.6f, 2, 16, 20);
    return c.take();
}

Image haystack() {
    const int W = px(3), H = px(2.2f);
    Canvas c(W, H);
    c.fillPolygon({{0, static_cast<float>(H)}, {W * 0.1f, H * 0.35f}, {W * 0.5f, 0}, {W * 0.9f, H * 0.35f}, {static_cast<float>(W), static_cast<float>(H)}},
                  kStraw);
    // The bands lie from 0.43 to 0.95 of the height, all below the shoulders of the outline at
    // 0.35.
    for (int k = 1; k < 6; ++k) c.line({W * 0.08f, H * (0.3f + 0.13f * k)}, {W * 0.92f, H * (0.3f + 0.13f * k)}, 2, shade(kStraw, 0.8f));
    return c.take();
}

Image fence() {
    const int W = px(4), H = px(1.2f);
    Canvas c(W, H);
    // The posts start at 0.02, 0.49 and 0.96 of the width; at 160 pixels the last one runs from
    // 153.6 to 159.6 and so just fits.
    for (int k = 0; k < 3; ++k) c.fillRoundRect(W * (0.02f + 0.47f * k), 0, 6, static_cast<float>(H), 1, shade(kTimber, 0.8f));
    c.fillRoundRect(0, H * 0.2f, static_cast<float>(W), 5, 1, kTimber);
    c.fillRoundRect(0, H * 0.55f, static_cast<float>(W), 5, 1, kTimber);
    return c.take();
}

Image nissenHut() {
    const int W = px(7), H = px(3.2f);
    Canvas c(W, H);
    std::vector<Vec2> arc{{0, static_cast<float>(H)}};
    for (int k = 0; k <= 24; ++k) {
        const float a = static_cast<float>(M_PI) * static_cast<float>(k) / 24.0f;
        // Subtracting the cosine walks the arc from left to right: k = 0 gives the left foot, k =
        // 12 the top of the roof at y = 0, and k = 24 the right foot. Half the width and the full
        // height serve as the two radii, and the polygon closes along the ground.
        arc.push_back({W * 0.5f - W * 0.5f * std::cos(a), H - H * std::sin(a)});
    }
    c.fillPolygon(arc, kZinc);
    for (int k = 1; k < 12; ++k) c.line({W * k / 12.0f, H * 0.1f}, {W * k / 12.0f, static_cast<float>(H)}, 1, shade(kZinc, 0.8f));
    c.fillRoundRect(W * 0.42f, H * 0.45f, W * 0.16f, H * 0.55f, 1, palette::oliveDark);  // the door
    // The four windows share the wall with the door by a narrow margin. At W = 280 the inner two
    // end at 116.7 and start at 163.3, while the door fills 117.6 to 162.4, so a wider window or
    // door would overlap.
    windows(c, W * 0.15f, W * 0.85f, H * 0.5f, 4, 14, 12);
    return c.take();
}

// ---- Routes 2 and 3: quays, cranes, warehouses and the ships ---------------------------------

Image crane() {
    const int W = px(8), H = px(11);
    Canvas c(W, H);
    const Color steel = shade(kRust, 0.9f);
    // The portal legs and the tower.
    c.line({W * 0.15f, static_cast<float>(H)}, {W * 0.35f, H * 0.55f}, 6, steel);
    c.line({W * 0.55f, static_cast<float>(H)}, {W * 0.35f, H * 0.55f}, 6, steel);
    // The tower's foot reaches 0.56 of the height, slightly below the point at 0.55 where the legs
    // meet, so the parts join without a gap.
    c.fillRoundRect(W * 0.3f, H * 0.2f, W * 0.1f, H * 0.36f, 0, steel);
    for (int k = 0; k < 6; ++k) {
        const float y = H * (0.2f + 0.06f * k);
        // Each brace drops by 0.06 of the height, the same as the step between them, so the next
        // starts level with its end and the sixth finishes at the tower's foot.
        c.line({W * 0.3f, y}, {W * 0.4f, y + H * 0.06f}, 2, shade(steel, 0.7f));
    }
    // The cab and the jib out over the quay, its hook hanging.
    c.fillRoundRect(W * 0.24f, H * 0.13f, W * 0.24f, H * 0.09f, 2, kNavyGrey);
    c.line({W * 0.45f, H * 0.17f}, {W * 0.98f, H * 0.02f}, 7, steel);
    c.line({W * 0.36f, H * 0.13f}, {W * 0.36f, H * 0.04f}, 4, steel);
    c.line({W * 0.36f, H * 0.04f}, {W * 0.98f, H * 0.02f}, 2, palette::ink);
    // The rope starts at 0.03 of the height because the sloping jib has reached about that level
    // at 0.95 of the width. Moving the jib means moving the rope and the hook block, which is
    // centred on the same x.
    c.line({W * 0.95f, H * 0.03f}, {W * 0.95f, H * 0.5f}, 2, palette::ink);
    c.fillRoundRect(W * 0.92f, H * 0.5f, W * 0.06f, H * 0.025f, 2, palette::ink);
    return c.take();
}

Image bollard() {
    const int W = px(0.5f), H = px(0.6f);
    Canvas c(W, H);
    c.fillRoundRect(W * 0.15f, H * 0.25f, W * 0.7f, H * 0.75f, 2, palette::ink);
    // The cap overlaps the top of the post, which begins at 0.25 of the height, so the two read as
    // one piece.
    c.fillRoundRect(0, H * 0.08f, static_cast<float>(W), H * 0.22f, 4, palette::ink);
    return c.take();
}

Image warehouse() {
    const int W = px(10), H = px(6);
    Canvas c(W, H);
    const float eave = H * 0.25f;
    // Two gables in one outline, which comes back down to the eave at mid-width to form the valley
    // between them.
    c.fillPolygon({{0, eave}, {W * 0.25f, 0}, {W * 0.5f, eave}, {W * 0.75f, 0}, {static_cast<float>(W), eave}}, kSlate);
    c.fillRoundRect(0, eave, static_cast<float>(W), H - eave, 0, shade(kBrick, 0.9f));
    windows(c, W * 0.05f, W * 0.95f, H * 0.33f, 8, 18, 26);
    c.fillRoundRect(W * 0.15f, H * 0.62f, W * 0.2f, H * 0.38f, 0, shade(kTimber, 0.8f));
    c.fillRoundRect(W * 0.65f, H * 0.62f, W * 0.2f, H * 0.38f, 0, shade(kTimber, 0.8f));
    return c.take();
}

Image ship() {
    const int W = px(22), H = px(7);
    Canvas c(W, H);
    // A landing ship's grey hull riding high at the quay, her bow doors to the right.
    c.fillPolygon({{0, H * 0.45f}, {W * 0.92f, H * 0.45f}, {static_cast<float>(W), H * 0.55f}, {W * 0.95f, static_cast<float>(H)}, {W * 0.03f, static_cast<float>(H)}},
                  kNavyGrey);
    c.line({0, H * 0.5f}, {W * 0.93f, H * 0.5f}, 3, shade(kNavyGrey, 0.75f));
    // The bridge and the deck cargo both reach 0.46 of the height, just past the deck line at
    // 0.45, so that no gap shows above the hull.
    c.fillRoundRect(W * 0.06f, H * 0.12f, W * 0.16f, H * 0.34f, 2, shade(kNavyGrey, 1.1f));  // the bridge
    windows(c, W * 0.08f, W * 0.2f, H * 0.18f, 4, 12, 8);
    c.fillRoundRect(W * 0.12f, 0, W * 0.03f, H * 0.14f, 1, shade(kNavyGrey, 0.8f));  // the mast
    c.fillRoundRect(W * 0.35f, H * 0.36f, W * 0.4f, H * 0.1f, 0, shade(kNavyGrey, 0.85f));  // deck cargo
    c.fillRoundRect(W * 0.02f, H * 0.8f, W * 0.94f, H * 0.2f, 0, shade(kNavyGrey, 0.6f));   // boot-topping
    return c.take();
}

Image sea() {
    const int W = px(20), H = px(1.2f);
    Canvas c(W, H);
    c.verticalGradient(shade(kSea, 1.15f), shade(kSea, 0.8f));
    // Each dash fills the first half of its twentieth: 20 pixels drawn, then 20 left free at W =
    // 800. The strip therefore ends on a gap, and the rhythm carries on when copies stand end to
    // end.
    for (int k = 0; k < 20; ++k) c.line({W * k / 20.0f, H * 0.25f}, {W * (k + 0.5f) / 20.0f, H * 0.25f}, 2, shade(kSea, 1.35f));
    return c.take();
}

// ---- Route 4: Utah beach -----------------------------------------------------------------------

Image hedgehog() {
    const int W = px(1.6f), H = px(1.4f);
    Canvas c(W, H);
    const Color iron = shade(kRust, 0.7f);
    c.line({W * 0.1f, static_cast<float>(H)}, {W * 0.9f, H * 0.05f}, 7, iron);
    c.line({W * 0.1f, H * 0.05f}, {W * 0.9f, static_cast<float>(H)}, 7, iron);
    // The upright beam is drawn last, so it lies over the crossing of the other two.
    c.line({W * 0.5f, H * 0.0f}, {W * 0.5f, static_cast<float>(H)}, 6, shade(iron, 0.8f));
    return c.take();
}

Image sandStrip() {
    const int W = px(10), H = px(0.6f);
    Canvas c(W, H);
    c.verticalGradient(kSand, shade(kSand, 0.8f));
    for (int k = 0; k < 40; ++k) {
        // Stepping by 0.618 and keeping the fraction spreads the grains over the width without an
        // obvious pattern: at W = 400 the first three fall at 0, 247.2 and 94.4. The height uses
        // another step, so the grains do not fall into line.
        const float x = W * std::fmod(static_cast<float>(k) * 0.618f, 1.0f);
        c.fillCircle({x, H * (0.3f + 0.4f * std::fmod(static_cast<float>(k) * 0.37f, 1.0f))}, 1.5f, shade(kSand, 0.7f));
    }
    return c.take();
}

Image barbedWire() {
    const int W = px(3), H = px(0.9f);
    Canvas c(W, H);
    for (int k = 0; k < 3; ++k) c.fillRoundRect(W * (0.05f + 0.43f * k), H * 0.1f, 4, H * 0.9f, 1, kTimber);
    // The coils are 19.8 pixels apart but reach 14.4 from their centres, so neighbours overlap
    // like a rolled wire. The outer two run past the picture's sides.
    for (int k = 0; k < 6; ++k) c.fillRing({W * (0.09f + 0.165f * k), H * 0.55f}, H * 0.36f, H * 0.4f, palette::ink);
    return c.take();
}

// ---- Route 5: the American depot ---------------------------------------------------------------

Image drums() {
    const int W = px(2.4f), H = px(1.8f);
    Canvas c(W, H);
    const float dw = W / 4.0f, dh = H / 2.0f;
    // Draws one drum in a cell of dw by dh whose top left corner is x, y. The body is a pixel
    // narrower on each side, which keeps neighbours apart, and two hoops sit at a third and two
    // thirds of the height.
    auto drum = [&](float x, float y, Color col) {
        c.fillRoundRect(x + 1, y, dw - 2, dh, 3, col);
        c.line({x + 2, y + dh * 0.33f}, {x + dw - 2, y + dh * 0.33f}, 2, shade(col, 0.7f));
        c.line({x + 2, y + dh * 0.66f}, {x + dw - 2, y + dh * 0.66f}, 2, shade(col, 0.7f));
    };
    const Color fuelRed{0.62f, 0.18f, 0.12f, 1.0f};
    for (int k = 0; k < 4; ++k) drum(dw * k, dh, k % 2 ? fuelRed : palette::olive);
    // The upper row is shifted by half a drum, so its three drums rest over the joints of the four
    // below: at W = 96 they start at 12, 36 and 60.
    for (int k = 0; k < 3; ++k) drum(dw * (k + 0.5f), 0, k == 1 ? fuelRed : palette::olive);
    return c.take();
}

Image tent() {
    const int W = px(5), H = px(2.8f);
    Canvas c(W, H);
    c.fillPolygon({{0, static_cast<float>(H)}, {W * 0.2f, H * 0.15f}, {W * 0.8f, H * 0.15f}, {static_cast<float>(W), static_cast<float>(H)}},
                  palette::canvasTarp);
    c.fillPolygon({{W * 0.42f, static_cast<float>(H)}, {W * 0.5f, H * 0.45f}, {W * 0.58f, static_cast<float>(H)}}, shade(palette::canvasTarp, 0.5f));
    // The ridge is drawn over the canvas's top edge and reaches 0.02 of the width beyond it on
    // both sides.
    c.fillRoundRect(W * 0.18f, H * 0.1f, W * 0.64f, H * 0.07f, 2, shade(palette::canvasTarp, 0.8f));
    drawStar(c, {W * 0.3f, H * 0.6f}, H * 0.12f, palette::star);
    return c.take();
}

// ---- Route 6: a damaged Norman town ------------------------------------------------------------

Image ruin() {
    const int W = px(7), H = px(6);
    Canvas c(W, H);
    // A house front broken off in steps, its roof gone, a shell hole through the wall.
    c.fillPolygon({{0, static_cast<float>(H)}, {0, H * 0.1f}, {W * 0.2f, H * 0.05f}, {W * 0.3f, H * 0.3f}, {W * 0.5f, H * 0.25f},
                   {W * 0.62f, H * 0.55f}, {W * 0.8f, H * 0.5f}, {static_cast<float>(W), H * 0.75f}, {static_cast<float>(W), static_cast<float>(H)}},
                  shade(kStone, 0.85f));
    // The right-hand window of this row sits directly under the broken edge, which is at about 0.3
    // of the height there; raising the row would put it in the open air.
    windows(c, W * 0.06f, W * 0.4f, H * 0.3f, 2, 26, 36, palette::ink);
    windows(c, W * 0.06f, W * 0.7f, H * 0.65f, 3, 26, 36, palette::ink);
    c.fillCircle({W * 0.45f, H * 0.5f}, W * 0.07f, palette::ink);
    // Both scorch lines repeat corner points of the wall's outline, so they have to be changed
    // together with it.
    c.line({W * 0.2f, H * 0.05f}, {W * 0.3f, H * 0.3f}, 4, shade(kStone, 0.4f));  // scorched edges
    c.line({W * 0.5f, H * 0.25f}, {W * 0.62f, H * 0.55f}, 4, shade(kStone, 0.4f));
    return c.take();
}

Image rubble() {
    const int W = px(4), H = px(1.2f);
    Canvas c(W, H);
    c.fillPolygon({{0, static_cast<float>(H)}, {W * 0.2f, H * 0.4f}, {W * 0.45f, 0}, {W * 0.7f, H * 0.35f}, {static_cast<float>(W), static_cast<float>(H)}},
                  shade(kStone, 0.7f));
    for (int k = 0; k < 14; ++k) {
        const float x = W * (0.12f + 0.76f * std::fmod(static_cast<float>(k) * 0.618f, 1.0f));
        const float y = H * (0.45f + 0.5f * std::fmod(static_cast<float>(k) * 0.41f, 1.0f));
        // Every third piece, starting with the first, is stone and the others brick, which makes 5
        // and 9 of the 14.
        c.fillRoundRect(x, y, 10, 6, 1, k % 3 ? shade(kBrick, 0.9f) : shade(kStone, 0.5f));
    }
    c.line({W * 0.55f, H * 0.2f}, {W * 0.95f, H * 0.05f}, 4, kTimber);  // a broken beam
    return c.take();
}

// ---- Route 7: the outskirts of Paris -----------------------------------------------------------

Image parisHouse() {
    const int W = px(9), H = px(9);
    Canvas c(W, H);
    const float roof = H * 0.22f;
    // A mansard roof with its dormers, the plaster front, balconies and the shop at the foot.
    c.fillPolygon({{0, roof}, {W * 0.06f, H * 0.04f}, {W * 0.94f, H * 0.04f}, {static_cast<float>(W), roof}}, kZinc);
    // The dormers reuse windows() with the plaster colour, since the default dark one would stand
    // out little against the zinc roof.
    windows(c, W * 0.12f, W * 0.88f, H * 0.09f, 4, 22, 24, kPlaster);
    c.fillRoundRect(0, roof, static_cast<float>(W), H - roof, 0, kPlaster);
    for (int f = 0; f < 3; ++f) {
        const float y = roof + H * (0.06f + 0.16f * f);
        windows(c, W * 0.08f, W * 0.92f, y, 5, 24, 40);
        // The rail's offset of 40 repeats the window height passed above, so it runs right along
        // the sills; the two numbers must change together. The lowest rail ends at 260 pixels,
        // clear of the shop front that starts at 288.
        c.fillRoundRect(W * 0.06f, y + 40, W * 0.88f, 4, 1, palette::ink);  // the balcony rail
    }
    c.fillRoundRect(0, H * 0.8f, static_cast<float>(W), H * 0.2f, 0, Color{0.22f, 0.33f, 0.28f, 1});  // the shop front
    windows(c, W * 0.05f, W * 0.95f, H * 0.84f, 3, 70, 44, shade(palette::glass, 0.8f));
    return c.take();
}

Image streetLamp() {
    const int W = px(0.6f), H = px(4);
    Canvas c(W, H);
    c.fillRoundRect(W * 0.42f, H * 0.1f, W * 0.16f, H * 0.9f, 2, palette::ink);
    c.fillPolygon({{W * 0.15f, H * 0.1f}, {W * 0.85f, H * 0.1f}, {W * 0.7f, 0}, {W * 0.3f, 0}}, palette::ink);
    // The lit pane goes on after the dark head, which would otherwise hide it.
    c.fillRoundRect(W * 0.25f, H * 0.02f, W * 0.5f, H * 0.06f, 2, Color{0.93f, 0.86f, 0.55f, 1});
    c.fillRoundRect(W * 0.3f, H * 0.95f, W * 0.4f, H * 0.05f, 2, palette::ink);
    return c.take();
}

}  // namespace

const std::map<std::string, std::function<Image()>>& yardArt() {
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid. The keys must be unique: a map built from a list keeps one entry per
    // key and drops a repeated one without an error.
    static const std::map<std::string, std::function<Image()>> art = {
        {"yard_barn", barn},
        {"yard_haystack", haystack},
        {"yard_fence", fence},
        {"yard_nissen", nissenHut},
        {"yard_crane", crane},
        {"yard_bollard", bollard},
        {"yard_quay", [] { return blockStrip(8, 0.6f, kStone, 40, 12, shade(kStone, 0.6f)); }},
        {"yard_warehouse", warehouse},
        {"yard_ship", ship},
        {"yard_sea", sea},
        {"yard_hedgehog", hedgehog},
        {"yard_sand", sandStrip},
        {"yard_wire", barbedWire},
        {"yard_drums", drums},
        {"yard_tent", tent},
        {"yard_ruin", ruin},
        {"yard_rubble", rubble},
        {"yard_paris", parisHouse},
        {"yard_lamp", streetLamp},
        {"yard_cobbles", [] { return blockStrip(8, 0.6f, Color{0.50f, 0.48f, 0.45f, 1}, 12, 8, shade(kStone, 0.45f)); }},
    };
    return art;
}

}  // namespace sl
