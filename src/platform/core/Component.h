#pragma once
// The base of every component: engine-called routines and access to its object and world.
#include <string>

namespace sl {

class GameObject;
class World;
struct ComponentType;

/// A behaviour attached to a scene object. The world calls awake() when the object is first
/// active in the hierarchy, start() before the first step after that, fixedUpdate() every fixed
/// step, lateUpdate() after every frame, onDestroy() when the world goes; only while active.
class Component {
public:
    virtual ~Component() = default;

    /// Called once, when the object is first active (creation).
    virtual void awake() {}
    /// Called once, before the first step or frame after creation.
    virtual void start() {}
    /// Called every fixed step while active and enabled.
    virtual void fixedUpdate() {}
    /// Called after every frame while active and enabled.
    virtual void lateUpdate() {}
    /// Called when the component becomes active and enabled (after awake on first activation).
    virtual void onEnable() {}
    /// Called when the component stops being active and enabled.
    virtual void onDisable() {}
    /// Called once when the world is torn down, for components that were created.
    virtual void onDestroy() {}
    /// Called when game code moved the object or one of its ancestors.
    virtual void onTransformSet() {}
    /// Checks the scene-set fields before the world is activated; returns "" or the reason
    /// the values cannot work (e.g. geometry the physics engine would reject).
    virtual std::string validate() const { return {}; }

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner; }
    /// The world the object lives in.
    World& world() const { return *ownerWorld; }
    /// The component's type table.
    const ComponentType& type() const { return *componentType; }

    /// Whether the component itself is enabled.
    bool enabled() const { return enabledFlag; }
    /// Enables or disables the component (onEnable/onDisable follow while its object is active).
    void setEnabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Whether awake() has run.
    bool created() const { return awoken; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    World* ownerWorld = nullptr;
    const ComponentType* componentType = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // onEnable has been called without a matching onDisable
    unsigned long long seq = 0;  // creation number in the world (scene order within a type)
};

}  // namespace sl
