#pragma once
// Where the game's typeface (DejaVu Sans) is found: a fonts/ folder of the content first, so a
// build can ship its own, then the usual system font folders. Nothing is spawned to ask.
#include <string>
#include <vector>

namespace sl {

/// The typeface's file name.
inline constexpr const char* kFontFileName = "DejaVuSans.ttf";

/// What a font search found and where it looked.
struct FontSearch {
    std::string path;                   ///< the font file found ("" when none)
    std::vector<std::string> searched;  ///< every file looked for, in order
    /// "DejaVuSans.ttf: the font is missing; looked for: ..." naming every place, or "" when found.
    std::string error() const;
};

/// Looks for the font: <dir>/fonts/DejaVuSans.ttf for each content folder, then the usual
/// system places (Debian, Arch, Fedora, BSD, the user's own fonts, macOS).
FontSearch findFont(const std::vector<std::string>& contentDirs);

}  // namespace sl
