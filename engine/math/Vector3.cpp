/*
 * Carries out the 3D vector operations that need roots, trigonometry or branching. Slerp and the
 * angle and projection functions widen their inputs to a private double type, while lengths, steps
 * and SmoothDamp stay in float. Nothing is kept between calls: SmoothDamp's state lives in the
 * caller's currentVelocity, which must be passed back in on the next step.
 */
#include "engine/math/Vector3.h"

#include "engine/math/FormatComponents.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// The product of two floats is exact in double, and squaring even the largest float does not
// overflow it.
struct Double3 {
    double x, y, z;
};

Double3 ToDouble(Vector3 v) { return {v.x, v.y, v.z}; }

double DDot(Double3 a, Double3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Double3 DCross(Double3 a, Double3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double DLength(Double3 a) { return std::sqrt(DDot(a, a)); }

constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

}  // namespace

float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero;
}

void Vector3::Normalize() { *this = normalized(); }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const Double3 da = ToDouble(a);
    const Double3 db = ToDouble(b);
    const double lenA = DLength(da);
    const double lenB = DLength(db);
    if (lenA < 1e-12 || lenB < 1e-12) return LerpUnclamped(a, b, t);

    const Double3 dirA{da.x / lenA, da.y / lenA, da.z / lenA};
    const Double3 dirB{db.x / lenB, db.y / lenB, db.z / lenB};
    const double cosAngle = DDot(dirA, dirB);
    // The part of dirB perpendicular to dirA spans the plane of the arc; its length is sin(angle).
    Double3 perp{dirB.x - dirA.x * cosAngle, dirB.y - dirA.y * cosAngle, dirB.z - dirA.z * cosAngle};
    const double sinAngle = DLength(perp);
    // Taken before perp may be replaced below, so opposite vectors keep their angle of about 180
    // degrees.
    const double angle = std::atan2(sinAngle, cosAngle);
    // Here perp is too short to normalise. Equal directions have no arc to follow, so a straight
    // blend does; opposite ones are crossed with X, or with Y when dirA lies close to X and that
    // product would nearly vanish.
    if (sinAngle < 1e-9) {
        if (cosAngle > 0.0) return LerpUnclamped(a, b, t);
        // Opposite directions: every plane works, pick one that exists.
        perp = DCross(dirA, std::fabs(dirA.x) < 0.9 ? Double3{1, 0, 0} : Double3{0, 1, 0});
    }
    const double perpLen = DLength(perp);
    perp = {perp.x / perpLen, perp.y / perpLen, perp.z / perpLen};

    // Halfway from forward * 2 to right * 4, theta is 45 degrees and len is 3, giving about (2.12,
    // 0, 2.12).
    const double theta = angle * t;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double len = lenA + (lenB - lenA) * t;
    return {static_cast<float>((dirA.x * c + perp.x * s) * len),
            static_cast<float>((dirA.y * c + perp.y * s) * len),
            static_cast<float>((dirA.z * c + perp.z * s) * len)};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
    const Double3 a = ToDouble(from);
    const Double3 b = ToDouble(to);
    return static_cast<float>(std::atan2(DLength(DCross(a, b)), DDot(a, b)) * kRad2Deg);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    // Only the sign of side is used, so axis need not be unit length. A side of 0, as for opposite
    // vectors, keeps the angle positive.
    const double side = DDot(ToDouble(axis), DCross(ToDouble(from), ToDouble(to)));
    return side < 0.0 ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const Double3 n = ToDouble(onNormal);
    const double sqr = DDot(n, n);
    if (sqr == 0.0) return zero;
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0)
    // scales by 6 / 4 and gives (3, 0, 0).
    const double scale = DDot(ToDouble(v), n) / sqr;
    return {static_cast<float>(n.x * scale), static_cast<float>(n.y * scale),
            static_cast<float>(n.z * scale)};
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// Moving (1, -1, 0) against normal up gives a dot of -1, so 2 * up is added and the result is (1,
// 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Same spring as Mathf::SmoothDamp, with the speed cap applied to the length of the change.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 originalTarget = target;
    // With maxSpeed 10 and smoothTime 0.5, a target 20 away is treated as one 5 away in the same
    // direction.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;

    // A positive dot means output has passed the real target, not the capped one. Snapping to it
    // and clearing the velocity stops the next call from carrying the overshoot on.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::Vector3>::format(const engine::Vector3& v,
                                                                      fmt::format_context& ctx) const {
    return engine::math_detail::FormatComponents(ctx, {v.x, v.y, v.z});
}
