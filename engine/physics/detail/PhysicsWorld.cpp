#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Geometry.h"

namespace engine::detail {
namespace {

// Below this a box is degenerate for GJK; Bullet also needs the extents above the margin.
constexpr float kMinExtent = 0.002f;
constexpr float kMinRadius = 1e-4f;
// A box's rounded-corner margin. Zero breaks Bullet's GJK ray test (no hits at all); the default
// 0.04 rounds the corners of small hit boxes visibly.
constexpr float kBoxMargin = 0.001f;

btDefaultCollisionConstructionInfo SmallPools() {
    // Pools grow on demand; the defaults reserve megabytes per world.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }
ColliderBody* BodyOf(const btBroadphaseProxy* p) {
    return BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

int GroupOf(int layer) { return static_cast<int>(1u << layer); }

void QuaternionMatrix(const Quaternion& q, float r[3][3]) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float s = n > 0.0f ? 2.0f / n : 0.0f;
    const float xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    r[0][0] = 1.0f - (yy + zz), r[0][1] = xy - wz, r[0][2] = xz + wy;
    r[1][0] = xy + wz, r[1][1] = 1.0f - (xx + zz), r[1][2] = yz - wx;
    r[2][0] = xz - wy, r[2][1] = yz + wx, r[2][2] = 1.0f - (xx + yy);
}

}  // namespace

void ComposeWorldFrame(const Transform& t, WorldFrame& f) {
    if (const Transform* parent = t.parent()) {
        ComposeWorldFrame(*parent, f);
    } else {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) f.m[i][j] = i == j ? 1.0f : 0.0f;
        f.position = Vector3::zero;
        f.rotation = Quaternion::identity;
        f.scale = Vector3::one;
    }
    f.position = f.Apply(t.localPosition());
    float r[3][3];
    QuaternionMatrix(t.localRotation(), r);
    const Vector3& s = t.localScale();
    const float rs[3][3] = {{r[0][0] * s.x, r[0][1] * s.y, r[0][2] * s.z},
                            {r[1][0] * s.x, r[1][1] * s.y, r[1][2] * s.z},
                            {r[2][0] * s.x, r[2][1] * s.y, r[2][2] * s.z}};
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = f.m[i][0] * rs[0][j] + f.m[i][1] * rs[1][j] + f.m[i][2] * rs[2][j];
    std::memcpy(f.m, m, sizeof m);
    f.rotation = f.rotation * t.localRotation();
    f.scale = Vector3::Scale(f.scale, s);
}

namespace {

bool Accepts(const ColliderBody& cb, const PhysicsWorld::QueryFilter& f) {
    return (GroupOf(cb.layer) & f.layerMask) != 0 && (f.hitTriggers || !cb.owner->isTrigger());
}

RaycastHit MakeHit(ColliderBody& cb, const Vector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.collider = cb.owner;
    hit.point = point;
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    return hit;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Found {
        ColliderBody* cb;
        btScalar fraction;
        btVector3 normal;
    };

    RayCallback(const Vector3& origin_, const PhysicsWorld::QueryFilter& filter_, bool all_)
        : origin(origin_), filter(filter_), all(all_) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = filter.layerMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const ColliderBody& cb = *BodyOf(proxy);
        return Accepts(cb, filter) && !PointInside(cb.geometry, cb.ToLocal(origin));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btMatrix3x3& basis = r.m_collisionObject->getWorldTransform().getBasis();
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        Found f{BodyOf(r.m_collisionObject), r.m_hitFraction, n};
        if (all) {
            hits.push_back(f);
            return m_closestHitFraction;
        }
        best = f;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    Vector3 origin;
    PhysicsWorld::QueryFilter filter;
    bool all;
    std::optional<Found> best;
    std::vector<Found> hits;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Vector3& origin_, float radius_, const PhysicsWorld::QueryFilter& filter_)
        : origin(origin_), radius(radius_), filter(filter_) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = filter.layerMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const ColliderBody& cb = *BodyOf(proxy);
        return Accepts(cb, filter) && !SphereOverlaps(cb.geometry, cb.ToLocal(origin), radius);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        cb = BodyOf(r.m_hitCollisionObject);
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    Vector3 origin;
    float radius;
    PhysicsWorld::QueryFilter filter;
    ColliderBody* cb = nullptr;
    btVector3 point, normal;
};

struct AabbCollector : btBroadphaseAabbCallback {
    explicit AabbCollector(std::vector<ColliderBody*>& out_) : out(out_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(BodyOf(proxy));
        return true;
    }
    std::vector<ColliderBody*>& out;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Membership

PhysicsWorld::PhysicsWorld()
    : config_(SmallPools()),
      dispatcher_(&config_),
      broadphase_(&pairCache_),
      world_(&dispatcher_, &broadphase_, &config_) {
    // Pairs come from contact tests of the colliders that belong to bodies; the broadphase only
    // answers overlap questions, so it keeps no pair list and finds no pairs when boxes move.
    broadphase_.m_deferedcollide = true;
    std::fill(std::begin(layerCollides), std::end(layerCollides), ~0u);
}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderBody* cb : colliders_) {
        world_.removeCollisionObject(&cb->object);
        cb->owner->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
    if (!c.body_) c.body_ = std::make_unique<ColliderBody>(c);
    ColliderBody& cb = *c.body_;
    Sync(cb, false);
    world_.addCollisionObject(&cb.object, GroupOf(cb.layer), -1);
    cb.index = colliders_.size();
    cb.body = nullptr;
    colliders_.push_back(&cb);
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderBody& cb = *c.body_;
    world_.removeCollisionObject(&cb.object);
    colliders_[cb.index] = colliders_.back();
    colliders_[cb.index]->index = cb.index;
    colliders_.pop_back();
    cb.body = nullptr;
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::Add(Rigidbody& b) {
    bodies_.push_back(&b);
    bodyOf_.try_emplace(&b.gameObject(), &b);
}

void PhysicsWorld::Remove(Rigidbody& b) {
    std::erase(bodies_, &b);
    auto it = bodyOf_.find(&b.gameObject());
    if (it != bodyOf_.end() && it->second == &b) {
        bodyOf_.erase(it);
        // Another body on the same object takes over.
        for (Rigidbody* other : bodies_)
            if (&other->gameObject() == &b.gameObject()) {
                bodyOf_.emplace(&b.gameObject(), other);
                break;
            }
    }
    for (ColliderBody* cb : colliders_)
        if (cb->body == &b) cb->body = nullptr;
}

Rigidbody* PhysicsWorld::FindBody(const Transform& t) const {
    if (bodyOf_.empty()) return nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (auto it = bodyOf_.find(&p->gameObject()); it != bodyOf_.end()) return it->second;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in step with the transforms

void PhysicsWorld::RebuildShape(ColliderBody& cb) {
    ColliderGeometry& g = cb.geometry;
    std::unique_ptr<btConvexShape> shape;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            g.halfExtents = Vector3::Max(g.halfExtents, {kMinExtent, kMinExtent, kMinExtent});
            auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
            box->setMargin(kBoxMargin);
            shape = std::move(box);
            break;
        }
        case ColliderGeometry::Kind::Sphere:
            g.radius = std::max(g.radius, kMinRadius);
            shape = std::make_unique<btSphereShape>(g.radius);
            break;
        case ColliderGeometry::Kind::Capsule:
            g.radius = std::max(g.radius, kMinRadius);
            if (g.halfSegment <= 0.0f) {
                g.halfSegment = 0.0f;
                shape = std::make_unique<btSphereShape>(g.radius);
            } else if (g.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(g.radius, 2.0f * g.halfSegment);
            } else if (g.axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2.0f * g.halfSegment);
            } else {
                shape = std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfSegment);
            }
            break;
    }
    cb.object.setCollisionShape(shape.get());
    cb.shape = std::move(shape);
}

