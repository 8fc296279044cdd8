#include "scenery/VehicleArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/scene/TableValues.h"
#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

namespace {

Color alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

constexpr Color kCanvasDark{0.38f, 0.36f, 0.26f, 1.0f};
constexpr Color kWhite{0.95f, 0.95f, 0.92f, 1.0f};
constexpr Color kRed{0.78f, 0.12f, 0.10f, 1.0f};

// A class's outline, fixed for all its models: the picture's size and where the wheels are.
struct Outline {
    float len;     // metres
    float height;  // ground to cab roof
    float hood;    // bonnet length
    float cab;     // cab length
    int axles;
    float top;     // the picture's top: the highest a body may reach
    // The load floor: where cargo stands, the top of the chassis box the trucks' parameter
    // sets give (content/trucks/set_*.json), measured in the picture from its ground line.
    float floor;
};

enum class Cab { Open, SoftTop, Round, Square };
enum class Bed { Tub, Tarp, Open, Box, Tank, Dump, Radio, ShortBed, LongTop };

struct Look {
    Outline o;
    Color paint;
    Cab cab;
    Bed bed;
    Color canvas;
    Color band = {0, 0, 0, 0};  // a tank's band (fuel red, water white) or none
    int number = 0;             // the unit number stencilled on the bonnet's side, 0 none
    bool doorStar = false;
    bool redCross = false;
    bool winch = false;
    bool spare = false;         // a spare wheel on the back
    bool squareNose = false;    // a flat, upright grille
};

class TruckPainter {
public:
    explicit TruckPainter(const Look& look)
        : l(look), W(static_cast<int>(look.o.len * kPpm) + 8), H(static_cast<int>(look.o.top * kPpm) + 8), c(W, H),
          hoodStart(look.o.len - look.o.hood), cabStart(hoodStart - look.o.cab), dark(shade(look.paint, 0.66f)),
          light(shade(look.paint, 1.3f)) {}

    Image paint() {
        frame();
        bed();
        if (l.spare) {  // on the back
            c.fillCircle({X(0.3f), Y(kBedY + 0.1f)}, M(0.3f), palette::rubber);
            c.fillCircle({X(0.3f), Y(kBedY + 0.1f)}, M(0.16f), dark);
        }
        bonnet();
        cab();
        fenders();
        if (l.winch) winch();
        markings();
        return c.take();
    }

private:
    static constexpr float kPpm = 100.0f;
    static constexpr float kChassisY = 0.55f, kBedY = 0.95f;

    float X(float m) const { return 4 + m * kPpm; }                    // from the rear
    float Y(float m) const { return static_cast<float>(H) - 4 - m * kPpm; }  // from the ground
    float M(float m) const { return m * kPpm; }
    // A box from (x0, y0) to (x1, y1) in metres, any corner order.
    void box(float x0, float y0, float x1, float y1, float r, Color col) {
        c.fillRoundRect(X(std::min(x0, x1)), Y(std::max(y0, y1)), M(std::fabs(x1 - x0)), M(std::fabs(y1 - y0)), r, col);
    }

    void frame() {
        box(0.05f, kChassisY - 0.02f, l.o.len - 0.05f, kChassisY + 0.18f, 6, dark);
        box(l.o.len - 0.12f, 0.5f, l.o.len + 0.04f, 0.85f, 4, dark);  // front bumper
    }

    // The bed's sides, planked, from the rear to the cab.
    void sides(float height) {
        box(0.0f, kBedY - 0.07f, cabStart - 0.05f, kBedY + height, 8, l.paint);
        c.line({X(0.05f), Y(kBedY + height * 0.5f)}, {X(cabStart - 0.1f), Y(kBedY + height * 0.5f)}, 4, dark);
    }

    // The bed's body up to the load floor, planked, with the floor's rail along its top.
    void body() {
        const float end = cabStart - 0.05f, f = l.o.floor;
        box(0.0f, kBedY - 0.07f, end, f, 8, l.paint);
        for (float y = kBedY + 0.25f; y < f - 0.1f; y += 0.3f) c.line({X(0.05f), Y(y)}, {X(end - 0.05f), Y(y)}, 3, dark);
        c.line({X(0.02f), Y(f - 0.02f)}, {X(end - 0.02f), Y(f - 0.02f)}, 5, shade(l.paint, 0.8f));
    }

