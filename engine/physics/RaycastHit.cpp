/*
 * Resolves a cast result on demand, asking the collider for its body at each call, so a destroyed
 * collider yields null instead of a stale pointer.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    if (!c) return nullptr;
    if (Rigidbody* body = c->attachedRigidbody()) return &body->transform();
    return &c->transform();
}

}  // namespace engine