namespace {
bool ChainUnchanged(const ColliderBody& cb, const Transform& start) {
    std::size_t i = 0;
    for (const Transform* t = &start; t; t = t->parent(), ++i) {
        if (i == cb.chain.size()) return false;
        const ColliderBody::Link& l = cb.chain[i];
        if (l.transform != t || !SameBits(l.position, t->localPosition()) ||
            !SameBits(l.rotation, t->localRotation()) || !SameBits(l.scale, t->localScale()))
            return false;
    }
    return i == cb.chain.size();
}

void RecordChain(ColliderBody& cb, const Transform& start) {
    cb.chain.clear();
    for (const Transform* t = &start; t; t = t->parent())
        cb.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}
}  // namespace

void PhysicsWorld::Sync(ColliderBody& cb, bool findBody) {
    Collider& c = *cb.owner;
    const Transform& transform = c.transform();
    const bool placed = cb.built && cb.shapeVersion == c.shapeVersion_ && SameBits(cb.localCenter, c.center()) &&
                        ChainUnchanged(cb, transform);
    if (!placed) Place(cb);
    const int layer = c.gameObject().layer() & (Layers::Count - 1);
    if (layer != cb.layer) {
        cb.layer = layer;
        if (btBroadphaseProxy* proxy = cb.object.getBroadphaseHandle()) proxy->m_collisionFilterGroup = GroupOf(layer);
    }
    if (findBody) cb.body = FindBody(transform);
}

