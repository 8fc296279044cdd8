/*
 * Builds ordered lists of folders from the executable's place and the configured paths, then
 * returns the first regular file found along them. Order decides which copy wins, and callers pass
 * the list in, so one list can serve many lookups.
 */
#include "app/ContentPath.h"

#include <filesystem>
#include <system_error>

namespace sl {

namespace fs = std::filesystem;

std::vector<std::string> dataDirs(const std::string& exeDir) {
    std::vector<std::string> dirs;
    auto add = [&dirs](const fs::path& p) {
        // Normalised as text, without touching the disk, so that "a/../b" and "b" count as one
        // folder. A repeated folder keeps its first, higher place.
        const std::string s = p.lexically_normal().string();
        for (const std::string& d : dirs)
            if (d == s) return;
        dirs.push_back(s);
    };
    // An installed game reads its own installed data, even where another install or the tree
    // it was built from is about.
    if (!exeDir.empty()) {
        add(fs::path(exeDir));
        if (!std::string(SL_DATA_FROM_BIN).empty()) add(fs::path(exeDir) / SL_DATA_FROM_BIN);
    }
    add(fs::path(SL_DATA_DIR));
    return dirs;
}

std::vector<std::string> contentDirs(const std::string& exeDir) {
    std::vector<std::string> dirs;
    for (const std::string& d : dataDirs(exeDir)) dirs.push_back((fs::path(d) / "content").string());
    dirs.push_back("content");
    return dirs;
}

std::string findContentFile(const std::string& file, const std::vector<std::string>& dirs) {
    for (const std::string& d : dirs) {
        // With an error_code, a folder that can't be examined counts as not having the file, where
        // the other overload would throw.
        std::error_code ec;
        const fs::path p = fs::path(d) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string routeTableFile(const std::string& scene, const std::vector<std::string>& dirs) {
    const std::string file = "routes/routes.json";
    if (!scene.empty()) {
        std::error_code ec;
        const fs::path beside = fs::path(scene).parent_path() / file;
        if (fs::is_regular_file(beside, ec)) return beside.string();
    }
    const std::string found = findContentFile(file, dirs);
    return found.empty() ? file : found;
}

std::string executableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // A successful call clears ec, so the test below judges whichever attempt came last.
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace sl
