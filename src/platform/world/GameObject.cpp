/*
 * Keeps activity flags, component callbacks and cached world poses consistent over a tree of
 * objects. Activity flows from parent to child through updateActiveInTree(), which sets only flags
 * before the world is activated and afterwards also creates, enables or disables components.
 * Changing a local transform drops the cached poses of the subtree, and composePose() rebuilds
 * each from its parent's on the next read.
 */
#include "platform/world/GameObject.h"

#include "platform/world/World.h"

namespace sl {

void Component::setEnabled(bool on) {
    if (enabledFlag == on) return;
    enabledFlag = on;
    if (ownerWorld) ownerWorld->activityChanged();
    // Until the component is created, or while its object is inactive, only the flag is kept;
    // componentCreated() or updateActiveInTree() reads it later.
    if (!awoken || !owner->activeInHierarchy()) return;
    if (on && !live) {
        // Set before the callback, so a setEnabled(false) made inside onEnable() still gets its
        // onDisable().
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
    // Last added first. reset() leaves the slots in place, so the list keeps its size while the
    // destructors run.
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
        // Empty parts are skipped: "Cab//Gauges/" leads where "Cab/Gauges" does, and an empty path
        // gives this object. Of several children with one name, just the first is followed.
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
    updateActiveInTree(parentObject ? parentObject->activeInTree : true);
}

void GameObject::updateActiveInTree(bool parentActive) {
    const bool now = parentActive && activeFlag;
    if (now == activeInTree) {
        // Descendants cannot change either.
        return;
    }
    // Stored before any callback runs, so a setActive() made inside one starts from the new state.
    activeInTree = now;
    ownerWorld->activityChanged();
    // Before activation just the flags move down the tree; activate() creates the components
    // later.
    if (!ownerWorld->activated()) {
        for (auto& c : childList) c->updateActiveInTree(now);
        return;
    }
    if (now) {
        // Children become active before this object's components are created, so that a
        // component's awake() sees its subtree active.
        for (auto& c : childList) c->updateActiveInTree(now);
        for (auto& comp : componentList) {
            // A callback of an earlier component may have switched this object off again; the rest
            // then wait until it is next active.
            if (!activeInTree) break;
            if (!comp->awoken) {
                ownerWorld->componentCreated(*comp);
            } else if (comp->enabledFlag && !comp->live) {
                comp->live = true;
                comp->onEnable();
            }
        }
    } else {
        // The reverse of activation: this object's components are disabled before those of its
        // children.
        for (auto& comp : componentList) {
            if (comp->live) {
                comp->live = false;
                comp->onDisable();
            }
        }
        for (auto& c : childList) c->updateActiveInTree(now);
    }
}

void GameObject::forgetPoses() {
    poseKept = false;
    for (auto& c : childList) c->poseChanged();
}

const Turn& GameObject::WorldPose::makeTurn() const {
    forward = Turn::of(rot);
    forwardKept = true;
    return forward;
}

const Turn& GameObject::WorldPose::makeUnturn() const {
    inverse = Turn::of(-rot);
    inverseKept = true;
    return inverse;
}

const GameObject::WorldPose& GameObject::composePose() const {
    float rot = localRot;
    if (!parentObject) {
        pose.pos = localPos;
        pose.scale = localScl;
    } else {
        // Asking the parent for its pose makes it kept too, which forgetPoses() relies on when it
        // stops at a pose that is not kept.
        const WorldPose& pp = parentObject->worldPose();
        // Scale, then turn, then shift: under an unrotated parent at (10, 5) with scale 2, a local
        // (3, 1) lands at (16, 7). z is just added.
        const Vec2 r = pp.turn().apply({localPos.x * pp.scale.x, localPos.y * pp.scale.y});
        pose.pos = {pp.pos.x + r.x, pp.pos.y + r.y, pp.pos.z + localPos.z};
        rot = pp.rot + localRot;
        pose.scale = {pp.scale.x * localScl.x, pp.scale.y * localScl.y};
    }
    // The turns depend on the rotation alone: an object that moves without turning keeps them.
    if (!sameBits(rot, pose.rot)) {
        pose.rot = rot;
        pose.forwardKept = pose.inverseKept = false;
    }
    poseKept = true;
    return pose;
}

void GameObject::setLocalScale(Vec2 s) {
    if (!sameBits(localScl, s)) {
        localScl = s;
        poseChanged();
    }
    // Listeners are told even when the value is the same; only the dropping of poses is skipped.
    notifyTransformSet();
}

// World rotation is the parent's plus the local one: a target of 50 under a parent at 30 stores
// 20.
void GameObject::setRotation(float deg) { setLocalRotation(parentObject ? deg - parentObject->rotation() : deg); }

Vec2 GameObject::transformPoint(Vec2 local) const {
    const WorldPose& w = worldPose();
    const Vec2 r = w.turn().apply({local.x * w.scale.x, local.y * w.scale.y});
    return {w.pos.x + r.x, w.pos.y + r.y};
}

Vec2 GameObject::inverseTransformPoint(Vec2 worldPoint) const { return worldPose().toLocal(worldPoint); }

void GameObject::notifyWatchers() {
    // Only components that listen are told, and only subtrees that hold one are walked.
    if (!ownerWorld->activated()) return;
    for (auto& comp : componentList)
        if (comp->awoken && comp->type().watchesTransform) comp->onTransformSet();
    for (auto& c : childList) c->notifyTransformSet();
}

Component& GameObject::addComponent(const ComponentType& type) {
    std::unique_ptr<Component> c = type.make();
    // componentCreated() works with the component's object and type, so these are set first.
    c->owner = this;
    c->ownerWorld = ownerWorld;
    c->componentType = &type;
    Component& ref = *c;
    componentList.push_back(std::move(c));
    // Otherwise creation waits for activate(), or for updateActiveInTree() when the object becomes
    // active.
    if (ownerWorld->activated() && activeInTree) ownerWorld->componentCreated(ref);
    return ref;
}

}  // namespace sl
