#pragma once
// The Bullet side of Physics. Only engine/physics sources include this (Bullet stays private to the
// engine library). Bullet is used as a collision world only: broadphase, ray and sweep tests, and
// contact tests for the pairs; there is no dynamics world.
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
    Quaternion inverseRotation;
    Vector3 scale;
    unsigned shapeVersion = 0;
    bool built = false;
    // The local placements the pose was composed from, from the collider's transform up to the root:
    // while they are all bitwise the same, so is the pose, and the composing is skipped.
    struct Link {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> chain;
    Vector3 localCenter;
    int layer = -1;
    std::size_t index = 0;      // place in PhysicsWorld::colliders_
    Rigidbody* body = nullptr;  // attached body as of the last step

    Vector3 ToLocal(const Vector3& world) const { return inverseRotation * (world - center); }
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

    void SyncAll(bool findBodies);

    struct QueryFilter {
        int layerMask;
        bool hitTriggers;
    };
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       QueryFilter f);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    QueryFilter f, RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, QueryFilter f, bool firstOnly);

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

    void Sync(ColliderBody& cb, bool findBody);
    void Place(ColliderBody& cb);  // composes the world pose and updates Bullet where it changed
    void RebuildShape(ColliderBody& cb);
    // The distance a cast along a unit direction needs to cross the whole world, capped by maxDistance;
    // keeps Bullet's single-precision ray fractions fine for an infinite maxDistance.
    float CastLength(const Vector3& origin, float maxDistance, float pad) const;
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
    std::vector<Rigidbody*> bodies_;
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf_;
    std::vector<Pair> pairs_;   // current pairs, sorted by key
    std::vector<Pair> found_;   // pairs found this step
    std::vector<Event> events_;
    std::vector<Component*> receivers_;
};

}  // namespace engine::detail
