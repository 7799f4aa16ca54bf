#pragma once
// Exact tests against a collider's shape in its own frame (centred, axis-aligned), where Bullet's
// margins and convex ray test would blur the answer: rays, sphere sweeps, their starts, sphere
// overlaps, bounds.
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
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

// Exact ray tests in the shape's frame. The ray starts at o and runs along the unit vector d; a hit
// is the first point of the surface at a distance in [0, tmax], with the outward normal there. A ray
// that starts inside reports nothing (callers skip those shapes first anyway).
struct RayHit {
    float t = 0.0f;
    Vector3 normal;
};

inline bool RayBox(const Vector3& half, const Vector3& o, const Vector3& d, float tmax, RayHit& out) {
    float enter = -Mathf::Infinity, exit = Mathf::Infinity;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float oi = AxisOf(o, i), di = AxisOf(d, i), hi = AxisOf(half, i);
        if (di == 0.0f) {
            if (std::fabs(oi) > hi) return false;  // parallel and outside the slab
            continue;
        }
        const float inv = 1.0f / di;
        float t0 = (-hi - oi) * inv, t1 = (hi - oi) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = di > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t1);
    }
    if (axis < 0 || enter > exit || enter < 0.0f || enter > tmax) return false;
    out.t = enter;
    out.normal = Vector3::zero;
    (axis == 0 ? out.normal.x : axis == 1 ? out.normal.y : out.normal.z) = sign;
    return true;
}

// Sphere of radius r centred at c.
inline bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float tmax, RayHit& out) {
    const Vector3 oc = o - c;
    const float b = Vector3::Dot(oc, d);
    // The squared miss distance from the closest approach keeps far rays precise.
    const Vector3 q = oc - d * b;
    const float disc = r * r - q.sqrMagnitude();
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > tmax) return false;
    out.t = t;
    out.normal = (oc + d * t).normalized();
    return true;
}

// Capsule of radius r around the segment a-b: the side of the cylinder, then the two caps.
inline bool RayCapsule(const Vector3& a, const Vector3& b, float r, const Vector3& o, const Vector3& d, float tmax,
                       RayHit& out) {
    bool found = false;
    const Vector3 ba = b - a;
    const float len2 = ba.sqrMagnitude();
    if (len2 > 1e-12f) {
        const Vector3 axis = ba / std::sqrt(len2);
        const Vector3 oa = o - a;
        const float dAlong = Vector3::Dot(d, axis), oAlong = Vector3::Dot(oa, axis);
        const Vector3 dp = d - axis * dAlong, op = oa - axis * oAlong;  // across the axis
        const float A = dp.sqrMagnitude();
        if (A > 1e-12f) {
            const float B = Vector3::Dot(op, dp);
            // As for the sphere: the miss distance from the closest approach, for precision.
            const Vector3 q = op - dp * (B / A);
            const float disc = (r * r - q.sqrMagnitude()) * A;
            if (disc >= 0.0f) {
                const float t = (-B - std::sqrt(disc)) / A;
                const float along = oAlong + t * dAlong;
                if (t >= 0.0f && t <= tmax && along >= 0.0f && along * along <= len2) {
                    out.t = t;
                    out.normal = (op + dp * t).normalized();
                    found = true;
                    tmax = t;
                }
            }
        }
    }
    RayHit cap;
    if (RaySphere(a, r, o, d, tmax, cap) && (!found || cap.t < out.t)) {
        out = cap;
        found = true;
        tmax = cap.t;
    }
    if (len2 > 1e-12f && RaySphere(b, r, o, d, tmax, cap) && (!found || cap.t < out.t)) {
        out = cap;
        found = true;
    }
    return found;
}

inline Vector3 AxisVector(int axis, float length) {
    Vector3 v;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = length;
    return v;
}

// The shape grown by `grow` all round (zero for a plain ray; a swept sphere's radius for a sweep: a
// box then has rounded edges and corners).
inline bool RayShape(const ColliderGeometry& g, float grow, const Vector3& o, const Vector3& d, float tmax,
                     RayHit& out) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            const Vector3& h = g.halfExtents;
            if (grow <= 0.0f) return RayBox(h, o, d, tmax, out);
            RayHit probe;
            if (!RayBox(h + Vector3{grow, grow, grow}, o, d, tmax, probe)) return false;
            // Entering the grown box through the middle of a face: that is where it meets the union.
            const Vector3 p = o + d * probe.t;
            int beyond = 0;
            for (int i = 0; i < 3; ++i) beyond += std::fabs(AxisOf(p, i)) > AxisOf(h, i) ? 1 : 0;
            if (beyond == 1) {
                out = probe;
                return true;
            }
            // The grown box is the union of the box grown through each pair of faces and a capsule
            // round each edge; the first of them the ray enters is where it enters the union.
            bool found = false;
            const auto take = [&](bool hit) {
                if (hit && (!found || probe.t < out.t)) {
                    out = probe;
                    found = true;
                    tmax = probe.t;
                }
            };
            for (int i = 0; i < 3; ++i) take(RayBox(h + AxisVector(i, grow), o, d, tmax, probe));
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                const Vector3 along = AxisVector(axis, AxisOf(h, axis));
                for (int su = -1; su <= 1; su += 2)
                    for (int sv = -1; sv <= 1; sv += 2) {
                        const Vector3 mid = AxisVector(u, static_cast<float>(su) * AxisOf(h, u)) +
                                            AxisVector(v, static_cast<float>(sv) * AxisOf(h, v));
                        take(RayCapsule(mid - along, mid + along, grow, o, d, tmax, probe));
                    }
            }
            return found;
        }
        case ColliderGeometry::Kind::Sphere: return RaySphere(Vector3::zero, g.radius + grow, o, d, tmax, out);
        case ColliderGeometry::Kind::Capsule: {
            const Vector3 h = AxisVector(g.axis, g.halfSegment);
            return RayCapsule(-h, h, g.radius + grow, o, d, tmax, out);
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
