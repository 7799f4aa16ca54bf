/*
 * Enters colliders into the physics world and takes them out as they are switched on and off, and
 * turns their size settings and scale into world-sized shapes. While a collider is in the world, a
 * change queues its body to be placed again; outside it, a change is just stored.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/Geometry.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {
namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Covers destruction while still in the world, which would otherwise be left with a dangling
    // collider.
    if (world_) world_->Remove(*this);
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    Changed();
}

void Collider::Changed() {
    // body_ must be set whenever world_ is, as it is dereferenced without a test of its own.
    if (world_) world_->world().Queue(*body_);
}

bool Collider::inWorld() const { return world_ != nullptr; }

void Collider::OnEnable() { gameObject().engine().physics().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().engine().physics().world().FindBody(transform());
}

ColliderGeometry Collider::WorldGeometry() const { return Geometry(transform().lossyScale()); }

Bounds Collider::bounds() const {
    if (!inWorld()) return Bounds{};
    detail::WorldFrame f;
    detail::ComposeWorldFrame(transform(), f);
    return detail::WorldBounds(Geometry(f.scale), f.Apply(center_), f.rotation.normalized());
}

ColliderGeometry BoxCollider::Geometry(const Vector3& lossyScale) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    // Abs keeps mirrored scales from giving negative extents: size 2 at scale -3 gives 3.
    g.halfExtents = Abs(Vector3::Scale(size_, lossyScale)) * 0.5f;
    return g;
}

ColliderGeometry SphereCollider::Geometry(const Vector3& lossyScale) const {
    const Vector3 s = Abs(lossyScale);
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    // Radius 0.5 at scale (1, -4, 2) gives 2.
    g.radius = std::fabs(radius_) * std::max({s.x, s.y, s.z});
    return g;
}

ColliderGeometry CapsuleCollider::Geometry(const Vector3& lossyScale) const {
    const Vector3 s = Abs(lossyScale);
    const int axis = direction_ == 0 || direction_ == 2 ? direction_ : 1;
    const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.axis = axis;
    g.radius = std::fabs(radius_) * across;
    // The caps take their radius out of the half height: height 2 and radius 0.5 at scale 1 leave
    // 0.5. Height 0.5 would leave -0.25, so it is held at 0, a sphere.
    g.halfSegment = std::max(0.0f, std::fabs(height_) * along * 0.5f - g.radius);
    return g;
}

}  // namespace engine
