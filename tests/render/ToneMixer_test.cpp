/*
 * Runs a ToneMixer at a low sample rate and compares what it mixes with the samples MakeTone
 * builds for the same clip name, length and rate. Playback moves on only when samples are mixed,
 * so each test sets a voice's position by how many it asks for between Play, Pause, UnPause and
 * Stop. The source pointer ties those calls to the voices they act on.
 */
#include "render/ToneMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/Tones.h"

using engine::AudioSinkPlay;
using render::ToneMixer;

namespace {

constexpr int kRate = 2000;
const int kA = 0, kB = 0;  // two sources: only their addresses count
const void* const a = &kA;
const void* const b = &kB;

AudioSinkPlay Clip(const void* source, const char* name, float length, bool oneShot = false) {
    AudioSinkPlay p;
    p.source = source;
    p.clip = name;
    p.length = length;
    p.oneShot = oneShot;
    return p;
}

class ToneMixerTest : public ::testing::Test {
protected:
    std::vector<float> Mix(std::size_t count) {
        // Filled with a value far outside -1 to 1, so samples the mixer leaves unwritten show up
        // as loudness instead of passing for silence.
        std::vector<float> out(count, 123.0f);
        mixer_.Mix(out.data(), count);
        return out;
    }
    static float Loudness(const std::vector<float>& s) {
        float sum = 0.0f;
        // Absolute values, so positive and negative samples cannot cancel out: the sum is zero
        // only when every sample is.
        for (float x : s) sum += std::fabs(x);
        return sum;
    }
    ToneMixer mixer_{kRate};
};

TEST_F(ToneMixerTest, AVoicePlaysItsClipsSoundOnceAtItsGainAndPitch) {
    const auto tone = render::MakeTone("Shot_Rifle", 0.3f, kRate);
    mixer_.Play(Clip(a, "Shot_Rifle", 0.3f));
    EXPECT_EQ(Mix(tone.size()), tone);
    EXPECT_EQ(mixer_.voiceCount(), 0u) << "ended with its sound";
    EXPECT_EQ(Loudness(Mix(100)), 0.0f) << "silence is written, not left";

    auto half = Clip(a, "Shot_Rifle", 0.3f);
    half.gain = 0.5f;
    mixer_.Play(half);
    const auto quiet = Mix(tone.size());
    for (std::size_t i = 0; i < tone.size(); i += 37) EXPECT_FLOAT_EQ(quiet[i], tone[i] * 0.5f);

    auto fast = Clip(a, "Shot_Rifle", 0.3f);
    fast.pitch = -2.0f;  // as fast as +2
    mixer_.Play(fast);
    // Called only to move playback on: at double speed, about 300 output samples use up the clip's
    // 600 or so.
    Mix(tone.size() / 2);
    EXPECT_EQ(mixer_.voiceCount(), 0u) << "at pitch 2 it ends in half the time";

    auto still = Clip(a, "Shot_Rifle", 0.3f);
    still.pitch = 0.0f;
    mixer_.Play(still);
    EXPECT_EQ(mixer_.voiceCount(), 0u) << "at pitch 0 nothing sounds";
}

TEST_F(ToneMixerTest, ALoopSoundsUntilItsSourceStops) {
    auto loop = Clip(a, "Explosion", 0.1f);
    loop.loop = true;
    mixer_.Play(loop);
    Mix(kRate);  // ten times its length
    // 200 samples are one full 0.1 s round of the loop, so a quiet stretch inside the sound cannot
    // fail this.
    EXPECT_GT(Loudness(Mix(200)), 0.0f);
    mixer_.Stop(a, false);
    EXPECT_EQ(Loudness(Mix(200)), 0.0f);
}

TEST_F(ToneMixerTest, PauseHoldsTheSourcesVoicesWhereTheyAreAndTheClipReplacesItself) {
    const auto tone = render::MakeTone("Explosion", 1.0f, kRate);
    mixer_.Play(Clip(a, "Explosion", 1.0f));
    mixer_.Play(Clip(b, "Explosion", 1.0f));
    // Stopped before anything is mixed, so b adds nothing to the samples compared below, while a's
    // voice has to survive.
    mixer_.Stop(b, false);
    Mix(300);
    mixer_.Pause(a);
    EXPECT_EQ(Loudness(Mix(300)), 0.0f);
    mixer_.Play(Clip(a, "Heal", 0.5f, /*oneShot=*/true));
    EXPECT_EQ(Loudness(Mix(300)), 0.0f) << "a one-shot on a paused source waits";
    mixer_.UnPause(a);
    std::vector<float> resumed = Mix(300);
    const auto heal = render::MakeTone("Heal", 0.5f, kRate);
    // The 600 samples mixed during the pause moved neither voice: the clip goes on from sample 300
    // and the one-shot starts at 0, so resumed[29] is tone[329] + heal[29]. The clamp is needed
    // because two tones together can pass 1.
    for (std::size_t i = 0; i < 300; i += 29) EXPECT_NEAR(resumed[i], std::clamp(tone[300 + i] + heal[i], -1.0f, 1.0f), 1e-5f);

    mixer_.Play(Clip(a, "Explosion", 1.0f));
    EXPECT_EQ(mixer_.voiceCount(), 2u) << "the clip restarted in its own place, the one-shot sounds on";
    mixer_.Stop(a, /*clipOnly=*/true);
    EXPECT_EQ(mixer_.voiceCount(), 1u);
}

TEST_F(ToneMixerTest, AReplayUnpausesTheSourcesOneShots) {
    mixer_.Play(Clip(a, "Heal", 1.0f, true));
    mixer_.Pause(a);
    mixer_.Play(Clip(a, "Shot_Rifle", 0.3f));
    // With the clip's own voice gone, whatever still sounds can only be the one-shot.
    mixer_.Stop(a, true);
    EXPECT_GT(Loudness(Mix(100)), 0.0f);
}

TEST_F(ToneMixerTest, TheOldestVoiceGivesWayBeyondTheCap) {
    // One-shots, because a plain clip would replace itself on the same source and the count would
    // stay at one.
    for (std::size_t i = 0; i < ToneMixer::kMaxVoices + 6; ++i) mixer_.Play(Clip(a, "Shot_Rifle", 0.3f, true));
    EXPECT_EQ(mixer_.voiceCount(), ToneMixer::kMaxVoices);
    for (float s : Mix(600)) ASSERT_LE(std::fabs(s), 1.0f);
}

}  // namespace
