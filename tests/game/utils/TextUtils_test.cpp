/*
 * Checks that the golden gradient is one shared object and that its colours blend as expected.
 */
#include "game/utils/TextUtils.h"

#include <gtest/gtest.h>

using engine::Color;

namespace {

class TextUtilsTest : public ::testing::Test {
protected:
    // The gradient outlives a test, and one test switches its mode to Fixed; without a reset on
    // both sides the colour test could read stepped values.
    TextUtilsTest() { TextUtils::ResetSharedState(); }
    ~TextUtilsTest() override { TextUtils::ResetSharedState(); }
};

TEST_F(TextUtilsTest, GoldenGradientIsMadeOnceAndShared) {
    auto first = TextUtils::GoldenGradient();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextUtils::GoldenGradient(), first);
    // A change made through one caller shows to the next.
    first->mode = engine::GradientMode::Fixed;
    EXPECT_EQ(TextUtils::GoldenGradient()->mode, engine::GradientMode::Fixed);
}

TEST_F(TextUtilsTest, GoldenGradientShinesWhiteBetweenTwoGoldKeys) {
    const auto g = TextUtils::GoldenGradient();
    ASSERT_EQ(g->colorKeys().size(), 3u);
    const Color gold(0.93f, 1, 0, 1);
    struct Case {
        float t;
        Color expected;
    };
    // 0.475 lies halfway between the keys at 0.4 and 0.55, so red is (0.93 + 1) / 2 = 0.965 and
    // blue 0.5. Outside the keys the end colours hold.
    const Case cases[] = {
        {0.0f, gold},  {0.4f, gold}, {0.475f, Color(0.965f, 1, 0.5f, 1)}, {0.55f, Color::white},
        {0.7f, gold},  {1.0f, gold},
    };
    for (const Case& c : cases) EXPECT_EQ(g->Evaluate(c.t), c.expected) << c.t;
}

}  // namespace
