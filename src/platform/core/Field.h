#pragma once
// Values that scene files, the runner and telemetry read and write through a component's
// field table.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"

namespace sl {

class GameObject;
class Component;

/// What a scene-settable field holds.
enum class FieldKind {
    Bool, Int, Float, String, FloatArray, IntArray, Vec2, Vec3, Color, Curve,
    Object, ObjectArray, ComponentRef, ComponentArray, Bindings
};

/// A control binding from a scene file: call this component's public operation.
struct Binding {
    Component* target = nullptr;
    std::string op;
};

/// The name of a field kind as written in messages and docs.
const char* fieldKindName(FieldKind kind);

/// A field's value, of the alternative matching its kind.
using FieldValue = std::variant<bool, int32_t, float, std::string, std::vector<float>,
                                std::vector<int32_t>, Vec2, Vec3, Color, Curve, GameObject*,
                                std::vector<GameObject*>, Component*, std::vector<Component*>,
                                std::vector<Binding>>;

}  // namespace sl
