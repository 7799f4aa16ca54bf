/*
 * Supplies comparison predicates with a tolerance, and printers that show the values when a
 * comparison fails. The macros at the end pass two values and a tolerance to a predicate through
 * gtest, which also hands over the source text of the arguments for the message. The printers are
 * in the types' own namespace because gtest finds them by argument type.
 */
#pragma once
// Tolerance checks for the math types, with readable failure messages.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
// gtest prints values through these when an assertion fails.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << fmt::format("({:.6g}, {:.6g})", v.x, v.y); }
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << fmt::format("({:.6g}, {:.6g}, {:.6g})", v.x, v.y, v.z);
}
// Adds the Euler angles, since the four raw components are hard to read as a turn.
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << fmt::format("({:.6g}, {:.6g}, {:.6g}, {:.6g}) euler {}", q.x, q.y, q.z, q.w, q.eulerAngles());
}
// The colour's own format has two decimals, so colours that differ by less can print the same.
inline void PrintTo(const Color& c, std::ostream* os) { *os << fmt::format("{}", c); }
}  // namespace engine

namespace math_test {

// The first three parameters are the argument texts; the tolerance's own text is not used.
inline ::testing::AssertionResult Vec3Near(const char* aExpr, const char* bExpr, const char*,
                                           engine::Vector3 a, engine::Vector3 b, float tolerance) {
    const float d = (a - b).magnitude();
    // A NaN component makes the distance NaN and this comparison false, so NaN fails the check.
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aExpr << " = " << fmt::format("({:.7g}, {:.7g}, {:.7g})", a.x, a.y, a.z) << "\n"
           << bExpr << " = " << fmt::format("({:.7g}, {:.7g}, {:.7g})", b.x, b.y, b.z) << "\n"
           << "distance " << d << " > " << tolerance;
}

// Same rotation (q and -q count as equal), within a tolerance in degrees.
inline ::testing::AssertionResult SameRotation(const char* aExpr, const char* bExpr, const char*,
                                               engine::Quaternion a, engine::Quaternion b,
                                               float toleranceDegrees) {
    const float angle = engine::Quaternion::Angle(a, b);
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aExpr << " = " << ::testing::PrintToString(a) << "\n"
           << bExpr << " = " << ::testing::PrintToString(b) << "\n"
           << "differ by " << angle << " degrees > " << toleranceDegrees;
}

// Angles in degrees that name the same direction, e.g. 359.99 and 0.
inline ::testing::AssertionResult SameAngle(const char* aExpr, const char* bExpr, const char*,
                                            float a, float b, float toleranceDegrees) {
    // Drops whole turns, then takes the shorter way round: 359.99 against 0 gives 359.99, which
    // becomes 0.01, and 350 against -370 gives 720, which becomes 0.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    if (d > 180.0f) d = 360.0f - d;
    if (d <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aExpr << " = " << a << ", " << bExpr << " = " << b
                                         << ", " << d << " degrees apart";
}

}  // namespace math_test

// These expand to the non-fatal form, so a test continues after a failure.
#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::math_test::Vec3Near, a, b, tol)
#define EXPECT_SAME_ROTATION(a, b, tol) EXPECT_PRED_FORMAT3(::math_test::SameRotation, a, b, tol)
#define EXPECT_SAME_ANGLE(a, b, tol) EXPECT_PRED_FORMAT3(::math_test::SameAngle, a, b, tol)