void PhysicsWorld::Place(ColliderBody& cb) {
    Collider& c = *cb.owner;
    WorldFrame f;
    ComposeWorldFrame(c.transform(), f);
    RecordChain(cb, c.transform());
    cb.localCenter = c.center();
    const Vector3 center = f.Apply(c.center());

    bool changed = false;
    if (!cb.built || cb.shapeVersion != c.shapeVersion_ || !SameBits(f.scale, cb.scale)) {
        cb.geometry = c.Geometry(f.scale);
        cb.scale = f.scale;
        cb.shapeVersion = c.shapeVersion_;
        RebuildShape(cb);
        changed = true;
    }
    if (!cb.built || !SameBits(center, cb.center) || !SameBits(f.rotation, cb.rotation)) {
        cb.center = center;
        cb.rotation = f.rotation;
        const Quaternion unit = f.rotation.normalized();
        cb.inverseRotation = Quaternion{-unit.x, -unit.y, -unit.z, unit.w};
        cb.object.setWorldTransform(btTransform(btQuaternion(unit.x, unit.y, unit.z, unit.w), ToBt(center)));
        changed = true;
    }
    cb.built = true;
    if (changed && cb.object.getBroadphaseHandle()) world_.updateSingleAabb(&cb.object);
}

void PhysicsWorld::SyncAll(bool findBodies) {
    for (ColliderBody* cb : colliders_) Sync(*cb, findBodies);
}

// ---------------------------------------------------------------------------------------------
// Queries

float PhysicsWorld::CastLength(const Vector3& origin, float maxDistance, float pad) const {
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    const Vector3 a = FromBt(lo) - origin, b = FromBt(hi) - origin;
    const Vector3 far{std::max(std::fabs(a.x), std::fabs(b.x)), std::max(std::fabs(a.y), std::fabs(b.y)),
                      std::max(std::fabs(a.z), std::fabs(b.z))};
    return std::min(maxDistance, far.magnitude() + pad + 1.0f);
}

