#pragma once
// Where the game's content files are: the build's content folder, or one installed beside the
// executable, or the current directory's.
#include <string>
#include <vector>

namespace sl {

/// The folders searched for content, in order: <exeDir>/content,
/// <exeDir>/../share/supplylines/content, builtDir (the build's own content folder, may be
/// empty), ./content.
std::vector<std::string> contentDirs(const std::string& builtDir, const std::string& exeDir);
/// The first existing <dir>/<file> among the folders; "" when none has it.
std::string findContentFile(const std::string& file, const std::vector<std::string>& dirs);
/// The route table a scene is played with: routes/routes.json in the scene file's own folder
/// (a folder of content of its own, as content/ is for content/game.json), else the first in the
/// content folders. The path, or "routes/routes.json" when there is none (its reader names it).
std::string routeTableFile(const std::string& scene, const std::vector<std::string>& dirs);
/// The folder of the running executable ("" when it cannot be told).
std::string executableDir(const char* argv0);

}  // namespace sl