    // The canvas rolled back: bare bows over the load floor, the roof rail along their tops and
    // the canvas rolled up against the cab, so that the load shows standing on the floor.
    void rolledCanvas(float end, float topY) {
        const Color bow = shade(l.canvas, 0.7f);
        for (float x = 0.12f; x < end - 0.35f; x += 0.75f) c.line({X(x), Y(topY - 0.06f)}, {X(x), Y(l.o.floor)}, 5, bow);
        c.line({X(0.1f), Y(topY - 0.06f)}, {X(end - 0.3f), Y(topY - 0.06f)}, 5, bow);
        box(end - 0.4f, topY, end, l.o.floor, 14, l.canvas);  // the roll, lashed upright
        for (float y = l.o.floor + 0.2f; y < topY - 0.1f; y += 0.3f)
            c.line({X(end - 0.4f), Y(y)}, {X(end), Y(y + 0.05f)}, 3, shade(l.canvas, 0.75f));
    }

    void bed() {
        const float end = cabStart - 0.05f;
        switch (l.bed) {
        case Bed::Tub:
            // The light truck's rear body: plain sides.
            sides(0.5f);
            break;
        case Bed::Tarp:
            // The cargo body with its canvas rolled back for loading.
            body();
            rolledCanvas(end, l.o.top);
            break;
        case Bed::Open:
            // Sides with their stakes, the troop benches' backs showing over them.
            body();
            for (float x = 0.2f; x < end - 0.1f; x += 0.5f) box(x, kBedY - 0.05f, x + 0.06f, l.o.floor + 0.3f, 2, dark);
            c.line({X(0.1f), Y(l.o.floor + 0.3f)}, {X(end - 0.1f), Y(l.o.floor + 0.3f)}, 5, dark);
            break;
        case Bed::LongTop:
            // The canvas top over the cab, its side curtain's window; over the bed it is rolled
            // back to the bows.
            body();
            rolledCanvas(end, l.o.height + 0.02f);
            box(end - 0.02f, l.o.height + 0.02f, hoodStart - 0.15f, kBedY + 0.45f, 22, kCanvasDark);
            box(end + 0.1f, l.o.height - 0.12f, hoodStart - 0.35f, kBedY + 0.68f, 6, alpha(palette::glass, 0.55f));
            break;
        case Bed::Box:
            // A closed body up to the picture's top: panels, a small window, the rear door.
            box(0.0f, kBedY - 0.1f, end, l.o.top - 0.04f, 14, shade(l.paint, 1.08f));
            for (float x = 0.55f; x < end - 0.2f; x += 0.55f) c.line({X(x), Y(kBedY)}, {X(x), Y(l.o.top - 0.12f)}, 3, dark);
            box(0.06f, kBedY, 0.16f, l.o.top - 0.14f, 3, dark);
            box(end - 0.55f, l.o.top - 0.2f, end - 0.15f, l.o.top - 0.5f, 5, alpha(palette::glass, 0.8f));
            break;
        case Bed::Radio:
            // A lower radio body with its whip aerial.
            box(0.0f, kBedY - 0.1f, end, kBedY + 0.95f, 12, shade(l.paint, 1.06f));
            box(0.25f, kBedY + 0.35f, 0.75f, kBedY + 0.7f, 4, dark);
            c.line({X(0.3f), Y(kBedY + 0.95f)}, {X(0.12f), Y(l.o.top - 0.02f)}, 4, palette::ink);
            c.fillCircle({X(0.3f), Y(kBedY + 0.97f)}, M(0.05f), palette::steel);
            break;
        case Bed::Tank: {
            sides(0.2f);
            const float r = 0.45f;
            box(0.08f, kBedY + 0.1f, end - 0.12f, kBedY + 0.1f + 2 * r, M(r), l.paint);
            box(0.16f, kBedY + 0.1f + 2 * r - 0.08f, end - 0.2f, kBedY + 0.1f + 2 * r - 0.02f, 3, light);
            if (l.band.a > 0) box(0.08f, kBedY + 0.45f, end - 0.12f, kBedY + 0.62f, 0, l.band);
            for (float x : {0.45f, end * 0.5f, end - 0.55f}) {
                box(x - 0.1f, kBedY + 0.08f + 2 * r, x + 0.1f, kBedY + 0.2f + 2 * r, 3, palette::steel);
                c.line({X(x), Y(kBedY + 0.15f)}, {X(x), Y(kBedY + 2 * r)}, 3, dark);
            }
            break;
        }
        case Bed::Dump: {
            // A steel body, deep at the front, with its ribs and the lip over the cab.
            const Color steel = shade(l.paint, 0.85f);
            c.fillPolygon({{X(0.0f), Y(kBedY - 0.05f)}, {X(end), Y(kBedY - 0.05f)}, {X(end), Y(kBedY + 0.95f)},
                           {X(end + 0.35f), Y(kBedY + 1.0f)}, {X(end + 0.35f), Y(kBedY + 1.08f)}, {X(-0.05f), Y(kBedY + 0.8f)}},
                          steel);
            for (float x = 0.45f; x < end - 0.1f; x += 0.6f) c.line({X(x), Y(kBedY)}, {X(x), Y(kBedY + 0.8f)}, 6, dark);
            c.line({X(0.0f), Y(kBedY + 0.35f)}, {X(end), Y(kBedY + 0.35f)}, 4, dark);
            break;
        }
        case Bed::ShortBed:
            // The prime mover: a short bed with ammunition lockers, a spare wheel behind the cab,
            // the gun's pintle hook at the back.
            sides(0.45f);
            box(0.2f, kBedY + 0.45f, end * 0.45f, kBedY + 0.85f, 5, shade(l.paint, 1.1f));
            box(end * 0.5f, kBedY + 0.45f, end * 0.62f, kBedY + 0.85f, 5, shade(l.paint, 1.1f));
            c.fillCircle({X(end - 0.45f), Y(kBedY + 0.75f)}, M(0.42f), palette::rubber);
            c.fillCircle({X(end - 0.45f), Y(kBedY + 0.75f)}, M(0.22f), dark);
            c.fillCircle({X(-0.02f), Y(kChassisY + 0.08f)}, M(0.07f), palette::steel);
            break;
        }
    }

