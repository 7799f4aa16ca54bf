/*
 * Tests what the audio system keeps: clips by name, a record of events, mixers by name, and which
 * system counts as current. Catalogue tests mostly build a system of their own beside the
 * fixture's, so the shipped clips do not mix with the test's. Text handed straight to LoadClips
 * throws when it is broken, while a catalogue found through a data folder is logged and the system
 * carries on. Record tests use the fixture's system, because sources play through it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;

namespace {

class AudioCatalogueTest : public AudioTest {};

TEST_F(AudioCatalogueTest, ClipsComeByNameAsOneSharedClip) {
    // Built without a data folder, this system knows just the clips loaded below, which lets the
    // test compare the full list of names.
    AudioSystem audio(Engine().time());
    audio.LoadClips(R"({"Shot": 0.4, "Reload": 1.25})", "test.json");
    auto shot = audio.GetClip("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name(), "Shot");
    EXPECT_FLOAT_EQ(shot->length(), 0.4f);
    EXPECT_EQ(audio.GetClip("Shot"), shot);
    EXPECT_EQ(audio.GetClip("shot"), nullptr) << "names are exact";
    EXPECT_EQ(audio.GetClip("Missing"), nullptr);
    // The names come out in alphabetical order, though the text lists Shot first.
    EXPECT_EQ(audio.ClipNames(), (std::vector<std::string>{"Reload", "Shot"}));

    // Registering a name again puts a new clip in its place. Holders of the old one keep an object
    // whose length is still 0.4.
    auto replaced = audio.RegisterClip("Shot", 0.2f);
    EXPECT_EQ(audio.GetClip("Shot"), replaced);
    EXPECT_FLOAT_EQ(shot->length(), 0.4f) << "a clip handed out never changes";
}

// The message is the start of the expected error, so a case can leave off an ending such as the
// parser's own details.
struct BadCatalogue {
    const char* name;
    const char* text;
    const char* message;
    friend void PrintTo(const BadCatalogue& c, std::ostream* os) { *os << c.name; }
};

class AudioCatalogueErrorTest : public AudioTest, public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(AudioCatalogueErrorTest, ABrokenCatalogueThrowsNamingTheFileAndAddsNothing) {
    const BadCatalogue& c = GetParam();
    AudioSystem audio(Engine().time());
    // The error's text matters as well as its type, so it is caught by hand. Reaching FAIL means
    // that nothing was thrown.
    try {
        audio.LoadClips(c.text, "audio/clips.json");
        FAIL() << "no error for " << c.text;
    } catch (const DataError& e) {
        // Searching backwards from position 0 can match at the very start or not at all, which
        // makes this a starts-with check.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    // Loading is all or nothing. In the TextLength case 'a' is valid and the error lies in 'b',
    // yet 'a' must not be left registered.
    EXPECT_TRUE(audio.ClipNames().empty());
}

// The large numbers fail at different stages. 1e400 does not fit a double and stops the parser,
// while 1e300 and 1e39 parse well but exceed a float's range of about 3.4e38 and are turned down
// as lengths.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioCatalogueErrorTest,
    ::testing::Values(
        BadCatalogue{"NotJson", "{\"a\": ", "audio/clips.json: parse error"},
        BadCatalogue{"NotAnObject", "[1, 2]", "audio/clips.json: expected an object of clip names to lengths, got array"},
        BadCatalogue{"TextLength", R"({"a": 1, "b": "long"})", "audio/clips.json: member 'b': expected a length in seconds, got string"},
        BadCatalogue{"ZeroLength", R"({"a": 0})", "audio/clips.json: member 'a': expected a length of more than 0 seconds, got 0"},
        BadCatalogue{"NegativeLength", R"({"a": -1.5})", "audio/clips.json: member 'a': expected a length of more than 0 seconds"},
        BadCatalogue{"HugeLength", R"({"a": 1e300})", "audio/clips.json: member 'a': expected a length of more than 0 seconds"},
        BadCatalogue{"EmptyName", R"({"": 1})", "audio/clips.json: a clip name is empty"},
        BadCatalogue{"BeyondADouble", R"({"a": 1, "b": 1e400})", "audio/clips.json: member 'b': number overflow parsing '1e400'"},
        BadCatalogue{"BeyondAFloat", R"({"a": 1e39})", "audio/clips.json: member 'a': expected a length of more than 0 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture's system is given the engine's data folder, so this reads the real catalogue. A file
// that failed to load would show up as an empty list or a logged warning or error.
TEST_F(AudioCatalogueTest, TheShippedCatalogueLoadsCleanly) {
    const auto names = Audio().ClipNames();
    EXPECT_FALSE(names.empty());
    for (const auto& name : names) EXPECT_GT(Audio().GetClip(name)->length(), 0.0f) << name;
    EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0);
}

TEST_F(AudioCatalogueTest, AMissingCatalogueWarnsOnceAndLeavesItToRegistration) {
    const auto dir = std::filesystem::temp_directory_path() / "audio_catalogue_test_empty";
    std::filesystem::create_directories(dir);
    // The folder is declared before the system that is given its address, so it is destroyed after
    // it.
    DataFolder folder(Engine().time(), Engine().scheduler(), dir);
    AudioSystem audio(Engine().time(), &folder);
    EXPECT_EQ(audio.GetClip("ButtonClick"), nullptr);
    EXPECT_EQ(audio.GetClip("Other"), nullptr);
    // Two lookups have failed by now and there is still one warning, so a missing catalogue is not
    // reported again for each clip asked for.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.ContainsPrefix("[Audio] no clip catalogue: "));
    EXPECT_NE(audio.RegisterClip("Other", 1.0f), nullptr);
    EXPECT_NE(audio.GetClip("Other"), nullptr);
}

TEST_F(AudioCatalogueTest, ABrokenShippedFileIsLoggedAndTheGameGoesOn) {
    const auto dir = std::filesystem::temp_directory_path() / "audio_catalogue_test_broken";
    std::filesystem::create_directories(dir / "audio");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the system reads it.
    std::ofstream(dir / "audio" / "clips.json") << R"({"a": "x"})";
    DataFolder folder(Engine().time(), Engine().scheduler(), dir);
    AudioSystem audio(Engine().time(), &folder);
    // The same error that LoadClips throws ends up in the log here, and the lookup simply finds
    // nothing.
    EXPECT_EQ(audio.GetClip("a"), nullptr);
    EXPECT_TRUE(log_.Contains("[Audio] audio/clips.json: member 'a': expected a length in seconds, got string"));
}

class AudioRecordTest : public AudioTest {};

TEST_F(AudioRecordTest, APlayIsRecordedWithItsSourceAndSettings) {
    auto mixer = Audio().CreateMixer("MainMixer");
    auto sfx = mixer->AddGroup("SFX");
    auto& source = MakeSource("Speaker", Audio().RegisterClip("Heal", 1.0f), {4, 5, 6});
    source.SetVolume(0.25f);
    source.SetPitch(1.5f);
    source.SetOutputAudioMixerGroup(sfx);
    // Moves the clock off zero, so the record's time (12 / 60 = 0.2 s) and frame number cannot
    // pass as default values.
    Frames(12);
    source.Play();
    Frames(1);
    source.Stop();

    ASSERT_EQ(Audio().records().size(), 2u);
    const AudioRecord& r = Audio().records()[0];
    EXPECT_EQ(r.event, AudioEvent::Play);
    EXPECT_EQ(r.clip, "Heal");
    EXPECT_EQ(r.source, "Speaker");
    EXPECT_FLOAT_EQ(r.position.x, 4.0f);
    EXPECT_FLOAT_EQ(r.position.z, 6.0f);
    EXPECT_NEAR(r.time, 12.0 / 60.0, 1e-9);
    EXPECT_EQ(r.frame, 12);
    EXPECT_FLOAT_EQ(r.volume, 0.25f);
    EXPECT_FALSE(r.oneShot);
    EXPECT_EQ(r.group, "SFX");
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    EXPECT_EQ(Audio().records()[1].event, AudioEvent::Stop);
    // Two events are on record, but plays() leaves out the stop.
    EXPECT_EQ(Audio().plays().size(), 1u);
    Audio().ClearRecords();
    EXPECT_TRUE(Audio().records().empty());
}

TEST_F(AudioRecordTest, StopAndPauseOfASilentSourceAreNotRecorded) {
    auto& source = MakeSource("s", Audio().RegisterClip("c", 0.1f));
    source.Stop();
    source.Pause();
    source.Play();
    // A clip of 0.1 s lasts 6 frames, so 10 are enough for it to run out.
    Frames(10);  // finished
    source.Stop();
    source.Pause();
    // The one record is the Play. Neither the calls made in silence nor the clip's natural end add
    // an entry.
    EXPECT_EQ(Audio().records().size(), 1u);
}

TEST_F(AudioRecordTest, PlayClipAtPointMakesAnObjectThatGoesWhenTheClipEnds) {
    auto clip = Audio().RegisterClip("Boom", 0.5f);
    Audio().PlayClipAtPoint(clip, {1, 0, 2}, 0.5f);
    // The caller gets no handle to the object, so the test finds it in the active scene by its
    // fixed name.
    GameObject* go = Engine().scenes().GetActiveScene().Find(AudioSystem::kOneShotObjectName);
    ASSERT_NE(go, nullptr);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // The sound is placed fully in 3D, as it belongs to a point in the world.
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
    ASSERT_EQ(Audio().plays().size(), 1u);
    EXPECT_FLOAT_EQ(Audio().plays()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(Audio().plays()[0].position.z, 2.0f);
    // The raw pointer would dangle once the object is gone; the Ref turns false instead, so it can
    // be asked after the clip's 30 frames.
    Ref<GameObject> ref(go);
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);

    // Without a clip no object is made, so none is left waiting for an end that would not come.
    Audio().PlayClipAtPoint(nullptr, {}, 1.0f);
    EXPECT_EQ(Engine().scenes().GetActiveScene().Find(AudioSystem::kOneShotObjectName), nullptr);
}

TEST_F(AudioRecordTest, MixersAreKeptByName) {
    auto mixer = Audio().CreateMixer("MainMixer");
    EXPECT_EQ(Audio().GetMixer("MainMixer"), mixer);
    EXPECT_EQ(Audio().GetMixer("Other"), nullptr);
    // A second mixer of the same name is refused, not swapped in for the first.
    EXPECT_THROW(Audio().CreateMixer("MainMixer"), std::invalid_argument);
}

TEST_F(AudioRecordTest, TheLatestLiveSystemIsCurrentWhateverOrderTheyGoIn) {
    EXPECT_EQ(&AudioSystem::Current(), &Audio());
    auto a = std::make_unique<AudioSystem>(Engine().time());
    auto b = std::make_unique<AudioSystem>(Engine().time());
    EXPECT_EQ(AudioSystem::TryCurrent(), b.get());
    // Removing a system that is not current must leave the current one alone. When b goes next,
    // the choice has to skip the dead a and fall back to the fixture's; had b merely remembered
    // its predecessor, it would hand back a dangling pointer.
    a.reset();  // out of order
    EXPECT_EQ(AudioSystem::TryCurrent(), b.get());
    b.reset();
    EXPECT_EQ(AudioSystem::TryCurrent(), &Audio());
}

}  // namespace
