#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy, a transform, a layer and
// components.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sl {

class World;
struct ComponentType;

/// One object of the scene.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// The object's name.
    const std::string& name() const { return objectName; }
    /// The world it belongs to.
    World& world() const { return *ownerWorld; }
    /// The path from the scene root, names joined by '/'.
    std::string path() const;

    /// The parent, or nullptr for a root object.
    GameObject* parent() const { return parentObject; }
    /// Number of direct children.
    size_t childCount() const { return childList.size(); }
    /// The i-th child, or nullptr past the end.
    GameObject* child(size_t i) const { return i < childList.size() ? childList[i].get() : nullptr; }
    /// The first direct child of that name, active or not, or nullptr.
    GameObject* findChild(const std::string& childName) const;
    /// Follows a relative path of child names ("Cab/Gauges/Speedo"), or nullptr.
    GameObject* findDescendant(const std::string& relPath) const;
    /// Creates a new child object (active, identity transform).
    GameObject& createChild(const std::string& childName);
    /// Tells whether other lies in this object's subtree (this object included).
    bool isAncestorOf(const GameObject& other) const;

    /// The object's own active flag.
    bool activeSelf() const { return activeFlag; }
    /// Active itself and all its ancestors.
    bool activeInHierarchy() const { return activeInTree; }
    /// Sets the own active flag; components of the subtree are created, enabled or disabled.
    void setActive(bool on);

    /// The layer id (0 = "Default").
    int layer() const { return layerId; }
    /// Sets the layer id.
    void setLayer(int id) { layerId = id; }

    /// Position relative to the parent.
    Vec3 localPosition() const { return localPos; }
    /// Rotation about z relative to the parent, degrees.
    float localRotation() const { return localRot; }
    /// Scale relative to the parent.
    Vec2 localScale() const { return localScl; }
    /// Sets the position relative to the parent.
    void setLocalPosition(Vec3 p);
    /// Sets the rotation about z relative to the parent, degrees.
    void setLocalRotation(float deg);
    /// Sets the scale relative to the parent.
    void setLocalScale(Vec2 s);

    /// World position.
    Vec3 position() const { return worldPose().pos; }
    /// World rotation about z, degrees.
    float rotation() const { return worldPose().rot; }
    /// World scale (product of the scales up the hierarchy).
    Vec2 lossyScale() const { return worldPose().scale; }
    /// Sets the world position.
    void setPosition(Vec3 p);
    /// Sets the world rotation, degrees.
    void setRotation(float deg);
    /// Maps a point from this object's local space to world space.
    Vec2 transformPoint(Vec2 local) const;
    /// Maps a world point into this object's local space.
    Vec2 inverseTransformPoint(Vec2 worldPoint) const;

    /// Adds a component of a registered type; created at once when the object is active.
    Component& addComponent(const ComponentType& type);
    /// Adds a component of type T (registered).
    template <class T>
    T& addComponent();
    /// The components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }
    /// The first component of type T (or derived), or nullptr.
    template <class T>
    T* getComponent() const;
    /// All components of type T (or derived).
    template <class T>
    std::vector<T*> getComponents() const;
    /// The first component of type T on this object or its ancestors.
    template <class T>
    T* getComponentInParent() const;
    /// All components of type T on this object, then its parent, and so on up.
    template <class T>
    std::vector<T*> getComponentsInParent() const;
    /// The first component of type T in this object's subtree (depth first).
    template <class T>
    T* getComponentInChildren() const;

    /// Sets position and rotation from the physics world without telling the components;
    /// returns whether they changed.
    bool setWorldPoseQuiet(Vec2 p, float deg);

private:
    friend class World;
    /// The world transform, kept until this object or an ancestor moves.
    struct WorldPose {
        Vec3 pos;
        float rot = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        /// The turn by rot (forward) and by -rot (inverse) as rotateDeg works them out, made on
        /// first use and kept with the pose: a pose that does not change costs no trigonometry.
        mutable Turn forward, inverse;
        mutable bool forwardKept = false, inverseKept = false;
        const Turn& turn() const { return forwardKept ? forward : makeTurn(); }
        const Turn& unturn() const { return inverseKept ? inverse : makeUnturn(); }
        const Turn& makeTurn() const;
        const Turn& makeUnturn() const;
        /// A world point in the space this pose maps from (inverseTransformPoint).
        Vec2 toLocal(Vec2 worldPoint) const;
    };
    /// The world transform (kept, or worked out again from the parent's).
    const WorldPose& worldPose() const { return poseKept ? pose : composePose(); }
    const WorldPose& composePose() const;
    /// Forgets the kept world transforms of this subtree.
    void poseChanged() {
        if (poseKept) forgetPoses();
    }
    void forgetPoses();
    void updateActiveInTree(bool parentActive);
    /// Tells the components that listen to moves in this subtree that a transform was set.
    void notifyTransformSet() {
        if (transformWatchers != 0) notifyWatchers();
    }
    void notifyWatchers();

    World* ownerWorld;
    std::string objectName;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> childList;
    std::vector<std::unique_ptr<Component>> componentList;
    bool activeFlag = true;
    bool activeInTree = false;
    int layerId = 0;
    Vec3 localPos;
    float localRot = 0.0f;
    Vec2 localScl{1.0f, 1.0f};
    // An object's pose is kept only while its parent's is (so a subtree that is not kept ends
    // the walk of poseChanged()).
    mutable WorldPose pose;
    mutable bool poseKept = false;
    /// Created components in this subtree that listen to moves (onTransformSet).
    int transformWatchers = 0;
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInParent() const {
    std::vector<T*> out;
    for (const GameObject* o = this; o; o = o->parentObject)
        for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : childList)
        if (T* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
}

// (Inline: the cab's needles are set every step.)
inline void GameObject::setLocalRotation(float deg) {
    if (!sameBits(localRot, deg)) {
        localRot = deg;
        poseChanged();
    }
    notifyTransformSet();
}

// (Inline, as the setters below: the pose write-back, the backdrop's rows and the camera go
// through them every step.)
inline Vec2 GameObject::WorldPose::toLocal(Vec2 worldPoint) const {
    const Vec2 r = unturn().apply({worldPoint.x - pos.x, worldPoint.y - pos.y});
    // A quotient by a scale: most scales are 1, and x / 1 is x to the bit, without the division.
    const auto unscaled = [](float v, float s) { return s == 1.0f ? v : (s != 0.0f ? v / s : 0.0f); };
    return {unscaled(r.x, scale.x), unscaled(r.y, scale.y)};
}

inline void GameObject::setLocalPosition(Vec3 p) {
    if (!sameBits(localPos, p)) {
        localPos = p;
        poseChanged();
    }
    notifyTransformSet();
}

inline void GameObject::setPosition(Vec3 p) {
    Vec3 l = p;
    if (parentObject) {
        const WorldPose& pp = parentObject->worldPose();
        const Vec2 xy = pp.toLocal(p.xy());
        l = {xy.x, xy.y, p.z - pp.pos.z};
    }
    setLocalPosition(l);
}

inline bool GameObject::setWorldPoseQuiet(Vec2 p, float deg) {
    Vec2 l = p;
    float r = deg;
    if (parentObject) {
        const WorldPose& pp = parentObject->worldPose();
        l = pp.toLocal(p);
        r = deg - pp.rot;
    }
    // Setting a transform to what it is keeps the poses worked out from it.
    if (sameBits(localPos.xy(), l) && sameBits(localRot, r)) return false;
    localPos.x = l.x;
    localPos.y = l.y;
    localRot = r;
    poseChanged();
    return true;
}

}  // namespace sl
