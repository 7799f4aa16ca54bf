#pragma once
// Rotation as a unit quaternion. Positive angles turn the way a left-handed, Y-up world expects:
// +90 about up takes forward to right, +90 about right takes forward to down.
#include "engine/math/Vector3.h"

#include <fmt/core.h>

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default is identity, not the all-zero quaternion, so an unset rotation still rotates nothing.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Degrees. Applied Z first, then X, then Y: Euler(x, y, z) == AngleAxis(y, up) *
    // AngleAxis(x, right) * AngleAxis(z, forward). So y is yaw, x is pitch (positive looks down),
    // z is roll.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees);
    // Degrees in [0, 360) with Euler(q.eulerAngles()) == q. Pitch is kept within 90 of level;
    // at exactly straight up or down all the turn goes into y and z is 0.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float degrees, Vector3 axis);  // identity for a zero axis
    // Angle in degrees [0, 360] and unit axis. Identity reports angle 0 about right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // +Z faces forward and +Y is as close to up as possible. Zero forward gives identity; forward
    // parallel to up gives the smallest turn from +Z.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // Smallest rotation taking the direction of from to the direction of to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees [0, 180] of the rotation taking a to b.
    static float Angle(Quaternion a, Quaternion b);
    // Both take the short way round; t clamped to [0,1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    Quaternion normalized() const;  // identity when too short to normalize
    void Normalize();
    static Quaternion Normalize(Quaternion q) { return q.normalized(); }

    // a * b applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u x v) + 2u x (u x v), without building a matrix.
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(Quaternion o) { return *this = *this * o; }

    // Same rotation: q and -q compare equal.
    friend bool operator==(Quaternion a, Quaternion b);
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine

// Prints "(x, y, z, w)" with two decimals.
template <>
struct fmt::formatter<engine::Quaternion> {
    constexpr auto parse(fmt::format_parse_context& ctx) -> decltype(ctx.begin()) { return ctx.begin(); }
    fmt::format_context::iterator format(const engine::Quaternion& q, fmt::format_context& ctx) const;
};
