/*
 * Decides when a joint exists in the Box2D world and leaves its kind to make(). The joint stands
 * while its component has started, is enabled and not inert, and both ends are live; refresh()
 * tests this again on each event. begin() enters the object in the physics world's joint list,
 * through which body changes and removals reach it, and the destructor takes it out.
 */
#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace sl {

JointCore::~JointCore() {
    drop();
    if (listed) {
        auto& list = owner->world().physics().impl().joints;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

bool JointCore::live(const RigidBody* rb) { return rb && rb->impl().body && rb->isActiveAndEnabled(); }

void JointCore::begin() {
    started = true;
    bodyA = owner->gameObject().getComponentInParent<RigidBody>();
    if (!listed) {
        owner->world().physics().impl().joints.push_back(this);
        listed = true;
    }
    refresh();
}

void JointCore::refresh() {
    if (!started || inert || !owner->isActiveAndEnabled()) {
        drop();
        return;
    }
    RigidBody* b = connected();
    if (!live(bodyA) || (b ? !live(b) : !worldAllowed())) {
        drop();
        return;
    }
    // An existing joint is kept even if its fields have changed since, which is why rebuild()
    // drops it first.
    if (joint) return;
    PhysicsImpl& phys = owner->world().physics().impl();
    b2Body* bodyB = b ? b->impl().body : phys.groundBody();
    if (bodyB == bodyA->impl().body) {
        // Box2D aborts on a joint from a body to itself.
        logInert(*owner, "joint connects a body to itself");
        return;
    }
    joint = make(phys.world, bodyA->impl().body, bodyB);
}

void JointCore::drop() {
    if (!joint) return;
    owner->world().physics().impl().world.DestroyJoint(joint);
    joint = nullptr;
}

void JointCore::rebuild() {
    drop();
    refresh();
}

void JointCore::bodyChanged(RigidBody&) { refresh(); }

void JointCore::bodyGone(RigidBody& body) {
    if (&body != bodyA && &body != connected()) return;
    // Box2D destroys joints along with their body, so the pointer must be let go before that
    // happens.
    drop();
    // refresh() stops at this flag before it asks for connected(), so a pointer left to the
    // removed body is not followed there.
    inert = true;
    if (&body == bodyA) bodyA = nullptr;
}

}  // namespace sl
