/*
 * Pins down the arithmetic and geometry of the 2D and 3D vectors: layout and conversions at
 * compile time, then one independent test per group of operations, with literal inputs and no
 * shared state, so order does not matter. EXPECT_EQ on whole vectors goes through their own
 * tolerant operator==, so it accepts small differences. Claims about an exact value therefore
 * compare a single float component, and results that carry rounding state their tolerance through
 * the NEAR macros.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathAssertions.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

// No padding and a trivial copy mean an array of these is one plain run of floats that can be
// copied bytewise. A virtual function or a hand-written copy constructor would stop the build
// here.
static_assert(sizeof(Vector2) == 2 * sizeof(float) && std::is_trivially_copyable_v<Vector2>);
static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_trivially_copyable_v<Vector3>);
static_assert(std::is_convertible_v<Vector2, Vector3>, "2D drops into 3D implicitly");
// is_convertible looks at implicit conversion only, so a static_cast from 3D to 2D still compiles.
static_assert(!std::is_convertible_v<Vector3, Vector2>, "3D to 2D loses z, so it must be explicit");

// The product formula is the usual one, (1,0,0) x (0,1,0) = (0,0,1); calling +z forward, with +x
// right and +y up, is what makes the axes left-handed. Swapping the arguments flips the result,
// hence back in the fourth check.
TEST(Vector3Test, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
    // The products only relate the constants to one another; this ties one of them to actual
    // numbers.
    EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
    EXPECT_EQ(-Vector3::left, Vector3::right);
    EXPECT_EQ(-Vector3::down, Vector3::up);
}

// Equality looks at the length of the difference, not at each component: three components of 6e-6
// give 6e-6 * sqrt(3) = 1.04e-5 and differ, two of 5e-6 give 7.1e-6 and are equal.
TEST(Vector3Test, EqualityToleratesDifferencesBelow1e5) {
    struct Case {
        Vector3 delta;
        bool equal;
    };
    const Case cases[] = {
        {{0.9e-5f, 0, 0}, true},   {{1.1e-5f, 0, 0}, false}, {{0, 0, -0.9e-5f}, true},
        {{6e-6f, 6e-6f, 6e-6f}, false},  // each small, but the length is ~1.04e-5
        {{5e-6f, 5e-6f, 0}, true},
    };
    // Floats near 0.5 are about 6e-8 apart, so the sum is off by at most 3e-8, far less than the
    // 1e-6 between the single-component deltas and the limit.
    const Vector3 base{0.5f, -0.25f, 0.125f};  // small, so adding delta rounds very little
    for (const auto& c : cases) {
        EXPECT_EQ(base == base + c.delta, c.equal) << testing::PrintToString(c.delta);
        EXPECT_EQ(base != base + c.delta, !c.equal);
    }
    // The 2D type follows the same limit: a difference of 5e-6 is equal, one of 2e-5 is not.
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000005f, 2.0f));
    EXPECT_NE(Vector2(1, 2), Vector2(1.00002f, 2.0f));
}

TEST(Vector3Test, NormalizedGivesZeroForTooShortVectors) {
    EXPECT_VEC3_NEAR(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f);
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    // A length of 1e-6 counts as having no direction; plain division would have given (1, 0, 0).
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    // Normalize() changes the vector itself, while normalized() returns a new one.
    Vector3 v{0, -7, 0};
    v.Normalize();
    EXPECT_EQ(v, Vector3::down);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7.0f);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).sqrMagnitude(), 49.0f);
    EXPECT_EQ(Vector2(0, 1e-7f).normalized(), Vector2::zero);
}

TEST(Vector3Test, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to, axis;
        float signedAngle;
    };
    // The sign follows Dot(axis, Cross(from, to)): Cross(forward, right) is up, so the angle is
    // +90 about up and -90 about down. For opposite vectors the cross product vanishes and the
    // result is +180; a zero vector gives 0 rather than NaN.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f},
        {Vector3::right, Vector3::forward, Vector3::up, -90.0f},
        {Vector3::forward, Vector3::right, Vector3::down, -90.0f},
        {Vector3::forward, Vector3::down, Vector3::right, 90.0f},  // pitching down is positive about right
        {Vector3::forward, Vector3(1, 0, 1), Vector3::up, 45.0f},
        {Vector3::forward, Vector3::back, Vector3::up, 180.0f},
        {Vector3(2, 0, 0), Vector3(5, 0, 0), Vector3::up, 0.0f},
        {Vector3::zero, Vector3::right, Vector3::up, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-4f);
    }
}

TEST(Vector3Test, AngleIsAccurateForNearlyParallelVectors) {
    // acos(dot) loses everything below ~0.02 degrees in float; aiming code needs these.
    const float tiny = 0.001f * Mathf::Deg2Rad;
    // At 0.001 degrees (1.7e-5 radians) the cosine is 1 - 1.5e-10, which rounds to exactly 1.0f.
    // The angle survives only in the sine component, so acos of the dot product would return 0 and
    // miss the tolerance.
    const Vector3 v{std::sin(tiny), 0, std::cos(tiny)};
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, v), 0.001f, 1e-5f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2(std::cos(tiny), std::sin(tiny))), 0.001f, 1e-5f);
}

TEST(Vector3Test, ProjectionsAndReflection) {
    const Vector3 v{3, 4, 5};
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 4, 0), 1e-5f);
    // The target need not have unit length: the dot product 7 is divided by the squared length 2,
    // giving 3.5 on both axes.
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3(1, 1, 0)), Vector3(3.5f, 3.5f, 0), 1e-5f);
    // A zero vector would mean dividing by zero. Projecting on it gives zero, and a zero plane
    // normal below removes nothing from v.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(3, 0, 5), 1e-5f);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero), v);
    // A shot hitting the floor at 45 degrees bounces up at 45 degrees.
    EXPECT_VEC3_NEAR(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::Reflect(Vector3::forward, Vector3::back), Vector3::back, 1e-6f);
}

TEST(Vector3Test, ClampMagnitudeScaleMinMax) {
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2), 1e-6f);
    // Length 1.41 is under the limit of 2, so the vector comes back unchanged; clamping never
    // lengthens.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(1, 1, 0), 2), Vector3(1, 1, 0));
    EXPECT_VEC3_NEAR(Vector2::ClampMagnitude(Vector2(3, 4), 1), Vector2(0.6f, 0.8f), 1e-6f);
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, -1)), Vector3(4, 10, -3));
    Vector3 s{1, 2, 3};
    // The member Scale works in place, the static one returns a new vector.
    s.Scale({2, 2, 0});
    EXPECT_EQ(s, Vector3(2, 4, 0));
    // Min and Max work per component, so the result can be a mix that equals neither input.
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, -1, -2}), Vector3(1, -1, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, -1, -2}), Vector3(3, 5, -2));
}

TEST(Vector3Test, LerpClampsAndMoveTowardsLandsExactly) {
    const Vector3 a{0, 0, 0}, b{10, 0, -10};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 0, -5));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    // Without the clamp, t = 2 runs on past b by the same distance again.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 0, -20));

    // The last argument is a distance, not a fraction: 3 of the 10 units are covered.
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(a, Vector3(0, 0, 10), 3), Vector3(0, 0, 3), 1e-6f);
    // Only 1 unit is left and 3 are allowed, so the step ends on the target instead of at z = 12.
    // Checking z as a plain float avoids the tolerance of the vector's ==.
    const Vector3 close = Vector3::MoveTowards(Vector3(0, 0, 9), Vector3(0, 0, 10), 3);
    EXPECT_EQ(close.z, 10.0f);  // exactly, so "arrived" checks can use ==
    // Start and target coincide here, so there is no direction to divide out.
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1), b);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 10), 4), Vector2(0, 4));
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, 3.0f), Vector2::one);
}

TEST(Vector3Test, SlerpFollowsTheArcAndLerpsLength) {
    EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 0.0f), Vector3::forward);
    EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 1.0f), Vector3::right);
    // t is clamped, so 7 gives the same end as 1.
    EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 7.0f), Vector3::right);
    // A straight blend would cut the corner at (0.5, 0, 0.5), of length 0.71; the arc keeps length
    // 1.
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward, Vector3::right, 0.5f), Vector3(1, 0, 1).normalized(), 1e-6f);
    // Length 2 -> 4: halfway is length 3, direction halfway round.
    const Vector3 mid = Vector3::Slerp(Vector3::forward * 2, Vector3::right * 4, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward), 45.0f, 1e-4f);
    // Opposite directions still give a point on the arc, not NaN.
    const Vector3 turn = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    // Any perpendicular direction is a valid halfway point of a 180 degree turn, so only the
    // length and the angle are checked, not the side it turns to.
    EXPECT_NEAR(turn.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Angle(turn, Vector3::forward), 90.0f, 1e-4f);
    // A zero end falls back to a straight blend.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero, Vector3::up * 2, 0.5f), Vector3::up);
}

TEST(Vector3Test, SmoothDampFollowsWithoutOvershoot) {
    // The path starts at the origin, so the straight line to the target passes through it, and
    // Cross(pos, target) is zero just while pos lies on that line.
    const Vector3 target{10, 2, -4};
    Vector3 pos = Vector3::zero, velocity = Vector3::zero;
    float previousDistance = Vector3::Distance(pos, target);
    for (int i = 0; i < 300; ++i) {
        // velocity is both read and written by the call. It carries the motion from frame to frame
        // and must be the same variable for the whole movement.
        pos = Vector3::SmoothDamp(pos, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        const float d = Vector3::Distance(pos, target);
        ASSERT_LE(d, previousDistance + 1e-6f) << "frame " << i;
        // Stays on the straight line: no sideways drift from per-axis rounding.
        ASSERT_LT(Vector3::Cross(pos, target).magnitude(), 1e-3f) << "frame " << i;
        previousDistance = d;
    }
    EXPECT_VEC3_NEAR(pos, target, 1e-3f);

    // Arriving fast stops on the target rather than passing it.
    pos = Vector3::zero;
    // 30 units per second is 0.5 per frame towards a target 1 unit away, enough to shoot past it
    // without a stop.
    velocity = Vector3(0, 0, 30);
    for (int i = 0; i < 120; ++i) {
        pos = Vector3::SmoothDamp(pos, Vector3::forward, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(pos.z, 1.0f) << "frame " << i;
    }
    EXPECT_EQ(pos, Vector3::forward);
    EXPECT_EQ(velocity, Vector3::zero);

    pos = Vector3::zero;
    velocity = Vector3::zero;
    const float dt = 1.0f / 60.0f;
    // The target is about 1095 units away, so a smoothing time of 0.5 s would ask for far more
    // than the maximum speed of 5. pos is left alone, which makes the distance to next exactly one
    // step.
    Vector3 next = Vector3::SmoothDamp(pos, target * 100, velocity, 0.5f, 5.0f, dt);
    EXPECT_LE(Vector3::Distance(pos, next) / dt, 5.0f * 1.001f);
}

TEST(Vector3Test, IndexReadsWritesAndRejectsBadIndices) {
    Vector3 v{1, 2, 3};
    v[1] = 7;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 7.0f);
    EXPECT_EQ(v[2], 3.0f);
    // The const reference selects the const overload of operator[], which needs its own range
    // check.
    const Vector3& cv = v;
    EXPECT_EQ(cv[2], 3.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(cv[-1], std::out_of_range);
    Vector2 w{4, 5};
    w[0] = 6;
    EXPECT_EQ(w, Vector2(6, 5));
    EXPECT_THROW(w[2], std::out_of_range);
}

TEST(Vector3Test, TwoDimensionalValuesConvert) {
    const Vector3 lifted = Vector2(1, 2);
    EXPECT_EQ(lifted, Vector3(1, 2, 0));
    EXPECT_EQ(static_cast<Vector2>(Vector3(1, 2, 3)), Vector2(1, 2));
    // Mixed arithmetic goes through the 3D operators.
    EXPECT_EQ(Vector3(0, 0, 5) + Vector2(1, 2), Vector3(1, 2, 5));
    // With the 2D value on the left, a member operator of Vector3 would not apply, since a
    // member's left operand is not converted.
    EXPECT_EQ(Vector2(1, 2) - Vector3(1, 2, 5), Vector3(0, 0, -5));
    EXPECT_TRUE(Vector2(1, 2) == Vector3(1, 2, 0));
}

TEST(Vector3Test, ArithmeticOperators) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v * 2, Vector3(2, 4, 6));
    EXPECT_EQ(2 * v, Vector3(2, 4, 6));
    EXPECT_EQ(v / 2, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    // Step by step: (2, 3, 4), (4, 6, 8), (4, 6, 0), (1, 1.5, 0).
    v += Vector3::one;
    v *= 2;
    v -= Vector3(0, 0, 8);
    v /= 4;
    EXPECT_EQ(v, Vector3(1, 1.5f, 0));
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

// In 2D there is no axis argument to choose the sign: right to up is +90. Seen from above, the 3D
// angle about up runs the other way, clockwise.
TEST(Vector2Test, AnglesAreCounterClockwisePositive) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-5f);
    EXPECT_NEAR(Vector2::Angle(Vector2::up, Vector2::right), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::left), 180.0f, 1e-5f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5.0f);
}