    void bonnet() {
        const float front = l.o.len, h = l.o.height;
        if (l.squareNose) {
            // A flat bonnet and an upright grille, square to the road.
            box(hoodStart - 0.05f, kBedY - 0.2f, front, h * 0.66f, 4, l.paint);
            box(front - 0.1f, kBedY - 0.15f, front, h * 0.62f, 2, dark);
            for (float y = kBedY - 0.1f; y < h * 0.6f; y += 0.08f) c.line({X(front - 0.09f), Y(y)}, {X(front - 0.01f), Y(y)}, 3, l.paint);
            c.line({X(hoodStart), Y(h * 0.6f)}, {X(front - 0.12f), Y(h * 0.6f)}, 3, dark);
        } else {
            c.fillPolygon({{X(hoodStart - 0.05f), Y(kBedY - 0.2f)}, {X(front), Y(kBedY - 0.2f)}, {X(front), Y(h * 0.62f)},
                           {X(front - 0.1f), Y(h * 0.66f)}, {X(hoodStart - 0.05f), Y(h * 0.68f)}},
                          l.paint);
            for (float y = kBedY - 0.1f; y < h * 0.6f; y += 0.1f) c.line({X(front - 0.06f), Y(y)}, {X(front - 0.01f), Y(y)}, 4, dark);
        }
        c.fillCircle({X(front - 0.18f), Y(h * 0.56f)}, M(0.09f), dark);
        c.fillCircle({X(front - 0.18f), Y(h * 0.56f)}, M(0.06f), palette::glass);
    }

