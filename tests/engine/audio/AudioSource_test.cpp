/*
 * Plays sources frame by frame and checks when they sound, where their position is and what gets
 * recorded. A frame is 1/60 s of game time, so expected ends are written as frame counts. Many
 * tests step to the last frame on which the source must still play and then one further, which
 * pins the end to a single frame. Others cover the ways playback is held, cut short or refused:
 * pauses, time scale, switching off, and a missing clip.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;

namespace {

// The frames to the end are length / |pitch| * 60: a one-second clip at pitch 0.5 lasts 2 s, or
// 120 frames.
struct TimingCase {
    const char* name;
    float length;
    float pitch;
    int framesToEnd;  // at 60 frames per second
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class AudioSourceTimingTest : public AudioTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AudioSourceTimingTest, ANonLoopingPlayEndsAfterLengthOverPitchOfScaledTime) {
    const TimingCase& c = GetParam();
    auto& source = MakeSource("s", Audio().RegisterClip("clip", c.length));
    source.SetPitch(c.pitch);
    source.Play();
    // One frame short of the end, so the two checks that follow fail if the play ends a frame
    // early or a frame late.
    Frames(c.framesToEnd - 1);
    EXPECT_TRUE(source.isPlaying()) << "ended early";
    Frames(1);
    EXPECT_FALSE(source.isPlaying()) << "still playing at " << Engine().time().time();
    // A finished play puts its position back to 0 instead of leaving it at the clip's end.
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

// The sign of the pitch does not change the duration: 0.5 s at pitch -1 takes the same 30 frames
// as it would at pitch 1.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceTimingTest,
                         ::testing::Values(TimingCase{"OneSecond", 1.0f, 1.0f, 60},
                                           TimingCase{"DoublePitchHalves", 1.0f, 2.0f, 30},
                                           TimingCase{"HalfPitchDoubles", 1.0f, 0.5f, 120},
                                           TimingCase{"NegativePitchSameSpeed", 0.5f, -1.0f, 30},
                                           TimingCase{"ShortClip", 0.25f, 1.0f, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

class AudioSourceTest : public AudioTest {};

TEST_F(AudioSourceTest, TimeScaleZeroHoldsPlaybackAndScaleOneResumesIt) {
    auto& source = MakeSource("s", Audio().RegisterClip("clip", 1.0f));
    source.Play();
    Frames(30);
    Engine().time().SetTimeScale(0.0f);
    // Ten seconds' worth of frames pass with no scaled time, so the position stays at 0.5 s and 30
    // frames remain once the scale is back at 1.
    Frames(600);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    Engine().time().SetTimeScale(1.0f);
    Frames(29);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingAndWrapsItsTimeUntilStopped) {
    auto& source = MakeSource("s", Audio().RegisterClip("loop", 0.5f));
    source.SetLoop(true);
    source.Play();
    Frames(609);  // 10.15 s
    EXPECT_TRUE(source.isPlaying());
    // Twenty whole loops take 10 s of the 10.15, leaving the position at 0.15 s. The looser
    // tolerance allows for the error built up over 609 steps.
    EXPECT_NEAR(source.time(), 0.15f, 1e-3f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    ASSERT_FALSE(Audio().records().empty());
    EXPECT_EQ(Audio().records().back().event, AudioEvent::Stop);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
    auto& source = MakeSource("s", Audio().RegisterClip("clip", 1.0f));
    source.Play();
    // At 45 frames the first play has 15 left. A second Play that merely carried on would end well
    // before the 59 frames checked below.
    Frames(45);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    Frames(59);
    EXPECT_TRUE(source.isPlaying()) << "the second play must last a whole length";
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Audio().plays().size(), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPausePlaysTheRest) {
    auto& source = MakeSource("s", Audio().RegisterClip("clip", 1.0f));
    source.Play();
    Frames(15);
    source.Pause();
    // A source paused by itself reports that it is not playing, unlike one held by the listener
    // pause, which still does.
    EXPECT_FALSE(source.isPlaying());
    Frames(300);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, 1e-4f);
    // 15 frames were played before the pause, so 45 of the 60 remain, however long the pause
    // lasted.
    Frames(44);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, APitchChangeMidwayOnlyChangesTheRestOfThePlay) {
    auto& source = MakeSource("s", Audio().RegisterClip("clip", 1.0f));
    source.Play();
    Frames(30);  // half the clip at pitch 1
    // Working out the whole play anew at pitch 2 would make it 0.5 s long and already over at this
    // point. Just the remaining half is sped up.
    source.SetPitch(2.0f);
    Frames(14);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);  // the other half at pitch 2 takes 0.25 s
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopWithoutTakingTheClip) {
    auto clip = Audio().RegisterClip("music", 5.0f);
    auto shot = Audio().RegisterClip("shot", 0.5f);
    auto& source = MakeSource("gun", clip, {1, 2, 3});
    source.SetVolume(0.8f);
    // The source's own clip is not started, so the one-shot alone makes isPlaying true, and it
    // ends after its 30 frames.
    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.clip(), clip);
    EXPECT_TRUE(source.isPlaying()) << "a one-shot sounds";
    Frames(30);
    EXPECT_FALSE(source.isPlaying());

    ASSERT_EQ(Audio().plays().size(), 1u);
    const AudioRecord r = Audio().plays()[0];
    EXPECT_EQ(r.clip, "shot");
    EXPECT_TRUE(r.oneShot);
    // The source's volume of 0.8 times the scale of 0.5.
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_EQ(r.source, "gun");

    // A null clip is reported in the log and leaves no play in the record.
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(log_.Contains("PlayOneShot was called with a null AudioClip."));
    EXPECT_EQ(Audio().plays().size(), 1u);
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo) {
    // The source has no clip of its own, and both one-shots would outlast the 10 frames, so
    // silence can come from Stop alone.
    auto& source = MakeSource("s");
    source.PlayOneShot(Audio().RegisterClip("a", 2.0f));
    source.PlayOneShot(Audio().RegisterClip("b", 3.0f));
    Frames(10);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ASwitchedOffSourceWarnsAndPlaysNothing) {
    auto& source = MakeSource("s", Audio().RegisterClip("clip", 1.0f));
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log_.Contains("Can not play a disabled audio source"));
    EXPECT_TRUE(Audio().plays().empty());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsIt) {
    auto& source = MakeSource("s", Audio().RegisterClip("clip", 1.0f));
    source.Play();
    source.PlayOneShot(Audio().RegisterClip("b", 1.0f));
    source.gameObject().SetActive(false);
    // Switching off ends the clip and the one-shot for good; coming back does not resume them.
    source.gameObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsSwitchedOn) {
    auto clip = Audio().RegisterClip("flight", 1.0f);
    auto& go = GameObject::Create("grenade");
    // The object is switched off before the source is added, so the clip and the flag are in place
    // the first time it is switched on. The plays come from the two activations below.
    go.SetActive(false);
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetPlayOnAwake(true);
    EXPECT_TRUE(Audio().plays().empty());
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(Audio().plays().size(), 2u);
}

TEST_F(AudioSourceTest, NoClipPlaysNothing) {
    auto& source = MakeSource("s");
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Audio().records().empty());
}

TEST_F(AudioSourceTest, TheListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    auto clip = Audio().RegisterClip("clip", 1.0f);
    auto& held = MakeSource("held", clip);
    auto& ui = MakeSource("ui", clip);
    ui.SetIgnoreListenerPause(true);
    held.Play();
    ui.Play();
    Frames(30);
    Audio().SetListenerPause(true);
    // The other source ignores the pause and finishes its last 30 frames in this stretch. The held
    // one keeps its position at 0.5 s but still counts as playing.
    Frames(60);
    EXPECT_TRUE(held.isPlaying());
    EXPECT_NEAR(held.time(), 0.5f, 1e-4f);
    EXPECT_FALSE(ui.isPlaying());
    Audio().SetListenerPause(false);
    // Half a second of the held clip is left, so it ends on the 30th frame after the pause is
    // lifted.
    Frames(29);
    EXPECT_TRUE(held.isPlaying());
    Frames(1);
    EXPECT_FALSE(held.isPlaying());
}

// Values out of range are brought to the nearest limit, not refused: volume to 0..1, pitch to at
// most 3 and spatial blend to at most 1.
TEST_F(AudioSourceTest, SettersClampToTheirRanges) {
    auto& source = MakeSource("s");
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    source.SetPitch(10.0f);
    EXPECT_FLOAT_EQ(source.pitch(), 3.0f);
    source.SetSpatialBlend(2.0f);
    EXPECT_FLOAT_EQ(source.spatialBlend(), 1.0f);
}

}  // namespace
