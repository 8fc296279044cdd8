/*
 * Turns collider components into Box2D fixtures and keeps them matched to their game objects.
 * Enabling a collider checks its fields, works out its placement relative to its RigidBody, builds
 * a shape from that and creates the fixture; without a RigidBody it gets a static body of its own.
 * Disabling or destroying it undoes this. The placement used is stored, so a later transform
 * change rebuilds the fixture only when the shape has moved, turned or scaled relative to its
 * body.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/ShapeCheck.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace sl {

namespace {

void storePlacement(Collider::Impl& ci, const Placement& pl) {
    ci.placement[0] = pl.pos.x;
    ci.placement[1] = pl.pos.y;
    ci.placement[2] = pl.rot;
    ci.placement[3] = pl.scale.x;
    ci.placement[4] = pl.scale.y;
}

// The tolerance absorbs the rounding that creeps in when a relative placement is worked out afresh
// from world positions; without it, a moving body would keep rebuilding its fixtures.
bool samePlacement(const Collider::Impl& ci, const Placement& pl) {
    const float now[5] = {pl.pos.x, pl.pos.y, pl.rot, pl.scale.x, pl.scale.y};
    for (int i = 0; i < 5; ++i)
        if (std::fabs(now[i] - ci.placement[i]) > 1e-5f) return false;
    return true;
}

/// The collider's shape in its body's frame, or the reason it cannot be built.
struct BuiltShape {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2ChainShape chain;
    // Null until a shape is built, then points at one of the members above, so a filled BuiltShape
    // must not be copied and must outlive its use.
    b2Shape* shape = nullptr;
    std::string problem;
};

// The offset is added before mapping, so it scales and turns with the object. A trailing odd
// number is dropped: five coordinates give two points.
std::vector<Vec2> offsetPoints(const std::vector<float>& coords, Vec2 offset, const Placement& pl) {
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < coords.size(); i += 2) out.push_back(pl.map(Vec2{coords[i], coords[i + 1]} + offset));
    return out;
}

// Checks the points after mapping, since scaling can spoil a shape whose own fields passed; on a
// problem the shape stays null.
void buildPolygon(BuiltShape& out, const std::vector<Vec2>& pts, const std::string& what) {
    out.problem = shapecheck::polygonProblem(pts, what, false);
    if (!out.problem.empty()) return;
    std::vector<b2Vec2> v;
    for (Vec2 q : pts) v.push_back(toB2(q));
    out.polygon.Set(v.data(), static_cast<int32>(v.size()));
    out.shape = &out.polygon;
}

void buildShape(const Collider& c, const Placement& pl, BuiltShape& out) {
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&c)) {
        // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under scale
        // (2, -3) gives 1.5.
        const float r = circle->radius * std::max(std::fabs(pl.scale.x), std::fabs(pl.scale.y));
        // Written as a negation so that NaN is refused too.
        if (!(r > 0.0f) || !std::isfinite(r)) {
            out.problem = "circle radius is not positive after scaling";
            return;
        }
        out.circle.m_p = toB2(pl.map(c.offset));
        out.circle.m_radius = r;
        out.shape = &out.circle;
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec2 h{box->size.x * 0.5f, box->size.y * 0.5f};
        std::vector<Vec2> pts;
        for (Vec2 corner : {Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}, Vec2{-h.x, -h.y}})
            pts.push_back(pl.map(c.offset + rotateDeg(corner, box->angle)));
        // Built as a general polygon first even for a plain box, so that its size after scaling is
        // checked before SetAsBox replaces it.
        buildPolygon(out, pts, "box");
        if (!out.shape) return;
        // While it stays a rectangle, build it as the engine's own box: exact centre and the
        // engine's corner order (a sheared one keeps the general polygon).
        const float sx = std::fabs(pl.scale.x), sy = std::fabs(pl.scale.y);
        const b2Vec2 centre = toB2(pl.map(c.offset));
        // With no angle of its own the box's sides follow the scaled axes, so uneven or mirrored
        // scales still give a rectangle: size 2 x 1 under scale (3, -2) has half sides 3 and 1.
        if (box->angle == 0.0f) {
            out.polygon.SetAsBox(h.x * sx, h.y * sy, centre, pl.rot * kDegToRad);
        } else if (sx == sy && !pl.mirrored()) {
            // A turned box stays a rectangle under equal scales, and without a mirror the two
            // angles simply add up.
            out.polygon.SetAsBox(h.x * sx, h.y * sy, centre, (pl.rot + box->angle) * kDegToRad);
        }
    } else if (const auto* poly = dynamic_cast<const PolygonCollider*>(&c)) {
        buildPolygon(out, offsetPoints(poly->points, c.offset, pl), "polygon");
    } else if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&c)) {
        std::vector<Vec2> pts = offsetPoints(terrain->points, c.offset, pl);
        out.problem = shapecheck::chainProblem(pts, "terrain");
        if (!out.problem.empty()) return;
        // Chains collide on the right of each segment: a line given left to right must be
        // walked right to left for the ground to be solid below it (a mirror flips that).
        if (!pl.mirrored()) std::reverse(pts.begin(), pts.end());
        std::vector<b2Vec2> v;
        for (Vec2 q : pts) v.push_back(toB2(q));
        const size_t n = v.size();
        // The neighbours Box2D wants beyond each end carry the end segments straight on, as if the
        // ground continued: v[0] = (10, 2) and v[1] = (8, 1) give (12, 3). This needs two points,
        // so the check above must come first.
        const b2Vec2 prev = v[0] + (v[0] - v[1]);
        const b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
        out.chain.CreateChain(v.data(), static_cast<int32>(n), prev, next);
        out.shape = &out.chain;
    } else {
        out.problem = "collider has no shape";
    }
}

std::string commonProblem(const Collider& c) {
    // Finiteness comes first because NaN would slip through the comparisons below.
    for (const auto& [value, name] : {std::pair{c.offset.x, "offset"}, {c.offset.y, "offset"}, {c.density, "density"},
                                      {c.friction, "friction"}, {c.restitution, "restitution"}}) {
        if (std::string e = shapecheck::finiteProblem(value, name); !e.empty()) return e;
    }
    if (c.density < 0.0f) return "density must not be negative";
    if (c.friction < 0.0f) return "friction must not be negative";
    if (c.restitution < 0.0f) return "restitution must not be negative";
    // Box2D keeps the group in 16 bits; 40000 would wrap to -25536 in attachCollider's cast.
    if (c.collisionGroup < -32768 || c.collisionGroup > 32767) return "collisionGroup must lie within -32768 .. 32767";
    return {};
}

}  // namespace

// The frame's scale is not divided out, because a Box2D body has none. With the frame at (10, 0)
// turned 90 degrees, an object at (10, 2) turned 120 lands at (2, 0) turned 30.
Placement placementOf(const GameObject& obj, const GameObject& frame) {
    Placement pl;
    pl.scale = obj.lossyScale();
    if (&obj != &frame) {
        const float frameRot = frame.rotation();
        pl.pos = rotateDeg(obj.position().xy() - frame.position().xy(), -frameRot);
        pl.rot = obj.rotation() - frameRot;
    }
    return pl;
}

// Does nothing when a fixture already exists, so a rebuild must detach first.
void attachCollider(Collider& c) {
    Collider::Impl& ci = c.impl();
    if (ci.fixture || !c.created() || !c.isActiveAndEnabled()) return;
    PhysicsImpl& phys = c.world().physics().impl();
    RigidBody* rb = c.gameObject().getComponentInParent<RigidBody>();
    const GameObject* frame = &c.gameObject();
    b2Body* body = nullptr;
    if (rb) {
        // A body not created yet picks its colliders up when it is; an inert one holds none.
        if (!rb->created() || !rb->impl().body) return;
        body = rb->impl().body;
        frame = &rb->gameObject();
    }
    // The fields are checked whenever the collider comes alive, so that one filled in after
    // a failed start works once it is enabled again; each failure is logged once.
    const Placement pl = placementOf(c.gameObject(), *frame);
    BuiltShape built;
    built.problem = c.validate();
    if (built.problem.empty()) buildShape(c, pl, built);
    if (!built.shape) {
        if (!ci.reported) logInert(c, built.problem);
        ci.reported = true;
        return;
    }
    // A success rearms the log, so a later failure is reported again.
    ci.reported = false;
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(frame->position().xy());
        def.angle = frame->rotation() * kDegToRad;
        // Made only once the shape is known to be good, so a failed collider leaves no empty body
        // in the world.
        ci.ownBody = phys.world.CreateBody(&def);
        body = ci.ownBody;
    }
    b2FixtureDef fd;
    fd.shape = built.shape;
    fd.density = c.density;
    fd.friction = c.friction;
    fd.restitution = c.restitution;
    fd.isSensor = c.isTrigger;
    fd.filter.groupIndex = static_cast<int16>(c.collisionGroup);
    // Leads from the fixture back to its collider, so the fixture must be gone before the collider
    // is.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Box2D clones the shape here, which is why a local BuiltShape is enough.
    ci.fixture = body->CreateFixture(&fd);
    storePlacement(ci, pl);
    if (rb) {
        ci.holder = rb;
        rb->impl().colliders.push_back(&c);
        // Must follow CreateFixture, which recomputes the body's mass from densities when the new
        // fixture has one.
        rb->impl().applyMass(rb->mass);
    }
}

// Also works on a collider that holds nothing, such as one whose attach failed.
void detachCollider(Collider& c) {
    Collider::Impl& ci = c.impl();
    PhysicsImpl& phys = c.world().physics().impl();
    if (ci.ownBody) {
        // Destroying the body takes its fixture along, so the fixture is not destroyed separately.
        phys.world.DestroyBody(ci.ownBody);
    } else if (ci.fixture) {
        ci.fixture->GetBody()->DestroyFixture(ci.fixture);
    }
    ci.ownBody = nullptr;
    ci.fixture = nullptr;
    if (RigidBody* rb = ci.holder) {
        auto& list = rb->impl().colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        // Removing a fixture makes Box2D recompute the mass as well, so the body's own setting is
        // applied again.
        rb->impl().applyMass(rb->mass);
    }
    ci.holder = nullptr;
}

Collider::Collider() : p(std::make_unique<Impl>()) {}

Collider::~Collider() {
    // Detaching goes through the world, so a collider that was never created skips it.
    if (created()) detachCollider(*this);
}

// Null while no fixture is attached, even if a RigidBody sits above.
RigidBody* Collider::attachedBody() const { return p->holder; }

std::string Collider::validate() const { return commonProblem(*this); }

void Collider::awake() { p->seq = ++world().physics().impl().colliderSeq; }

void Collider::onEnable() { attachCollider(*this); }

void Collider::onDisable() { detachCollider(*this); }

void Collider::onTransformSet() {
    // An inert collider is not retried here, only when it is enabled again.
    if (!p->fixture) return;
    const GameObject* frame = p->holder ? &p->holder->gameObject() : &gameObject();
    // A static body follows its object directly; its stored placement then differs only by scale,
    // so moving or turning alone needs no rebuild.
    if (p->ownBody) p->ownBody->SetTransform(toB2(frame->position().xy()), frame->rotation() * kDegToRad);
    // A child 2 m from its body keeps that placement when both move 5 m, and its fixture stays;
    // moving the child alone rebuilds it.
    if (!samePlacement(*p, placementOf(gameObject(), *frame))) {
        detachCollider(*this);
        attachCollider(*this);
    }
}

std::string CircleCollider::validate() const {
    if (std::string e = commonProblem(*this); !e.empty()) return e;
    if (std::string e = shapecheck::finiteProblem(radius, "radius"); !e.empty()) return e;
    if (!(radius > 0.0f)) return "radius must be positive";
    return {};
}

std::string BoxCollider::validate() const {
    if (std::string e = commonProblem(*this); !e.empty()) return e;
    if (std::string e = shapecheck::finiteProblem({size.x, size.y, angle}, "box"); !e.empty()) return e;
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return "box size must be positive";
    const Vec2 h{size.x * 0.5f, size.y * 0.5f};
    std::vector<Vec2> pts;
    for (Vec2 corner : {Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}, Vec2{-h.x, -h.y}})
        pts.push_back(offset + rotateDeg(corner, angle));
    // Tests the box at its unscaled size, and gives this one message for whatever the polygon
    // check finds.
    if (!shapecheck::polygonProblem(pts, "box", false).empty()) return "box is too small (under 2.5 mm a side)";
    return {};
}

std::string PolygonCollider::validate() const {
    if (std::string e = commonProblem(*this); !e.empty()) return e;
    if (std::string e = shapecheck::finiteProblem(points, "points"); !e.empty()) return e;
    std::string problem;
    std::vector<Vec2> pts = shapecheck::pairUp(points, "polygon", problem);
    if (!problem.empty()) return problem;
    // Judges the points as given, without offset or scale; buildPolygon checks them again once
    // mapped.
    return shapecheck::polygonProblem(pts, "polygon", true);
}

std::string TerrainCollider::validate() const {
    if (std::string e = commonProblem(*this); !e.empty()) return e;
    if (std::string e = shapecheck::finiteProblem(points, "points"); !e.empty()) return e;
    std::string problem;
    std::vector<Vec2> pts = shapecheck::pairUp(points, "terrain", problem);
    if (!problem.empty()) return problem;
    return shapecheck::chainProblem(pts, "terrain");
}

}  // namespace sl