    void cab() {
        const float h = l.o.height, roof = h;
        switch (l.cab) {
        case Cab::Open:
            c.fillPolygon({{X(cabStart), Y(kBedY - 0.2f)}, {X(hoodStart), Y(kBedY - 0.2f)}, {X(hoodStart), Y(h * 0.68f)},
                           {X(cabStart), Y(h * 0.62f)}},
                          l.paint);
            c.line({X(hoodStart), Y(h * 0.66f)}, {X(hoodStart - 0.18f), Y(roof)}, 7, dark);
            c.line({X(hoodStart - 0.04f), Y(h * 0.7f)}, {X(hoodStart - 0.17f), Y(roof - 0.05f)}, 4, palette::glass);
            break;
        case Cab::SoftTop:
            // An open cab under a canvas roof on its posts, the windscreen upright.
            c.fillPolygon({{X(cabStart), Y(kBedY - 0.2f)}, {X(hoodStart), Y(kBedY - 0.2f)}, {X(hoodStart), Y(h * 0.68f)},
                           {X(cabStart + 0.1f), Y(h * 0.64f)}, {X(cabStart), Y(h * 0.55f)}},
                          l.paint);
            c.line({X(hoodStart - 0.02f), Y(h * 0.66f)}, {X(hoodStart - 0.06f), Y(roof - 0.05f)}, 7, dark);
            c.line({X(hoodStart - 0.06f), Y(h * 0.7f)}, {X(hoodStart - 0.09f), Y(roof - 0.1f)}, 4, palette::glass);
            c.line({X(cabStart + 0.05f), Y(h * 0.6f)}, {X(cabStart + 0.05f), Y(roof - 0.05f)}, 5, dark);
            box(cabStart - 0.02f, roof, hoodStart - 0.02f, roof - 0.14f, 8, kCanvasDark);
            break;
        case Cab::Round:
        case Cab::Square: {
            // A closed cab with the side window left open (the window traced the other way round),
            // so that the driver figure behind the body shows through the tinted glass.
            const bool sq = l.cab == Cab::Square;
            const float slope = sq ? 0.02f : 0.12f;
            const Vec2 w1{X(cabStart + 0.15f), Y(h * 0.72f)}, w2{X(hoodStart - 0.06f), Y(h * 0.72f)};
            const Vec2 w3{X(hoodStart - 0.04f - slope), Y(roof - 0.1f)}, w4{X(cabStart + 0.15f), Y(roof - 0.1f)};
            const Vec2 p1{X(cabStart), Y(kBedY - 0.2f)};
            c.fillPolygon({p1, {X(hoodStart + 0.05f), Y(kBedY - 0.2f)}, {X(hoodStart + 0.05f), Y(h * 0.68f)},
                           {X(hoodStart - slope), Y(roof)}, {X(cabStart), Y(roof)}, p1, w1, w4, w3, w2, w1},
                          l.paint);
            c.fillPolygon({w1, w2, w3, w4}, alpha(palette::glass, 0.4f));
            if (sq) {
                box(cabStart + 0.25f, roof + 0.06f, cabStart + 0.6f, roof, 3, dark);  // the roof hatch
                c.line({X(cabStart), Y(roof)}, {X(hoodStart), Y(roof)}, 6, dark);
            } else {
                c.line({X(cabStart), Y(roof)}, {X(hoodStart - 0.12f), Y(roof)}, 6, light);
            }
            break;
        }
        }
        c.line({X(cabStart + 0.1f), Y(kBedY + 0.02f)}, {X(hoodStart - 0.1f), Y(kBedY + 0.02f)}, 3, dark);
    }

    void fenders() {
        const float wheelR = 0.42f;
        auto fender = [&](float x) {
            std::vector<Vec2> arc;
            for (int i = 0; i <= 16; ++i) {
                const float a = kPi + kPi * static_cast<float>(i) / 16;
                arc.push_back({X(x) + std::cos(a) * M(wheelR + 0.1f), Y(wheelR + 0.05f) + std::sin(a) * M(wheelR + 0.1f)});
            }
            for (int i = 16; i >= 0; --i) {
                const float a = kPi + kPi * static_cast<float>(i) / 16;
                arc.push_back({X(x) + std::cos(a) * M(wheelR + 0.02f), Y(wheelR + 0.05f) + std::sin(a) * M(wheelR + 0.02f)});
            }
            c.fillPolygon(arc, dark);
        };
        fender(l.o.len - l.o.hood * 0.5f);
        fender(l.o.axles == 3 ? 1.0f : cabStart * 0.35f + 0.3f);
        if (l.o.axles == 3) fender(2.05f);
    }

    void winch() {
        const float front = l.o.len;
        box(front - 0.02f, 0.55f, front + 0.03f, 0.9f, 3, dark);
        c.fillCircle({X(front - 0.02f), Y(0.72f)}, M(0.1f), palette::steel);
        c.fillCircle({X(front - 0.02f), Y(0.72f)}, M(0.05f), dark);
        c.line({X(front - 0.02f), Y(0.63f)}, {X(front + 0.03f), Y(0.5f)}, 3, palette::ink);
    }

