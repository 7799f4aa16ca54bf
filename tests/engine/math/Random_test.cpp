/*
 * Checks a seeded random generator in two ways: that its output is exactly repeatable, and that
 * its draws have the right bounds and spread. The determinism tests compare whole sequences or
 * pinned values with exact equality, so the number and order of draws matter there. The range and
 * shape tests take many draws from fixed seeds and compare counts and averages with tolerances, so
 * a given generator passes or fails the same way on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

using engine::Random;
using engine::Vector2;
using engine::Vector3;

namespace {

// One of every kind of draw, in a fixed order, so sequences compare across the whole API.
std::vector<float> MixedDraws(Random& rng, int rounds) {
    std::vector<float> out;
    for (int i = 0; i < rounds; ++i) {
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so different integers
        // can't round to the same value.
        out.push_back(static_cast<float>(rng.NextUInt() >> 8));
        out.push_back(rng.value());
        out.push_back(rng.Range(-3.0f, 8.0f));
        out.push_back(static_cast<float>(rng.Range(-50, 50)));
        const Vector2 c = rng.insideUnitCircle();
        out.push_back(c.x);
        out.push_back(c.y);
        const Vector3 s = rng.onUnitSphere();
        out.push_back(s.x);
        out.push_back(s.z);
    }
    return out;
}

}  // namespace

TEST(RandomDeterminismTest, SameSeedGivesSameSequence) {
    Random a(1234), b(1234);
    EXPECT_EQ(MixedDraws(a, 500), MixedDraws(b, 500));
}

TEST(RandomDeterminismTest, SeedRestartsTheSequence) {
    Random rng(77);
    const auto first = MixedDraws(rng, 50);
    // Moves the generator on before reseeding, so the test also shows that Seed discards the state
    // left by extra draws.
    MixedDraws(rng, 10);
    rng.Seed(77);
    EXPECT_EQ(MixedDraws(rng, 50), first);
}

TEST(RandomDeterminismTest, NearbySeedsGiveUnrelatedSequences) {
    std::set<std::uint32_t> firsts;
    // Includes zero, neighbouring values and a seed with just the top bit set, which a weak mixing
    // step could map to similar first outputs.
    for (std::uint32_t seed : {0u, 1u, 2u, 3u, 0x80000000u, 0xFFFFFFFFu}) {
        Random rng(seed);
        firsts.insert(rng.NextUInt());
    }
    EXPECT_EQ(firsts.size(), 6u);
}

// Pinned output: if any of these change, every recorded replay and seeded level changes too.
TEST(RandomDeterminismTest, PinnedValues) {
    Random zero(0);
    const std::uint32_t expectedZero[] = {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u};
    for (std::uint32_t e : expectedZero) EXPECT_EQ(zero.NextUInt(), e);

    Random other(12345);
    const std::uint32_t expectedOther[] = {0x89f4befdu, 0x94e95a78u, 0x7a8293bcu, 0xf0f3ccf8u};
    for (std::uint32_t e : expectedOther) EXPECT_EQ(other.NextUInt(), e);

    // All draws below share one generator, so each expected value depends on how many numbers the
    // calls before it consumed. Adding, removing or reordering a call shifts the ones after it.
    // The hexadecimal literals state the floats to the last bit.
    Random mapped(42);
    EXPECT_EQ(mapped.value(), 0x1.a7a16ap-2f);
    EXPECT_EQ(mapped.Range(-5.0f, 5.0f), 0x1.2ca9f4p+2f);
    EXPECT_EQ(mapped.Range(0, 100), 0);
    EXPECT_EQ(mapped.Range(-1000, 1000), 79);
    const Vector3 s = mapped.onUnitSphere();
    EXPECT_EQ(s.x, 0x1.2c0b9cp-1f);
    EXPECT_EQ(s.y, 0x1.7b07dep-2f);
    EXPECT_EQ(s.z, 0x1.710dcap-1f);
}

TEST(RandomRangeTest, ValueCoversTheClosedUnitInterval) {
    Random rng(5);
    // Each extreme starts at the opposite end, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    double sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // Of 200000 draws about 20 should fall below 0.0001, so missing that zone altogether would
    // point to a gap at the end of the range.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}

TEST(RandomRangeTest, FloatRangeStaysInsideItsBounds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {
        {0.0f, 1.0f}, {-5.0f, 5.0f}, {5.0f, -5.0f},  // reversed bounds still work
        {3.0f, 3.0f}, {1e-3f, 1.0001e-3f},             // a range a few ulps wide
        {-FLT_MAX, FLT_MAX},                           // the width overflows float
        {1e6f, 1e6f + 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        Random rng(9);
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = rng.Range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Taken in double because FLT_MAX minus -FLT_MAX overflows float to infinity.
        const double width = double(hi) - double(lo);
        // The draws must come within 1% of either end. Near 1e6 floats are 0.0625 apart, more than
        // 1% of 0.5, so that case has to hit both bounds exactly. For {3, 3} both sides are 0,
        // hence <= and not <.
        EXPECT_LE(seenLo - double(lo), width * 0.01);
        EXPECT_LE(double(hi) - seenHi, width * 0.01);
    }
}

TEST(RandomRangeTest, IntRangeIsHalfOpenAndUniform) {
    Random rng(11);
    std::vector<int> counts(10, 0);
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const int v = rng.Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    for (int c : counts) EXPECT_NEAR(c, n / 10, n / 10 * 0.05);  // about 5 sigma

    std::set<int> seen;
    // Five possible values and 1000 draws: the set must hold -2 and must not hold 3, and negative
    // bounds work as positive ones do.
    for (int i = 0; i < 1000; ++i) seen.insert(rng.Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomRangeTest, IntRangeIsUnbiasedForHugeSpans) {
    // Mapping 32 random bits onto 3 * 2^30 values without rejection gives every third value
    // twice the odds; the residue mod 3 exposes that.
    Random rng(8);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMaxExclusive = 1 << 30;  // kMin + 3 * 2^30
    static_assert(std::int64_t{kMaxExclusive} - kMin == 3ll << 30);
    int counts[3] = {};
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        const int v = rng.Range(kMin, kMaxExclusive);
        ASSERT_LT(v, kMaxExclusive);
        // Widened first because v - kMin can reach 3 * 2^30 - 1, beyond int. The difference is
        // never negative, so the residue is a valid index from 0 to 2.
        ++counts[(static_cast<std::int64_t>(v) - kMin) % 3];
    }
    // Each residue should get about 10000 draws, give or take 500. With the doubled odds one would
    // get about 15000 and the others 7500.
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 3 * 0.05);
}

TEST(RandomRangeTest, IntRangeEdgeCases) {
    Random rng(3);
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Range(9, 2), 9);  // empty range: min
    EXPECT_EQ(rng.Range(7, 8), 7);
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = rng.Range(kMin, kMax);  // span of 2^32 - 1 must not overflow
        ASSERT_NE(v, kMax);
        negative |= v < 0;
        positive |= v > 0;
    }
    // Both signs must turn up, which a span cut down to 31 bits would not give.
    EXPECT_TRUE(negative && positive);
    for (int i = 0; i < 100; ++i) {
        // Works against the top of the int range, where adding an offset to the minimum must stop
        // at kMax - 1.
        const int v = rng.Range(kMax - 3, kMax);
        ASSERT_GE(v, kMax - 3);
        ASSERT_LT(v, kMax);
    }
}

TEST(RandomShapeTest, CircleAndSpherePointsAreInsideAndSpread) {
    Random rng(21);
    const int n = 20000;
    Vector3 circleSum, ballSum, sphereSum;
    int circleOuter = 0, ballOuter = 0;
    std::set<int> octants;
    for (int i = 0; i < n; ++i) {
        const Vector2 c = rng.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        // The comparison adds 0 or 1 to the count. Squared length against 0.81 avoids a square
        // root.
        circleOuter += c.sqrMagnitude() > 0.9f * 0.9f;
        circleSum += c;

        const Vector3 b = rng.insideUnitSphere();
        ASSERT_LE(b.sqrMagnitude(), 1.0f);
        ballOuter += b.sqrMagnitude() > 0.9f * 0.9f;
        ballSum += b;

        const Vector3 s = rng.onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-6f);
        sphereSum += s;
        // Packs the three signs into a number from 0 to 7, so eight distinct values mean that
        // every octant was hit.
        octants.insert(int(s.x > 0) | (int(s.y > 0) << 1) | (int(s.z > 0) << 2));
    }
    // Uniform in area/volume: the outer shell past 0.9 holds 19% of a disc and 27% of a ball.
    EXPECT_NEAR(circleOuter / double(n), 0.19, 0.02);
    // 1 - 0.9^3 = 0.271 for the ball, as 1 - 0.9^2 = 0.19 for the disc. A radius drawn evenly from
    // 0 to 1 would give 0.1 for both, crowding the centre.
    EXPECT_NEAR(ballOuter / double(n), 0.271, 0.02);
    // Opposite points are equally likely, so the average should settle near the centre; a lopsided
    // generator would pull it to one side.
    EXPECT_LT((circleSum / n).magnitude(), 0.02f);
    EXPECT_LT((ballSum / n).magnitude(), 0.02f);
    // The bound is wider here because each point lies a full unit from the centre, so the average
    // scatters more.
    EXPECT_LT((sphereSum / n).magnitude(), 0.03f);
    EXPECT_EQ(octants.size(), 8u);
}
