/*
 * Checks how a gradient turns a position from 0 to 1 into a colour. Colour keys and alpha keys are
 * separate lists, each searched on its own, and the results are joined into one colour. Positions
 * outside the range are clamped, and missing keys give opaque white.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

namespace {

TEST(Gradient, ADefaultGradientIsOpaqueWhite) {
    const Gradient g;
    for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(g.Evaluate(t), Color::white) << t;
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    // Given out of order; the alpha inside a colour key is ignored.
    g.SetKeys({{Color(0, 0, 1, 0.1f), 0.8f}, {Color(1, 0, 0, 0.1f), 0.2f}}, {{0.0f, 0.0f}, {1.0f, 0.5f}});
    // The key given second has the earlier time, so keys are sorted when they are set.
    ASSERT_EQ(g.colorKeys().front().time, 0.2f);

    struct Case {
        float t;
        Color expected;
    };
    // Alpha runs from 0 to 1 over the first half, so at 0.2 it is 0.4. Colour runs from 0.2 to
    // 0.8, so 0.5 is its midpoint. NaN is treated as position 0.
    const Case cases[] = {
        {-1.0f, Color(1, 0, 0, 0)},       // clamped to 0: before the first keys
        {0.0f, Color(1, 0, 0, 0)},
        {0.2f, Color(1, 0, 0, 0.4f)},
        {0.5f, Color(0.5f, 0, 0.5f, 1)},  // colour halfway, alpha at its last key
        {0.8f, Color(0, 0, 1, 1)},
        {1.0f, Color(0, 0, 1, 1)},
        {2.0f, Color(0, 0, 1, 1)},
        {std::numeric_limits<float>::quiet_NaN(), Color(1, 0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.expected) << c.t;
}

// No blending: the colour is that of the first key at or after the position, so 0.25 is still red
// and 0.26 is already green.
TEST(Gradient, FixedModeStepsToTheNextKey) {
    Gradient g;
    g.SetColorKeys({{Color::red, 0.25f}, {Color::green, 0.5f}, {Color::blue, 1.0f}});
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.1f), Color::red);
    EXPECT_EQ(g.Evaluate(0.25f), Color::red);
    EXPECT_EQ(g.Evaluate(0.26f), Color::green);
    EXPECT_EQ(g.Evaluate(0.5f), Color::green);
    EXPECT_EQ(g.Evaluate(0.75f), Color::blue);
}

TEST(Gradient, TwoKeysAtOneTimeMakeAHardEdge) {
    Gradient g;
    g.SetColorKeys({{Color::black, 0.0f}, {Color::red, 0.5f}, {Color::blue, 0.5f}, {Color::white, 1.0f}});
    EXPECT_EQ(g.Evaluate(0.5f), Color::red);
    // Halfway from the second 0.5 key, blue, to white; the red key no longer counts past the edge.
    EXPECT_EQ(g.Evaluate(0.75f), Color(0.5f, 0.5f, 1, 1));
}

TEST(Gradient, EmptyKeysFallBackToOpaqueWhite) {
    Gradient g;
    g.SetKeys({{Color::red, 0.5f}}, {{0.5f, 0.5f}});
    EXPECT_EQ(g.Evaluate(0.9f), Color(1, 0, 0, 0.5f)) << "a single key holds everywhere";
    g.SetKeys({}, {});
    EXPECT_EQ(g.Evaluate(0.9f), Color::white);
}

}  // namespace
