#pragma once
// Where the game's data folder is (content/ and the made assets/): beside the executable (the
// build tree, or an unpacked copy), installed where the install settings put it (found from the
// executable, so an install moved elsewhere still finds its own, else at the configured place),
// or the current directory's.
#include <string>
#include <vector>

namespace sl {

/// The data folders searched, in order: exeDir (when known), <exeDir>/<the configured data
/// folder relative to the configured executable folder>, the configured data folder itself
/// (/usr/share/games/supplylines for Debian's games layout). Each holds content/ and assets/.
std::vector<std::string> dataDirs(const std::string& exeDir);
/// The folders searched for content: content/ in each data folder, then ./content.
std::vector<std::string> contentDirs(const std::string& exeDir);
/// The first existing <dir>/<file> among the folders; "" when none has it.
std::string findContentFile(const std::string& file, const std::vector<std::string>& dirs);
/// The route table a scene is played with: routes/routes.json in the scene file's own folder
/// (a folder of content of its own, as content/ is for content/game.json), else the first in the
/// content folders. The path, or "routes/routes.json" when there is none (its reader names it).
std::string routeTableFile(const std::string& scene, const std::vector<std::string>& dirs);
/// The folder of the running executable ("" when it cannot be told).
std::string executableDir(const char* argv0 = nullptr);

}  // namespace sl
