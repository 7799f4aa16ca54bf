/*
 * Keeps a Bullet collision world in step with the engine's transforms and answers queries and
 * contact pairs from it. Changed colliders wait in two queues, moved_ for their placement and
 * rebody_ for the body that owns them, until SyncAll works them off. Queries sync placements, walk
 * Bullet's broadphase trees for candidate boxes, then test the exact shape in the collider's own
 * frame. A step moves the bodies, syncs both queues, collects touching pairs, compares them with
 * the previous step's and delivers the callbacks. Scratch lists such as rayStack_ and found_ are
 * members shared between calls, so none of this may run on two threads at once.
 */
#include "engine/physics/detail/PhysicsWorld.h"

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
// Also the limit at or below which a sphere cast is treated as a plain ray.
constexpr float kMinRadius = 1e-4f;
// A box's rounded-corner margin in the contact tests (rays and sweeps use the exact shape); the
// default 0.04 rounds the corners of small hit boxes visibly.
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

// Compares bytes, not values: an unchanged NaN counts as equal and so does not force an update
// each time, while 0.0 and -0.0 count as different, which costs one needless update. T must be
// trivially copyable and free of padding.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Relies on the user pointer of each collision object in this world being its ColliderBody.
ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }
ColliderBody* BodyOf(const btBroadphaseProxy* p) {
    return BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Layer 3 gives 8. The shift is done unsigned so that layer 31 lands on the sign bit without
// overflow.
int GroupOf(int layer) { return static_cast<int>(1u << layer); }

// Dividing by the squared length makes quaternions of other lengths work: (0, 0, 2, 0) has n = 4
// and s = 0.5, so zz = 2 and the result is a half turn about z. A zero quaternion gives s = 0 and
// thus the identity.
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

// Recurses to the root first and applies each level on the way back. A parent scaled by 2 with a
// child at (1, 0, 0) scaled by 3 gives position (2, 0, 0) and scale 6.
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
    // Must come before m is replaced: the local position is expressed in the parent's space, which
    // f still holds here.
    f.position = f.Apply(t.localPosition());
    float r[3][3];
    QuaternionMatrix(t.localRotation(), r);
    const Vector3& s = t.localScale();
    const float rs[3][3] = {{r[0][0] * s.x, r[0][1] * s.y, r[0][2] * s.z},
                            {r[1][0] * s.x, r[1][1] * s.y, r[1][2] * s.z},
                            {r[2][0] * s.x, r[2][1] * s.y, r[2][2] * s.z}};
    // The product goes to a temporary because each of its entries reads a row of f.m that writing
    // in place would already have changed.
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = f.m[i][0] * rs[0][j] + f.m[i][1] * rs[1][j] + f.m[i][2] * rs[2][j];
    std::memcpy(f.m, m, sizeof m);
    f.rotation = f.rotation * t.localRotation();
    // A plain product per axis, which leaves out the skew that a rotated child of an unevenly
    // scaled parent gets; m does include it.
    f.scale = Vector3::Scale(f.scale, s);
}

