/*
 * Paints the game's pictures in code and hands them out by name. Each painter here draws shapes on
 * a Canvas in image pixels, y down, and returns the finished Image; later shapes cover earlier
 * ones, so the order of the calls is part of the picture. A table in generators joins the names to
 * the painters, including those that yardArt supplies. makeArt runs one painter by name,
 * makeAllArt runs them all, and artNames lists the names without painting.
 */
#include "scenery/ArtBank.h"

#include <cmath>
#include <functional>
#include <map>

#include "scenery/Canvas.h"
#include "scenery/CargoArt.h"
#include "scenery/MenuArt.h"
#include "scenery/SignArt.h"
#include "scenery/YardArt.h"

namespace sl {

// A factor above 1 brightens until a channel reaches 1, where it is clamped; alpha is left alone.
Color shade(Color c, float f) { return {clampf(c.r * f, 0, 1), clampf(c.g * f, 0, 1), clampf(c.b * f, 0, 1), c.a}; }

namespace {

// Replaces the alpha rather than scaling it, so the colour's former alpha is lost.
Color alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Direction of a dial angle (degrees counter-clockwise from straight up) in image space (y down).
Vec2 dialDir(float deg) { return {-std::sin(deg * kDegToRad), -std::cos(deg * kDegToRad)}; }


}  // namespace

// Ten corners 36 degrees apart alternate between the full radius and 0.38 of it, which gives five
// tips and five notches. The first angle, -90 degrees, is straight up because y grows downwards,
// so a tip is on top.
void drawStar(Canvas& c, Vec2 centre, float r, Color col) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -0.5f * kPi + static_cast<float>(i) * kPi / 5;
        const float rr = i % 2 ? r * 0.38f : r;
        pts.push_back({centre.x + rr * std::cos(a), centre.y + rr * std::sin(a)});
    }
    c.fillPolygon(pts, col);
}

// Seven-segment digits, like the printed numerals of period instruments.
void drawDigits(Canvas& c, const std::string& s, Vec2 centre, float h, float stroke, Color col) {
    static const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Segment n joins the two points of p listed in ends[n], and bit n of a digit's mask switches
    // it on. For the digit 1 the mask 0x06 sets bits 1 and 2, so the lines from p[1] to p[2] and
    // from p[2] to p[3] are drawn: the right-hand side.
    const int ends[7][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {5, 2}};
    const float w = h * 0.55f, gap = h * 0.3f, dot = stroke * 1.6f;
    float total = 0;
    for (char ch : s) total += (ch == '.' ? dot : w) + gap;
    // The sum counts a gap after every character, so one is taken off again before centring. At h
    // = 34 a digit is 18.7 wide and a gap 10.2: "10" sums to 57.8, spans 47.6 and starts 23.8 left
    // of the centre.
    float x = centre.x - (total - gap) * 0.5f;
    for (char ch : s) {
        if (ch == '.') {
            c.fillCircle({x + dot * 0.5f, centre.y + h * 0.5f}, stroke * 0.7f, col);
            x += dot + gap;
            continue;
        }
        // Any other character, a minus sign included, is left blank but takes a digit's width, as
        // the sum above assumes.
        if (ch < '0' || ch > '9') {
            x += w + gap;
            continue;
        }
        const Vec2 tl{x, centre.y - h * 0.5f};
        const Vec2 p[6] = {tl, {tl.x + w, tl.y}, {tl.x + w, tl.y + h * 0.5f}, {tl.x + w, tl.y + h}, {tl.x, tl.y + h},
                           {tl.x, tl.y + h * 0.5f}};
        for (int sg = 0; sg < 7; ++sg)
            if (seg[ch - '0'] & (1 << sg)) {
                c.line(p[ends[sg][0]], p[ends[sg][1]], stroke, col);
                // Discs of the stroke's width round the ends, so segments that meet at a corner
                // join without a notch.
                c.fillCircle(p[ends[sg][0]], stroke * 0.5f, col);
                c.fillCircle(p[ends[sg][1]], stroke * 0.5f, col);
            }
        x += w + gap;
    }
}

