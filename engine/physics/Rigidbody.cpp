/*
 * Gathers forces for the next physics step and ties the body's membership in the world to being
 * enabled. The destructor removes a body that is still in.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::SetMass(float value) { mass_ = std::max(value, 1e-7f); }

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

// With mass 2, a Force of 10 adds 5 to the acceleration, later scaled by the step; an Impulse of
// 10 adds 5 to the velocity whole.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force / mass_; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::OnEnable() { gameObject().engine().physics().Add(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