namespace {
// A usable unit direction and length for a cast, or nothing.
bool PrepareCast(const Vector3& direction, float maxDistance, Vector3& unit) {
    if (!(maxDistance > 0.0f)) return false;  // also rejects NaN
    const float len = direction.magnitude();
    if (!(len > 1e-6f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f,
                           RaycastHit* hit) {
    Vector3 dir;
    if (colliders_.empty() || !PrepareCast(direction, maxDistance, dir)) return false;
    SyncAll(false);
    const float length = CastLength(origin, maxDistance, 0.0f);
    const Vector3 to = origin + dir * length;
    RayCallback cb(origin, f, false);
    world_.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.best) return false;
    const float distance = cb.best->fraction * length;
    if (distance > maxDistance) return false;
    if (hit) *hit = MakeHit(*cb.best->cb, origin + dir * distance, cb.best->normal, distance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 QueryFilter f) {
    std::vector<RaycastHit> out;
    Vector3 dir;
    if (colliders_.empty() || !PrepareCast(direction, maxDistance, dir)) return out;
    SyncAll(false);
    const float length = CastLength(origin, maxDistance, 0.0f);
    RayCallback cb(origin, f, true);
    world_.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Found& a, const RayCallback::Found& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.cb->owner->GetInstanceID() < b.cb->owner->GetInstanceID();
    });
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits) {
        const float distance = h.fraction * length;
        if (distance <= maxDistance) out.push_back(MakeHit(*h.cb, origin + dir * distance, h.normal, distance));
    }
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              QueryFilter f, RaycastHit* hit) {
    if (!(radius > kMinRadius)) return Raycast(origin, direction, maxDistance, f, hit);
    Vector3 dir;
    if (colliders_.empty() || !PrepareCast(direction, maxDistance, dir)) return false;
    SyncAll(false);
    const float length = CastLength(origin, maxDistance, radius);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCallback cb(origin, radius, f);
    world_.convexSweepTest(&sphere, from, to, cb);
    if (!cb.cb) return false;
    const float distance = cb.m_closestHitFraction * length;
    if (distance > maxDistance) return false;
    if (hit) *hit = MakeHit(*cb.cb, FromBt(cb.point), cb.normal, distance);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, QueryFilter f,
                                                   bool firstOnly) {
    std::vector<Collider*> out;
    if (colliders_.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return out;
    SyncAll(false);
    std::vector<ColliderBody*> candidates;
    AabbCollector collect(candidates);
    const Vector3 r{radius, radius, radius};
    broadphase_.aabbTest(ToBt(center - r), ToBt(center + r), collect);
    for (ColliderBody* cb : candidates)
        if (Accepts(*cb, f) && SphereOverlaps(cb->geometry, cb->ToLocal(center), radius)) {
            out.push_back(cb->owner);
            if (firstOnly) break;
        }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::MoveBodies(float dt) {
    for (Rigidbody* b : bodies_) {
        if (!b->isKinematic_) {
            const Vector3 g = b->useGravity_ ? gravity : Vector3::zero;
            b->velocity_ += b->pendingVelocityChange_ + (b->pendingAcceleration_ + g) * dt;
        }
        b->pendingVelocityChange_ = b->pendingAcceleration_ = Vector3::zero;
        Transform& t = b->transform();
        if (b->pendingPosition_) {
            t.SetPosition(*b->pendingPosition_);
            b->pendingPosition_.reset();
        } else if (!b->isKinematic_ && !SameBits(b->velocity_, Vector3::zero)) {
            t.SetPosition(t.position() + b->velocity_ * dt);
        }
        if (b->pendingRotation_) {
            t.SetRotation(*b->pendingRotation_);
            b->pendingRotation_.reset();
        }
    }
}

namespace {
std::optional<uint8_t> KindOf(const ColliderBody& x, const ColliderBody& y) {
    // 0: trigger pair, 1: contact pair.
    if (!x.body && !y.body) return std::nullopt;
    if (x.owner->isTrigger() || y.owner->isTrigger()) return uint8_t{0};
    const bool moving = (x.body && !x.body->isKinematic()) || (y.body && !y.body->isKinematic());
    if (moving) return uint8_t{1};
    return std::nullopt;
}
}  // namespace

struct PhysicsWorld::PairCollector : btCollisionWorld::ContactResultCallback {
    PairCollector(PhysicsWorld& w_, ColliderBody& self_) : w(w_), self(self_), first(w_.found_.size()) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody& other = *BodyOf(proxy);
        if (&other == &self || other.body == self.body) return false;
        // A pair of two bodies' colliders is found from its older side only.
        if (other.body && other.owner->GetInstanceID() < self.owner->GetInstanceID()) return false;
        if ((w.layerCollides[self.layer] & (1u << other.layer)) == 0) return false;
        return KindOf(self, other).has_value();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        ColliderBody* b0 = BodyOf(w0->getCollisionObject());
        ColliderBody* b1 = BodyOf(w1->getCollisionObject());
        ColliderBody* other = b0 == &self ? b1 : b0;
        Pair* pair = nullptr;
        for (std::size_t i = first; i < w.found_.size(); ++i)
            if (w.found_[i].a == other->owner || w.found_[i].b == other->owner) pair = &w.found_[i];
        if (!pair) {
            const bool selfFirst = self.owner->GetInstanceID() < other->owner->GetInstanceID();
            Pair p;
            p.a = selfFirst ? self.owner : other->owner;
            p.b = selfFirst ? other->owner : self.owner;
            p.key = {p.a->GetInstanceID(), p.b->GetInstanceID(),
                     *KindOf(self, *other) == 0 ? PairKind::Trigger : PairKind::Contact};
            w.found_.push_back(std::move(p));
            pair = &w.found_.back();
        }
        if (pair->key.kind == PairKind::Contact) {
            // The manifold normal points from body 1 towards body 0; keep it pointing towards a.
            const btVector3 n = b0->owner == pair->a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            ContactPoint point;
            point.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            point.normal = FromBt(n);
            point.separation = cp.getDistance();
            point.thisCollider = pair->a;
            point.otherCollider = pair->b;
            pair->contacts.push_back(point);
        }
        return 0;
    }

    PhysicsWorld& w;
    ColliderBody& self;
    std::size_t first;
};

void PhysicsWorld::FindPairs() {
    found_.clear();
    if (!bodies_.empty())
        for (ColliderBody* cb : colliders_) {
            if (!cb->body) continue;
            PairCollector collector(*this, *cb);
            world_.contactTest(&cb->object, collector);
        }
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
            events_.push_back({Phase::Exit, pairs_[i]});
            events_.back().pair.contacts.clear();
            ++i;
        } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
            events_.push_back({Phase::Enter, found_[j++]});
        } else {
            events_.push_back({Phase::Stay, found_[j++]});
            ++i;
        }
    }
    pairs_.swap(found_);
}