namespace {

void number(Canvas& c, int n, Vec2 centre, float h, float stroke, Color col) { drawDigits(c, std::to_string(n), centre, h, stroke, col); }

// A round instrument: bezel, face, ticks every minor step and numerals every major step.
Image gauge(float angle0, float degPerUnit, float maxUnit, float minor, float major, float labelDiv, float redFrom) {
    // angle0 is where zero stands, in degrees counter-clockwise from straight up, and growing
    // values turn clockwise by degPerUnit. With the speedo's 120, 4 and 60, zero lies at 120
    // (lower left) and 60 at 120 - 240 = -120 (lower right). A needle drawn over the face has to
    // use the same two numbers.
    const int S = 512;
    Canvas c(S, S);
    const Vec2 o{S * 0.5f, S * 0.5f};
    c.fillCircle(o, 252, palette::dashEdge);
    c.fillCircle(o, 240, palette::brass);
    c.fillCircle(o, 226, shade(palette::brass, 0.6f));
    c.fillCircle(o, 220, palette::face);
    // A redFrom at or past the end of the scale means no red band; the speedo passes 1e9 for that.
    if (redFrom < maxUnit)
        for (float u = redFrom; u < maxUnit; u += minor * 0.25f) {
            const Vec2 d = dialDir(angle0 - degPerUnit * u);
            // Each piece is 0.3 of a minor step wide but the loop advances by 0.25, so neighbours
            // overlap and no slits show. On the tacho that is pieces of 75 every 62.5, from 3000
            // up.
            const Vec2 d2 = dialDir(angle0 - degPerUnit * (u + minor * 0.3f));
            c.fillPolygon({o + d * 200, o + d2 * 200, o + d2 * 180, o + d * 180}, alpha(palette::needle, 0.85f));
        }
    // The small allowance keeps the last tick when the added steps land just above maxUnit.
    for (float u = 0; u <= maxUnit + 1e-3f; u += minor) {
        // Adding the allowance before fmod lets a value just below a multiple of major count as
        // that multiple; otherwise its remainder would be almost major. On the tacho 500 leaves
        // 0.001 and is big, while 250 leaves 250.001 and is small.
        const bool big = std::fmod(u + 1e-3f, major) < 2e-3f;
        const Vec2 d = dialDir(angle0 - degPerUnit * u);
        c.line(o + d * (big ? 168.0f : 186.0f), o + d * 208.0f, big ? 9.0f : 4.0f, palette::ink);
        // labelDiv shortens the printed numbers: the tacho's 3500 over 100 prints as 35.
        if (big) number(c, static_cast<int>(std::lround(u / labelDiv)), o + d * 128.0f, 34.0f, 6.0f, palette::ink);
    }
    c.fillCircle(o, 26, palette::dash);
    return c.take();
}

Image needleImage(Color col) {
    const int W = 48, H = 440;
    Canvas c(W, H);
    const float cx = W * 0.5f, cy = H * 0.5f;
    // The needle points straight up with its hub at the exact middle of the picture, so turning
    // the picture about its centre turns the needle about its hub. The tip lies 205 pixels from
    // the hub, within the gauge's tick band of 186 to 208.
    c.fillPolygon({{cx - 7, cy + 40}, {cx + 7, cy + 40}, {cx + 3.5f, cy - 190}, {cx, cy - 205}, {cx - 3.5f, cy - 190}}, col);
    c.fillCircle({cx, cy + 40}, 11, shade(col, 0.8f));
    c.fillCircle({cx, cy}, 20, palette::dash);
    c.fillCircle({cx, cy}, 12, palette::steel);
    return c.take();
}

Image wheel() {
    const int S = 256;
    Canvas c(S, S);
    const Vec2 o{S * 0.5f, S * 0.5f};
    // Tread blocks stand proud of the tyre so that the wheel is seen to turn.
    for (int i = 0; i < 24; ++i) {
        // The 24 blocks start 15 degrees apart and each is 7.5 degrees wide, so blocks and gaps
        // are equal.
        const float a = 2 * kPi * i / 24, b = a + 2 * kPi / 48;
        const Vec2 d0{std::cos(a), std::sin(a)}, d1{std::cos(b), std::sin(b)};
        c.fillPolygon({o + d0 * 112, o + d1 * 112, o + d1 * 127, o + d0 * 127}, palette::rubber);
    }
    // Drawn after the blocks and 2 pixels past their inner edge, so the tyre covers the seam.
    c.fillCircle(o, 114, palette::rubber);
    c.fillRing(o, 96, 104, shade(palette::rubber, 1.8f));
    c.fillCircle(o, 70, palette::oliveDark);
    c.fillCircle(o, 62, palette::olive);
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * i / 6;
        c.line(o, o + Vec2{std::cos(a), std::sin(a)} * 58, 10, palette::oliveDark);
        // The offset of 0.5 radians, about 29 degrees, puts each bolt nearly midway between two
        // spokes 60 degrees apart.
        c.fillCircle(o + Vec2{std::cos(a + 0.5f), std::sin(a + 0.5f)} * 40, 6, palette::steel);
    }
    c.fillCircle(o, 20, palette::oliveLight);
    c.fillCircle(o, 9, palette::oliveDark);
    return c.take();
}

