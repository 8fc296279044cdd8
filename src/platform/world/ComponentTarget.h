#pragma once
// A component named on the command line or in an input script: "Truck/Chassis.TRK_Powertrain"
// (an object path and a type) or "TRK_Powertrain" (the type's one active instance).
#include <string>

namespace sl {

class Component;
class World;
struct ComponentType;

/// A component named by text, checked against a world.
class ComponentTarget {
public:
    /// Parses text and checks it against the world: an unknown type, object or missing component
    /// throws std::runtime_error with the reason. A type alone is looked up when needed.
    ComponentTarget(World& world, const std::string& text);
    /// The component now, or nullptr with why set (no single active instance of the type).
    /// With anyInstance, a type alone also accepts the first of several (for class-wide fields).
    Component* get(std::string& why, bool anyInstance = false) const;
    /// The named type.
    const ComponentType& type() const { return *componentType; }
    /// The text it was made from.
    const std::string& text() const { return name; }

private:
    World* world;
    std::string name;
    const ComponentType* componentType = nullptr;
    Component* fixed = nullptr;  // named by path
};

}  // namespace sl
