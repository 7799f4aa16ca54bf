#pragma once
// The physics world of one engine: colliders, bodies, queries, and the step that moves bodies and
// reports overlaps and contacts. Game code calls the static functions, which use the current engine.
//
// Queries always see the current transforms: every query first brings up to date the colliders whose
// placement, shape or layer changed since the last one (a change to a transform queues the colliders
// on it and below it, so a query pays for what moved and nothing when nothing did). They never see
// disabled colliders or colliders on inactive objects.
// Ray tests are exact against boxes, spheres and capsules; a ray that asks for its closest hit skips
// whatever lies beyond the closest hit found so far.
// Rays: a zero direction never hits; a ray that starts inside a collider (or on its surface) does
// not report that collider; triggers are reported unless the query or queriesHitTriggers() says
// otherwise (default: they are reported).
//
// After each step, pairs of overlapping colliders where at least one side belongs to a Rigidbody
// raise callbacks on every component of the objects involved (the collider's object and its body's
// object), in pair order of creation:
//   - trigger pairs (either side a trigger): OnTriggerEnter/Stay/Exit;
//   - contact pairs (neither a trigger, at least one body not kinematic): OnCollisionEnter/Stay/Exit.
// Colliders of the same body never pair, nor do layers told to ignore each other. A collider that
// leaves the world (disabled, deactivated, destroyed) ends its pairs without an Exit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {
class PhysicsWorld;
}

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float kInfinity = Mathf::Infinity;
    static constexpr std::string_view kDefaultLayerName = "Default";
    static constexpr std::string_view kIgnoreRaycastLayerName = "Ignore Raycast";

    // Names the given layers besides the engine's two. An entry out of 0..31, without a name, on a
    // layer already named or with a name already taken is refused with an error line.
    explicit Physics(const std::vector<LayerName>& layers = {});
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Closest hit along the ray within maxDistance on the layers of layerMask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere from origin along direction: the first collider it touches. hit.distance is how
    // far the sphere's centre travelled, hit.point the touching point. Colliders the sphere already
    // overlaps at the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in order of creation.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Layers that ignore each other never form pairs; queries are not affected.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Brings every collider up to its transform now (queries and steps do this themselves).
    static void SyncTransforms();

    // Engine side: one physics step of dt seconds (bodies move, then the pair callbacks run).
    void Step(float dt);
    int64_t stepCount() const { return stepCount_; }
    // Colliders in the world now.
    int colliderCount() const;
    // Empty for an unnamed layer or one out of 0..31.
    std::string_view layerName(int layer) const;

private:
    friend class Collider;
    friend class Rigidbody;

    detail::PhysicsWorld& world() { return *world_; }

    static Physics& Current();
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    std::unique_ptr<detail::PhysicsWorld> world_;
    int64_t stepCount_ = 0;
    std::array<std::string, Layers::Count> layerNames_;
};

}  // namespace engine