Image driver() {
    const int W = 96, H = 160;
    Canvas c(W, H);
    c.fillRoundRect(26, 62, 44, 90, 16, Color{0.40f, 0.37f, 0.24f, 1});  // jacket
    c.line({60, 80}, {88, 104}, 14, Color{0.40f, 0.37f, 0.24f, 1});      // arm to the wheel
    c.fillCircle({88, 104}, 8, Color{0.84f, 0.66f, 0.52f, 1});
    c.fillCircle({50, 44}, 20, Color{0.84f, 0.66f, 0.52f, 1});           // face
    // Comes after the face so that it covers the top of the head.
    c.fillPolygon({{22, 40}, {78, 40}, {72, 22}, {50, 12}, {28, 22}}, palette::oliveDark);  // helmet
    c.fillRoundRect(18, 38, 64, 7, 3, palette::oliveDark);
    return c.take();
}

// Rolling hills that repeat seamlessly every image width.
Image hills(int W, int H, Color col, float base, float amp, int seed, bool trees) {
    Canvas c(W, H);
    std::vector<Vec2> pts{{0, static_cast<float>(H)}};
    auto ridge = [&](float x) {
        // The image width is one full turn, and the sines below run 1, 3 and 7 whole times in it.
        // Each therefore ends where it began, which is what makes the edges meet; a fractional
        // factor would leave a step there.
        const float t = 2 * kPi * x / W;
        // The result is a fraction of the height measured from the top, so a positive wave raises
        // the hill. The three weights add up to 1, which keeps the ridge within base plus or minus
        // amp: 0.55 and 0.35 give 0.2 to 0.9.
        return base - amp * (0.55f * std::sin(t * 1 + seed) + 0.3f * std::sin(t * 3 + seed * 2.1f) +
                             0.15f * std::sin(t * 7 + seed * 0.7f));
    };
    // The right edge gets its own point only if W is a multiple of 4, as the widths used here are.
    for (int x = 0; x <= W; x += 4) pts.push_back({static_cast<float>(x), H * ridge(static_cast<float>(x)) });
    pts.push_back({static_cast<float>(W), static_cast<float>(H)});
    c.fillPolygon(pts, col);
    if (trees) {
        for (int i = 0; i < 40; ++i) {
            // Spreads the trees by arithmetic instead of random numbers, so the picture is the
            // same on every run. For i = 11 and seed 4, 1067 + 124 = 1191 wraps to x = 167 in a
            // width of 1024.
            const float x = std::fmod(i * 97.0f + seed * 31.0f, static_cast<float>(W));
            const float y = H * ridge(x);
            const float r = 10.0f + std::fmod(i * 37.0f, 12.0f);
            c.fillCircle({x, y - r * 0.6f}, r, shade(col, 0.8f));
            c.fillCircle({x + r * 0.6f, y - r * 0.3f}, r * 0.75f, shade(col, 0.8f));
        }
    }
    return c.take();
}

