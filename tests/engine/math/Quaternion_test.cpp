/*
 * Checks a quaternion type's conversions, algebra and interpolation, mostly by comparing rotations
 * or rotated vectors and not raw components, because q and -q describe the same rotation. Euler
 * angles are in degrees and apply roll about Z, then pitch about X, then yaw about Y. The first
 * tests tie Euler construction to known basis vectors and to AngleAxis products; many later tests
 * then use Euler to build their expected values. A shared table of Euler triples, heavy on the
 * cases around straight up and down, drives the composition, round-trip and inverse tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathAssertions.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Holds the type to four packed floats that can be copied as raw bytes. An extra field, a virtual
// function or a user-written copy constructor would stop the build here.
static_assert(sizeof(Quaternion) == 4 * sizeof(float) && std::is_trivially_copyable_v<Quaternion>);

namespace {

// Euler triples used by several tests: plain, negative, past 360, and pitch at or near +-90
// (where yaw and roll share an axis).
const std::vector<Vector3> kEulerTable = {
    {0, 0, 0},         {30, 45, 60},       {-30, -45, -60},    {10, 200, 300},     {80, 10, 350},
    {179, 1, 2},       {180, 0, 0},        {0, 180, 0},        {0, 0, 180},        {360, 360, 360},
    {450, -90, 720},   {-0.0001f, 0, 0},   {90, 0, 0},         {90, 30, 0},        {90, 30, 45},
    {-90, 30, 45},     {270, 10, 20},      {90, 0, 90},        {89.9999f, 30, 45}, {90.0001f, 30, 45},
    {89.99f, 120, -45}, {-89.99f, 5, 5},   {89, 170, 190},     {91, 0, 0},
};

}  // namespace

TEST(QuaternionEulerTest, RotatesBasisVectorsZThenXThenY) {
    struct Case {
        Vector3 euler, in, out;
    };
    const Case cases[] = {
        // Single axes, left-handed: +X pitches forward down, +Y yaws forward to the right,
        // +Z rolls right up.
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{90, 0, 0}, Vector3::right, Vector3::right},
        {{-90, 0, 0}, Vector3::forward, Vector3::up},
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{0, 180, 0}, Vector3::right, Vector3::left},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{45, 0, 0}, Vector3::forward, Vector3(0, -1, 1).normalized()},
        // Two axes at once: each of these comes out differently under any other order.
        {{90, 90, 0}, Vector3::up, Vector3::right},       // X: up->forward, then Y: forward->right
        {{0, 90, 90}, Vector3::right, Vector3::up},       // Z: right->up, then Y leaves up alone
        {{90, 0, 90}, Vector3::right, Vector3::forward},  // Z: right->up, then X: up->forward
        {{90, 90, 90}, Vector3::right, Vector3::right},   // Z: ->up, X: ->forward, Y: ->right
    };
    // Each case runs through both Euler overloads, so the vector form and the three-float form
    // can't drift apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << testing::PrintToString(c.euler) << " * "
                                        << testing::PrintToString(c.in));
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.euler) * c.in, c.out, 1e-6f);
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z) * c.in, c.out, 1e-6f);
    }
}

TEST(QuaternionEulerTest, MatchesAngleAxisComposition) {
    for (const Vector3& e : kEulerTable) {
        // The rightmost factor acts first, so this reads as roll, then pitch, then yaw. Swapping
        // factors would still pass for single-axis triples but fail for mixed ones such as {30,
        // 45, 60}.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_SAME_ROTATION(Quaternion::Euler(e), composed, 1e-4f) << testing::PrintToString(e);
    }
}

TEST(QuaternionEulerTest, EulerAnglesRoundTripsAndStaysInRange) {
    // Compares the rotation rebuilt from the angles, not the angles themselves, because several
    // triples describe one rotation: {180, 0, 0} may come back as {0, 180, 180}.
    auto check = [](Vector3 e) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << testing::PrintToString(e);
            // The upper bound is strict. A tiny negative angle such as -1e-6 plus 360 rounds to
            // exactly 360 in float, so wrapping by addition alone would break this.
            EXPECT_LT(back[i], 360.0f) << testing::PrintToString(e);
        }
        // The tolerance is looser than in the composition test because angles near straight up or
        // down lose precision on the way out and back.
        EXPECT_SAME_ROTATION(Quaternion::Euler(back), q, 2e-3f)
            << "from " << testing::PrintToString(e) << " got " << testing::PrintToString(back);
    };
    for (const Vector3& e : kEulerTable) check(e);

    // Broad sweep plus a dense band around straight up/down, where the decomposition is fragile.
    engine::Random rng(2024);
    // Even rounds draw pitch from the full sweep; odd rounds pick +90 or -90 and shift it by up to
    // 0.05 degrees. The fixed seed makes a failing triple come up again on the next run.
    for (int i = 0; i < 3000; ++i) {
        const float pitch = i % 2 == 0 ? rng.Range(-720.0f, 720.0f)
                                       : (rng.Range(0, 2) == 0 ? 90.0f : -90.0f) + rng.Range(-0.05f, 0.05f);
        // Braced initializers evaluate left to right, so yaw is drawn before roll on every
        // compiler. Plain function arguments would not promise that order.
        check({pitch, rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f)});
    }
}

TEST(QuaternionEulerTest, EulerAnglesPicksTheCanonicalTriple) {
    struct Case {
        Vector3 in, out;
    };
    // Unlike the round-trip test, this pins which of the equivalent triples comes back. At pitch
    // 90, yaw 30 and roll 45 fold into 30 - 45 = -15, reported as 345; at 270 they fold into 30 +
    // 45 = 75. Roll is 0 in both.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{180, 0, 0}, {0, 180, 180}},  // pitch is kept within 90 of level
        {{0, 0, 0}, {0, 0, 0}},
        {{-0.0001f, 0, 0}, {359.9999f, 0, 0}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}},
        // Straight down/up: roll folds into yaw (down: yaw - roll, up: yaw + roll).
        {{90, 30, 45}, {90, 345, 0}},
        {{270, 30, 45}, {270, 75, 0}},
        {{-90, 10, 20}, {270, 30, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 got = Quaternion::Euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::PrintToString(c.in) + " -> " + testing::PrintToString(got));
        // Angles are compared as angles, so a result just under 360 still matches an expected 0.
        for (int i = 0; i < 3; ++i) EXPECT_SAME_ANGLE(got[i], c.out[i], 1e-3f) << "component " << i;
    }
}

TEST(QuaternionAngleAxisTest, AgreesWithEulerAndRoundTrips) {
    EXPECT_SAME_ROTATION(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0), 1e-5f);
    EXPECT_SAME_ROTATION(Quaternion::AngleAxis(-30, Vector3::right), Quaternion::Euler(-30, 0, 0), 1e-5f);
    EXPECT_SAME_ROTATION(Quaternion::AngleAxis(15, Vector3::forward), Quaternion::Euler(0, 0, 15), 1e-5f);
    // The axis does not need to be unit length.
    EXPECT_SAME_ROTATION(Quaternion::AngleAxis(40, Vector3(0, 5, 0)), Quaternion::Euler(0, 40, 0), 1e-5f);
    // A zero axis has no direction to normalize, so the result is no rotation at all, whatever the
    // angle.
    EXPECT_EQ(Quaternion::AngleAxis(40, Vector3::zero), Quaternion::identity);

    float angle = 0;
    Vector3 axis;
    // Both results come back through reference parameters, and the axis comes back at unit length
    // although (1, 2, 3) went in.
    Quaternion::AngleAxis(73, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 73.0f, 1e-4f);
    EXPECT_VEC3_NEAR(axis, Vector3(1, 2, 3).normalized(), 1e-6f);
    // The identity has no axis of its own, so a fixed one, right, is reported with angle 0. Both
    // variables still hold the previous result here, which shows that they are overwritten.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right);
}

TEST(QuaternionLookRotationTest, FacesForwardWithUpAsCloseAsPossible) {
    // Besides plain directions, the list holds one almost parallel to up, (0.01, 1, 0), where the
    // sideways axis comes from a very short cross product, and one only 0.001 long, which must not
    // be taken for zero.
    const Vector3 dirs[] = {Vector3::forward, Vector3::right, Vector3::back, Vector3::left,
                            Vector3(1, 1, 1), Vector3(0, -1, 1), Vector3(-3, 0.5f, -2), Vector3(0.01f, 1, 0),
                            Vector3(0, 0, 1e-3f)};
    for (const Vector3& d : dirs) {
        SCOPED_TRACE(testing::PrintToString(d));
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_VEC3_NEAR(q * Vector3::forward, d.normalized(), 1e-5f);
        // Right stays level and up stays above the horizon: no roll.
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);
        EXPECT_GT((q * Vector3::up).y, 0.0f);
        // Checked separately because a correct direction alone doesn't prove that the quaternion
        // has kept unit length.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
}

TEST(QuaternionLookRotationTest, KnownRotations) {
    struct Case {
        Vector3 forward, up, euler;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::up, {0, 0, 0}},
        {Vector3::right, Vector3::up, {0, 90, 0}},
        {Vector3::back, Vector3::up, {0, 180, 0}},
        {Vector3::left, Vector3::up, {0, 270, 0}},
        {Vector3(0, -1, 1), Vector3::up, {45, 0, 0}},
        {Vector3(0, 0, 5), Vector3(0, 1, 1), {0, 0, 0}},  // up need not be unit or perpendicular
        {Vector3::forward, Vector3::right, {0, 0, 270}},  // rolled so +Y points right
        {Vector3::forward, Vector3::down, {0, 0, 180}},
        // Looking straight along up: no roll information, so the smallest turn from +Z.
        {Vector3::down, Vector3::up, {90, 0, 0}},
        {Vector3::up, Vector3::up, {270, 0, 0}},
        {Vector3::up, Vector3::zero, {270, 0, 0}},
        {Vector3::zero, Vector3::up, {0, 0, 0}},
    };
    // The expected Euler triples can be read off the direction: (0, -1, 1) points 45 degrees below
    // the horizon, and positive pitch turns forward down, hence {45, 0, 0}. A zero forward gives
    // the identity.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
        EXPECT_SAME_ROTATION(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.euler), 1e-4f);
    }
}

TEST(QuaternionFromToTest, TakesFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::right},   {Vector3::up, Vector3(1, 1, 0)},  {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
        {Vector3(2, 0, 0), Vector3(7, 0, 0)},  // parallel
        {Vector3::forward, Vector3::back},     // opposite: any half-turn will do, but it must be one
        {Vector3::up, Vector3::down},          {Vector3::right, Vector3::left * 3},
        {Vector3(1, 2, 3), Vector3(-1, -2, -3)},
        {Vector3::forward, Vector3(1e-4f, 0, -1)},  // almost opposite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalized because only direction counts: (2, 0, 0) to (7, 0, 0) needs no
        // turn.
        EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), 1e-5f);
        // Many rotations carry one direction onto another, differing by a twist about the target.
        // Requiring the angle to equal the one between the vectors admits just the shortest: 90
        // degrees for forward to right, 180 for opposite vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    // With no direction to start from, the result falls back to the identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionAlgebraTest, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_SAME_ROTATION(yaw * pitch, Quaternion::Euler(90, 90, 0), 1e-5f);
    // Rotating by the product must equal rotating in two steps: pitch takes up to forward, then
    // yaw takes forward to right.
    EXPECT_VEC3_NEAR((yaw * pitch) * Vector3::up, yaw * (pitch * Vector3::up), 1e-6f);
    EXPECT_VEC3_NEAR((pitch * yaw) * Vector3::up, Vector3::forward, 1e-6f);  // yaw leaves up alone
    Quaternion q = yaw;
    q *= pitch;
    EXPECT_SAME_ROTATION(q, yaw * pitch, 1e-6f);
    EXPECT_EQ(Quaternion(), Quaternion::identity);
    // The zero tolerance asks for an exact result, which the tolerant == on the line before can't
    // show.
    EXPECT_VEC3_NEAR(Quaternion() * Vector3(1, 2, 3), Vector3(1, 2, 3), 0.0f);
}

TEST(QuaternionAlgebraTest, InverseUndoes) {
    const Vector3 v{1, -2, 3};
    for (const Vector3& e : kEulerTable) {
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity, 1e-3f);
        // Rotates and then undoes it on a real vector, so the check doesn't rest on the rotation
        // comparison alone.
        EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
    }
    // A quaternion that lost its unit length still inverts exactly.
    const Quaternion scaled{0.2f, 0.4f, -0.4f, 0.8f};
    const Quaternion product = Quaternion::Inverse(scaled) * scaled;
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    // Summing absolute values keeps a positive error from cancelling a negative one; the sum is
    // near zero just when all three parts are.
    EXPECT_NEAR(std::fabs(product.x) + std::fabs(product.y) + std::fabs(product.z), 0.0f, 1e-6f);
}

TEST(QuaternionAlgebraTest, AngleBetween) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // Yaws of 10 and 350 are 20 apart across zero, and 270 counts as 90 the other way. For 0.01
    // degrees the dot product is about 1 - 4e-9, which rounds to 1 in float, so the angle can't be
    // recovered from its arc cosine.
    const Case cases[] = {
        {Quaternion::identity, Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
        {Quaternion::identity, Quaternion::Euler(0, 180, 0), 180},
        {Quaternion::identity, Quaternion::AngleAxis(270, Vector3::up), 90},  // the short way
        {q, Quaternion(-q.x, -q.y, -q.z, -q.w), 0},                          // same rotation
        {q, Quaternion::AngleAxis(0.01f, Vector3::right) * q, 0.01f},        // acos(dot) would say 0
    };
    for (const auto& c : cases) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-4f) << c.degrees;
}

TEST(QuaternionAlgebraTest, EqualityMeansSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // Equality has a tolerance: here 0.05 degrees apart still counts as equal, while 0.5 degrees
    // does not. EXPECT_EQ on quaternions therefore accepts small differences too.
    EXPECT_TRUE(q == Quaternion::AngleAxis(0.05f, Vector3::up) * q);
    EXPECT_TRUE(q != Quaternion::AngleAxis(0.5f, Vector3::up) * q);
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

TEST(QuaternionAlgebraTest, NormalizedFallsBackToIdentity) {
    // A zero quaternion has no length to divide by, so normalizing yields the identity and not
    // NaN.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
    // The length is sqrt(4) = 2, so each component becomes 0.5.
    const Quaternion n = Quaternion(1, 1, 1, 1).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.5f);
    EXPECT_FLOAT_EQ(n.w, 0.5f);
    Quaternion m{0, 0, 0, 3};
    // Normalize changes the object in place, while normalized() returns the result.
    m.Normalize();
    EXPECT_FLOAT_EQ(m.w, 1.0f);
}

TEST(QuaternionInterpolationTest, SlerpAndLerpEndpointsMidpointAndShortPath) {
    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    // Same rotation as b with every sign flipped, so its dot product with a is negative. Blending
    // without flipping one side back would head the long way round.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    using Fn = Quaternion (*)(Quaternion, Quaternion, float);
    // One table runs the same expectations over both functions. The pointer type spells out their
    // exact parameters, so changing how either takes its arguments stops this from compiling.
    const std::pair<const char*, Fn> fns[] = {{"Slerp", &Quaternion::Slerp}, {"Lerp", &Quaternion::Lerp}};
    for (const auto& [name, fn] : fns) {
        SCOPED_TRACE(name);
        EXPECT_SAME_ROTATION(fn(a, b, 0.0f), a, 1e-5f);
        EXPECT_SAME_ROTATION(fn(a, b, 1.0f), b, 1e-5f);
        EXPECT_SAME_ROTATION(fn(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-4f);
        EXPECT_SAME_ROTATION(fn(a, b, 3.0f), b, 1e-5f);   // clamped
        EXPECT_SAME_ROTATION(fn(a, b, -1.0f), a, 1e-5f);  // clamped
        EXPECT_SAME_ROTATION(fn(a, negB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-4f);
        // Yaw 270 is 90 to the left, so halfway is -45. The long way would give 135.
        EXPECT_SAME_ROTATION(fn(a, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0), 1e-4f);
        // With equal endpoints the angle between them is 0, and the usual slerp weights would
        // divide by its sine.
        EXPECT_SAME_ROTATION(fn(b, b, 0.3f), b, 1e-5f);
    }
    // Only slerp keeps constant angular speed.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Quaternion::Euler(0, 160, 0), 0.25f)), 40.0f, 1e-3f);
    // At t = 2 the 90-degree turn is carried on to 180, where Slerp would have stopped at b.
    EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 1e-3f);
}

TEST(QuaternionInterpolationTest, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(from, to, 10), Quaternion::Euler(0, 10, 0), 1e-3f);
    // The limit of 100 exceeds the 90 degrees left, so the step ends on the target and doesn't
    // overshoot.
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(from, to, 100), to, 1e-5f);
    EXPECT_SAME_ROTATION(Quaternion::RotateTowards(to, to, 5), to, 1e-5f);
    Quaternion q = from;
    int steps = 0;
    // The loop ends only when Angle returns exactly 0, so the last step must land on the target
    // itself. The cap of 100 keeps a near miss from looping forever.
    while (Quaternion::Angle(q, to) > 0.0f && steps < 100) {
        q = Quaternion::RotateTowards(q, to, 7);
        ++steps;
    }
    // Twelve steps cover 84 degrees and the thirteenth takes the remaining 6.
    EXPECT_EQ(steps, 13);  // ceil(90 / 7), landing exactly
}
