#pragma once
// Result of a ray or sphere cast.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider;  // null when nothing was hit, and once the collider is destroyed
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    // The hit body's transform when the collider belongs to a Rigidbody, else the collider's own
    // (so a hit on a child hit box of a body reads as the body's root). Null without a collider.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
