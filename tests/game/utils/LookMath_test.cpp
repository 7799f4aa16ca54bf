// The single-precision turning of the units against the engine's double-precision forms.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/utils/LookMath.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters and digits. The direction need not have unit length: {4, -2, 7} goes in as it stands.
struct LookCase {
    const char* name;
    Vector3 direction;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the raw bytes of the case.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LookMathMatchesTheEngine : public ::testing::TestWithParam<LookCase> {};

// Tolerance: a hundredth of a degree, far below a frame's turn.
constexpr float kDegrees = 0.01f;

TEST_P(LookMathMatchesTheEngine, LookRotationYawFacingAndSlerp) {
    const Vector3 d = GetParam().direction;
    const Quaternion expected = Quaternion::LookRotation(d);
    EXPECT_LT(Quaternion::Angle(look_math::LookRotation(d), expected), kDegrees);
    const Vector3 flat{d.x, 0.0f, d.z};
    // StraightUp flattens to zero and has no heading to compare, so it skips the yaw part.
    // SteepDown still takes it: 0.01² + 0.02² = 0.0005, well above the limit.
    if (flat.sqrMagnitude() > 1e-6f) {
        for (float yaw : {0.0f, 35.0f, -80.0f, 179.0f}) {
            const Quaternion goal =
                Quaternion::LookRotation(flat.normalized()) * Quaternion::AngleAxis(yaw, Vector3::up);
            // YawFacing receives the flat vector at its own length while the goal is built from
            // the normalised one, so its result must not depend on that length.
            EXPECT_LT(Quaternion::Angle(look_math::YawFacing(flat, yaw), goal), kDegrees) << "yaw " << yaw;
        }
    }
    const Quaternion from = Quaternion::Euler(5.0f, -120.0f, 3.0f);
    // The values below 0 and above 1 check that both forms treat an out-of-range t alike.
    for (float t : {-0.5f, 0.0f, 0.02f, 0.3f, 1.0f, 2.0f}) {
        const Quaternion a = look_math::Slerp(from, expected, t);
        EXPECT_LT(Quaternion::Angle(a, Quaternion::Slerp(from, expected, t)), kDegrees) << "t " << t;
        EXPECT_NEAR(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w, 1.0f, 1e-5f);
    }
    // Nearly equal rotations take the straight blend and stay whole.
    const Quaternion near = look_math::Slerp(expected, expected, 0.5f);
    // Both ends are the same rotation, so the angle between them is zero and the spherical formula
    // would divide by its sine.
    EXPECT_LT(Quaternion::Angle(near, expected), kDegrees);
}

INSTANTIATE_TEST_SUITE_P(Directions, LookMathMatchesTheEngine,
                         ::testing::Values(LookCase{"Forward", {0, 0, 1}}, LookCase{"Back", {0, 0, -1}},
                                           LookCase{"Right", {1, 0, 0}}, LookCase{"Left", {-1, 0, 0}},
                                           LookCase{"DiagonalRaised", {0.3f, 0.4f, -0.8f}},
                                           LookCase{"SteepDown", {0.01f, -1.0f, 0.02f}},
                                           LookCase{"StraightUp", {0, 1, 0}}, LookCase{"Unnormalised", {4, -2, 7}},
                                           LookCase{"BackAndLeft", {-0.7f, 0.0f, -0.7f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookMath, AZeroDirectionLooksNowhere) {
    EXPECT_EQ(look_math::LookRotation(Vector3::zero), Quaternion::identity);
}

}  // namespace