Image clouds() {
    const int W = 1024, H = 256;
    Canvas c(W, H);
    // Opaque, tinted by the sky behind them: drawn over the whole sky every frame, a solid cloud
    // is a plain copy where a see-through one would be blended pixel by pixel.
    const Color white{0.92f, 0.94f, 0.97f, 1.0f};
    const float xs[4] = {120, 420, 700, 930};
    const float ys[4] = {80, 140, 70, 170};
    for (int i = 0; i < 4; ++i) {
        // Five puffs at 26-pixel steps, centred on xs[i]; the second and fourth sit 18 higher, and
        // the radii run 30, 38, 46, 30, 38.
        for (int k = 0; k < 5; ++k)
            c.fillCircle({xs[i] + k * 26 - 52, ys[i] - (k % 2) * 18}, 30.0f + (k % 3) * 8, white);
        c.fillRoundRect(xs[i] - 90, ys[i], 180, 30, 15, white);
    }
    return c.take();
}

Image sky() {
    // Colour changes with height only, so 8 columns are enough.
    Canvas c(8, 256);
    c.verticalGradient(palette::skyTop, palette::skyLow);
    return c.take();
}

// The strip along the bottom of the screen that the cab's controls sit on: steel edge on top,
// dark panel shading down.
Image dashStrip() {
    Canvas c(16, 256);
    c.verticalGradient(shade(palette::dash, 1.35f), shade(palette::dash, 0.7f));
    // The edge bands go over the gradient, with corner radius 0 so that they run square to both
    // ends of the strip.
    c.fillRoundRect(0, 0, 16, 10, 0, palette::dashEdge);
    c.fillRoundRect(0, 10, 16, 3, 0, shade(palette::dash, 0.5f));
    return c.take();
}

// A dark plate behind readouts.
Image plate() {
    const int W = 256, H = 100;
    Canvas c(W, H);
    // The smaller plate laid on top leaves a 4-pixel rim of this one showing.
    c.fillRoundRect(0, 0, W, H, 16, palette::dashEdge);
    c.fillRoundRect(4, 4, W - 8, H - 8, 13, palette::dash);
    return c.take();
}

Image dashboard() {
    const int W = 512, H = 256;
    Canvas c(W, H);
    c.fillRoundRect(0, 0, W, H, 36, palette::dashEdge);
    c.fillRoundRect(8, 8, W - 16, H - 16, 30, palette::dash);
    // The rivets run from x = 24 to 24 + 5 * 93 = 489, which leaves nearly equal margins in a
    // width of 512.
    for (int i = 0; i < 6; ++i) c.fillCircle({24.0f + i * 93.0f, 22}, 5, palette::steel);
    return c.take();
}

// The gate of a shift pattern: three columns from the neutral rail, labels at the slots the
// set's gears occupy (slot order TRN0..TRN6), and the transfer and front-drive gates beside.
Image shiftPattern(const std::vector<int>& gears, bool transfer) {
    // gears is indexed by slot and must hold at least seven entries, since the label loop reads 1
    // to 6. A negative entry leaves its slot unlabelled, 0 marks reverse, and a positive entry is
    // printed as the gear's number.
    const int W = 320, H = 160;
    Canvas c(W, H);
    c.fillRoundRect(0, 0, W, H, 18, alpha(palette::dash, 0.92f));
    // Panel coordinates: x -100..120, y -60..-160 map into the picture.
    auto P = [&](float x, float y) { return Vec2{(x + 100.0f) * W / 220.0f, (-y - 50.0f) * H / 110.0f}; };
    const Color gate = shade(palette::face, 0.85f);
    // The neutral rail: P(10, -106.5) maps to x = 110 * 320 / 220 = 160 and y = 56.5 * 160 / 110,
    // about 82.
    c.line(P(10, -106.5f), P(90, -106.5f), 10, gate);
    const float cols[3] = {10, 50, 90};
    for (float x : cols) c.line(P(x, -74), P(x, -139), 10, gate);
    c.line(P(-40, -89), P(-40, -139), 10, gate);
    c.line(P(-72, -114), P(-72, -139), 10, gate);
    const Vec2 slots[7] = {{50, -106.5f}, {10, -74}, {10, -139}, {50, -74}, {50, -139}, {90, -74}, {90, -139}};
    // Slot 0 is the neutral position on the rail and gets no label.
    for (int i = 1; i < 7; ++i) {
        const int g = gears[i];
        if (g < 0) continue;
        // Moves the label 2 pixels away from the rail: up for the slots at -74, down for those at
        // -139.
        const Vec2 p = P(slots[i].x, slots[i].y) + Vec2{0, slots[i].y > -100 ? -2.0f : 2.0f};
        c.fillCircle(p, 13, palette::face);
        if (g == 0) {  // R
            // The letter is built from four strokes because drawDigits leaves letters blank.
            c.line(p + Vec2{-4, -7}, p + Vec2{-4, 7}, 3, palette::needle);
            c.line(p + Vec2{-4, -7}, p + Vec2{3, -3}, 3, palette::needle);
            c.line(p + Vec2{3, -3}, p + Vec2{-4, 0}, 3, palette::needle);
            c.line(p + Vec2{-4, 0}, p + Vec2{4, 7}, 3, palette::needle);
        } else {
            drawDigits(c, std::to_string(g), p + Vec2{-4 + 14 * 0.55f * 0.5f, 0}, 14, 3, palette::ink);
        }
    }
    if (!transfer) {
        const Color off = alpha(palette::dash, 0.8f);
        // Without a transfer box the gate at x = -40 is dimmed, not removed: this line is 2 pixels
        // wider than the gate, so it covers the sides, and slightly see-through. The gate at x =
        // -72 stays as it is.
        c.line(P(-40, -89), P(-40, -139), 12, off);
    }
    return c.take();
}

