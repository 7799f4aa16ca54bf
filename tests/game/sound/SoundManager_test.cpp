/*
 * Checks the sound manager through what the mixer and the audio records show after its calls.
 * Switching sound on or off writes a decibel value to an exposed mixer parameter, fixed sounds
 * play through their assigned sources, and one-shots get a temporary object of their own. The
 * saved setting is applied on the first frame, so tests that depend on it step one frame after
 * building the manager. Frames last 1/60 s.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Errors.h"
#include "tests/game/sound/SoundFixture.h"

using namespace engine;
using sound_test::FixedSource;
using sound_test::FixedSources;

namespace {

class SoundManagerTest : public sound_test::SoundTest {};

TEST_F(SoundManagerTest, InstanceIsTheLastCreatedAndNoneOnceItIsDestroyed) {
    SoundManager& first = MakeManager();
    EXPECT_EQ(SoundManager::Instance.get(), &first);
    SoundManager& second = MakeManager();
    EXPECT_EQ(SoundManager::Instance.get(), &second);
    // Destroying the current manager leaves Instance empty; it does not fall back to the first
    // one, which still exists.
    Destroy(second.gameObject());
    Frames(1);
    EXPECT_FALSE(SoundManager::Instance) << "a destroyed manager must not be reachable";
}

struct SwitchCase {
    const char* name;
    bool enable;
    float db;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TurnOnOffAudioTest : public sound_test::SoundTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TurnOnOffAudioTest, SetsTheNamedMasterParameter) {
    const SwitchCase& c = GetParam();
    SoundManager& manager = MakeManager();
    // A second parameter on the same group, under a name other than "master", shows that the
    // manager writes to whatever _master holds.
    mixer_->ExposeVolume("MasterVolume", mixer_->masterGroup());
    manager._master = "MasterVolume";
    // Neither 0 nor -80, so both rows have to change the value to pass.
    mixer_->SetFloat("MasterVolume", 7.0f);
    manager.TurnOnOffAudio(c.enable);
    float value = 0.0f;
    ASSERT_TRUE(mixer_->GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, c.db);
}

INSTANTIATE_TEST_SUITE_P(Values, TurnOnOffAudioTest,
                         ::testing::Values(SwitchCase{"On", true, 0.0f}, SwitchCase{"Off", false, -80.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, SoundOffInTheSaveSilencesFromTheFirstFrameAndToggleOnRestores) {
    // Set before MakeManager, which then injects this save instead of making a new one.
    userData_ = MakeUserData();
    userData_->SoundOn(false);
    SoundManager& manager = MakeManager();
    EXPECT_FLOAT_EQ(MasterDb(), 0.0f) << "nothing is applied before the first frame";
    Frames(1);
    EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
    // -80 dB would be a factor of 0.0001 by the usual formula; the mixer treats it as full
    // silence, so the gain is exactly 0.
    EXPECT_FLOAT_EQ(mixer_->Gain(sfx_.get()), 0.0f);
    manager.TurnOnOffAudio(true);
    EXPECT_FLOAT_EQ(MasterDb(), 0.0f);
}

TEST_F(SoundManagerTest, PauseSilencesAndUnPauseFollowsTheSave) {
    SoundManager& manager = MakeManager();
    Frames(1);
    EXPECT_FLOAT_EQ(MasterDb(), 0.0f) << "sound is on in a new save";
    manager.Pause();
    EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
    manager.UnPause();
    EXPECT_FLOAT_EQ(MasterDb(), 0.0f);
    userData_->SoundOn(false);
    // UnPause reads the save again: with sound now off it writes -80 dB instead of restoring 0 dB.
    manager.UnPause();
    EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
}

TEST_F(SoundManagerTest, WithoutTheSaveTheFirstFrameLogsANullReference) {
    MakeManager(/*inject=*/false);
    // Start runs in this frame. The engine catches what it throws and logs it, so the test checks
    // the log and not an exception.
    Frames(1);
    EXPECT_TRUE(log_.Contains(
        "Unhandled exception in Start: engine::NullReferenceError: SoundManager: _userData was not injected"))
        << (log_.lines().empty() ? "" : log_.lines().back().text);
}

// One row per fixed sound: a method of the manager and the child object, also the clip name, that
// it must play.
struct Operation {
    const char* name;
    void (SoundManager::*call)();
    const char* source;
    friend void PrintTo(const Operation& c, std::ostream* os) { *os << c.name; }
};

