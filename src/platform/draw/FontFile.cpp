/*
 * Builds an ordered list of candidate paths, then takes the first that is a regular file. The
 * whole list stays in the result, so error() can name each place tried when path is left empty.
 */
#include "platform/draw/FontFile.h"

#include <filesystem>
#include <system_error>

#include "platform/core/System.h"

namespace sl {

namespace fs = std::filesystem;

std::string FontSearch::error() const {
    if (!path.empty()) return "";
    std::string msg = std::string(kFontFileName) + ": the font is missing; looked for:";
    for (const std::string& s : searched) msg += "\n  " + s;
    return msg;
}

FontSearch findFont(const std::vector<std::string>& contentDirs) {
    FontSearch out;
    // The order of these pushes is the order of preference: a content folder "data" puts
    // data/fonts/DejaVuSans.ttf ahead of an installed copy.
    for (const std::string& d : contentDirs) out.searched.push_back((fs::path(d) / "fonts" / kFontFileName).string());
    const std::string home = homeDir();
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts/dejavu",
                            "/usr/local/share/fonts"})
        out.searched.push_back((fs::path(dir) / kFontFileName).string());
    out.searched.push_back((fs::path(home) / ".local/share/fonts" / kFontFileName).string());
    out.searched.push_back((fs::path(home) / ".fonts" / kFontFileName).string());
#if defined(__APPLE__)
    out.searched.push_back((fs::path("/Library/Fonts") / kFontFileName).string());
    out.searched.push_back((fs::path(home) / "Library/Fonts" / kFontFileName).string());
#endif
    for (const std::string& s : out.searched) {
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing, and the search goes on.
        std::error_code ec;
        if (fs::is_regular_file(s, ec)) {
            out.path = s;
            break;
        }
    }
    return out;
}

}  // namespace sl