    void markings() {
        // The unit number low on the bonnet's side, ahead of its star.
        if (l.number > 0)
            drawDigits(c, std::to_string(l.number), {X(l.o.len - 0.3f), Y(kBedY + 0.06f)}, M(0.1f), M(0.02f), palette::star);
        const Vec2 doorMid{X(cabStart + l.o.cab * 0.45f), Y(kBedY + 0.3f)};
        if (l.doorStar) {
            c.fillCircle(doorMid, M(0.17f), palette::star);
            c.fillCircle(doorMid, M(0.14f), l.paint);
            drawStar(c, doorMid, M(0.13f), palette::star);
        } else {
            drawStar(c, {X(hoodStart + l.o.hood * 0.5f), Y(l.o.height * 0.47f)}, M(0.16f), palette::star);
        }
        if (l.redCross) {
            const float end = cabStart - 0.05f, mx = end * 0.5f, my = (kBedY + l.o.top) * 0.5f;
            box(mx - 0.32f, my - 0.32f, mx + 0.32f, my + 0.32f, 4, kWhite);
            box(mx - 0.08f, my - 0.24f, mx + 0.08f, my + 0.24f, 0, kRed);
            box(mx - 0.24f, my - 0.08f, mx + 0.24f, my + 0.08f, 0, kRed);
        }
    }