class FixedSoundTest : public sound_test::SoundTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(FixedSoundTest, PlaysItsSourceFromTheStartAndSkipsAMissingOne) {
    const Operation& op = GetParam();
    SoundManager& manager = MakeManager();
    Frames(1);
    (manager.*(op.call))();
    ASSERT_EQ(Audio().plays().size(), 1u);
    EXPECT_EQ(Audio().plays()[0].source, op.source);
    EXPECT_EQ(Audio().plays()[0].clip, op.source);
    GameObject* child = Find(op.source);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetComponent<AudioSource>()->isPlaying());

    // 5 frames are about 0.083 s, less than the shortest clip's 0.15 s, so the source is still
    // playing and past 0 when it is called again.
    Frames(5);
    (manager.*(op.call))();
    EXPECT_FLOAT_EQ(child->GetComponent<AudioSource>()->time(), 0.0f) << "played again from the start";

    // Unassigned, then destroyed: skipped without a message.
    for (const FixedSource& f : FixedSources())
        if (std::string(f.object) == op.source) manager.*(f.field) = nullptr;
    (manager.*(op.call))();
    EXPECT_EQ(Audio().plays().size(), 2u);
    for (const FixedSource& f : FixedSources())
        if (std::string(f.object) == op.source) manager.*(f.field) = child->GetComponent<AudioSource>();
    // The field still refers to the source when its object goes. A Ref to something destroyed
    // reads as null, so the call takes the same skip.
    Destroy(*child);
    Frames(1);
    (manager.*(op.call))();
    EXPECT_EQ(Audio().plays().size(), 2u);
    EXPECT_EQ(log_.lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FixedSoundTest,
    ::testing::Values(Operation{"PlaySimpleButton", &SoundManager::PlaySimpleButton, "ButtonClick"},
                      Operation{"PlayAdButtonSound", &SoundManager::PlayAdButtonSound, "AdButton"},
                      Operation{"PlayLevelStartSound", &SoundManager::PlayLevelStartSound, "LevelStart"},
                      Operation{"PlayLevelCompleteSound", &SoundManager::PlayLevelCompleteSound, "LevelComplete"},
                      Operation{"PlayLevelLoseSound", &SoundManager::PlayLevelLoseSound, "LevelLose"},
                      Operation{"PlayHealSound", &SoundManager::PlayHealSound, "Heal"},
                      Operation{"PlayThrowGrenadeSound", &SoundManager::PlayThrowGrenadeSound, "ThrowGrenade"},
                      Operation{"PlayKillCam", &SoundManager::PlayKillCam, "KillCam"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, StopKillCamStopsTheKillCameraSoundOnly) {
    SoundManager& manager = MakeManager();
    manager.PlayKillCam();
    manager.PlayHealSound();
    // The clips last 3 s and 1 s, so both are still playing after 10 frames.
    Frames(10);
    manager.StopKillCam();
    EXPECT_FALSE(manager._killCam->isPlaying());
    EXPECT_TRUE(manager._heal->isPlaying());
    ASSERT_FALSE(Audio().records().empty());
    EXPECT_EQ(Audio().records().back().event, AudioEvent::Stop);
    EXPECT_EQ(Audio().records().back().source, "KillCam");
    manager._killCam = nullptr;
    manager.StopKillCam();  // unassigned: nothing
}

TEST_F(SoundManagerTest, PlayClipAtPointMakesATempAudioThatGoesAfterTheClipsLength) {
    SoundManager& manager = MakeManager();
    // 0.5 s is 30 frames at normal speed, so the object must live through frame 29 (15 before the
    // stop, 14 after it) and be gone after frame 30.
    auto clip = Audio().RegisterClip("Explosion", 0.5f);
    manager.PlayClipAtPoint(clip, {3, 1, -2}, 0.3f);

    GameObject* temp = Find("TempAudio");
    ASSERT_NE(temp, nullptr);
    EXPECT_FLOAT_EQ(temp->transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(temp->transform().position().z, -2.0f);
    auto* source = temp->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), clip);
    EXPECT_EQ(source->outputAudioMixerGroup(), sfx_);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0.0f) << "the source's other settings keep their defaults";
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(Audio().plays().size(), 1u);
    EXPECT_EQ(Audio().plays()[0].source, "TempAudio");
    EXPECT_EQ(Audio().plays()[0].group, "SFX");

    Ref<GameObject> ref(temp);
    Frames(15);
    Engine().time().SetTimeScale(0.0f);
    Frames(120);
    EXPECT_TRUE(ref) << "the destroy waits on scaled time";
    Engine().time().SetTimeScale(1.0f);
    Frames(14);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SoundManagerTest, PlayClipAtPointWithNoClipCreatesNothing) {
    SoundManager& manager = MakeManager();
    // A null clip is refused before the temporary object is made, so the scene gains nothing and
    // no audio event is recorded.
    manager.PlayClipAtPoint(nullptr, {}, 1.0f);
    EXPECT_EQ(Find("TempAudio"), nullptr);
    EXPECT_TRUE(Audio().records().empty());
}

}  // namespace