Image roundButton(Color col) {
    const int S = 128;
    Canvas c(S, S);
    // Sits lower than the discs above it, so a dark crescent shows below the button as its shadow;
    // the pale spot drawn last, up and to the left, makes it look domed.
    c.fillCircle({64, 66}, 60, alpha(palette::ink, 0.5f));
    c.fillCircle({64, 62}, 58, shade(col, 0.7f));
    c.fillCircle({64, 60}, 50, col);
    c.fillCircle({56, 50}, 18, alpha(Color{1, 1, 1, 1}, 0.18f));
    return c.take();
}

Image knob() {
    const int S = 64;
    Canvas c(S, S);
    c.fillCircle({32, 34}, 28, alpha(palette::ink, 0.5f));
    c.fillCircle({32, 32}, 26, palette::ink);
    c.fillCircle({32, 32}, 22, Color{0.25f, 0.2f, 0.16f, 1});
    c.fillCircle({26, 26}, 8, alpha(Color{1, 1, 1, 1}, 0.25f));
    return c.take();
}

Image ignitionKey() {
    const int S = 128;
    Canvas c(S, S);
    c.fillCircle({64, 64}, 60, palette::steel);
    c.fillCircle({64, 64}, 50, palette::dash);
    c.fillRoundRect(56, 14, 16, 100, 7, palette::brass);  // the key's bow, upright when on
    c.fillCircle({64, 64}, 14, shade(palette::brass, 0.7f));
    return c.take();
}

Image handbrakeLever() {
    const int W = 64, H = 256;
    Canvas c(W, H);
    c.fillRoundRect(24, 40, 16, 210, 8, palette::steel);
    // Drawn after the shaft, whose upper end it hides.
    c.fillRoundRect(10, 4, 44, 60, 18, palette::ink);
    return c.take();
}

Image pedal() {
    const int W = 128, H = 192;
    Canvas c(W, H);
    c.fillRoundRect(4, 4, W - 8, H - 8, 18, palette::ink);
    c.fillRoundRect(12, 12, W - 24, H - 24, 12, palette::steel);
    // Eight ribs, from y = 28 to y = 154, all inside the steel plate, which ends at 180.
    for (int y = 28; y < H - 24; y += 18) c.fillRoundRect(22, static_cast<float>(y), W - 44, 8, 4, shade(palette::steel, 0.6f));
    return c.take();
}

Image arrow(bool left) {
    const int S = 96;
    Canvas c(S, S);
    c.fillCircle({48, 48}, 44, alpha(palette::dash, 0.85f));
    // Mirrors the triangle about x = 48: the tip is at 26 for left and at 70 for right.
    const float d = left ? -1.0f : 1.0f;
    c.fillPolygon({{48 + 22 * d, 48}, {48 - 14 * d, 24}, {48 - 14 * d, 72}}, palette::face);
    return c.take();
}

