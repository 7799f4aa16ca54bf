/*
 * Checks the scalar math helpers, mostly at the values where a simple formula goes wrong: ties,
 * negative numbers, the ends of the int range, NaN, infinity and zero lengths. Most tests run a
 * table of inputs and expected outputs and name the failing input in the message. The SmoothDamp
 * tests instead step a motion frame by frame, passing the velocity back in on each call, and check
 * the whole path as well as its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The answer expected for any value outside the int range, whether too large or too small.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// The rounded value serves both the float and the int version of rounding.
struct RoundCase {
    float in;
    float rounded;
};

// Ties go to even: plain "add 0.5 and floor" gets 2.5, -0.5, -2.5 wrong, and a float add
// gets 0.49999997 wrong (it becomes 1).
const std::vector<RoundCase> kRoundCases = {
    {0.5f, 0.0f},         {1.5f, 2.0f},          {2.5f, 2.0f},        {3.5f, 4.0f},
    {-0.5f, 0.0f},        {-1.5f, -2.0f},        {-2.5f, -2.0f},      {-3.5f, -4.0f},
    {2.4f, 2.0f},         {2.6f, 3.0f},          {-2.4f, -2.0f},      {-2.6f, -3.0f},
    {0.49999997f, 0.0f},  {-0.49999997f, 0.0f},  {1.0f, 1.0f},        {0.0f, 0.0f},
    {8388609.0f, 8388609.0f},  // odd integer past 2^23: already whole
    {8388608.5f, 8388608.0f},  // last float with a .5, tie to even
    {1e20f, 1e20f},
};

}  // namespace

TEST(MathfRoundTest, RoundAndRoundToIntTieToEven) {
    for (const auto& c : kRoundCases) {
        EXPECT_EQ(Mathf::Round(c.in), c.rounded) << "Round(" << c.in << ")";
        // 1e20 does not fit an int, and casting the expected value would itself be undefined, so
        // the int check is left out for it.
        if (std::fabs(c.rounded) < 2147483648.0f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.rounded)) << "RoundToInt(" << c.in << ")";
        }
    }
}

TEST(MathfRoundTest, RoundPassesNonFiniteThrough) {
    EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
    EXPECT_EQ(Mathf::Round(kInf), kInf);
    EXPECT_EQ(Mathf::Round(-kInf), -kInf);
}

// A plain cast truncates towards zero and would give -1 for the floor of -1.2, where -2 is right.
TEST(MathfRoundTest, FloorAndCeilToIntGoTheRightWayForNegatives) {
    struct Case {
        float in;
        int floor, ceil;
    };
    const Case cases[] = {{1.7f, 1, 2}, {-1.2f, -2, -1}, {-0.0f, 0, 0}, {-3.0f, -3, -3}, {2.0f, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
}

// In C++ a cast of an out-of-range float to int is undefined. Here such values and both infinities
// give the smallest int, NaN gives 0, and values in range are truncated towards zero.
TEST(MathfConversionTest, ToInt32UncheckedIsDefinedForEveryFloat) {
    struct Case {
        float in;
        std::int32_t out;
    };
    const Case cases[] = {
        {1.9f, 1},
        {-1.9f, -1},
        {-0.5f, 0},
        {2147483520.0f, 2147483520},  // largest float below 2^31
        {-2147483648.0f, kIntMin},    // exactly INT32_MIN, in range
        {2147483648.0f, kIntMin},     // 2^31, just out of range
        {3e9f, kIntMin},
        {-3e9f, kIntMin},
        {1e30f, kIntMin},
        {kInf, kIntMin},
        {-kInf, kIntMin},
        {kNaN, 0},
        {-kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::ToInt32Unchecked(c.in), c.out) << c.in;
}

// The int versions of round, floor and ceil must give the same fixed answers for values an int
// cannot hold.
TEST(MathfConversionTest, RoundingToIntUsesTheSafeConversion) {
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e10f), kIntMin);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), kIntMin);
    EXPECT_EQ(Mathf::CeilToInt(kInf), kIntMin);
}

// The accepted difference grows with the values: 1 in ten million passes, while 20 in ten million,
// a relative 2e-6, does not. Against zero only tiny noise passes, and 1e-30 is already too large.
TEST(MathfCompareTest, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000005f, true},
        {1.0f, 1.00001f, false},
        {1e7f, 1e7f + 1.0f, true},  // relative tolerance scales with magnitude
        {1e7f, 1e7f + 20.0f, false},
        {0.0f, 0.0f, true},
        {0.0f, Mathf::Epsilon, true},  // the absolute floor lets denormal noise through
        {0.0f, 1e-30f, false},
        {-1.0f, 1.0f, false},
        {kNaN, kNaN, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << "symmetric: " << c.b << " vs " << c.a;
    }
}

TEST(MathfBasicsTest, EdgeCasesOfTheSmallHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // A reversed range works as well: 15 is halfway from 20 down to 10.
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A range of zero width answers 0 instead of dividing 0 by 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    // With nothing to compare the answer is 0.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max({3, 9, -2}), 9);
    EXPECT_EQ(Mathf::Min({3.0f, 9.0f, -2.0f}), -2.0f);
    // The smallest int has no positive counterpart in 32 bits, so it comes back unchanged.
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::Abs(-4), 4);
}

TEST(MathfBasicsTest, MoveTowardsStopsOnTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A full step would reach 12; the result stops at 10 exactly.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfBasicsTest, SmoothStepEasesAndClamps) {
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // At 0.25 the curve gives 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);  // 3t^2 - 2t^3, slow start
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

// Repeat wraps into the range from 0 up to but not including length, also for negative input: -4
// with length 3 gives 2. PingPong goes up and back over twice the length: 4 is one past the turn
// at 3, so 2, and 3 itself gives 3.
TEST(MathfWrapTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},   {1.0f, 3.0f, 1.0f, 1.0f},   {4.0f, 3.0f, 1.0f, 2.0f},
        {6.0f, 3.0f, 0.0f, 0.0f},   {-1.0f, 3.0f, 2.0f, 1.0f},  {-4.0f, 3.0f, 2.0f, 2.0f},
        {3.0f, 3.0f, 0.0f, 3.0f},   {7.5f, 3.0f, 1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << "PingPong(" << c.t << ", " << c.length << ")";
    }
}

TEST(MathfWrapTest, RepeatNeverReturnsLength) {
    // A tiny negative t rounds to t + length == length; it must wrap to 0 instead.
    EXPECT_EQ(Mathf::Repeat(-1e-8f, 360.0f), 0.0f);
    EXPECT_EQ(Mathf::Repeat(-1e-8f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);  // no NaN from 0/0
}

// Results lie above -180 and up to 180 inclusive, so an exact half turn is reported as +180 in
// either direction. From 0 to 181 the short way is -179, and whole turns such as 1080 drop out.
TEST(MathfAngleTest, DeltaAngleTakesTheShortWay) {
    struct Case {
        float from, to, delta;
    };
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
        {1080.0f, 90.0f, 90.0f}, {-90.0f, 90.0f, 180.0f}, {45.0f, 45.0f, 0.0f},  {0.0f, 181.0f, -179.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST(MathfAngleTest, LerpAndMoveTowardsAngleCrossZero) {
    // The result is not wrapped: halfway along the 20 degrees from 350 to 10 is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-4f);  // clamped at the target
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The remaining 20 degrees fit into the step of 30, so the target is returned as it was given,
    // 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
}

// Steps SmoothDamp at a fixed frame rate and records the path.
class MathfSmoothDampTest : public ::testing::Test {
protected:
    // Entry 0 is the start and entry i the position after i frames. Velocity is reset for each run
    // and left at its final value for the test to inspect.
    std::vector<float> Run(float start, float target, float smoothTime, float maxSpeed, float dt, int frames) {
        std::vector<float> path{start};
        float x = start;
        velocity = 0.0f;
        for (int i = 0; i < frames; ++i) {
            x = Mathf::SmoothDamp(x, target, velocity, smoothTime, maxSpeed, dt);
            path.push_back(x);
        }
        return path;
    }
    float velocity = 0.0f;
};

// For a motion that starts at rest, each frame must move towards the target or stand still, and
// never past it.
TEST_F(MathfSmoothDampTest, ConvergesMonotonicallyWithoutOvershoot) {
    struct Case {
        float start, target, smoothTime, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.3f, 1.0f / 60.0f},  {10.0f, -5.0f, 0.3f, 1.0f / 60.0f},
        {0.0f, 1.0f, 0.05f, 1.0f / 30.0f},  {0.0f, 100.0f, 1.0f, 1.0f / 144.0f},
        {0.0f, 10.0f, 0.1f, 0.5f},          // frame much longer than the spring: must land, not bounce
        {0.0f, 10.0f, 0.0f, 1.0f / 60.0f},  // zero smooth time is clamped, not a division by zero
        {5.0f, 5.0f, 0.3f, 1.0f / 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " smooth " << c.smoothTime << " dt " << c.dt);
        // Ten smooth times plus one second: 0.3 at 60 frames a second gives about 240 frames, and
        // the half-second frames give 4. The lower limit of 0.01 keeps the count sensible for a
        // smooth time of zero.
        const int frames = static_cast<int>(std::ceil((10.0f * Mathf::Max(c.smoothTime, 0.01f) + 1.0f) / c.dt));
        const auto path = Run(c.start, c.target, c.smoothTime, Mathf::Infinity, c.dt, frames);
        // Multiplying by the direction lets the same two checks serve rising and falling motions.
        // With start equal to target it is 1, and both differences must be 0.
        const float dir = Mathf::Sign(c.target - c.start);
        for (size_t i = 1; i < path.size(); ++i) {
            ASSERT_GE((path[i] - path[i - 1]) * dir, 0.0f) << "moved backwards at frame " << i;
            ASSERT_LE((path[i] - c.target) * dir, 0.0f) << "overshot at frame " << i;
        }
        EXPECT_NEAR(path.back(), c.target, 1e-3f);
        EXPECT_TRUE(std::isfinite(velocity));
    }
}

TEST_F(MathfSmoothDampTest, ArrivingFastLandsOnTheTargetInsteadOfPassingIt) {
    // Already rushing towards a close target (e.g. the target just stopped): the raw spring
    // would carry past it; the follow must stop dead there.
    for (float speed : {20.0f, 100.0f}) {
        // At speed 100 one frame could cover about 1.67 units, more than the whole distance of 1;
        // at 20 the target is reached over several frames.
        float x = 0.0f, v = speed;
        for (int i = 0; i < 120; ++i) {
            x = Mathf::SmoothDamp(x, 1.0f, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
            ASSERT_LE(x, 1.0f) << "speed " << speed << " frame " << i;
        }
        EXPECT_EQ(x, 1.0f) << "speed " << speed;
        // Any speed left over would carry the value away from the target on the next frame.
        EXPECT_EQ(v, 0.0f) << "speed " << speed;
    }
}

TEST_F(MathfSmoothDampTest, MaxSpeedCapsTheSpeed) {
    const float dt = 1.0f / 60.0f;
    // 600 frames are ten seconds; 100 units at 20 a second take at least five, so there is time
    // left to settle.
    const auto path = Run(0.0f, 100.0f, 0.5f, 20.0f, dt, 600);
    for (size_t i = 1; i < path.size(); ++i) {
        // Speed is recomputed from rounded positions, hence the 0.1 percent of slack.
        ASSERT_LE((path[i] - path[i - 1]) / dt, 20.0f * 1.001f) << "frame " << i;
    }
    // Without the cap the spring covers most of the distance in a second; with it, about 20 units.
    EXPECT_LT(path[60], 25.0f);
    EXPECT_NEAR(path.back(), 100.0f, 1e-2f);
}

TEST_F(MathfSmoothDampTest, ZeroDeltaTimeChangesNothing) {
    // With no time passed the motion must stay as it is, so that it can go on at speed 3 in the
    // next real frame.
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    // At rest on the target: no 0/0 from the landing check.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(10.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

// The angle climbs from 350 through 360 towards 370 without being wrapped, which is why each value
// can be compared with the previous one. The end is compared through DeltaAngle, since 370 and 10
// name the same direction.
TEST_F(MathfSmoothDampTest, AngleVersionTurnsTheShortWay) {
    float angle = 350.0f, v = 0.0f, previous = angle;
    for (int i = 0; i < 300; ++i) {
        angle = Mathf::SmoothDampAngle(angle, 10.0f, v, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(angle, previous) << "turned the long way at frame " << i;
        previous = angle;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}