namespace {

// The layer is the copy made by the last sync, so callers sync first; the trigger flag is read
// live from the collider.
bool Accepts(const ColliderBody& cb, const PhysicsWorld::QueryFilter& f) {
    return (GroupOf(cb.layer) & f.layerMask) != 0 && (f.hitTriggers || !cb.owner->isTrigger());
}

// The ray's hit on one collider within limit, in the collider's frame; none when the filter refuses
// it or the ray starts inside it.
bool RayHitsBody(const ColliderBody& cb, const PhysicsWorld::QueryFilter& f, const Vector3& origin,
                 const Vector3& dir, float limit, RayHit& h) {
    if (!Accepts(cb, f)) return false;
    const Vector3 o = cb.ToLocal(origin);
    if (PointInside(cb.geometry, o)) return false;
    // Scale is already part of the geometry, so the distance found in the collider's frame serves
    // as the world distance without conversion.
    return RayShape(cb.geometry, 0.0f, o, cb.DirectionToLocal(dir), limit, h);
}

RaycastHit MakeHit(ColliderBody& cb, const Vector3& point, const Vector3& normal, float distance) {
    RaycastHit hit;
    hit.collider = cb.owner;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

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
    // All bits set: at the start each layer collides with each other layer and with itself.
    std::fill(std::begin(layerCollides), std::end(layerCollides), ~0u);
}

// Colliders and bodies can outlive the world. Clearing their world_ keeps their own later removal
// from reaching into it, and the Bullet objects, which the colliders own, are detached before
// world_ goes.
PhysicsWorld::~PhysicsWorld() {
    for (ColliderBody* cb : colliders_) {
        world_.removeCollisionObject(&cb->object);
        cb->owner->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// The ColliderBody is created once and kept across removals, so switching a collider off and on
// reuses it. The collider is also linked at the head of its transform's list, which is how a
// change to the transform finds it.
void PhysicsWorld::Add(Collider& c) {
    if (!c.body_) c.body_ = std::make_unique<ColliderBody>(c);
    ColliderBody& cb = *c.body_;
    cb.world = this;
    Transform& t = c.transform();
    cb.linked = &t;
    cb.prev = nullptr;
    cb.next = t.colliders_;
    if (cb.next) cb.next->prev = &cb;
    t.colliders_ = &cb;
    // Before addCollisionObject, because Bullet computes the broadphase box from the shape and
    // pose on entry and takes the group from cb.layer.
    Sync(cb);
    world_.addCollisionObject(&cb.object, GroupOf(cb.layer), -1);
    cb.index = colliders_.size();
    colliders_.push_back(&cb);
    // A transform above may already be marked as moved since the last sync, and then its next move
    // would not reach this collider: queued here, it is placed again at the next sync anyway.
    Queue(cb);
    // The owning body is not searched for here; the next step's SyncAll(true) does that.
    QueueBody(cb);
}

namespace {
// Removes in constant time by moving the last entry into the gap: taking A from [A, B, C] leaves
// [C, B], with C's stored place now 0. When cb is itself the last entry, the writes land on cb, so
// its place must be set to npos at the very end.
void Unqueue(std::vector<ColliderBody*>& list, std::size_t ColliderBody::*place, ColliderBody& cb) {
    if (cb.*place == ColliderBody::npos) return;
    ColliderBody* last = list.back();
    list[cb.*place] = last;
    last->*place = cb.*place;
    list.pop_back();
    cb.*place = ColliderBody::npos;
}
}  // namespace

// cb.moved is the entry's place in the queue, or npos when it is not queued, so many changes
// between two syncs cost a single placement.
void PhysicsWorld::Queue(ColliderBody& cb) {
    if (cb.moved != ColliderBody::npos) return;
    cb.moved = moved_.size();
    moved_.push_back(&cb);
}

void PhysicsWorld::QueueBody(ColliderBody& cb) {
    if (cb.rebody != ColliderBody::npos) return;
    cb.rebody = rebody_.size();
    rebody_.push_back(&cb);
}

// Keeps withBody_ equal to the colliders that have a body, which is the list FindPairs starts
// from. A change from one body to another keeps the existing place. Assigning cb.body directly
// would break that match.
void PhysicsWorld::SetBody(ColliderBody& cb, Rigidbody* body) {
    cb.body = body;
    if (body && cb.withBody == ColliderBody::npos) {
        cb.withBody = withBody_.size();
        withBody_.push_back(&cb);
    } else if (!body) {
        Unqueue(withBody_, &ColliderBody::withBody, cb);
    }
}

// Requires a collider that Add has put in this world. It has to leave each list that holds a
// pointer to it, since the collider may be about to be destroyed.
void PhysicsWorld::Remove(Collider& c) {
    ColliderBody& cb = *c.body_;
    world_.removeCollisionObject(&cb.object);
    // The last collider fills the gap and takes over the index; if cb is the last one, this
    // assigns it to itself.
    colliders_[cb.index] = colliders_.back();
    colliders_[cb.index]->index = cb.index;
    colliders_.pop_back();
    Unqueue(moved_, &ColliderBody::moved, cb);
    Unqueue(rebody_, &ColliderBody::rebody, cb);
    SetBody(cb, nullptr);
    // Without a predecessor cb was the head of the list, so the transform's own pointer has to
    // move on.
    if (cb.prev) cb.prev->next = cb.next;
    else cb.linked->colliders_ = cb.next;
    if (cb.next) cb.next->prev = cb.prev;
    cb.prev = cb.next = nullptr;
    cb.linked = nullptr;
    cb.world = nullptr;
    // Dropping the pairs here is why no Exit follows. The erase keeps the remaining pairs in
    // order, which the comparison in FindPairs depends on.
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::QueueSubtree(Transform& t) {
    for (ColliderBody* cb = t.colliders_; cb; cb = cb->next) QueueBody(*cb);
    for (Transform* child : t.children_) QueueSubtree(*child);
}

// try_emplace leaves an earlier body on the same object in charge. Colliders on and below the
// object are queued because their nearest body may now be this one.
void PhysicsWorld::Add(Rigidbody& b) {
    bodies_.push_back(&b);
    bodyOf_.try_emplace(&b.gameObject(), &b);
    QueueSubtree(b.transform());
}

void PhysicsWorld::Remove(Rigidbody& b) {
    // Erased before the search below, so that the body cannot be picked as its own successor.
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
    // The colliders that belong to it are below it, or were moved away since the last step and are
    // queued: none keeps pointing at it.
    QueueSubtree(b.transform());
    // Cleared at once and not at the next sync, because the body may be destroyed before then. The
    // entries stay queued and look for another body in the next step.
    for (ColliderBody* cb : rebody_)
        if (cb->body == &b) SetBody(*cb, nullptr);
}

// The nearest body wins: the search starts at the object itself and goes up, so a body on a child
// hides one on its parent.
Rigidbody* PhysicsWorld::FindBody(const Transform& t) const {
    if (bodyOf_.empty()) return nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (auto it = bodyOf_.find(&p->gameObject()); it != bodyOf_.end()) return it->second;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in step with the transforms

void PhysicsWorld::RebuildShape(ColliderBody& cb) {
    // A reference, so the minimum sizes applied below are also what the exact query tests use;
    // otherwise queries and contacts would disagree on very small shapes.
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
            // Without a straight part the capsule is just its caps, which is a sphere.
            if (g.halfSegment <= 0.0f) {
                g.halfSegment = 0.0f;
                shape = std::make_unique<btSphereShape>(g.radius);
            } else if (g.axis == 0) {
                // Bullet's height is the distance between the cap centres: radius 0.5 and
                // halfSegment 0.5 give height 1 and a full length of 2.
                shape = std::make_unique<btCapsuleShapeX>(g.radius, 2.0f * g.halfSegment);
            } else if (g.axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2.0f * g.halfSegment);
            } else {
                shape = std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfSegment);
            }
            break;
    }
    // The object is pointed at the new shape before the assignment below frees the old one.
    cb.object.setCollisionShape(shape.get());
    cb.shape = std::move(shape);
}

void PhysicsWorld::Sync(ColliderBody& cb) {
    Collider& c = *cb.owner;
    Place(cb);
    // Wraps a layer outside the range into it, for example 33 to 1, so later shifts and table
    // lookups stay in bounds.
    const int layer = c.gameObject().layer() & (Layers::Count - 1);
    if (layer != cb.layer) {
        cb.layer = layer;
        // Written straight into the proxy, which avoids taking the object out and adding it again.
        // During Add there is no proxy yet.
        if (btBroadphaseProxy* proxy = cb.object.getBroadphaseHandle()) proxy->m_collisionFilterGroup = GroupOf(layer);
    }
}

// Updates just what differs from the last placement. A new scale or shape version rebuilds the
// shape, a new centre or rotation resets the pose, and either one refreshes the broadphase box.
void PhysicsWorld::Place(ColliderBody& cb) {
    Collider& c = *cb.owner;
    WorldFrame f;
    ComposeWorldFrame(c.transform(), f);
    // The offset passes through the whole matrix, so parent scale and rotation move it as they
    // would a child object.
    const Vector3 center = f.Apply(c.center());

    bool changed = false;
    if (!cb.built || cb.shapeVersion != c.shapeVersion_ || !SameBits(f.scale, cb.scale)) {
        cb.geometry = c.Geometry(f.scale);
        cb.scale = f.scale;
        cb.shapeVersion = c.shapeVersion_;
        RebuildShape(cb);
        changed = true;
    }
    // Compares the raw rotation, which is why cb.rotation is stored beside the normalized copy:
    // checking against the copy would report a change each time for a quaternion that is not quite
    // unit length.
    if (!cb.built || !SameBits(center, cb.center) || !SameBits(f.rotation, cb.rotation)) {
        cb.center = center;
        cb.rotation = f.rotation;
        const Quaternion unit = f.rotation.normalized();
        cb.unitRotation = unit;
        // The conjugate is the inverse only for a unit quaternion, hence the normalized one.
        cb.inverseRotation = Quaternion{-unit.x, -unit.y, -unit.z, unit.w};
        cb.object.setWorldTransform(btTransform(btQuaternion(unit.x, unit.y, unit.z, unit.w), ToBt(center)));
        changed = true;
    }
    cb.built = true;
    // Skipped while the collider is being added, as Bullet then computes the box itself.
    if (changed && cb.object.getBroadphaseHandle()) world_.updateSingleAabb(&cb.object);
}

void PhysicsWorld::SyncAll(bool findBodies) {
    if (!moved_.empty()) {
        // Placing reads transforms and writes nothing back, so nothing joins the queue meanwhile.
        for (ColliderBody* cb : moved_) {
            cb->moved = ColliderBody::npos;
            Sync(*cb);
        }
        moved_.clear();
        // Every transform is unmarked: the next change walks down again and queues what it finds.
        ++Transform::syncEpoch_;
    }
    // Queries pass false and leave this queue to grow until the next step. SetBody edits
    // withBody_, not rebody_, so the loop's list stays stable.
    if (findBodies && !rebody_.empty()) {
        for (ColliderBody* cb : rebody_) {
            cb->rebody = ColliderBody::npos;
            SetBody(*cb, FindBody(cb->owner->transform()));
        }
        rebody_.clear();
    }
}

// Takes the head of one transform's collider list. A plain move changes placement alone; a new
// parent can also change which body lies above, so the body is looked up again.
void QueueMoved(ColliderBody* first, bool reparented) {
    for (ColliderBody* cb = first; cb; cb = cb->next) {
        cb->world->Queue(*cb);
        if (reparented) cb->world->QueueBody(*cb);
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {
// A usable unit direction for a cast, or nothing.
bool PrepareCast(const Vector3& direction, float maxDistance, Vector3& unit) {
    if (!(maxDistance > 0.0f)) return false;  // also rejects NaN
    const float len = direction.magnitude();
    // The negated test catches NaN as well as zero. After the division a direction of (0, 0, 4)
    // becomes (0, 0, 1), so distances along the ray are world units.
    if (!(len > 1e-6f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}

// Where the ray enters the node's box grown by `grow`, or infinity when it misses it within tmax.
float EnterBox(const btDbvtNode& node, const Vector3& o, const Vector3& d, const Vector3& inv, float grow,
               float tmax) {
    const btVector3& lo = node.volume.Mins();
    const btVector3& hi = node.volume.Maxs();
    // Starting at 0 makes a ray that begins inside the box enter it at 0. For a box from x = 4 to
    // 6 grown by 1, a ray along +x from the origin gets a = 3 and b = 7 and enters at 3, if y and
    // z lie within.
    float enter = 0.0f, exit = tmax;
    for (int i = 0; i < 3; ++i) {
        const float a = lo[i] - grow - AxisOf(o, i), b = hi[i] + grow - AxisOf(o, i);
        if (AxisOf(d, i) == 0.0f) {
            // The ray runs parallel to these two faces, so it meets the box only if its start
            // already lies between them.
            if (a > 0.0f || b < 0.0f) return Mathf::Infinity;
            continue;
        }
        float t0 = a * AxisOf(inv, i), t1 = b * AxisOf(inv, i);
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return Mathf::Infinity;
    }
    return enter;
}

ColliderBody& LeafBody(const btDbvtNode& leaf) {
    return *BodyOf(static_cast<const btBroadphaseProxy*>(leaf.data));
}
}  // namespace

// Visits the leaves whose boxes (grown by `grow`) the ray meets within tmax, nearest box first.
// The visitor may lower tmax (to the closest hit so far): boxes beyond it are skipped from then on.
template <class Visit>
void PhysicsWorld::WalkRay(const Vector3& o, const Vector3& d, float grow, float& tmax, Visit&& visit) {
    // Zero components get a placeholder of 0, not infinity; EnterBox handles those axes without
    // reading it.
    const Vector3 inv{d.x != 0.0f ? 1.0f / d.x : 0.0f, d.y != 0.0f ? 1.0f / d.y : 0.0f,
                      d.z != 0.0f ? 1.0f / d.z : 0.0f};
    // Bullet's broadphase keeps moving and settled objects in separate trees. tmax carries over,
    // so a hit in the first tree shortens the walk through the second.
    for (const btDbvt& tree : broadphase_.m_sets) {
        if (!tree.m_root) continue;
        // The stack is reused to keep its memory, so a visitor must not start another cast.
        rayStack_.clear();
        if (const float t = EnterBox(*tree.m_root, o, d, inv, grow, tmax); t <= tmax) rayStack_.push_back({tree.m_root, t});
        while (!rayStack_.empty()) {
            const auto [node, enter] = rayStack_.back();
            rayStack_.pop_back();
            // A hit may have lowered tmax since this node was pushed. A box at exactly tmax is
            // still opened, so that equally distant colliders can be compared.
            if (enter > tmax) continue;
            if (node->isleaf()) {
                visit(LeafBody(*node), tmax);
                continue;
            }
            const float t0 = EnterBox(*node->childs[0], o, d, inv, grow, tmax);
            const float t1 = EnterBox(*node->childs[1], o, d, inv, grow, tmax);
            const int nearer = t1 < t0 ? 1 : 0;
            const float tn = nearer ? t1 : t0, tf = nearer ? t0 : t1;
            // The farther child goes on the stack first, so the nearer one is popped next and may
            // shorten the ray before the farther one is opened.
            if (tf <= tmax) rayStack_.push_back({node->childs[1 - nearer], tf});
            if (tn <= tmax) rayStack_.push_back({node->childs[nearer], tn});
        }
    }
}

// Visits the leaves whose boxes overlap lo..hi.
template <class Visit>
void PhysicsWorld::WalkBox(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    // Leaves come in tree order, which shifts as boxes move, so callers that need a stable order
    // sort afterwards.
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const btDbvt& tree : broadphase_.m_sets) {
        if (!tree.m_root) continue;
        boxStack_.clear();
        boxStack_.push_back(tree.m_root);
        while (!boxStack_.empty()) {
            const btDbvtNode* node = boxStack_.back();
            boxStack_.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                visit(LeafBody(*node));
            } else {
                boxStack_.push_back(node->childs[1]);
                boxStack_.push_back(node->childs[0]);
            }
        }
    }
}

namespace {
// The closest of equally near hits is the older collider, so that answers do not depend on the tree.
bool Nearer(float t, const ColliderBody& cb, float bestT, const ColliderBody* best) {
    // With two hits at distance 5 on colliders with ids 12 and 40, 12 wins whichever is visited
    // first. Without a best so far, bestT is not looked at.
    return !best || t < bestT || (t == bestT && cb.owner->GetInstanceID() < best->owner->GetInstanceID());
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f,
                           RaycastHit* hit) {
    Vector3 dir;
    // Tested before SyncAll, so a cast that cannot hit does not pay for placing the moved
    // colliders.
    if (colliders_.empty() || !PrepareCast(direction, maxDistance, dir)) return false;
    SyncAll(false);
    ColliderBody* best = nullptr;
    RayHit bestHit;
    float tmax = maxDistance;
    WalkRay(origin, dir, 0.0f, tmax, [&](ColliderBody& cb, float& limit) {
        RayHit h;
        if (!RayHitsBody(cb, f, origin, dir, limit, h)) return;
        if (!Nearer(h.t, cb, bestHit.t, best)) return;
        best = &cb;
        bestHit = h;
        // Without a hit to fill in, any hit answers: nothing further is worth visiting.
        limit = hit ? h.t : -1.0f;
    });
    if (!best) return false;
    // The distance needs no conversion, but the normal is still in the collider's frame and has to
    // be turned into the world.
    if (hit) *hit = MakeHit(*best, origin + dir * bestHit.t, best->unitRotation * bestHit.normal, bestHit.t);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 QueryFilter f) {
    std::vector<RaycastHit> out;
    Vector3 dir;
    if (colliders_.empty() || !PrepareCast(direction, maxDistance, dir)) return out;
    SyncAll(false);
    hits_.clear();
    float tmax = maxDistance;
    // The limit is never lowered here, since hits behind the closest one are wanted too.
    WalkRay(origin, dir, 0.0f, tmax, [&](ColliderBody& cb, float& limit) {
        RayHit h;
        if (RayHitsBody(cb, f, origin, dir, limit, h))
            hits_.push_back({&cb, h.t, cb.unitRotation * h.normal});
    });
    std::sort(hits_.begin(), hits_.end(), [](const Found& a, const Found& b) {
        // Equal distances fall back to the id, which makes the order the same from run to run of
        // the same query.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.cb->owner->GetInstanceID() < b.cb->owner->GetInstanceID();
    });
    out.reserve(hits_.size());
    for (const Found& h : hits_) out.push_back(MakeHit(*h.cb, origin + dir * h.distance, h.normal, h.distance));
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              QueryFilter f, RaycastHit* hit) {
    // Zero, negative and NaN radii also end up here and are cast as a ray; an infinite one is
    // refused below.
    if (!(radius > kMinRadius)) return Raycast(origin, direction, maxDistance, f, hit);
    Vector3 dir;
    if (colliders_.empty() || !PrepareCast(direction, maxDistance, dir) || !std::isfinite(radius)) return false;
    SyncAll(false);
    ColliderBody* best = nullptr;
    RayHit bestHit;
    float tmax = maxDistance;
    // The sphere's centre against each shape grown by the radius.
    WalkRay(origin, dir, radius, tmax, [&](ColliderBody& cb, float& limit) {
        if (!Accepts(cb, f)) return;
        const Vector3 o = cb.ToLocal(origin);
        // Leaves out what the sphere already touches at its start, as PointInside does for rays.
        if (SphereOverlaps(cb.geometry, o, radius)) return;
        RayHit h;
        if (!RayShape(cb.geometry, radius, o, cb.DirectionToLocal(dir), limit, h)) return;
        if (!Nearer(h.t, cb, bestHit.t, best)) return;
        best = &cb;
        bestHit = h;
        limit = h.t;
    });
    if (!best) return false;
    if (hit) {
        // The centre stops one radius away from the surface, so the touching point lies back along
        // the normal. A sphere of radius 1 moving along +x from 0 to a face at x = 5 stops at
        // distance 4 with normal (-1, 0, 0), and the point is at 4 + 1 = 5.
        const Vector3 normal = best->unitRotation * bestHit.normal;
        *hit = MakeHit(*best, origin + dir * bestHit.t - normal * radius, normal, bestHit.t);
    }
    return true;
}

bool PhysicsWorld::OverlapSphere(const Vector3& center, float radius, QueryFilter f, std::vector<Collider*>* out) {
    // Radius 0 is allowed and tests a single point; negative, NaN and infinite radii find nothing.
    if (colliders_.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    SyncAll(false);
    const Vector3 r{radius, radius, radius};
    bool any = false;
    // Just the entries added by this call are sorted; what the caller already had in the list
    // stays in place.
    const std::size_t first = out ? out->size() : 0;
    WalkBox(ToBt(center - r), ToBt(center + r), [&](ColliderBody& cb) {
        // The walk itself cannot be stopped, so once the answer is known the remaining visits
        // return at once.
        if (any && !out) return;
        if (!Accepts(cb, f) || !SphereOverlaps(cb.geometry, cb.ToLocal(center), radius)) return;
        any = true;
        if (out) out->push_back(cb.owner);
    });
    if (out)
        std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(),
                  [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return any;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::MoveBodies(float dt) {
    // Velocity is updated first and the move uses the new value: from rest with gravity -10 and dt
    // 0.1, the velocity becomes -1 and the body moves by -0.1 in the same step.
    for (Rigidbody* b : bodies_) {
        if (!b->isKinematic_) {
            const Vector3 g = b->useGravity_ ? gravity : Vector3::zero;
            b->velocity_ += b->pendingVelocityChange_ + (b->pendingAcceleration_ + g) * dt;
        }
        // Cleared for kinematic bodies too, so forces gathered before a switch to kinematic do not
        // act when it is switched back.
        b->pendingVelocityChange_ = b->pendingAcceleration_ = Vector3::zero;
        Transform& t = b->transform();
        // A requested position replaces this step's movement by velocity, for bodies of both
        // kinds; the velocity itself is kept. A body at rest does not have its position set at
        // all.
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
    // A kinematic body against another kinematic one, or against a collider without a body, makes
    // no contact pair; the trigger test above comes first, so such pairs still count when either
    // side is a trigger.
    const bool moving = (x.body && !x.body->isKinematic()) || (y.body && !y.body->isKinematic());
    if (moving) return uint8_t{1};
    return std::nullopt;
}
}  // namespace

// Gathers the contacts of one collider that has a body. Its pairs are appended to the shared
// found_ list, and first marks where they begin.
struct PhysicsWorld::PairCollector : btCollisionWorld::ContactResultCallback {
    PairCollector(PhysicsWorld& w_, ColliderBody& self_) : w(w_), self(self_), first(w_.found_.size()) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody& other = *BodyOf(proxy);
        // self has a body here, so equal bodies mean two parts of the same one.
        if (&other == &self || other.body == self.body) return false;
        // A pair of two bodies' colliders is found from its older side only.
        if (other.body && other.owner->GetInstanceID() < self.owner->GetInstanceID()) return false;
        if ((w.layerCollides[self.layer] & (1u << other.layer)) == 0) return false;
        return KindOf(self, other).has_value();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are close but still apart; a distance of zero or less
        // means touching or sinking in.
        if (cp.getDistance() > 0) return 0;
        ColliderBody* b0 = BodyOf(w0->getCollisionObject());
        ColliderBody* b1 = BodyOf(w1->getCollisionObject());
        // Bullet may pass the two objects in either order.
        ColliderBody* other = b0 == &self ? b1 : b0;
        Pair* pair = nullptr;
        // One pair can yield several points, and later ones join the entry already made. Searching
        // from first is enough, as earlier entries belong to other colliders' turns.
        for (std::size_t i = first; i < w.found_.size(); ++i)
            if (w.found_[i].a == other->owner || w.found_[i].b == other->owner) pair = &w.found_[i];
        if (!pair) {
            // The lower id is stored as a, whichever side found the pair, so that the same two
            // colliders produce the same key in each step.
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
            // Halfway between the two surface points, which differ when the shapes sink into each
            // other.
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

// Starts from colliders with a body, since a pair needs at least one. Two colliders without bodies
// are therefore never tested against each other.
void PhysicsWorld::FindPairs() {
    found_.clear();
    for (ColliderBody* cb : withBody_) {
        PairCollector collector(*this, *cb);
        btVector3 lo, hi;
        cb->object.getCollisionShape()->getAabb(cb->object.getWorldTransform(), lo, hi);
        WalkBox(lo, hi, [&](ColliderBody& other) {
            if (collector.needsCollision(other.object.getBroadphaseHandle()))
                world_.contactPairTest(&cb->object, &other.object, collector);
        });
    }
    // The merge below needs both lists in key order; pairs_ has it from the previous step.
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    events_.clear();
    // Walks both sorted lists together. Old keys A, B, D against new keys B, C give Exit A, Stay
    // B, Enter C, Exit D.
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
            events_.push_back({Phase::Exit, pairs_[i]});
            // The pair no longer touches, so the last step's points are not passed on.
            events_.back().pair.contacts.clear();
            ++i;
        } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
            events_.push_back({Phase::Enter, found_[j++]});
        } else {
            events_.push_back({Phase::Stay, found_[j++]});
            ++i;
        }
    }
    // Done before the callbacks run, so that a handler which removes a collider drops its pairs
    // from the current list.
    pairs_.swap(found_);
}

void PhysicsWorld::Deliver(Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody, PairKind kind,
                           Phase phase, const std::vector<ContactPoint>& contacts, bool flip) {
    // The receivers are listed before the first call, so a handler that adds components does not
    // disturb the loop; the new component gets its first callback from a later delivery.
    receivers_.clear();
    GameObject& own = self.gameObject();
    for (auto& c : own.components()) receivers_.push_back(c.get());
    // A collider on the body's own object would otherwise have each of its components called
    // twice.
    if (selfBody && &selfBody->gameObject() != &own)
        for (auto& c : selfBody->gameObject().components()) receivers_.push_back(c.get());

    if (kind == PairKind::Trigger) {
        for (std::size_t k = 0; k < receivers_.size(); ++k) {
            Component* r = receivers_[k];
            // An earlier receiver in the same round may have destroyed this one.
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
    // Velocity of the receiving side minus that of the other, so the two sides see opposite
    // values. A side without a body counts as standing still.
    collision.relativeVelocity = (selfBody ? selfBody->velocity() : Vector3::zero) -
                                 (otherBody ? otherBody->velocity() : Vector3::zero);
    collision.contacts = contacts;
    // The stored contacts are seen from a, with normals pointing towards it. For b's delivery the
    // copy is reversed, so each receiver gets normals towards itself and its own collider as
    // thisCollider.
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
    // The events run from a local list, so a handler that causes events_ to be refilled cannot
    // change the list being walked.
    events_.clear();
    for (const Event& e : events) {
        Collider& a = *e.pair.a;
        Collider& b = *e.pair.b;
        if (!a.inWorld() || !b.inWorld()) continue;
        Deliver(a, a.body_->body, b, b.body_->body, e.pair.key.kind, e.phase, e.pair.contacts, false);
        // Checked again because a's handlers may just have switched either side off; b then hears
        // nothing of this event.
        if (!a.inWorld() || !b.inWorld()) continue;
        Deliver(b, b.body_->body, a, a.body_->body, e.pair.key.kind, e.phase, e.pair.contacts, true);
    }
    // Hands the buffer back so the next step need not allocate it again.
    if (events_.empty()) {
        events_ = std::move(events);
        events_.clear();
    }
}

// The order matters: pairs are found from the synced poses and bodies, so syncing follows the
// moves. Callbacks come last, and whatever they move is picked up by the next sync.
void PhysicsWorld::Step(float dt) {
    MoveBodies(dt);
    SyncAll(true);
    FindPairs();
    Dispatch();
}

}  // namespace engine::detail