Image zoom(bool in) {
    const int S = 96;
    Canvas c(S, S);
    c.fillCircle({48, 48}, 44, alpha(palette::dash, 0.85f));
    c.fillRing({42, 42}, 16, 23, palette::face);
    c.line({58, 58}, {74, 74}, 10, palette::face);
    c.line({32, 42}, {52, 42}, 6, palette::face);
    // The bar above is the minus; this upright one turns it into a plus.
    if (in) c.line({42, 32}, {42, 52}, 6, palette::face);
    return c.take();
}

Image home() {
    const int S = 96;
    Canvas c(S, S);
    c.fillCircle({48, 48}, 44, alpha(palette::dash, 0.85f));
    c.fillPolygon({{48, 22}, {74, 46}, {22, 46}}, palette::face);
    c.fillRoundRect(30, 44, 36, 28, 3, palette::face);
    // The door is painted in the disc's own base colour, so it looks cut out of the house.
    c.fillRoundRect(43, 54, 10, 18, 2, palette::dash);
    return c.take();
}

// The game's icon for the desktop and the window: the allied star in its ring on an olive
// plate, over a stretch of road.
Image appIcon() { return sl::appIconOfSize(256); }

// A picture with its colours multiplied by a tint, as a sprite's colour would draw it: the
// French backdrop's rows are baked once instead of tinted at every draw (a tinted copy costs the
// software renderer about twice a plain one).
Image tinted(Image img, Color tint) {
    const float k[3] = {tint.r, tint.g, tint.b};
    // Steps over four bytes per pixel and changes the first three, leaving alpha alone. Adding 0.5
    // rounds to nearest: 101 * 0.66 = 66.66 becomes 67. Tints have to stay within 0 to 1, or the
    // product may not fit a byte. The image is taken by value, so the caller's copy keeps its
    // colours.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        for (size_t ch = 0; ch < 3; ++ch)
            img.pixels[i + ch] = static_cast<uint8_t>(static_cast<float>(img.pixels[i + ch]) * k[ch] + 0.5f);
    return img;
}

// The three rows use different seeds, which shift the waves so that their ridges do not run in
// parallel.
Image hillsFar() { return hills(1024, 256, Color{0.58f, 0.67f, 0.68f, 1}, 0.55f, 0.35f, 1, false); }
Image hillsNear() { return hills(1024, 256, Color{0.42f, 0.53f, 0.33f, 1}, 0.6f, 0.3f, 4, true); }
Image treeline() { return hills(1024, 192, Color{0.25f, 0.36f, 0.21f, 1}, 0.75f, 0.12f, 7, true); }

