/*
 * Compares curve evaluation with values worked out by hand, then checks how a curve's key list
 * behaves while it is edited. A table of curve, time and expected value feeds one parameterised
 * test, so a new evaluation case needs only a new row. The editing test carries a single curve
 * through a chain of adds, moves and removals, so each expected index depends on the keys left by
 * the steps before it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

namespace {

struct PointCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
    friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Expected values worked by hand from the Hermite basis h00, h10, h01, h11 at s = (t - t0) / (t1 - t0).
class AnimationCurvePointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(AnimationCurvePointTest, EvaluatesTheHermiteSegmentOrHoldsTheEnds) {
    const PointCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
}

// Keyframe takes time, value, in tangent, out tangent: this segment leaves the first key at slope
// 2 and reaches the second at slope -1. Both slopes are multiplied by the 2 s span in the sums
// below.
const AnimationCurve kTangents{Keyframe(0, 0, 0, 2), Keyframe(2, 1, -1, 0)};
const AnimationCurve kThreeKeys{Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, 4)};

// For the second segment of the three keys at time 2, s = (2 - 1) / (3 - 1) = 0.5 and the value is
// 0.5*10 + 0.5*4 = 7. The unsorted row holds the same keys, so it must give the same 7.
INSTANTIATE_TEST_SUITE_P(
    Points, AnimationCurvePointTest,
    ::testing::Values(
        // s = 0.5: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1)
        PointCase{"TangentsMidpoint", kTangents, 1.0f, 1.25f},
        // s = 0.25: 0.140625*2*2 + 0.15625*1 + (-0.046875)*2*(-1)
        PointCase{"TangentsQuarter", kTangents, 0.5f, 0.8125f},
        PointCase{"EaseQuarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        PointCase{"EaseScaled", AnimationCurve::EaseInOut(1, 2, 3, 6), 2.0f, 4.0f},
        PointCase{"LinearIsExact", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        PointCase{"ConstantHolds", AnimationCurve::Constant(0, 5, 3), 2.7f, 3.0f},
        PointCase{"SecondSegmentChosen", kThreeKeys, 2.0f, 7.0f},
        PointCase{"OnAMiddleKey", kThreeKeys, 1.0f, 10.0f},
        PointCase{"ClampedBefore", kThreeKeys, -5.0f, 0.0f},
        PointCase{"ClampedAfter", kThreeKeys, 100.0f, 4.0f},
        PointCase{"StepHoldsStart", AnimationCurve{Keyframe(0, 1, 0, kInf), Keyframe(1, 5)}, 0.99f, 1.0f},
        PointCase{"SingleKeyEverywhere", AnimationCurve{Keyframe(2, 7)}, -1.0f, 7.0f},
        PointCase{"EmptyIsZero", AnimationCurve{}, 0.5f, 0.0f},
        PointCase{"UnsortedKeysAreSorted", AnimationCurve{Keyframe(3, 4), Keyframe(0, 0), Keyframe(1, 10)}, 2.0f,
                  7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurveTest, AddKeyKeepsOrderRefusesDuplicateTimesAndSmoothsInteriorKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 4, 8);
    EXPECT_EQ(curve.AddKey(2, 1), 1);
    EXPECT_EQ(curve.AddKey(2, 9), -1) << "a second key at one time";
    EXPECT_EQ(curve.length(), 3);
    // The inserted key's own value of 1 plays no part in its tangent: (8 - 0) / (4 - 0) = 2.
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f) << "slope between the neighbours";
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1.0f);

    EXPECT_EQ(curve.AddKey(6, 3), 3) << "past the end";
    EXPECT_FLOAT_EQ(curve[3].inTangent, 0.0f) << "an end key is flat";
    EXPECT_FLOAT_EQ(curve.Evaluate(10), 3.0f);

    // The key times were 0, 2, 4, 6. Moving the first to 5 leaves 2, 4, 5, 6, so the moved key is
    // now at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 0)), 2) << "re-sorted";
    EXPECT_FLOAT_EQ(curve[0].time, 2.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(4, 0)), 0) << "the time is taken: the key stays";
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 3);
    // Keys at 4, 5 and 6 remain, so 3 is the first index past the end.
    EXPECT_THROW(curve.RemoveKey(3), std::out_of_range);
    EXPECT_THROW((void)curve[-1], std::out_of_range);
}

}  // namespace
