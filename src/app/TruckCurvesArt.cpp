/*
 * Draws a truck's parameter set as a small plot with its numbers painted in, or as a large plot
 * whose numbers are returned apart as labels. Both sizes take their peaks and axis tops from
 * figuresOf and their curves from torqueAt. The art source functions pair each plot's name with a
 * function that draws it later. TruckCurvesView ties them together: it reads class and model from
 * the small plot's picture name, shows the large picture of the same suffix and moves the text
 * labels onto it. The picture names and the large plot's geometry are therefore shared rules that
 * must change together.
 */
#include "app/TruckCurvesArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/GameObject.h"
#include "powertrain/ParameterSet.h"
#include "shared/VehicleCatalogue.h"
#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"

namespace sl {

namespace {

constexpr int kW = 600, kH = 360;
// The plot area (pixels, y down) and the gear bars' area to its right.
constexpr float kX0 = 56, kX1 = 400, kY0 = 26, kY1 = 300;
constexpr float kGx0 = 440, kGx1 = 590;
// Rpm times 2 pi / 60 is radians per second, and dividing by 1000 turns watts into kilowatts: 400
// N m at 2000 rpm gives about 83.8 kW.
constexpr float kKwPerNmRpm = 2.0f * 3.14159265f / 60.0f / 1000.0f;
const Color kTorque = palette::brass;
const Color kPower{0.86f, 0.30f, 0.20f, 1};

std::string oneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// Full-load torque at an engine speed, straight between the table's points.
float torqueAt(const ParameterSet& s, float rpm) {
    const auto& x = s.EngTrqMax_x;
    const auto& y = s.EngTrqMax_y;
    // Writing the bound as i + 1 < size keeps an empty table from wrapping below zero. Speeds
    // outside the table fall through to 0, and y needs a value for every x.
    for (size_t i = 0; i + 1 < x.size(); ++i)
        if (rpm >= x[i] && rpm <= x[i + 1]) {
            // With points 1000 rpm, 300 N m and 2000 rpm, 400 N m, a speed of 1500 gives t = 0.5
            // and 350 N m. Two points at the same speed would divide by zero, so t is 0 there.
            const float t = x[i + 1] > x[i] ? (rpm - x[i]) / (x[i + 1] - x[i]) : 0.0f;
            return y[i] + t * (y[i + 1] - y[i]);
        }
    return 0.0f;
}

// What both plots show: the engine's speed range, the peaks and the axes' tops.
struct Figures {
    // The maxima and tops start at 1 because the plots divide by rpmMax, trqTop and pwrTop even
    // when the torque table is empty.
    float rpmMax = 1, trqMax = 1, pwrMax = 1, rpmAtTrq = 0, rpmAtPwr = 0, trqTop = 1, pwrTop = 1;
};

Figures figuresOf(const ParameterSet& s) {
    Figures f;
    // The last entry counts as the highest speed, so the table's speeds must rise and end above
    // zero; the sampling step below is a two-hundredth of this value.
    f.rpmMax = s.EngTrqMax_x.empty() ? 1.0f : s.EngTrqMax_x.back();
    for (float rpm = 0; rpm <= f.rpmMax; rpm += f.rpmMax / 200.0f) {
        const float t = torqueAt(s, rpm), p = t * rpm * kKwPerNmRpm;
        // Only a strictly greater value replaces the peak, so a flat top is marked at its lowest
        // sampled speed. The peak is the best sample, not necessarily the exact table point.
        if (t > f.trqMax) f.trqMax = t, f.rpmAtTrq = rpm;
        if (p > f.pwrMax) f.pwrMax = p, f.rpmAtPwr = rpm;
    }
    // A fifth of headroom, then up to the next round step: 410 N m becomes 492 and the axis ends
    // at 500; 80 kW becomes 96 and the axis ends at 100.
    f.trqTop = std::ceil(f.trqMax * 1.2f / 50.0f) * 50.0f;
    f.pwrTop = std::ceil(f.pwrMax * 1.2f / 10.0f) * 10.0f;
    return f;
}

// The large plot: its size, the plot area and the gears' area (pixels, y down).
constexpr int kViewW = 1200, kViewH = 540;
constexpr float kVx0 = 70, kVx1 = 760, kVy0 = 36, kVy1 = 470;
constexpr float kVgx0 = 820, kVgx1 = 1180;
// Thousands of rpm between the numbered grid lines: every thousand, or every two when there
// would be more than eight numbers.
int tickStep(float rpmMax) { return rpmMax / 1000.0f > 8.0f ? 2 : 1; }

}  // namespace

Image truckCurvesArt(const ParameterSet& s) {
    Canvas c(kW, kH);
    c.fillRoundRect(0, 0, kW, kH, 10, Color{0.94f, 0.91f, 0.80f, 0.95f});
    const Figures fig = figuresOf(s);
    const float rpmMax = fig.rpmMax, trqMax = fig.trqMax, pwrMax = fig.pwrMax, rpmAtTrq = fig.rpmAtTrq,
                rpmAtPwr = fig.rpmAtPwr, trqTop = fig.trqTop, pwrTop = fig.pwrTop;
    // Pixel y grows downwards, so values are subtracted from the bottom edge: half of trqTop lands
    // at 300 - 137 = 163.
    auto X = [&](float rpm) { return kX0 + rpm / rpmMax * (kX1 - kX0); };
    auto Yt = [&](float t) { return kY1 - t / trqTop * (kY1 - kY0); };
    auto Yp = [&](float p) { return kY1 - p / pwrTop * (kY1 - kY0); };

    // Grid every 1000 rpm, numbered in thousands.
    for (int k = 0; k * 1000.0f <= rpmMax; ++k) {
        c.line({X(k * 1000.0f), kY0}, {X(k * 1000.0f), kY1}, 1.5f, Color{0, 0, 0, 0.15f});
        drawDigits(c, std::to_string(k), {X(k * 1000.0f), kY1 + 22}, 16, 3, palette::ink);
    }
    c.line({kX0, kY1}, {kX1, kY1}, 3, palette::ink);
    c.line({kX0, kY0}, {kX0, kY1}, 3, palette::ink);

    // The curves.
    Vec2 lastT{X(0), Yt(0)}, lastP{X(0), Yp(0)};
    // Each speed is worked out from the index, so rounding does not add up along the curve. The
    // discs have half the line's width as radius and cover the joints between segments.
    for (int i = 1; i <= 120; ++i) {
        const float rpm = rpmMax * static_cast<float>(i) / 120.0f, t = torqueAt(s, rpm);
        const Vec2 pt{X(rpm), Yt(t)}, pp{X(rpm), Yp(t * rpm * kKwPerNmRpm)};
        c.line(lastT, pt, 5, kTorque);
        c.line(lastP, pp, 4, kPower);
        c.fillCircle(pt, 2.5f, kTorque);
        c.fillCircle(pp, 2, kPower);
        lastT = pt;
        lastP = pp;
    }
    // Peak torque and peak power, marked and numbered (N m, kW).
    c.fillCircle({X(rpmAtTrq), Yt(trqMax)}, 7, kTorque);
    drawDigits(c, std::to_string(static_cast<int>(std::lround(trqMax))), {X(rpmAtTrq), Yt(trqMax) - 22}, 20, 3.5f, kTorque);
    c.fillCircle({X(rpmAtPwr), Yp(pwrMax)}, 7, kPower);
    drawDigits(c, std::to_string(static_cast<int>(std::lround(pwrMax))), {X(rpmAtPwr) + 26, Yp(pwrMax) + 20}, 20, 3.5f, kPower);

    // Gear ratios: reverse, then each forward gear, as bars with their ratios.
    const size_t n = s.TrnGearRatio.size();
    // The floor of 0.1 keeps the bar heights from dividing by zero when every ratio is 0.
    // Magnitudes are used, so a negative reverse ratio still gives an upward bar.
    float ratioMax = 0.1f;
    for (float r : s.TrnGearRatio) ratioMax = std::max(ratioMax, std::fabs(r));
    if (n > 0) {
        // Five ratios share the 150 pixels as slots of 30, with bars 18 wide and the first centred
        // at x = 455.
        const float slot = (kGx1 - kGx0) / static_cast<float>(n);
        for (size_t g = 0; g < n; ++g) {
            const float r = std::fabs(s.TrnGearRatio[g]);
            // The 40 pixels held back leave room for the ratio above the tallest bar: it is 234
            // high, its top is at y = 66 and its number at y = 52.
            const float h = r / ratioMax * (kY1 - kY0 - 40);
            const float x = kGx0 + slot * (static_cast<float>(g) + 0.5f);
            c.fillRoundRect(x - slot * 0.3f, kY1 - h, slot * 0.6f, h, 3, g == 0 ? palette::steel : palette::olive);
            drawDigits(c, oneDecimal(r), {x, kY1 - h - 14}, 11, 2.2f, palette::ink);
            // Index 0 is reverse, so the index of every other entry is its gear number.
            if (g > 0) drawDigits(c, std::to_string(g), {x, kY1 + 22}, 16, 3, palette::ink);
            else c.fillCircle({x, kY1 + 22}, 5, palette::steel);  // reverse
        }
    }
    c.line({kGx0, kY1}, {kGx1, kY1}, 3, palette::ink);
    return c.take();
}

Vec2 truckCurvesViewSize() { return {static_cast<float>(kViewW), static_cast<float>(kViewH)}; }

Image truckCurvesViewArt(const ParameterSet& s) {
    Canvas c(kViewW, kViewH);
    c.fillRoundRect(0, 0, kViewW, kViewH, 16, Color{0.94f, 0.91f, 0.80f, 1.0f});
    const Figures f = figuresOf(s);
    // truckCurvesViewLabels repeats these three mappings and the bar layout below; a change to one
    // without the other would put the numbers off their marks.
    auto X = [&](float rpm) { return kVx0 + rpm / f.rpmMax * (kVx1 - kVx0); };
    auto Yt = [&](float t) { return kVy1 - t / f.trqTop * (kVy1 - kVy0); };
    auto Yp = [&](float p) { return kVy1 - p / f.pwrTop * (kVy1 - kVy0); };
    // An engine that ends at 8000 rpm gets a line every thousand, one that ends at 9000 every two
    // thousand.
    const int step = tickStep(f.rpmMax);
    for (int k = 0; k * 1000.0f <= f.rpmMax; k += step)
        c.line({X(k * 1000.0f), kVy0}, {X(k * 1000.0f), kVy1}, 2.0f, Color{0, 0, 0, 0.15f});
    c.line({kVx0, kVy1}, {kVx1, kVy1}, 4, palette::ink);
    c.line({kVx0, kVy0}, {kVx0, kVy1}, 4, palette::ink);
    Vec2 lastT{X(0), Yt(0)}, lastP{X(0), Yp(0)};
    for (int i = 1; i <= 160; ++i) {
        const float rpm = f.rpmMax * static_cast<float>(i) / 160.0f, t = torqueAt(s, rpm);
        const Vec2 pt{X(rpm), Yt(t)}, pp{X(rpm), Yp(t * rpm * kKwPerNmRpm)};
        c.line(lastT, pt, 8, kTorque);
        c.line(lastP, pp, 6, kPower);
        c.fillCircle(pt, 4, kTorque);
        c.fillCircle(pp, 3, kPower);
        lastT = pt;
        lastP = pp;
    }
    c.fillCircle({X(f.rpmAtTrq), Yt(f.trqMax)}, 11, kTorque);
    c.fillCircle({X(f.rpmAtPwr), Yp(f.pwrMax)}, 11, kPower);
    const size_t n = s.TrnGearRatio.size();
    float ratioMax = 0.1f;
    for (float r : s.TrnGearRatio) ratioMax = std::max(ratioMax, std::fabs(r));
    if (n > 0) {
        const float slot = (kVgx1 - kVgx0) / static_cast<float>(n);
        for (size_t g = 0; g < n; ++g) {
            // The 70 pixels held back are room for the ratio text, so the tallest bar is 364 high
            // and its label sits at y = 84.
            const float h = std::fabs(s.TrnGearRatio[g]) / ratioMax * (kVy1 - kVy0 - 70);
            const float x = kVgx0 + slot * (static_cast<float>(g) + 0.5f);
            c.fillRoundRect(x - slot * 0.3f, kVy1 - h, slot * 0.6f, h, 5, g == 0 ? palette::steel : palette::olive);
        }
    }
    c.line({kVgx0, kVy1}, {kVgx1, kVy1}, 4, palette::ink);
    return c.take();
}

CurvesViewLabels truckCurvesViewLabels(const ParameterSet& s) {
    CurvesViewLabels out;
    const Figures f = figuresOf(s);
    auto X = [&](float rpm) { return kVx0 + rpm / f.rpmMax * (kVx1 - kVx0); };
    auto Yt = [&](float t) { return kVy1 - t / f.trqTop * (kVy1 - kVy0); };
    auto Yp = [&](float p) { return kVy1 - p / f.pwrTop * (kVy1 - kVy0); };
    const int step = tickStep(f.rpmMax);
    for (int k = 0; k * 1000.0f <= f.rpmMax; k += step) out.ticks.push_back({std::to_string(k), {X(k * 1000.0f), kVy1 + 30}});
    // Each peak's number beside its mark, clear of the curve: torque above, power above to the right.
    out.torquePeak = {std::to_string(static_cast<int>(std::lround(f.trqMax))), {X(f.rpmAtTrq), Yt(f.trqMax) - 34}};
    out.powerPeak = {std::to_string(static_cast<int>(std::lround(f.pwrMax))), {X(f.rpmAtPwr) + 34, Yp(f.pwrMax) - 30}};
    const size_t n = s.TrnGearRatio.size();
    float ratioMax = 0.1f;
    for (float r : s.TrnGearRatio) ratioMax = std::max(ratioMax, std::fabs(r));
    // Without gears the slot is 0 instead of a division by zero, and the loop below adds no
    // labels.
    const float slot = n > 0 ? (kVgx1 - kVgx0) / static_cast<float>(n) : 0.0f;
    for (size_t g = 0; g < n; ++g) {
        const float r = std::fabs(s.TrnGearRatio[g]);
        const float h = r / ratioMax * (kVy1 - kVy0 - 70);
        const float x = kVgx0 + slot * (static_cast<float>(g) + 0.5f);
        out.ratios.push_back({oneDecimal(r), {x, kVy1 - h - 22}});
        out.gears.push_back({g == 0 ? std::string("R") : std::to_string(g), {x, kVy1 + 30}});
    }
    return out;
}

std::vector<std::pair<std::string, std::function<Image()>>> truckCurvesViewArtSources(const VehicleCatalogue& catalogue) {
    std::vector<std::pair<std::string, std::function<Image()>>> out;
    // A model for which the catalogue returns no parameter set gets no entry. Class and model are
    // indices into the catalogue's lists, and refresh builds the same name from the suffix it
    // parsed.
    for (size_t cls = 0; cls < catalogue.trucks.size(); ++cls)
        for (size_t model = 0; model < catalogue.trucks[cls].models.size(); ++model)
            if (const ParameterSet* s = catalogue.parameterSet(static_cast<int32_t>(cls), static_cast<int32_t>(model)))
                // A copy: the plot may be drawn after the catalogue it came from is gone.
                out.emplace_back("truck_curves_view_" + std::to_string(cls) + "_" + std::to_string(model),
                                 [set = *s] { return truckCurvesViewArt(set); });
    return out;
}

namespace {

// The parameter set of the class and model a garage plot's picture names
// ("truck_curves_<class>_<model>") in a catalogue, or none.
const ParameterSet* setShownBy(const VehicleCatalogue& catalogue, const std::string& image, std::string& suffix) {
    const std::string head = "truck_curves_";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (image.rfind(head, 0) != 0) return nullptr;
    int cls = -1, model = -1;
    char tail = 0;
    // The extra %c catches anything after the model number: "2_1" fills two values and passes,
    // "2_1x" fills three and is turned down. A large plot's name fails too, since "view_" is not a
    // number.
    if (std::sscanf(image.c_str() + head.size(), "%d_%d%c", &cls, &model, &tail) != 2) return nullptr;
    suffix = image.substr(head.size());
    return catalogue.parameterSet(cls, model);
}

void place(TextLabel* label, const CurvesViewLabels::Label* what, const Sprite& plot) {
    if (!label) return;
    // A label with nothing to show is emptied but stays where it was, so text of the truck shown
    // before does not linger.
    label->text = what ? what->text : std::string();
    if (!what) return;
    // From the picture's pixels to the plot's place in the view (its object's own frame).
    const Vec2 size = truckCurvesViewSize();
    const Vec3 at = plot.gameObject().localPosition();
    // The picture is measured from its top left corner, the view from the plot's centre with y up.
    // On a plot 600 wide, pixel x = 900 of 1200 lands 300 * 600 / 1200 = 150 right of the centre.
    // The result is a local position, so the labels must share the plot's parent.
    label->gameObject().setLocalPosition({at.x + (what->at.x - size.x * 0.5f) * plot.size.x / size.x,
                                          at.y + (size.y * 0.5f - what->at.y) * plot.size.y / size.y, 0.0f});
}

}  // namespace

void TruckCurvesView::Open() {
    if (!View) return;
    View->setActive(true);
    // Refreshes even if the picture is the one last shown, since changes are not followed while
    // the view is closed.
    refresh();
}

void TruckCurvesView::Close() {
    if (View) View->setActive(false);
}

void TruckCurvesView::lateUpdate() {
    // Comparing picture names each frame is cheap; the labels are worked out again only when the
    // name differs.
    if (View && View->activeSelf() && Source && Source->image != shownFor) refresh();
}

void TruckCurvesView::refresh() {
    if (!Source || !Plot) return;
    // Noted before the lookup, so a picture that names no known truck is tried once and not again
    // every frame.
    shownFor = Source->image;
    std::string suffix;
    const ParameterSet* set = setShownBy(vehicleCatalogue(world()), Source->image, suffix);
    // Must match a name from truckCurvesViewArtSources. Without a set the picture name and all
    // labels are cleared.
    Plot->image = set ? "truck_curves_view_" + suffix : std::string();
    const CurvesViewLabels labels = set ? truckCurvesViewLabels(*set) : CurvesViewLabels{};
    // The scene fixes how many labels there are: spare ones are emptied, and numbers beyond the
    // last label are not shown.
    for (size_t i = 0; i < Ticks.size(); ++i) place(Ticks[i], i < labels.ticks.size() ? &labels.ticks[i] : nullptr, *Plot);
    for (size_t i = 0; i < Ratios.size(); ++i) place(Ratios[i], i < labels.ratios.size() ? &labels.ratios[i] : nullptr, *Plot);
    for (size_t i = 0; i < Gears.size(); ++i) place(Gears[i], i < labels.gears.size() ? &labels.gears[i] : nullptr, *Plot);
    place(TorquePeak, set ? &labels.torquePeak : nullptr, *Plot);
    place(PowerPeak, set ? &labels.powerPeak : nullptr, *Plot);
}

void registerTruckCurvesView(ComponentRegistry& registry) {
    // The strings are the names the registry is given, separate from the C++ members; renaming a
    // member does not rename them.
    registry.add<TruckCurvesView>("TruckCurvesView", [](TypeBuilder<TruckCurvesView>& b) {
        b.op("Open", &TruckCurvesView::Open)
            .op("Close", &TruckCurvesView::Close)
            .field("Source", &TruckCurvesView::Source)
            .field("View", &TruckCurvesView::View)
            .field("Plot", &TruckCurvesView::Plot)
            .field("Ticks", &TruckCurvesView::Ticks)
            .field("Ratios", &TruckCurvesView::Ratios)
            .field("Gears", &TruckCurvesView::Gears)
            .field("TorquePeak", &TruckCurvesView::TorquePeak)
            .field("PowerPeak", &TruckCurvesView::PowerPeak);
    });
}

// The name's form is what setShownBy parses to find the truck again, so the two must change
// together.
std::vector<std::pair<std::string, std::function<Image()>>> truckCurvesArtSources(const VehicleCatalogue& catalogue) {
    std::vector<std::pair<std::string, std::function<Image()>>> out;
    for (size_t cls = 0; cls < catalogue.trucks.size(); ++cls)
        for (size_t model = 0; model < catalogue.trucks[cls].models.size(); ++model)
            if (const ParameterSet* s = catalogue.parameterSet(static_cast<int32_t>(cls), static_cast<int32_t>(model)))
                // A copy: the plot may be drawn after the catalogue it came from is gone.
                out.emplace_back("truck_curves_" + std::to_string(cls) + "_" + std::to_string(model),
                                 [set = *s] { return truckCurvesArt(set); });
    return out;
}

}  // namespace sl
