/*
 * Checks colour arithmetic and the text form of the math types. Colours are compared with a small
 * tolerance, so the expected values can be written as plain decimals. The formatting tests fix two
 * decimals per component, no "-0.00", and readable output for values that are not finite.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathAssertions.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

TEST(ColorTest, DefaultsAndConstants) {
    EXPECT_EQ(Color(), Color::black);
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
    EXPECT_EQ(Color::clear.a, 0.0f);
    // Sums are not clamped and alpha is added like the other channels: 1 + 1 gives 2.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::gray, Color(0.5f, 0.5f, 0.5f));
}

TEST(ColorTest, LerpClampsAndBlendsAlpha) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    // Alpha is blended too: halfway from 0 to 1 is 0.5.
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, -1.0f), Color::black);
    // Twice the way from 0 to 0.5 is 1, while alpha stays at 1 because both ends have it.
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::gray, 2.0f), Color::white);
}

TEST(ColorTest, ArithmeticAndApproximateEquality) {
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));  // fades alpha too
    EXPECT_EQ(0.5f * Color::white, Color::white * 0.5f);
    EXPECT_EQ(Color(0.5f, 1, 1) * Color::red, Color(0.5f, 0, 0));
    EXPECT_EQ(Color(1, 1, 1, 1) / 4, Color(0.25f, 0.25f, 0.25f, 0.25f));
    // A difference of 0.000005 counts as equal; the 0.01 in alpha on the next line does not.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), Color(0.500005f, 0.5f, 0.5f));
    EXPECT_NE(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.99f));
}

TEST(MathFormatTest, PrintsTwoDecimals) {
    EXPECT_EQ(fmt::format("{}", Vector2(1, -2.5f)), "(1.00, -2.50)");
    EXPECT_EQ(fmt::format("{}", Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(fmt::format("{}", Quaternion::identity), "(0.00, 0.00, 0.00, 1.00)");
    EXPECT_EQ(fmt::format("{}", Color::red), "(1.00, 0.00, 0.00, 1.00)");
    // 0.125 is exact in binary, so it is a true tie and prints as 0.12. The 0.71 is the sine and
    // cosine of 45 degrees, half the turn.
    EXPECT_EQ(fmt::format("pos {} rot {}", Vector3(0.125f, 10.004f, -7), Quaternion::Euler(0, 90, 0)),
              "pos (0.12, 10.00, -7.00) rot (0.00, 0.71, 0.00, 0.71)");
}

TEST(MathFormatTest, RoundingNoiseDoesNotPrintAsNegativeZero) {
    // Rotating forward by 90 degrees about up leaves about -4e-8 in z.
    EXPECT_EQ(fmt::format("{}", Quaternion::Euler(0, 90, 0) * Vector3::forward), "(1.00, 0.00, 0.00)");
    // -0.004 rounds to zero and loses its sign, while -0.006 rounds to -0.01 and keeps it.
    EXPECT_EQ(fmt::format("{}", Vector3(-0.004f, -0.0f, -0.006f)), "(0.00, 0.00, -0.01)");
}

TEST(MathFormatTest, NonFiniteValuesStillPrint) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(fmt::format("{}", Vector2(std::numeric_limits<float>::quiet_NaN(), -inf)), "(nan, -inf)");
}
