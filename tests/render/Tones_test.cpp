/*
 * Checks tone making in its two steps: a clip name is sorted into a ToneKind, and a kind, length,
 * rate and seed become samples. The first step runs over a table of names, the second over each
 * listed kind at three lengths. Plain tests then cover rejected input and the overload that takes
 * a clip name and no seed.
 */
#include "render/Tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using render::MakeTone;
using render::ToneKind;

namespace {

struct KindCase {
    const char* clip;
    ToneKind kind;
    // GoogleTest finds this by argument-dependent lookup and prints the clip's name for a failing
    // case, not the raw bytes of the struct.
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.clip; }
};

class ToneKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ToneKindTest, IsToldFromTheClipName) {
    // Comparing the kinds' names lets a failure print readable words, and the std::string makes it
    // a comparison of text, not of pointers.
    EXPECT_EQ(render::ToString(render::ToneKindOf(GetParam().clip)), std::string(render::ToString(GetParam().kind)));
}

// The game's catalogue, and the names its unit views may carry.
INSTANTIATE_TEST_SUITE_P(
    Clips, ToneKindTest,
    ::testing::Values(KindCase{"Shot_Pistol", ToneKind::Shot}, KindCase{"Shot_Shotgun", ToneKind::Shot},
                      KindCase{"Shot_Rocket", ToneKind::Shot}, KindCase{"Reload_Rifle", ToneKind::Reload},
                      KindCase{"Weapon_Pick", ToneKind::Reload}, KindCase{"Weapon_Drop", ToneKind::Reload},
                      KindCase{"Weapon_Empty", ToneKind::Click}, KindCase{"ButtonClick", ToneKind::Click},
                      KindCase{"AdButton", ToneKind::Click}, KindCase{"Impact_Ground", ToneKind::Hit},
                      KindCase{"EnemyHit_2", ToneKind::Hit}, KindCase{"Explosion", ToneKind::Explosion},
                      KindCase{"GrenadeExplosion", ToneKind::Explosion}, KindCase{"Intro_Boss", ToneKind::Voice},
                      KindCase{"enemy_voice_3", ToneKind::Voice}, KindCase{"LevelComplete", ToneKind::Beep},
                      KindCase{"ThrowGrenade", ToneKind::Beep}, KindCase{"KillCam", ToneKind::Beep},
                      KindCase{"", ToneKind::Beep}),
    [](const auto& info) { return info.param.clip[0] ? std::string(info.param.clip) : std::string("Empty"); });

struct ToneCase {
    ToneKind kind;
    float length;
};

class ToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneTest, IsAsLongAsTheClipCappedAudibleAndWithinTheRange) {
    const auto [kind, length] = GetParam();
    constexpr int kRate = 22050;
    const auto samples = MakeTone(kind, length, kRate, 7u);
    // A part sample counts as a whole one: 0.15 s at 22050 is 3307.5, so 3308 samples. A length
    // above the cap is expected to give the cap's count.
    const float expected = std::ceil(std::min(length, render::kMaxToneSeconds) * kRate);
    EXPECT_EQ(static_cast<float>(samples.size()), expected);
    float peak = 0.0f;
    for (float s : samples) {
        // Has to come before the peak: std::max(peak, NaN) keeps peak, so a NaN would slip through
        // the range check below.
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.05f) << "silent";
    EXPECT_EQ(MakeTone(kind, length, kRate, 7u), samples) << "the same seed, the same sound";
}

// Seven kinds at three lengths make 21 cases. The kinds are listed by hand, so a new one is tested
// only once it is added here.
std::vector<ToneCase> EveryKindAtThreeLengths() {
    std::vector<ToneCase> cases;
    for (ToneKind kind : {ToneKind::Shot, ToneKind::Reload, ToneKind::Hit, ToneKind::Explosion, ToneKind::Voice,
                          ToneKind::Click, ToneKind::Beep})
        for (float length : {0.15f, 1.8f, 12.0f}) cases.push_back({kind, length});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToneTest, ::testing::ValuesIn(EveryKindAtThreeLengths()), [](const auto& info) {
    // GoogleTest wants unique names without dots, so the length is written in hundredths of a
    // second: 0.15 becomes "15cs" and 12.0 becomes "1200cs".
    return std::string(render::ToString(info.param.kind)) + "_" +
           std::to_string(static_cast<int>(info.param.length * 100)) + "cs";
});

TEST(ToneTest, BadInputIsNoSound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair has one bad value beside a good one, so a failure points to a single cause. The
    // first spells out std::pair to give the bare braces after it their type.
    for (auto [length, rate] : {std::pair{0.0f, 44100}, {-1.0f, 44100}, {nan, 44100}, {inf, 44100}, {1.0f, 0}, {1.0f, -8000}})
        EXPECT_TRUE(MakeTone("Shot_Rifle", length, rate).empty()) << length << " s at " << rate;
}

TEST(ToneTest, EachClipHasItsOwnNoiseAndAlwaysTheSame) {
    const auto rifle = MakeTone("Shot_Rifle", 0.3f, 22050);
    EXPECT_EQ(MakeTone("Shot_Rifle", 0.3f, 22050), rifle);
    // Length and rate are equal, so only the clip name can make the two sounds differ.
    EXPECT_NE(MakeTone("Shot_Pistol", 0.3f, 22050), rifle);
}

}  // namespace
