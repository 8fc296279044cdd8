#include "platform/scene/SceneDocuments.h"
#include "platform/scene/SceneLimits.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/core/ComponentType.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTemplates.h"
#include "platform/scene/SceneValues.h"

namespace sl {

namespace {

std::vector<std::string>& fallbackFolders() {
    static std::vector<std::string> folders;
    return folders;
}

}  // namespace

void addFallbackContentFolder(const std::string& folder) { fallbackFolders().push_back(folder); }

const std::vector<std::string>& fallbackContentFolders() { return fallbackFolders(); }

}  // namespace sl

namespace sl::scene {

SceneDocuments::SceneDocuments(const std::string& file, const std::vector<std::string>& contentFolders,
                               SceneTemplates& t, const ComponentRegistry& reg)
    : templates(t), registry(reg) {
    // The scene's own folder and the ones beside it: a scene's parts may sit in a sibling.
    std::error_code ec;
    const std::filesystem::path own = std::filesystem::weakly_canonical(
        std::filesystem::path(file).parent_path().empty() ? "." : std::filesystem::path(file).parent_path(), ec);
    addFolder(own.has_parent_path() ? own.parent_path().string() : own.string());
    for (const std::string& f : contentFolders) addFolder(f);
    for (const std::string& f : fallbackContentFolders()) addFolder(f);
}

std::string SceneDocuments::readFile(const std::string& path, const Where& from) {
    std::string text;
    const std::string why = readSceneFile(path, text);
    if (!why.empty()) fail(from, "'" + path + "': " + why);
    return text;
}

void SceneDocuments::addFolder(const std::string& f) {
    std::error_code ec;
    const std::filesystem::path canon = std::filesystem::weakly_canonical(f.empty() ? "." : f, ec);
    if (!ec) folders.push_back(canon.string());
}

/// path with its links followed (std::filesystem::weakly_canonical), its folder's worked out
/// once a load: a scene's files lie in few folders, and following a path's links looks up
/// each of its steps in the file system (in a page, a call into its JavaScript each).
std::filesystem::path SceneDocuments::canonical(const std::filesystem::path& path, std::error_code& ec) const {
    const std::filesystem::path name = path.filename();
    struct stat st {};
    // A file that is no link (or not there) is its folder's with its name.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       (::lstat(path.c_str(), &st) == 0 ? !S_ISLNK(st.st_mode) : errno == ENOENT);
    if (!plain) return std::filesystem::weakly_canonical(path, ec);
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    auto known = canonicalFolders.find(dir);
    if (known == canonicalFolders.end()) {
        std::filesystem::path canon = std::filesystem::weakly_canonical(dir, ec);
        if (ec) return {};
        known = canonicalFolders.emplace(dir, std::move(canon)).first;
    }
    ec.clear();
    return known->second / name;
}

/// Whether path lies in one of the content folders (links followed).
bool SceneDocuments::inContentFolders(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path canon = canonical(path, ec);
    if (ec) return false;
    for (const std::string& f : folders) {
        const std::filesystem::path rel = canon.lexically_relative(f);
        if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return false;
}

void SceneDocuments::read(const std::string& text, const std::string& file) {
    docs.push_back(parseSceneJson(text, file));
    const json& root = docs.back();
    Where w{file, "$"};
    if (!root.is_object()) fail(w, "a scene file holds a JSON object, got " + got(root));
    if (root.contains("table")) return readTable(root, text, file, w);
    for (const auto& [k, v] : root.items()) {
        if (k != "version" && k != "fixedDeltaTime" && k != "gravity" && k != "layers" && k != "include" &&
            k != "templates" && k != "objects")
            fail(w.key(k), "unknown key '" + k + "'");
    }
    if (root.contains("version")) {
        const int32_t v = toInt(root["version"], w.key("version"));
        if (v > kSceneFormatVersion)
            fail(w.key("version"), "format version " + std::to_string(v) + " is newer than this game reads (" +
                                       std::to_string(kSceneFormatVersion) + ")");
        if (v < 1) fail(w.key("version"), "format versions start at 1");
    }
    readFiles.insert(std::filesystem::path(file).lexically_normal().string());
    if (root.contains("include")) {
        const Where iw = w.key("include");
        const json& list = array(root["include"], iw, "an array of file names");
        includeStack.push_back(file);
        for (size_t i = 0; i < list.size(); ++i) {
            const Where ew = iw.index(i);
            if (!list[i].is_string() || list[i].get<std::string>().empty())
                fail(ew, "expected a file name, got " + got(list[i]));
            const std::string& named = list[i].get_ref<const std::string&>();
            if (named.find('\0') != std::string::npos) fail(ew, "a file name has no NUL byte");
            const std::string inc =
                (std::filesystem::path(file).parent_path() / named).lexically_normal().string();
            // A relative name stays inside the content folders: "../" does not climb out of them.
            // A name from the root is the author's explicit choice (tests and tools include
            // shared pieces so); either way only a regular file is read.
            if (named.front() != '/' && !inContentFolders(inc))
                fail(ew, "'" + named + "' lies outside the content folders");
            if (named.front() == '/') addFolder(std::filesystem::path(inc).parent_path().string());
            for (const std::string& open : includeStack)
                if (std::filesystem::path(open).lexically_normal() == std::filesystem::path(inc)) {
                    std::string chain;
                    for (const std::string& s : includeStack) chain += s + " -> ";
                    fail(ew, "include cycle: " + chain + inc);
                }
            // Shared pieces are included by every part that uses them: each file is read once.
            if (!readFiles.insert(inc).second) continue;
            read(readFile(inc, ew), inc);
        }
        includeStack.pop_back();
    }
    if (root.contains("fixedDeltaTime")) {
        const Where fw = w.key("fixedDeltaTime");
        const float dt = toFloat(root["fixedDeltaTime"], fw);
        if (!(dt >= kSceneMinFixedDeltaTime) || dt > 1.0f)
            fail(fw, "fixedDeltaTime must lie in (0, 1] seconds and be at least 0.0001 (10000 steps a second), got " +
                         shown(root["fixedDeltaTime"]));
        fixedDt = dt;
    }
    if (root.contains("gravity")) {
        gravityValue = toVec2(root["gravity"], w.key("gravity"));
        checkGravity(*gravityValue, w.key("gravity"));
    }
    if (root.contains("layers")) {
        const Where lw = w.key("layers");
        const json& list = array(root["layers"], lw, "an array of layer names");
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string() || list[i].get<std::string>().empty())
                fail(lw.index(i), "expected a layer name, got " + got(list[i]));
            const std::string name = list[i].get<std::string>();
            if (std::find(layerNames.begin(), layerNames.end(), name) == layerNames.end()) layerNames.push_back(name);
            if (layerNames.size() > 31) fail(lw.index(i), "at most 31 layers besides \"Default\"");
        }
    }
    if (root.contains("templates")) {
        const Where tw = w.key("templates");
        const json& t = root["templates"];
        if (!t.is_object()) fail(tw, "expected an object of templates by name, got " + got(t));
        for (const auto& [name, def] : t.items()) templates.define(name, def, tw.key(name));
    }
    if (root.contains("objects")) {
        const Where ow = w.key("objects");
        const json& list = array(root["objects"], ow, "an array of objects");
        for (size_t i = 0; i < list.size(); ++i) objectDefs.emplace_back(&list[i], ow.index(i));
    }
}

void SceneDocuments::readTable(const json& root, const std::string& text, const std::string& file, const Where& w) {
    const json& kind = root["table"];
    if (!kind.is_string()) fail(w.key("table"), "expected the kind of table, a string, got " + got(kind));
    const TableReader* reader = registry.table(kind.get<std::string>());
    if (!reader) {
        std::string known;
        for (const std::string& k : registry.tableKinds()) known += (known.empty() ? "" : ", ") + k;
        fail(w.key("table"), "no kind of table '" + clip(kind.get<std::string>(), 200) + "' (known: " +
                                 (known.empty() ? "none" : known) + ")");
    }
    ScenePiece piece = (*reader)(text, file);
    if (piece.accept) accepts.push_back(std::move(piece.accept));
    // Read under a name of its own beside the table, so that its includes are the table's
    // neighbours and its places are not taken for the table's.
    read(piece.text, file + " (its scene piece)");
}

}  // namespace sl::scene
