/*
 * Computes lengths, angles and bounded moves for 2D vectors, and formats them for printing.
 * Distance and normalising both go through magnitude, so they share its float rounding, while
 * angles are worked out in double. Apart from Normalize and the writable index operator, these
 * functions leave their operands alone and return a new value.
 */
#include "engine/math/Vector2.h"

#include "engine/math/FormatComponents.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <stdexcept>

namespace engine {

float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
    }
}

float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero;
}

void Vector2::Normalize() { *this = normalized(); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // Without the zero test, a negative step taken from the target itself would divide by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return std::fabs(SignedAngle(from, to));
}

// From right to up, cross is 1 and dot is 0, giving +90; swapping the two flips cross and gives
// -90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // atan2 of cross and dot stays accurate for nearly parallel vectors, where acos does not.
    const double cross = double(from.x) * to.y - double(from.y) * to.x;
    const double dot = double(from.x) * to.x + double(from.y) * to.y;
    return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    // Comparing squares leaves the root for vectors that need shortening: (3, 4) with limit 2 has
    // 25 > 4 and becomes (1.2, 1.6).
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::Vector2>::format(const engine::Vector2& v,
                                                                      fmt::format_context& ctx) const {
    return engine::math_detail::FormatComponents(ctx, {v.x, v.y});
}