void PhysicsWorld::Deliver(Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody, PairKind kind,
                           Phase phase, const std::vector<ContactPoint>& contacts, bool flip) {
    receivers_.clear();
    GameObject& own = self.gameObject();
    for (auto& c : own.components()) receivers_.push_back(c.get());
    if (selfBody && &selfBody->gameObject() != &own)
        for (auto& c : selfBody->gameObject().components()) receivers_.push_back(c.get());

    if (kind == PairKind::Trigger) {
        for (std::size_t k = 0; k < receivers_.size(); ++k) {
            Component* r = receivers_[k];
            if (r->IsDestroyed()) continue;
            switch (phase) {
                case Phase::Enter: Guarded("OnTriggerEnter", [&] { r->OnTriggerEnter(other); }); break;
                case Phase::Stay: Guarded("OnTriggerStay", [&] { r->OnTriggerStay(other); }); break;
                case Phase::Exit: Guarded("OnTriggerExit", [&] { r->OnTriggerExit(other); }); break;
            }
        }
        return;
    }

    Collision collision;
    collision.collider = &other;
    collision.rigidbody = otherBody;
    collision.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
    collision.transform = &collision.gameObject->transform();
    collision.relativeVelocity = (selfBody ? selfBody->velocity() : Vector3::zero) -
                                 (otherBody ? otherBody->velocity() : Vector3::zero);
    collision.contacts = contacts;
    if (flip)
        for (ContactPoint& p : collision.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    for (std::size_t k = 0; k < receivers_.size(); ++k) {
        Component* r = receivers_[k];
        if (r->IsDestroyed()) continue;
        switch (phase) {
            case Phase::Enter: Guarded("OnCollisionEnter", [&] { r->OnCollisionEnter(collision); }); break;
            case Phase::Stay: Guarded("OnCollisionStay", [&] { r->OnCollisionStay(collision); }); break;
            case Phase::Exit: Guarded("OnCollisionExit", [&] { r->OnCollisionExit(collision); }); break;
        }
    }
}

void PhysicsWorld::Dispatch() {
    // Handlers may switch colliders off (which drops their pairs) or move things; each delivery
    // checks that both sides are still in the world. Nothing is freed before the end of the frame,
    // so the pointers stay valid.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        Collider& a = *e.pair.a;
        Collider& b = *e.pair.b;
        if (!a.inWorld() || !b.inWorld()) continue;
        Deliver(a, a.body_->body, b, b.body_->body, e.pair.key.kind, e.phase, e.pair.contacts, false);
        if (!a.inWorld() || !b.inWorld()) continue;
        Deliver(b, b.body_->body, a, a.body_->body, e.pair.key.kind, e.phase, e.pair.contacts, true);
    }
    if (events_.empty()) {
        events_ = std::move(events);
        events_.clear();
    }
}

void PhysicsWorld::Step(float dt) {
    MoveBodies(dt);
    SyncAll(true);
    FindPairs();
    Dispatch();
}

}  // namespace engine::detail
