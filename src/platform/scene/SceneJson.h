#pragma once
// A scene file's text (the scene loader's own part): read from disk within its bounds, parsed as
// JSON with comments, and refused at a line and column for what the JSON library reports or lets
// through (nesting too deep, a key written twice in one object).
#include <string>

#include "platform/scene/SceneDiagnostics.h"

namespace sl::scene {

/// Reads a scene file whole: a regular file of at most kSceneMaxFileBytes. Returns why it
/// cannot be read, or "" with its text in text.
std::string readSceneFile(const std::string& path, std::string& text);

/// The JSON of a scene file's text; throws SceneError naming file and the line and column.
json parseSceneJson(const std::string& text, const std::string& file);

/// "line L, column C" of a byte offset, counted as the JSON library counts.
std::string lineColumn(const std::string& text, size_t at);

/// Where in its text the JSON library failed, and why (the scene files and the data tables
/// word it each their own way).
struct JsonFailure {
    std::string place;      // "line L, column C", "byte N", or "$" where the library says no place
    std::string reason;     // the library's own words
    bool overflow = false;  // a number too large for a double ...
    std::string number;     // ... as written ("" when it cannot be found in the text)
};
JsonFailure jsonFailure(const json::exception& e, const std::string& text);

}  // namespace sl::scene
