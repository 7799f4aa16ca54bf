/*
 * Checks the easing curves as pure functions from progress to value. One test runs a table of
 * eases through the rules they share at and near both ends, another compares single points with
 * known values, and the last varies the overshoot argument of the back curve. No engine or fixture
 * is needed, since Evaluate gets everything through its arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
};

// This list is kept by hand: an ease added to the enum is not covered by the shared checks until
// it has an entry here. The name is only used to label failures.
const std::vector<EaseCase> kAll = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},     {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndApproachesBothContinuously) {
    for (const auto& c : kAll) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, not within a tolerance, so a finished tween lands on its
        // target without a rounding error.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f) << "progress before the start is clamped";
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f) << "progress past the end is clamped";
        // The pinned ends must not hide a jump: the curve itself has to arrive there.
        EXPECT_NEAR(Evaluate(c.ease, 1e-6f), 0.0f, 0.01f);
        // The tolerance is wide because some curves only come close by themselves: OutExpo, as 1 -
        // 2^(-10t), is still about 0.001 short of 1 here.
        EXPECT_NEAR(Evaluate(c.ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

// The InOut curves are mostly sampled at 0.25 or 0.75, because at 0.5 they all pass through the
// same middle value and could not be told apart.
TEST(EaseTest, MidpointsMatchTheCurves) {
    struct Mid {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad gives 2 * 0.25^2 = 0.125 in its first half and 1 - 0.125 = 0.875 at the mirrored
    // point. In and Out mirror each other too: InBounce is 1 - 0.765625 = 0.234375. Back and
    // elastic leave the range 0 to 1 on the way, so only the progress is clamped, not the result.
    const std::vector<Mid> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutExpo, 0.5f, 0.96875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// With no overshoot the value is 1 - 0.5^3 = 0.875, the same as OutCubic. Leaving the argument out
// uses the default, and a larger one must rise above that.
TEST(EaseTest, BackOvershootIsTunable) {
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f) << "no overshoot leaves a cubic";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.5f, 3.0f), Evaluate(Ease::OutBack, 0.5f));
}