    Look l;
    int W, H;
    Canvas c;
    float hoodStart, cabStart;
    Color dark, light;
};

Image truckArt(const Look& look) { return TruckPainter(look).paint(); }

// ---- the looks as the catalogue writes them ----

// The largest picture the game keeps in its picture files (app/GameAssets.cpp): what a look may
// ask to be drawn at.
constexpr int kMaxPictureSide = 4096;
constexpr long long kMaxPicturePixels = 4ll << 20;

// Whether a picture of w x h pixels fits the picture files.
bool fitsPictureFiles(double w, double h) {
    return w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= static_cast<double>(kMaxPicturePixels);
}

Color colourOf(const DataValue& n) {
    const std::vector<DataValue>& rgb = dataArray(n);
    if (rgb.size() != 3) n.fail("expected a colour [r, g, b], " + std::to_string(rgb.size()) + " numbers");
    float ch[3];
    for (size_t i = 0; i < 3; ++i) {
        ch[i] = dataFloat(rgb[i]);
        if (ch[i] < 0.0f || ch[i] > 1.0f) rgb[i].fail("colour channels lie in 0..1");
    }
    return {ch[0], ch[1], ch[2], 1.0f};
}

float positive(const DataValue& n) {
    const float v = dataFloat(n);
    if (!(v > 0.0f)) n.fail("expected a length above 0");
    return v;
}

Outline outlineOf(const DataValue& outlines, const DataValue& name) {
    const DataValue* o = dataOptional(outlines, dataString(name));
    if (!o) name.fail("no outline '" + name.string() + "' in the catalogue's outlines");
    dataAllowOnly(*o, {"length", "height", "hood", "cab", "axles", "top", "floor"});
    auto at = [o](const char* key) -> const DataValue& { return dataMember(*o, key); };
    Outline out{positive(at("length")), positive(at("height")), positive(at("hood")), positive(at("cab")),
                dataInt(at("axles")), positive(at("top")), positive(at("floor"))};
    if (out.axles != 2 && out.axles != 3) at("axles").fail("a truck has 2 axles or 3");
    // The painter's picture: 100 pixels a metre and 4 to spare on every side.
    if (!fitsPictureFiles(static_cast<double>(out.len) * 100.0 + 8.0, static_cast<double>(out.top) * 100.0 + 8.0))
        o->fail("the picture of so large a truck would pass 4096 pixels a side or 4 Mi pixels in all");
    return out;
}

template <class E>
E named(const DataValue& n, std::initializer_list<std::pair<const char*, E>> names) {
    std::string list;
    for (const auto& [name, value] : names) {
        if (dataString(n) == name) return value;
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    n.fail("expected one of " + list + ", got \"" + n.string() + "\"");
}

// A model's look: its class's, then what the model changes. Colours are the class's shaded by
// the model's factors (1 leaves them as they are).
Look lookOf(const VehicleCatalogue& cat, const TruckClass& tc, const TruckModel& tm) {
    const std::initializer_list<const char*> keys = {"outline", "paint", "canvas", "cab", "bed", "shade", "canvasShade",
                                                     "band", "number", "doorStar", "redCross", "winch", "spare",
                                                     "squareNose"};
    const DataValue* layers[2] = {tc.look.get(), tm.look.get()};
    for (const DataValue* layer : layers)
        if (layer) dataAllowOnly(*layer, keys);
    // The model's own value of key, else its class's.
    auto find = [&layers](const char* key) -> const DataValue* {
        for (int i = 1; i >= 0; --i)
            if (layers[i])
                if (const DataValue* v = layers[i]->find(key)) return v;
        return nullptr;
    };
    auto need = [&](const char* key) -> const DataValue& {
        if (const DataValue* v = find(key)) return *v;
        (tm.look ? *tm.look : *tc.look).fail(std::string("missing key '") + key + "' (the class's look or the model's)");
    };
    if (!tc.look && !tm.look) throw DataError(cat.file, "$", "the truck class " + tc.name + " has no look");
    Look l{outlineOf(*cat.outlines, need("outline")), colourOf(need("paint")),
           named<Cab>(need("cab"), {{"open", Cab::Open}, {"softTop", Cab::SoftTop}, {"round", Cab::Round}, {"square", Cab::Square}}),
           named<Bed>(need("bed"), {{"tub", Bed::Tub}, {"tarp", Bed::Tarp}, {"open", Bed::Open}, {"box", Bed::Box},
                                    {"tank", Bed::Tank}, {"dump", Bed::Dump}, {"radio", Bed::Radio},
                                    {"shortBed", Bed::ShortBed}, {"longTop", Bed::LongTop}}),
           colourOf(need("canvas"))};
    l.paint = shade(l.paint, find("shade") ? dataFloat(*find("shade")) : 1.0f);
    l.canvas = shade(l.canvas, find("canvasShade") ? dataFloat(*find("canvasShade")) : 1.0f);
    if (const DataValue* band = find("band")) l.band = named<Color>(*band, {{"fuel", kRed}, {"water", kWhite}});
    if (const DataValue* n = find("number")) {
        l.number = dataInt(*n);
        if (l.number < 0) n->fail("a unit number is 0 (none) or more");
    }
    auto flag = [&find](const char* key) { return find(key) ? dataBool(*find(key)) : false; };
    l.doorStar = flag("doorStar");
    l.redCross = flag("redCross");
    l.winch = flag("winch");
    l.spare = flag("spare");
    l.squareNose = flag("squareNose");
    return l;
}

// Trailers: the quarter-ton a small steel box with a lid, the one-ton a stake-sided bed under
// lashed canvas, the water trailer a tank on the one-ton chassis. Each picture has the trailer
// body's own proportions (its look's size), at 200 pixels a metre as the cargo art.
constexpr float kTrailerPpm = 200.0f;

int tpx(float m) { return static_cast<int>(std::lround(m * kTrailerPpm)); }

enum class TrailerStyle { Lidded, Canvas, Tank };

struct TrailerLook {
    TrailerStyle style;
    Vec2 size;  // metres
    Color paint;
};

Image liddedTrailer(const TrailerLook& l) {
    const int W = tpx(l.size.x), H = tpx(l.size.y);
    Canvas c(W, H);
    const Color p = l.paint;
    c.fillRoundRect(0, H * 0.18f, W, H * 0.82f, 8, shade(p, 0.66f));
    c.fillRoundRect(6, H * 0.26f, W - 12, H * 0.66f, 6, p);
    c.fillRoundRect(0, 0, W, H * 0.22f, 6, shade(p, 1.2f));  // the lid
    for (float x = W * 0.25f; x < W - 10; x += W * 0.25f) c.line({x, H * 0.3f}, {x, H * 0.88f}, 5, shade(p, 0.75f));
    c.fillCircle({14, H * 0.6f}, 8, kRed);  // the reflector
    drawStar(c, {W * 0.62f, H * 0.58f}, H * 0.22f, palette::star);
    return c.take();
}

Image canvasTrailer(const TrailerLook& l) {
    const int W = tpx(l.size.x), H = tpx(l.size.y);
    Canvas c(W, H);
    const Color p = l.paint;
    c.fillRoundRect(0, H * 0.4f, W, H * 0.6f, 6, shade(p, 0.7f));
    c.fillRoundRect(6, H * 0.46f, W - 12, H * 0.48f, 4, p);
    for (float x = W * 0.06f; x < W - 6; x += W * 0.11f) c.fillRoundRect(x, H * 0.3f, 10, H * 0.66f, 3, shade(p, 0.6f));
    c.fillRoundRect(0, 0, W, H * 0.42f, 26, kCanvasDark);  // the lashed canvas
    for (float x = W * 0.1f; x < W - 20; x += W * 0.16f) c.line({x, 6}, {x + W * 0.08f, H * 0.4f}, 4, shade(kCanvasDark, 0.7f));
    c.line({6, H * 0.7f}, {W - 6.0f, H * 0.7f}, 4, shade(p, 0.6f));
    return c.take();
}

Image tankTrailer(const TrailerLook& l) {
    const int W = tpx(l.size.x), H = tpx(l.size.y);
    Canvas c(W, H);
    const Color p = l.paint;
    c.fillRoundRect(0, H * 0.72f, W, H * 0.28f, 4, shade(p, 0.66f));  // the chassis
    c.fillRoundRect(W * 0.04f, 0, W * 0.92f, H * 0.76f, H * 0.36f, shade(p, 1.1f));
    c.fillRoundRect(W * 0.04f, H * 0.34f, W * 0.92f, H * 0.12f, 0, kWhite);  // water's white band
    c.fillRoundRect(W * 0.45f, 0, W * 0.1f, H * 0.12f, 3, palette::steel);   // the filler cap
    c.line({W * 0.3f, 4}, {W * 0.3f, H * 0.72f}, 3, shade(p, 0.66f));
    c.line({W * 0.7f, 4}, {W * 0.7f, H * 0.72f}, 3, shade(p, 0.66f));
    c.fillRoundRect(W * 0.06f, H * 0.78f, W * 0.06f, H * 0.2f, 3, palette::steel);  // the tap
    return c.take();
}

TrailerLook trailerLookOf(const DataValue& look) {
    dataAllowOnly(look, {"style", "size", "paint"});
    const DataValue& size = dataMember(look, "size");
    const std::vector<DataValue>& wh = dataArray(size);
    if (wh.size() != 2) size.fail("expected [width, height], " + std::to_string(wh.size()) + " numbers");
    TrailerLook l{named<TrailerStyle>(dataMember(look, "style"), {{"lidded", TrailerStyle::Lidded},
                                                                  {"canvas", TrailerStyle::Canvas}, {"tank", TrailerStyle::Tank}}),
                  {positive(wh[0]), positive(wh[1])}, colourOf(dataMember(look, "paint"))};
    if (!fitsPictureFiles(static_cast<double>(l.size.x) * kTrailerPpm, static_cast<double>(l.size.y) * kTrailerPpm))
        size.fail("the picture of so large a trailer would pass 4096 pixels a side or 4 Mi pixels in all");
    return l;
}

Image trailerArt(const TrailerLook& l) {
    switch (l.style) {
    case TrailerStyle::Lidded: return liddedTrailer(l);
    case TrailerStyle::Canvas: return canvasTrailer(l);
    case TrailerStyle::Tank: break;
    }
    return tankTrailer(l);
}

}  // namespace

std::vector<std::pair<std::string, std::function<Image()>>> vehicleArt(const VehicleCatalogue& catalogue) {
    std::vector<std::pair<std::string, std::function<Image()>>> out;
    for (const TruckClass& tc : catalogue.trucks)
        for (size_t m = 0; m < tc.models.size(); ++m)
            out.emplace_back(truckPictureName(tc.name, static_cast<int32_t>(m)),
                             [look = lookOf(catalogue, tc, tc.models[m])] { return truckArt(look); });
    for (const TrailerClass& tc : catalogue.trailers)
        for (size_t m = 0; m < tc.models.size(); ++m)
            if (tc.models[m].look)
                out.emplace_back(trailerPictureName(tc.name, static_cast<int32_t>(m)),
                                 [look = trailerLookOf(*tc.models[m].look)] { return trailerArt(look); });
    return out;
}

Image makeVehicleArt(const VehicleCatalogue& catalogue, const std::string& name) {
    for (auto& [n, make] : vehicleArt(catalogue))
        if (n == name) return make();
    return {};
}

std::string truckOutlineName(const TruckClass& truckClass, const TruckModel& model) {
    for (const DataValue* look : {model.look.get(), truckClass.look.get()})
        if (look)
            if (const DataValue* o = look->find("outline")) return dataString(*o);
    return {};
}

}  // namespace sl
