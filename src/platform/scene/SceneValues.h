#pragma once
// Scene values converted to what the engine holds (the scene loader's own part): numbers,
// vectors, colours, curves, arrays and bindings, each refused at its place when it is not what
// the field takes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Field.h"
#include "platform/scene/SceneDiagnostics.h"

namespace sl::scene {

struct FieldSpec;
class SceneReferences;

/// s cut at every sep ("a/b" -> "a", "b"; "" -> "").
std::vector<std::string> split(const std::string& s, char sep);

/// v as a number; what names what was expected in the refusal.
double number(const json& v, const Where& w, const char* what = "a number");
float toFloat(const json& v, const Where& w);
int32_t toInt(const json& v, const Where& w);
/// v itself when it is an array; what names what was expected in the refusal.
const json& array(const json& v, const Where& w, const char* what);
Vec2 toVec2(const json& v, const Where& w);
Vec3 toVec3(const json& v, const Where& w);
Color toColor(const json& v, const Where& w);

/// The value a field is set to from what was written for it; references are found through refs.
FieldValue fieldValue(const FieldSpec& f, const SceneReferences& refs);

}  // namespace sl::scene
