#pragma once
// Exact tests against a collider's shape in its own frame (centred, axis-aligned). Used where Bullet's
// margins or initial-overlap rules would blur the answer: ray and sweep starts, sphere overlaps, bounds.
#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"

namespace engine {
class Transform;
}

namespace engine::detail {

inline float AxisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Squared distance from p to the capsule's segment, which runs along `axis` from -h to h.
inline float SegmentDistanceSq(const Vector3& p, int axis, float h) {
    Vector3 nearest;  // on the segment
    const float along = std::clamp(AxisOf(p, axis), -h, h);
    (axis == 0 ? nearest.x : axis == 1 ? nearest.y : nearest.z) = along;
    return (p - nearest).sqrMagnitude();
}

// Inside or on the surface.
inline bool PointInside(const ColliderGeometry& g, const Vector3& p) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return std::fabs(p.x) <= g.halfExtents.x && std::fabs(p.y) <= g.halfExtents.y &&
                   std::fabs(p.z) <= g.halfExtents.z;
        case ColliderGeometry::Kind::Sphere: return p.sqrMagnitude() <= g.radius * g.radius;
        case ColliderGeometry::Kind::Capsule:
            return SegmentDistanceSq(p, g.axis, g.halfSegment) <= g.radius * g.radius;
    }
    return false;
}

// Does a sphere of radius r at c touch or enter the shape?
inline bool SphereOverlaps(const ColliderGeometry& g, const Vector3& c, float r) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            const Vector3 h = g.halfExtents;
            const Vector3 q{std::clamp(c.x, -h.x, h.x), std::clamp(c.y, -h.y, h.y), std::clamp(c.z, -h.z, h.z)};
            return (c - q).sqrMagnitude() <= r * r;
        }
        case ColliderGeometry::Kind::Sphere: {
            const float d = g.radius + r;
            return c.sqrMagnitude() <= d * d;
        }
        case ColliderGeometry::Kind::Capsule: {
            const float d = g.radius + r;
            return SegmentDistanceSq(c, g.axis, g.halfSegment) <= d * d;
        }
    }
    return false;
}

// World box of the shape placed at `center` turned by `rotation`.
inline Bounds WorldBounds(const ColliderGeometry& g, const Vector3& center, const Quaternion& rotation) {
    const Vector3 ax = rotation * Vector3::right, ay = rotation * Vector3::up, az = rotation * Vector3::forward;
    const auto absv = [](Vector3 v) { return Vector3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
    Vector3 ext;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            ext = absv(ax) * g.halfExtents.x + absv(ay) * g.halfExtents.y + absv(az) * g.halfExtents.z;
            break;
        case ColliderGeometry::Kind::Sphere: ext = Vector3{g.radius, g.radius, g.radius}; break;
        case ColliderGeometry::Kind::Capsule: {
            const Vector3 axis = g.axis == 0 ? ax : g.axis == 1 ? ay : az;
            ext = absv(axis) * g.halfSegment + Vector3{g.radius, g.radius, g.radius};
            break;
        }
    }
    return Bounds(center, ext * 2.0f);
}

// A transform's world frame in one walk up the hierarchy: the affine map of its local space
// (rotation and scale of every level, as TransformPoint composes them), its rotation and lossy scale.
struct WorldFrame {
    float m[3][3];
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    Vector3 Apply(const Vector3& local) const {
        return {m[0][0] * local.x + m[0][1] * local.y + m[0][2] * local.z + position.x,
                m[1][0] * local.x + m[1][1] * local.y + m[1][2] * local.z + position.y,
                m[2][0] * local.x + m[2][1] * local.y + m[2][2] * local.z + position.z};
    }
};

// Defined with the world, which keeps colliders in step with these frames.
void ComposeWorldFrame(const Transform& t, WorldFrame& out);

}  // namespace engine::detail
