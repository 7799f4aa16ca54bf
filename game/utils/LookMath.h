#pragma once
// Turning in single precision, for the looks that run every frame for every unit: level facings and a
// frame's small slerp toward them. Floats hold these far below what the eye (or a test) can tell; the
// engine's general forms work in doubles and stay for everything else.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace look_math {

// The level rotation facing `direction` (its height ignored), turned by `extraYawDegrees` about up.
// The direction must not be vertical or zero.
inline engine::Quaternion YawFacing(const engine::Vector3& direction, float extraYawDegrees) {
    // Left-handed, Y up, +Z forward: a turn of h about up sends forward to (sin h, 0, cos h).
    const float half = 0.5f * (std::atan2(direction.x, direction.z) + extraYawDegrees * engine::Mathf::Deg2Rad);
    return engine::Quaternion(0.0f, std::sin(half), 0.0f, std::cos(half));
}

// The rotation looking along `forward` with up kept up, as engine::Quaternion::LookRotation.
inline engine::Quaternion LookRotation(const engine::Vector3& forward) {
    const float length = forward.magnitude();
    if (!(length > 1e-12f)) return engine::Quaternion::identity;
    const engine::Vector3 f = forward / length;
    engine::Vector3 r{f.z, 0.0f, -f.x};  // up x forward
    const float rLength = r.magnitude();
    if (!(rLength > 1e-6f)) return engine::Quaternion::LookRotation(forward);  // straight up or down
    r = r / rLength;
    const engine::Vector3 u = engine::Vector3::Cross(f, r);
    // From the rotation whose columns are r, u, f; the largest component is taken first, as usual.
    const float fourX = r.x - u.y - f.z, fourY = u.y - r.x - f.z, fourZ = f.z - r.x - u.y, fourW = r.x + u.y + f.z;
    int biggest = 0;
    float value = fourW;
    if (fourX > value) { value = fourX; biggest = 1; }
    if (fourY > value) { value = fourY; biggest = 2; }
    if (fourZ > value) { value = fourZ; biggest = 3; }
    const float big = std::sqrt(value + 1.0f) * 0.5f;
    const float mult = 0.25f / big;
    engine::Quaternion q;
    switch (biggest) {
        case 0: q = {(u.z - f.y) * mult, (f.x - r.z) * mult, (r.y - u.x) * mult, big}; break;
        case 1: q = {big, (r.y + u.x) * mult, (f.x + r.z) * mult, (u.z - f.y) * mult}; break;
        case 2: q = {(r.y + u.x) * mult, big, (u.z + f.y) * mult, (f.x - r.z) * mult}; break;
        default: q = {(f.x + r.z) * mult, (u.z + f.y) * mult, big, (r.y - u.x) * mult}; break;
    }
    return q;
}

// engine::Quaternion::Slerp in floats: t clamped to [0, 1], the short way round, unit length out.
inline engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
    t = engine::Mathf::Clamp01(t);
    const auto unit = [](engine::Quaternion q) {
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return n > 0.0f ? engine::Quaternion(q.x / n, q.y / n, q.z / n, q.w / n) : engine::Quaternion::identity;
    };
    a = unit(a);
    b = unit(b);
    float cosAngle = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosAngle < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosAngle = -cosAngle;
    }
    float wa = 1.0f - t, wb = t;
    if (cosAngle < 1.0f - 1e-6f) {
        // Close rotations keep the straight blend: sin(angle) would be too small to divide by.
        const float angle = std::acos(cosAngle);
        const float sinAngle = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    return unit({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

}  // namespace look_math
