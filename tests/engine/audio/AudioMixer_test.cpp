/*
 * Sets faders on small mixers by exposed name, then checks the dB they read back and the linear
 * gain that reaches a group. No engine or audio system takes part; a test builds its mixer and
 * groups and drives them directly. Other tests cover the group tree itself: which names and
 * parents a mixer accepts, and what a group still answers once its mixer is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

// SFX is added without a parent and so sits below the master group. The master alone starts with
// an exposed parameter; tests expose the others they need. The mixer is declared first because the
// group is made from it.
struct Mixer {
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("MainMixer");
    std::shared_ptr<AudioMixerGroup> sfx = mixer->AddGroup("SFX");
    Mixer() { mixer->ExposeVolume("master", mixer->masterGroup()); }
};

// The dB value asked for, the dB value read back after clamping, and the linear gain expected at
// the SFX group.
struct DbCase {
    const char* name;
    float set;
    float read;
    float gain;
};

void PrintTo(const DbCase& c, std::ostream* os) { *os << c.name; }

class AudioMixerDbTest : public ::testing::TestWithParam<DbCase> {};

TEST_P(AudioMixerDbTest, TheMasterParameterIsAFaderInDb) {
    const DbCase& c = GetParam();
    Mixer m;
    ASSERT_TRUE(m.mixer->SetFloat("master", c.set));
    // A value no case expects, so a GetFloat that returned true without writing would fail the
    // test.
    float value = 12345.0f;
    ASSERT_TRUE(m.mixer->GetFloat("master", value));
    EXPECT_FLOAT_EQ(value, c.read);
    EXPECT_FLOAT_EQ(m.mixer->masterGroup()->volumeDb(), c.read);
    EXPECT_NEAR(m.mixer->Gain(m.sfx.get()), c.gain, 1e-4f) << "the master fader reaches the groups below";
}

// Gain is 10^(dB/20): -20 dB gives 0.1 and 20 dB gives 10. Sets are held to -80..20, so -120 reads
// back as -80 and 40 as 20, and the floor counts as silence.
INSTANTIATE_TEST_SUITE_P(Values, AudioMixerDbTest,
                         ::testing::Values(DbCase{"Unity", 0.0f, 0.0f, 1.0f}, DbCase{"Silent", -80.0f, -80.0f, 0.0f},
                                           DbCase{"Minus20", -20.0f, -20.0f, 0.1f},
                                           DbCase{"BelowTheFloor", -120.0f, -80.0f, 0.0f},
                                           DbCase{"AboveTheCeiling", 40.0f, 20.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixerTest, UnknownOrNonFiniteSetsChangeNothing) {
    Mixer m;
    float value = 7.0f;
    EXPECT_FALSE(m.mixer->SetFloat("Master", -80.0f)) << "names are exact";
    EXPECT_FALSE(m.mixer->GetFloat("volume", value));
    // A failed read leaves the caller's variable as it was.
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_FALSE(m.mixer->SetFloat("master", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(m.mixer->GetFloat("master", value));
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST(AudioMixerTest, ClearFloatRestoresTheAuthoredValue) {
    Mixer m;
    m.mixer->ExposeParameter("lowpass", 5000.0f);
    m.mixer->SetFloat("master", -80.0f);
    m.mixer->SetFloat("lowpass", 100000.0f);
    float value = 0.0f;
    m.mixer->GetFloat("lowpass", value);
    EXPECT_FLOAT_EQ(value, 100000.0f) << "a free parameter is not a fader";
    // Clearing goes back to the value the parameter had when it was exposed: 0 dB for the master,
    // 5000 for the free one.
    EXPECT_TRUE(m.mixer->ClearFloat("master"));
    EXPECT_TRUE(m.mixer->ClearFloat("lowpass"));
    m.mixer->GetFloat("master", value);
    EXPECT_FLOAT_EQ(value, 0.0f);
    m.mixer->GetFloat("lowpass", value);
    EXPECT_FLOAT_EQ(value, 5000.0f);
}

TEST(AudioMixerTest, GroupsAddUpAlongTheTreeAndTheMasterAtMinus80SilencesAll) {
    Mixer m;
    auto shots = m.mixer->AddGroup("Shots", m.sfx);
    m.mixer->ExposeVolume("sfx", m.sfx);
    m.mixer->ExposeVolume("shots", shots);
    m.mixer->SetFloat("sfx", -6.0f);
    m.mixer->SetFloat("shots", -4.0f);
    // Shots at -4, SFX at -6 and the master at 0 add up to -10 dB.
    EXPECT_FLOAT_EQ(m.mixer->EffectiveVolumeDb(shots.get()), -10.0f);
    // A plain sum would be 20 - 6 - 80 = -66 dB, a gain of about 0.0005. Exactly 0 is expected, so
    // -80 on a parent mutes what lies below it, whatever boost a child has.
    m.mixer->SetFloat("shots", 20.0f);
    m.mixer->SetFloat("master", -80.0f);
    EXPECT_FLOAT_EQ(m.mixer->Gain(shots.get()), 0.0f);
    EXPECT_EQ(m.mixer->FindGroup("Shots"), shots);
    EXPECT_EQ(shots->parent(), m.sfx);
    EXPECT_EQ(m.mixer->FindGroup("Music"), nullptr);
}

TEST(AudioMixerTest, GroupNamesAreUniqueAndParentsMustBeOwn) {
    Mixer m;
    Mixer other;
    EXPECT_THROW(m.mixer->AddGroup("SFX"), std::invalid_argument);
    // The other mixer's group is also called SFX, so a check by name alone would let it through;
    // the group itself must belong to this mixer.
    EXPECT_THROW(m.mixer->AddGroup("X", other.sfx), std::invalid_argument);
    EXPECT_THROW(m.mixer->ExposeVolume("v", other.sfx), std::invalid_argument);
}

TEST(AudioMixerTest, AGroupDoesNotKeepItsMixerAlive) {
    std::shared_ptr<AudioMixerGroup> group;
    std::weak_ptr<AudioMixer> weak;
    {
        // The mixer's owner dies with this scope while the group is still held outside. Had the
        // group a strong pointer back, the two would keep each other alive and the weak pointer
        // would not expire.
        Mixer m;
        group = m.sfx;
        weak = m.mixer;
        EXPECT_EQ(group->audioMixer(), m.mixer);
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(group->audioMixer(), nullptr);
}

}  // namespace
