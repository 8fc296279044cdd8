/*
 * Keeps the object tree: which objects are active, where they are, and which components hear about
 * it. Poses are stored relative to the parent, and world values are computed by walking up the
 * parents on each call. Activity is cached in activeInTree and pushed down the tree when a flag
 * changes. Until the world is activated, changes here update data without calling components.
 */
#include "platform/GameObject.h"

#include "platform/World.h"

namespace sl {

// enabledFlag is what was asked for; live records that onEnable has run without a matching
// onDisable. On a component not yet awoken, or under an inactive object, just the flag changes,
// and updateActiveInTree acts on it later.
void Component::setEnabled(bool on) {
    if (enabledFlag == on) return;
    enabledFlag = on;
    if (!awoken || !owner->activeInHierarchy()) return;
    if (on && !live) {
        // Set before the callback, so that a setEnabled(false) made inside onEnable finds the
        // component live and is answered with onDisable.
        live = true;
        onEnable();
    } else if (!on && live) {
        live = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabledFlag && owner->activeInHierarchy(); }

GameObject::GameObject(World& world, std::string name) : ownerWorld(&world), objectName(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, so that joints and colliders go before the bodies they use.
    childList.clear();
    // Components go in reverse order of adding, so a later one can still use an earlier one while
    // it is destroyed.
    for (auto it = componentList.rbegin(); it != componentList.rend(); ++it) it->reset();
}

std::string GameObject::path() const {
    return parentObject ? parentObject->path() + "/" + objectName : objectName;
}

GameObject* GameObject::findChild(const std::string& childName) const {
    for (const auto& c : childList)
        if (c->objectName == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::findDescendant(const std::string& relPath) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= relPath.size()) {
        const size_t slash = relPath.find('/', start);
        const std::string part = relPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped: "a//b" finds the same object as "a/b", and an empty path
        // returns this object. A missing child makes cur null, which ends the loop.
        if (!part.empty()) cur = cur->findChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

GameObject& GameObject::createChild(const std::string& childName) {
    return ownerWorld->createObject(childName, this);
}

bool GameObject::isAncestorOf(const GameObject& other) const {
    for (const GameObject* o = &other; o; o = o->parentObject)
        if (o == this) return true;
    return false;
}

void GameObject::setActive(bool on) {
    if (activeFlag == on) return;
    activeFlag = on;
    // The object's own flag is not enough: under an inactive parent it stays inactive in the tree
    // until the parent comes on, and then follows without another call.
    updateActiveInTree(parentObject ? parentObject->activeInTree : true);
}

void GameObject::updateActiveInTree(bool parentActive) {
    const bool now = parentActive && activeFlag;
    if (now == activeInTree) {
        // Descendants cannot change either.
        return;
    }
    activeInTree = now;
    if (!ownerWorld->activated()) {
        for (auto& c : childList) c->updateActiveInTree(now);
        return;
    }
    if (now) {
        // Children become active before this object's components are created, so that a
        // component's awake() sees its subtree active.
        for (auto& c : childList) c->updateActiveInTree(now);
        for (auto& comp : componentList) {
            // A callback of an earlier component may have deactivated this object again; the
            // remaining ones must then not be started.
            if (!activeInTree) break;
            if (!comp->awoken) {
                ownerWorld->componentCreated(*comp);
            } else if (comp->enabledFlag && !comp->live) {
                comp->live = true;
                comp->onEnable();
            }
        }
    } else {
        // The reverse of activation: this object's components are disabled before its children
        // are.
        for (auto& comp : componentList) {
            if (comp->live) {
                comp->live = false;
                comp->onDisable();
            }
        }
        for (auto& c : childList) c->updateActiveInTree(now);
    }
}

void GameObject::setLocalPosition(Vec3 p) {
    localPos = p;
    notifyTransformSet();
}

void GameObject::setLocalRotation(float deg) {
    localRot = deg;
    notifyTransformSet();
}

void GameObject::setLocalScale(Vec2 s) {
    localScl = s;
    notifyTransformSet();
}

Vec3 GameObject::position() const {
    if (!parentObject) return localPos;
    const Vec2 p = parentObject->transformPoint(localPos.xy());
    // Depth simply adds up along the parents; rotation and scale leave z alone.
    return {p.x, p.y, parentObject->position().z + localPos.z};
}

float GameObject::rotation() const { return parentObject ? parentObject->rotation() + localRot : localRot; }

Vec2 GameObject::lossyScale() const {
    if (!parentObject) return localScl;
    const Vec2 ps = parentObject->lossyScale();
    return {ps.x * localScl.x, ps.y * localScl.y};
}

void GameObject::setPosition(Vec3 p) {
    if (!parentObject) {
        localPos = p;
    } else {
        const Vec2 l = parentObject->inverseTransformPoint(p.xy());
        localPos = {l.x, l.y, p.z - parentObject->position().z};
    }
    notifyTransformSet();
}

void GameObject::setRotation(float deg) {
    localRot = parentObject ? deg - parentObject->rotation() : deg;
    notifyTransformSet();
}

// Scales, then rotates, then translates. For an object at (10, 0) turned by 180 degrees with scale
// 2, local (1, 0) becomes (2, 0), then (-2, 0), then world (8, 0).
Vec2 GameObject::transformPoint(Vec2 local) const {
    const Vec2 s = lossyScale();
    const Vec2 r = rotateDeg({local.x * s.x, local.y * s.y}, rotation());
    const Vec3 p = position();
    return {p.x + r.x, p.y + r.y};
}

// Undoes transformPoint in the opposite order, so the two must change together. An axis with zero
// scale has no inverse and yields 0 instead of dividing by zero.
Vec2 GameObject::inverseTransformPoint(Vec2 worldPoint) const {
    const Vec3 p = position();
    const Vec2 r = rotateDeg({worldPoint.x - p.x, worldPoint.y - p.y}, -rotation());
    const Vec2 s = lossyScale();
    return {s.x != 0.0f ? r.x / s.x : 0.0f, s.y != 0.0f ? r.y / s.y : 0.0f};
}

// Sets the world pose without calling onTransformSet on this object's components or its
// children's, unlike setPosition and setRotation. z is left as it was.
void GameObject::setWorldPoseQuiet(Vec2 p, float deg) {
    if (!parentObject) {
        localPos.x = p.x;
        localPos.y = p.y;
        localRot = deg;
        return;
    }
    const Vec2 l = parentObject->inverseTransformPoint(p);
    localPos.x = l.x;
    localPos.y = l.y;
    localRot = deg - parentObject->rotation();
}

void GameObject::notifyTransformSet() {
    if (!ownerWorld->activated()) return;
    for (auto& comp : componentList)
        if (comp->awoken) comp->onTransformSet();
    // Children keep their local pose, but their world pose has moved with this object, so their
    // components are told too.
    for (auto& c : childList) c->notifyTransformSet();
}

Component& GameObject::addComponent(const ComponentType& type) {
    std::unique_ptr<Component> c = type.make();
    c->owner = this;
    c->ownerWorld = ownerWorld;
    c->componentType = &type;
    // Taken before the move; the component lives on the heap, so the reference survives growth of
    // the list.
    Component& ref = *c;
    componentList.push_back(std::move(c));
    // The owner pointers are set by now, as the component's callbacks may use them. If the object
    // is inactive, updateActiveInTree hands the component to the world once it becomes active.
    if (ownerWorld->activated() && activeInTree) ownerWorld->componentCreated(ref);
    return ref;
}

}  // namespace sl
