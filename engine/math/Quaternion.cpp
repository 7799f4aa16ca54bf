#include "engine/math/Quaternion.h"

#include "engine/math/FormatComponents.h"
#include "engine/math/Mathf.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace engine {
namespace {

// Conversions run in double: the inputs are float, so the extra precision keeps the results
// correctly rounded-ish even near the ill-conditioned cases (gimbal, opposite vectors).
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

struct DQuat {
    double x, y, z, w;
};

DQuat ToDouble(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToFloat(DQuat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

double DDot(DQuat a, DQuat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Identity when q has no usable length.
DQuat NormalizeOrIdentity(DQuat q) {
    const double len = std::sqrt(DDot(q, q));
    if (!(len > 1e-12)) return {0.0, 0.0, 0.0, 1.0};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

glm::dvec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// Any unit vector perpendicular to v (v must be non-zero).
glm::dvec3 AnyPerpendicular(glm::dvec3 v) {
    const glm::dvec3 other = std::fabs(v.x) < 0.9 * glm::length(v) ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

DQuat FromTo(glm::dvec3 from, glm::dvec3 to) {
    const double lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (!(lengths > 1e-30)) return {0.0, 0.0, 0.0, 1.0};
    // For unit vectors at angle t, (from x to, 1 + from.to) is 2cos(t/2) * (sin(t/2) axis, cos(t/2)),
    // so normalizing it gives the rotation without any trig.
    const double w = lengths + glm::dot(from, to);
    if (w < 1e-12 * lengths) {
        const glm::dvec3 axis = AnyPerpendicular(from);
        return {axis.x, axis.y, axis.z, 0.0};
    }
    const glm::dvec3 c = glm::cross(from, to);
    return NormalizeOrIdentity({c.x, c.y, c.z, w});
}

// Angle [0, 360) in degrees as float, with -0 and values that round up to 360 folded to 0.
float WrapDegrees(double radians) {
    double deg = std::fmod(radians * kRad2Deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    float result = static_cast<float>(deg);
    if (result >= 360.0f || result == 0.0f) result = 0.0f;
    return result;
}

// Below this cos(pitch) the yaw and roll axes line up and only their sum (or difference) is
// defined. Float rounding in a quaternion built at exactly +-90 pitch leaves cos(pitch) around
// 1e-7; the threshold sits above that and far below any visible error.
constexpr double kGimbalCosPitch = 1e-5;

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded qY * qX * qZ.
    return ToFloat({cy * sx * cz + sy * cx * sz,
                    sy * cx * cz - cy * sx * sz,
                    cy * cx * sz - sy * sx * cz,
                    cy * cx * cz + sy * sx * sz});
}

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Quaternion::eulerAngles() const {
    const DQuat q = NormalizeOrIdentity(ToDouble(*this));
    // The rotation matrix is Ry(b) * Rx(a) * Rz(c). Its entries give:
    //   m12 = -sin a, (m02, m22) = cos a * (sin b, cos b), (m10, m11) = cos a * (sin c, cos c).
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double cosPitch = std::hypot(m02, m22);

    double pitch, yaw, roll;
    if (cosPitch > kGimbalCosPitch) {
        pitch = std::atan2(-m12, cosPitch);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Straight up or down: put the whole turn into yaw. With c = 0 the first column is
        // (cos b, ., -sin b).
        const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
        pitch = m12 < 0.0 ? kPi / 2.0 : -kPi / 2.0;
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const glm::dvec3 a = ToGlm(axis);
    const double len = glm::length(a);
    if (!(len > 1e-12)) return identity;
    const double half = degrees * kDeg2Rad * 0.5;
    const double s = std::sin(half) / len;
    return ToFloat({a.x * s, a.y * s, a.z * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const DQuat q = NormalizeOrIdentity(ToDouble(*this));
    const double sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = static_cast<float>(2.0 * std::atan2(sinHalf, q.w) * kRad2Deg);
    if (sinHalf < 1e-12) {
        axis = Vector3::right;
    } else {
        axis = {static_cast<float>(q.x / sinHalf), static_cast<float>(q.y / sinHalf),
                static_cast<float>(q.z / sinHalf)};
    }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const glm::dvec3 f0 = ToGlm(forward);
    const double fLen = glm::length(f0);
    if (!(fLen > 1e-12)) return identity;
    const glm::dvec3 f = f0 / fLen;

    // Left-handed: right = up x forward, then up' = forward x right.
    glm::dvec3 r = glm::cross(ToGlm(up), f);
    const double rLen = glm::length(r);
    if (!(rLen > 1e-9 * glm::length(ToGlm(up)))) {
        // up is zero or parallel to forward, so it says nothing about roll.
        return ToFloat(FromTo({0.0, 0.0, 1.0}, f));
    }
    r /= rLen;
    const glm::dvec3 u = glm::cross(f, r);
    // Columns are where the rotation sends right, up and forward.
    const glm::dquat g = glm::quat_cast(glm::dmat3(r, u, f));
    return ToFloat(NormalizeOrIdentity({g.x, g.y, g.z, g.w}));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    return ToFloat(FromTo(ToGlm(from), ToGlm(to)));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float normSq = Dot(q, q);
    if (normSq == 0.0f) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / normSq, -q.y / normSq, -q.z / normSq, q.w / normSq};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Relative rotation conj(a) * b; atan2 keeps small angles exact where acos(dot) rounds to 0.
    const DQuat da = ToDouble(a), db = ToDouble(b);
    const double rw = DDot(da, db);
    const double rx = da.w * db.x - db.w * da.x - (da.y * db.z - da.z * db.y);
    const double ry = da.w * db.y - db.w * da.y - (da.z * db.x - da.x * db.z);
    const double rz = da.w * db.z - db.w * da.z - (da.x * db.y - da.y * db.x);
    const double sinHalf = std::sqrt(rx * rx + ry * ry + rz * rz);
    return static_cast<float>(2.0 * std::atan2(sinHalf, std::fabs(rw)) * kRad2Deg);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const DQuat qa = NormalizeOrIdentity(ToDouble(a));
    DQuat qb = NormalizeOrIdentity(ToDouble(b));
    double cosAngle = DDot(qa, qb);
    if (cosAngle < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        cosAngle = -cosAngle;
    }
    double wa, wb;
    if (cosAngle > 1.0 - 1e-9) {
        // Too close for sin(angle) to divide by; a straight blend is exact enough here.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double angle = std::acos(cosAngle);
        const double sinAngle = std::sin(angle);
        wa = std::sin((1.0 - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    return ToFloat(NormalizeOrIdentity({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb,
                                        qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const DQuat qa = ToDouble(a);
    DQuat qb = ToDouble(b);
    if (DDot(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    return ToFloat(NormalizeOrIdentity({qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t,
                                        qa.z + (qb.z - qa.z) * t, qa.w + (qb.w - qa.w) * t}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // On arrival return to itself, so callers can stop on an exact match.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::normalized() const { return ToFloat(NormalizeOrIdentity(ToDouble(*this))); }

void Quaternion::Normalize() { *this = normalized(); }

bool operator==(Quaternion a, Quaternion b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::Quaternion>::format(const engine::Quaternion& q,
                                                                         fmt::format_context& ctx) const {
    return engine::math_detail::FormatComponents(ctx, {q.x, q.y, q.z, q.w});
}
