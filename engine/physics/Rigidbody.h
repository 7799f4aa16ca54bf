#pragma once
// A body the physics step moves. There is no collision response: each step a non-kinematic body
// gains gravity (when useGravity) and its pending forces into its velocity, then moves by
// velocity * step; it passes through other colliders, which only report contacts. A kinematic
// body moves only by MovePosition/MoveRotation (or its transform). Angular velocity is stored, not
// integrated. Colliders on this object and its descendants belong to the body.
// A disabled Rigidbody, or one on an inactive object, is out of the simulation: its colliders act
// as colliders without a body.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Physics;
namespace detail {
class PhysicsWorld;
}

enum class ForceMode {
    Force,           // mass * distance / s^2, over the step
    Acceleration,    // distance / s^2, over the step, mass ignored
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, mass ignored
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value) { isKinematic_ = value; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value) { useGravity_ = value; }
    float mass() const { return mass_; }
    void SetMass(float value);  // kept above zero

    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& v) { angularVelocity_ = v; }

    // The transform's world pose.
    Vector3 position() const;
    Quaternion rotation() const;

    // Applied at the next physics step; a later call before that step replaces an earlier one.
    void MovePosition(const Vector3& position) { pendingPosition_ = position; }
    void MoveRotation(const Quaternion& rotation) { pendingRotation_ = rotation; }

    // Collected and applied to the velocity at the next step. Kinematic bodies ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // True while the physics step moves it (enabled, on an active object).
    bool inSimulation() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend class detail::PhysicsWorld;

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    Vector3 pendingAcceleration_{};   // applied * step
    Vector3 pendingVelocityChange_{};  // applied whole
    Physics* world_ = nullptr;
};

}  // namespace engine
