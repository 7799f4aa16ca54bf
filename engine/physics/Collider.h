#pragma once
// Collider components. A collider follows its transform (position, rotation, lossy scale) and takes
// part in queries and contacts only while it is enabled on an object active in the hierarchy.
// Scale: a box scales per axis; a sphere's radius takes the largest axis; a capsule's radius takes the
// larger of the two cross axes and its height the axis scale. Skew from rotated non-uniform parents
// is ignored, as with lossyScale.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Physics;
class Rigidbody;

namespace detail {
struct ColliderBody;
class PhysicsWorld;
}  // namespace detail

// Stored for the game to read; contacts have no friction response.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
};

// The world-sized shape of a collider, centred on its origin in the transform's axes.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents;    // box
    float radius = 0.0f;    // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between the cap centres
    int axis = 1;           // capsule: 0 X, 1 Y, 2 Z
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger...) instead of contacts, and queries may skip it.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }

    // Offset of the shape in the transform's local space (scaled with it).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    PhysicMaterial material;

    // World box around the shape at the transform's current pose; empty (all zero) while the
    // collider takes part in nothing.
    Bounds bounds() const;

    // The Rigidbody on this object or the nearest ancestor, if that body is in the simulation.
    Rigidbody* attachedRigidbody() const;

    // True while it is in the physics world: enabled, on an active object, not destroyed.
    bool inWorld() const;

    ColliderGeometry WorldGeometry() const;
    virtual ColliderGeometry Geometry(const Vector3& lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();  // out of line: the body type is private to the engine
    // Size parameters changed: the physics shape is rebuilt before the next query or step.
    void ShapeChanged() {
        shapeVersion_++;
        Changed();
    }

private:
    friend class Physics;
    friend class detail::PhysicsWorld;

    void Changed();  // queued in its world to be placed again

    bool isTrigger_ = false;
    Vector3 center_{};
    unsigned shapeVersion_ = 0;
    std::unique_ptr<detail::ColliderBody> body_;
    Physics* world_ = nullptr;  // set while in the world
};

class BoxCollider final : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) {
        size_ = s;
        ShapeChanged();
    }
    ColliderGeometry Geometry(const Vector3& lossyScale) const override;

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    ColliderGeometry Geometry(const Vector3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    // Full height, caps included; below twice the radius the capsule is a sphere.
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    // Axis of the height: 0 X, 1 Y, 2 Z (anything else reads as Y).
    int direction() const { return direction_; }
    void SetDirection(int d) {
        direction_ = d;
        ShapeChanged();
    }
    ColliderGeometry Geometry(const Vector3& lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
