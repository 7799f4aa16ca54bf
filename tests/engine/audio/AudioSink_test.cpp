/*
 * Attaches a recording sink to the fixture's audio system and checks what sources cause it to be
 * told: which calls, in what order, and with what gain. The sink hears some stops that the
 * system's own record leaves out, so the tests read the sink's calls rather than the records. The
 * last test turns this round and compares the records of one script run with and without a sink.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/core/Prefab.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/audio/RecordingSink.h"

using namespace engine;

namespace {

// The sink is a member here and the audio system belongs to the base class, so the sink is
// destroyed first. The destructor therefore ends the engine while the sink can still listen, then
// detaches it, so that the system is not left pointing at a dead object. The base destructor's own
// reset then finds nothing left to do.
class AudioSinkTest : public AudioTest {
protected:
    AudioSinkTest() { Audio().SetSink(&sink_); }
    ~AudioSinkTest() override {
        engine_.reset();  // the shutdown's stops still reach the sink
        Audio().SetSink(nullptr);
    }
    RecordingSink sink_;
};

TEST_F(AudioSinkTest, HearsEveryPlayStopAndPauseOfASourceInRecordOrder) {
    auto clip = Audio().RegisterClip("Reload_Rifle", 2.0f);
    auto shot = Audio().RegisterClip("Shot_Rifle", 0.3f);
    AudioSource& source = MakeSource("Gun", clip);
    source.SetVolume(0.8f);
    source.SetPitch(1.5f);
    source.SetLoop(true);

    source.Play();
    source.PlayOneShot(shot, 0.5f);
    // The clip and the one-shot are both sounding, yet pausing, resuming and stopping send one
    // call per source, not one per sound.
    source.Pause();
    source.UnPause();
    source.Stop();

    EXPECT_EQ(sink_.Whats(), (std::vector<std::string>{"play", "play", "pause", "unpause", "stop"}));
    for (const auto& c : sink_.calls) EXPECT_EQ(c.source, &source) << c.what;
    const auto plays = sink_.Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Reload_Rifle");
    EXPECT_FLOAT_EQ(plays[0].length, 2.0f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FALSE(plays[0].oneShot);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.8f) << "no mixer: the volume alone";
    EXPECT_EQ(plays[1].clip, "Shot_Rifle");
    EXPECT_FLOAT_EQ(plays[1].length, 0.3f);
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FALSE(plays[1].loop) << "a one-shot never loops";
    // The source's volume times the one-shot's scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(plays[1].gain, 0.4f);
}

TEST_F(AudioSinkTest, HearsTheStopsTheRecordDoesNotShow) {
    auto a = Audio().RegisterClip("A", 5.0f);
    auto b = Audio().RegisterClip("B", 5.0f);
    AudioSource& source = MakeSource("Source", a);
    source.Play();
    source.PlayOneShot(b);
    source.SetClip(b);  // the clip stops, the one-shot sounds on
    EXPECT_EQ(sink_.Whats().back(), "stop clip");
    source.gameObject().SetActive(false);
    EXPECT_EQ(sink_.Whats().back(), "stop") << "switched off, everything it played stops";

    AudioSource& other = MakeSource("Other", a);
    other.Play();
    // Counting from here shows that destroying a playing source sends exactly one stop, not one
    // for the switch-off and another for the removal.
    const auto before = sink_.calls.size();
    Destroy(other.gameObject());
    // A frame is run so that the destruction has taken place before the calls are counted.
    Frames(1);
    ASSERT_EQ(sink_.calls.size(), before + 1);
    EXPECT_EQ(sink_.calls.back().what, "stop");
    EXPECT_EQ(sink_.calls.back().source, &other);

    AudioSource& quiet = MakeSource("Quiet", a);
    quiet.gameObject().SetActive(false);
    quiet.SetClip(b);
    // Still the count from the destroyed source: neither switching off nor changing the clip adds
    // a call when nothing sounds.
    EXPECT_EQ(sink_.calls.size(), before + 1) << "a source with nothing playing tells the sink nothing";
}

// The expected gain is the volume times 10^(dB/20) for each fader on the way up. One fader at -6
// dB gives about 0.501 and two give about 0.251, which is why the comparison allows 0.01.
struct GainCase {
    const char* name;
    float volume;
    bool mute;
    bool routed;      // to the "SFX" group under the master; otherwise no group
    float groupDb;    // the SFX fader
    float masterDb;   // the master fader
    float gain;
    friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }
};

class AudioSinkGainTest : public AudioSinkTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioSinkGainTest, IsTheVolumeTimesTheFadersUpToTheMaster) {
    const GainCase& c = GetParam();
    auto mixer = Audio().CreateMixer("Mixer");
    auto sfx = mixer->AddGroup("SFX");
    mixer->ExposeVolume("sfx", sfx);
    mixer->ExposeVolume("master", mixer->masterGroup());
    mixer->SetFloat("sfx", c.groupDb);
    mixer->SetFloat("master", c.masterDb);
    // Volume, mute and routing are all set before Play, because the gain checked is the one handed
    // over with the play call.
    AudioSource& source = MakeSource("Source", Audio().RegisterClip("Clip", 1.0f));
    source.SetVolume(c.volume);
    source.SetMute(c.mute);
    // Without a group the SFX fader has no say but the master still does: volume 0.5 under a
    // master at -6 dB gives about 0.25, even with SFX at -80.
    if (c.routed) source.SetOutputAudioMixerGroup(sfx);
    source.Play();
    // A muted source still reports its play, with a gain of 0, so the sink hears of it in the
    // muted case too.
    ASSERT_EQ(sink_.Plays().size(), 1u);
    EXPECT_NEAR(sink_.Plays()[0].gain, c.gain, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSinkGainTest,
    ::testing::Values(GainCase{"FlatFaders", 0.6f, false, true, 0.0f, 0.0f, 0.6f},
                      GainCase{"GroupAtMinus6Db", 1.0f, false, true, -6.0f, 0.0f, 0.5f},
                      GainCase{"MasterAtMinus6Db", 1.0f, false, true, 0.0f, -6.0f, 0.5f},
                      GainCase{"BothAtMinus6Db", 1.0f, false, true, -6.0f, -6.0f, 0.25f},
                      GainCase{"GroupAtMinus80Db", 1.0f, false, true, -80.0f, 0.0f, 0.0f},
                      GainCase{"MasterAtMinus80DbUnderABoost", 1.0f, false, true, 20.0f, -80.0f, 0.0f},
                      GainCase{"Muted", 1.0f, true, true, 0.0f, 0.0f, 0.0f},
                      GainCase{"UnroutedUnderTheMaster", 0.5f, false, false, -80.0f, -6.0f, 0.25f},
                      GainCase{"UnroutedWithTheMasterOff", 1.0f, false, false, 0.0f, -80.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The same plays with and without a sink leave the same record.
TEST_F(AudioTest, WithoutASinkTheRecordIsTheSame) {
    auto clip = Audio().RegisterClip("Clip", 1.0f);
    // Runs the script once and returns its record as comparable strings. Records are cleared at
    // the start so the second run does not carry the first one's, and the sink is detached before
    // returning.
    auto run = [&](AudioSink* sink) {
        Audio().SetSink(sink);
        Audio().ClearRecords();
        AudioSource& source = MakeSource("Source", clip);
        source.Play();
        source.Pause();
        source.PlayOneShot(clip);
        source.UnPause();
        source.SetClip(nullptr);
        source.Stop();
        Audio().PlayClipAtPoint(clip, Vector3(1, 2, 3));
        Frames(2);
        source.gameObject().SetActive(false);
        Audio().SetSink(nullptr);
        std::vector<std::string> out;
        // Event, clip, source and volume are compared. Time and frame are left out, since the
        // second run happens later on the same clock and would differ there.
        for (const auto& r : Audio().records())
            out.push_back(std::to_string(static_cast<int>(r.event)) + r.clip + r.source + std::to_string(r.volume));
        return out;
    };
    RecordingSink sink;
    const auto without = run(nullptr);
    const auto with = run(&sink);
    // Two empty records would also be equal, so this makes sure the script recorded something; the
    // check on the sink's calls does the same for the listening side.
    EXPECT_FALSE(without.empty());
    EXPECT_EQ(with, without);
    EXPECT_FALSE(sink.calls.empty());
}

}  // namespace