const std::map<std::string, std::function<Image()>>& generators() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Only the table is kept: a picture is painted each time its function is called.
    static const std::map<std::string, std::function<Image()>> g = [] {
    std::map<std::string, std::function<Image()>> all = {
        {"app_icon", appIcon},
        {"sky", sky},
        {"clouds", clouds},
        {"hills_far", hillsFar},
        {"hills_near", hillsNear},
        {"treeline", treeline},
        // Normandy's summer: the same rows in dry colours, hedgerows and wheat.
        {"hills_far_fr", [] { return tinted(hillsFar(), Color{0.93f, 0.86f, 0.66f, 1}); }},
        {"hills_near_fr", [] { return tinted(hillsNear(), Color{0.95f, 0.85f, 0.55f, 1}); }},
        {"treeline_fr", [] { return tinted(treeline(), Color{0.8f, 0.78f, 0.55f, 1}); }},
        {"wheel", wheel},
        {"driver", driver},
        {"gauge_speedo", [] { return gauge(120.0f, 4.0f, 60.0f, 5.0f, 10.0f, 1.0f, 1e9f); }},
        {"gauge_tacho", [] { return gauge(140.0f, 0.08f, 3500.0f, 250.0f, 500.0f, 100.0f, 3000.0f); }},
        {"needle", [] { return needleImage(palette::needle); }},
        {"needle_ns", [] { return needleImage(palette::needleNoSlip); }},
        {"dashboard", dashboard},
        {"dash_strip", dashStrip},
        {"plate", plate},
        {"shift_pattern_1", [] { return shiftPattern({-1, -10, -10, 0, 1, 2, 3}, true); }},
        {"shift_pattern_2", [] { return shiftPattern({-1, 1, 2, 3, 4, -10, 0}, false); }},
        {"shift_pattern_4", [] { return shiftPattern({-1, -10, 0, 1, 2, 3, 4}, true); }},
        {"shift_pattern_5", [] { return shiftPattern({-1, 1, 2, 3, 4, -10, 0}, true); }},
        {"shift_pattern_6", [] { return shiftPattern({-1, 2, 3, 5, 4, 0, 1}, true); }},
        {"button_start", [] { return roundButton(Color{0.70f, 0.20f, 0.14f, 1}); }},
        {"button_round", [] { return roundButton(palette::oliveLight); }},
        {"knob", knob},
        {"ignition_key", ignitionKey},
        {"handbrake_lever", handbrakeLever},
        {"pedal", pedal},
        {"icon_left", [] { return arrow(true); }},
        {"icon_right", [] { return arrow(false); }},
        {"icon_zoom_in", [] { return zoom(true); }},
        {"icon_zoom_out", [] { return zoom(false); }},
        {"icon_home", home},
        {"route_button", routeButtonArt},
        {"class_marker", classMarkerArt},
        {"padlock", padlockArt},
        {"crate", crateArt},
        {"ammo_box", ammoBoxArt},
        {"water_can", [] { return canArt(true); }},
        {"fuel_can", [] { return canArt(false); }},
        {"field_gun", fieldGunArt},
        {"stop_sign", stopSignArt},
        {"tlight_sign", trafficLightArt},
        {"tlight_green", [] { return lampArt(true); }},
        {"tlight_red", [] { return lampArt(false); }},
        {"plain_sign", roadSignArt},
        {"soldier", soldierArt},
    };
    // emplace does not replace an existing entry, so a yard name that is already in the table
    // keeps the picture listed above.
    for (const auto& [name, fn] : yardArt()) all.emplace(name, fn);
    return all;
    }();
    return g;
}

}  // namespace

// Drawn at its size rather than scaled from one picture, so each size of the desktop's icon is
// sharp; the shapes are laid out on a 256-unit square.
Image appIconOfSize(int size) {
    // Every length below is multiplied by k, strokes and corner radii too, so the proportions
    // hold: at size 64, k is 0.25 and the 6-unit road marking is 1.5 pixels thick.
    const float k = static_cast<float>(size) / 256.0f;
    Canvas c(size, size);
    c.fillRoundRect(8 * k, 8 * k, 240 * k, 240 * k, 44 * k, palette::oliveDark);
    c.fillRoundRect(18 * k, 18 * k, 220 * k, 220 * k, 36 * k, palette::olive);
    c.fillRoundRect(18 * k, 176 * k, 220 * k, 62 * k, 0, palette::dirt);
    c.fillRoundRect(18 * k, 200 * k, 220 * k, 38 * k, 30 * k, palette::dirt);
    // Five dashes 22 units long with gaps of 22, starting at 34, 78, 122, 166 and 210.
    for (float x = 34; x < 230; x += 44) c.line({x * k, 200 * k}, {(x + 22) * k, 200 * k}, 6 * k, palette::brass);
    c.fillCircle({128 * k, 104 * k}, 74 * k, palette::oliveDark);
    c.fillRing({128 * k, 104 * k}, 62 * k, 72 * k, palette::star);
    // The star's radius of 58 stays inside the ring, whose inner edge is at 62.
    drawStar(c, {128 * k, 104 * k}, 58 * k, palette::star);
    return c.take();
}

// An unknown name gives an empty Image instead of an error, so callers have to check for one. A
// known name is painted afresh on every call; keep the result if it is needed again.
Image makeArt(const std::string& name) {
    const auto& g = generators();
    auto it = g.find(name);
    return it == g.end() ? Image{} : it->second();
}

// The pairs come in the map's alphabetical order, the same order as artNames, and all the pictures
// are held in memory at once.
std::vector<std::pair<std::string, Image>> makeAllArt() {
    std::vector<std::pair<std::string, Image>> out;
    for (const auto& [name, fn] : generators()) out.emplace_back(name, fn());
    return out;
}

std::vector<std::string> artNames() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : generators()) out.push_back(name);
    return out;
}

}  // namespace sl
