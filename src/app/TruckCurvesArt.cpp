#include "app/TruckCurvesArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shared/VehicleCatalogue.h"
#include "scenery/ArtBank.h"
#include "scenery/Canvas.h"

namespace sl {

namespace {

constexpr int kW = 600, kH = 360;
// The plot area (pixels, y down) and the gear bars' area to its right.
constexpr float kX0 = 56, kX1 = 400, kY0 = 26, kY1 = 300;
constexpr float kGx0 = 440, kGx1 = 590;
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
    for (size_t i = 0; i + 1 < x.size(); ++i)
        if (rpm >= x[i] && rpm <= x[i + 1]) {
            const float t = x[i + 1] > x[i] ? (rpm - x[i]) / (x[i + 1] - x[i]) : 0.0f;
            return y[i] + t * (y[i + 1] - y[i]);
        }
    return 0.0f;
}

}  // namespace

Image truckCurvesArt(const ParameterSet& s) {
    Canvas c(kW, kH);
    c.fillRoundRect(0, 0, kW, kH, 10, Color{0.94f, 0.91f, 0.80f, 0.95f});
    const float rpmMax = s.EngTrqMax_x.empty() ? 1.0f : s.EngTrqMax_x.back();
    float trqMax = 1.0f, pwrMax = 1.0f, rpmAtTrq = 0.0f, rpmAtPwr = 0.0f;
    for (float rpm = 0; rpm <= rpmMax; rpm += rpmMax / 200.0f) {
        const float t = torqueAt(s, rpm), p = t * rpm * kKwPerNmRpm;
        if (t > trqMax) trqMax = t, rpmAtTrq = rpm;
        if (p > pwrMax) pwrMax = p, rpmAtPwr = rpm;
    }
    const float trqTop = std::ceil(trqMax * 1.2f / 50.0f) * 50.0f, pwrTop = std::ceil(pwrMax * 1.2f / 10.0f) * 10.0f;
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
    float ratioMax = 0.1f;
    for (float r : s.TrnGearRatio) ratioMax = std::max(ratioMax, std::fabs(r));
    if (n > 0) {
        const float slot = (kGx1 - kGx0) / static_cast<float>(n);
        for (size_t g = 0; g < n; ++g) {
            const float r = std::fabs(s.TrnGearRatio[g]);
            const float h = r / ratioMax * (kY1 - kY0 - 40);
            const float x = kGx0 + slot * (static_cast<float>(g) + 0.5f);
            c.fillRoundRect(x - slot * 0.3f, kY1 - h, slot * 0.6f, h, 3, g == 0 ? palette::steel : palette::olive);
            drawDigits(c, oneDecimal(r), {x, kY1 - h - 14}, 11, 2.2f, palette::ink);
            if (g > 0) drawDigits(c, std::to_string(g), {x, kY1 + 22}, 16, 3, palette::ink);
            else c.fillCircle({x, kY1 + 22}, 5, palette::steel);  // reverse
        }
    }
    c.line({kGx0, kY1}, {kGx1, kY1}, 3, palette::ink);
    return c.take();
}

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
