#pragma once
// A component's state read through its type's field table, by name, as telemetry reads it: the
// driving school and the films watch the powertrain and the crane without reaching into their
// code, so they see what the player sees and change nothing.
#include <string>

namespace sl {

class Component;
class GameObject;
struct FieldDesc;

/// One field of one component, looked up once.
class FieldProbe {
public:
    FieldProbe() = default;
    /// The field of that name of c; unbound (and why set) when c is null or has none.
    FieldProbe(const Component* c, const std::string& name, std::string& why);
    /// Whether it reads a field.
    bool bound() const { return field != nullptr; }
    /// A number, an integer or a flag as a float (0 when unbound or of another kind).
    float number() const;
    /// As an integer (rounded towards zero).
    int integer() const { return static_cast<int>(number()); }
    /// Whether the value is non-zero.
    bool flag() const { return number() != 0.0f; }
    /// An object field, or the object of a component field (nullptr otherwise).
    GameObject* object() const;
    /// A float array's element i (0 when there is none).
    float element(int i) const;

private:
    const Component* component = nullptr;
    const FieldDesc* field = nullptr;
};

}  // namespace sl
