#pragma once
// The Bullet side of Physics. Only engine/physics sources include this (Bullet stays private to the
// engine library). Bullet is used as a collision world only: its broadphase tree (which the queries
// walk themselves, testing the exact shapes) and contact tests for the pairs; there is no dynamics
// world.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Component;
class GameObject;
class Transform;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld;

// A collider's presence in the Bullet world, kept in step with its transform.
struct ColliderBody {
    explicit ColliderBody(Collider& c) : owner(&c) { object.setUserPointer(this); }

    Collider* owner;
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderGeometry geometry;
    // The last synced world pose of the shape's centre, and the lossy scale it was built for.
    Vector3 center;
    Quaternion rotation;
    Quaternion unitRotation;
    Quaternion inverseRotation;
    Vector3 scale;
    unsigned shapeVersion = 0;
    bool built = false;
    int layer = -1;
    std::size_t index = 0;      // place in PhysicsWorld::colliders_
    Rigidbody* body = nullptr;  // attached body as of the last step

    // While in a world: linked into its transform's list, so that a change of placement finds it.
    PhysicsWorld* world = nullptr;
    Transform* linked = nullptr;
    ColliderBody* prev = nullptr;
    ColliderBody* next = nullptr;
    // Places in the world's queues, or npos.
    static constexpr std::size_t npos = ~std::size_t{0};
    std::size_t moved = npos;     // in PhysicsWorld::moved_: placed again at the next sync
    std::size_t rebody = npos;    // in PhysicsWorld::rebody_: looks up its body at the next step
    std::size_t withBody = npos;  // in PhysicsWorld::withBody_ while it belongs to a body

    Vector3 ToLocal(const Vector3& world) const { return inverseRotation * (world - center); }
    Vector3 DirectionToLocal(const Vector3& world) const { return inverseRotation * world; }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    Rigidbody* FindBody(const Transform& t) const;
    std::size_t colliderCount() const { return colliders_.size(); }

    // Brings up to date what changed since the last sync (and, for a step, the bodies).
    void SyncAll(bool findBodies);
    // A change of placement, shape, centre or layer: placed again before the next query or step.
    void Queue(ColliderBody& cb);
    // The body it belongs to may have changed: looked up again at the next step.
    void QueueBody(ColliderBody& cb);

    struct QueryFilter {
        int layerMask;
        bool hitTriggers;
    };
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       QueryFilter f);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    QueryFilter f, RaycastHit* hit);
    // Into out (when given, in order of creation); true when anything touches.
    bool OverlapSphere(const Vector3& center, float radius, QueryFilter f, std::vector<Collider*>* out);

    void Step(float dt);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    uint32_t layerCollides[Layers::Count];

private:
    enum class PairKind : uint8_t { Trigger, Contact };
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct PairKey {
        uint64_t a, b;  // instance ids, a < b
        PairKind kind;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    struct Pair {
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<ContactPoint> contacts;  // normals from b towards a
    };
    struct Event {
        Phase phase;
        Pair pair;
    };
    struct PairCollector;

    void Sync(ColliderBody& cb);
    void Place(ColliderBody& cb);  // composes the world pose and updates Bullet where it changed
    void RebuildShape(ColliderBody& cb);
    void SetBody(ColliderBody& cb, Rigidbody* body);
    void QueueSubtree(Transform& t);  // the colliders on t and below look up their body again
    template <class Visit>
    void WalkRay(const Vector3& origin, const Vector3& dir, float grow, float& tmax, Visit&& visit);
    template <class Visit>
    void WalkBox(const btVector3& lo, const btVector3& hi, Visit&& visit);
    void MoveBodies(float dt);
    void FindPairs();
    void Dispatch();
    void Deliver(Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody, PairKind kind,
                 Phase phase, const std::vector<ContactPoint>& contacts, bool flip);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btNullPairCache pairCache_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;

    std::vector<ColliderBody*> colliders_;
    std::vector<ColliderBody*> moved_;     // to place again at the next sync
    std::vector<ColliderBody*> rebody_;    // to look up their body at the next step
    std::vector<ColliderBody*> withBody_;  // those that belong to a body, which pair in the step
    // Kept between queries, so that a steady query allocates nothing.
    std::vector<std::pair<const btDbvtNode*, float>> rayStack_;
    std::vector<const btDbvtNode*> boxStack_;
    std::vector<ColliderBody*> candidates_;
    struct Found {
        ColliderBody* cb;
        float distance;
        Vector3 normal;
    };
    std::vector<Found> hits_;
    std::vector<Rigidbody*> bodies_;
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf_;
    std::vector<Pair> pairs_;   // current pairs, sorted by key
    std::vector<Pair> found_;   // pairs found this step
    std::vector<Event> events_;
    std::vector<Component*> receivers_;
};

}  // namespace engine::detail
