#pragma once
// The game's pictures, generated in code by name: wheels, the driver, backdrops, gauges and
// cab parts, the cargo, signs, menus and the yards' scenery (YardArt.h). One palette for all of
// them, the vehicles' too (VehicleArt.h, drawn from the vehicle catalogue's rows).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"
#include "platform/core/Math.h"

namespace sl {

/// The shared colours of the game's art.
namespace palette {
inline constexpr Color olive{0.36f, 0.39f, 0.22f, 1.0f};
inline constexpr Color oliveDark{0.24f, 0.27f, 0.15f, 1.0f};
inline constexpr Color oliveLight{0.48f, 0.51f, 0.31f, 1.0f};
inline constexpr Color canvasTarp{0.47f, 0.44f, 0.31f, 1.0f};
inline constexpr Color rubber{0.12f, 0.12f, 0.11f, 1.0f};
inline constexpr Color steel{0.55f, 0.56f, 0.52f, 1.0f};
inline constexpr Color glass{0.55f, 0.68f, 0.72f, 1.0f};
inline constexpr Color star{0.93f, 0.92f, 0.86f, 1.0f};
inline constexpr Color dirt{0.40f, 0.31f, 0.21f, 1.0f};
inline constexpr Color grass{0.35f, 0.48f, 0.21f, 1.0f};
inline constexpr Color skyTop{0.40f, 0.58f, 0.80f, 1.0f};
inline constexpr Color skyLow{0.86f, 0.87f, 0.80f, 1.0f};
inline constexpr Color dash{0.15f, 0.15f, 0.14f, 1.0f};
inline constexpr Color dashEdge{0.30f, 0.30f, 0.27f, 1.0f};
inline constexpr Color face{0.94f, 0.91f, 0.80f, 1.0f};
inline constexpr Color ink{0.10f, 0.10f, 0.09f, 1.0f};
inline constexpr Color needle{0.82f, 0.16f, 0.10f, 1.0f};
inline constexpr Color needleNoSlip{0.96f, 0.66f, 0.12f, 1.0f};
inline constexpr Color brass{0.78f, 0.64f, 0.30f, 1.0f};
}  // namespace palette

/// A colour darkened (f < 1) or lightened (f > 1), each channel kept within 0 .. 1.
Color shade(Color c, float f);

class Canvas;
/// Draws the five-pointed allied star, centred at a point, r its outer radius.
void drawStar(Canvas& c, Vec2 centre, float r, Color col);
/// Draws digits and decimal points as seven-segment numerals, centred at a point, h high.
void drawDigits(Canvas& c, const std::string& digits, Vec2 centre, float h, float stroke, Color col);

/// The game's icon drawn at size x size pixels ("app_icon" is the 256 one).
Image appIconOfSize(int size);
/// Generates one picture by name; an unknown name gives an empty image.
Image makeArt(const std::string& name);
/// Generates every picture.
std::vector<std::pair<std::string, Image>> makeAllArt();
/// The name of every picture makeArt generates.
std::vector<std::string> artNames();

}  // namespace sl
