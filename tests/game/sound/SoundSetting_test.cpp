/*
 * Attaches a recording sink to the audio system and checks that the saved sound setting brings the
 * gain of the plays down to zero until sound is turned on.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "tests/engine/audio/RecordingSink.h"
#include "tests/game/sound/SoundFixture.h"

namespace {

class SoundSettingSinkTest : public sound_test::SoundTest {
protected:
    SoundSettingSinkTest() { Audio().SetSink(&sink_); }
    ~SoundSettingSinkTest() override {
        // sink_ is destroyed before the base destructor runs, so the engine is shut down here,
        // while the sink it plays into still exists.
        engine_.reset();
        Audio().SetSink(nullptr);
    }
    RecordingSink sink_;
};

// The fixed sounds are routed to no group and the one-shots to "SFX": the saved setting silences both.
TEST_F(SoundSettingSinkTest, SoundOffInTheSaveIsSilenceForEverySoundUntilTurnedOn) {
    userData_ = MakeUserData();
    userData_->SoundOn(false);
    SoundManager& manager = MakeManager();
    Frames(1);
    auto clip = Audio().RegisterClip("Shot_Pistol", 0.4f);
    manager.PlaySimpleButton();
    manager.PlayClipAtPoint(clip, engine::Vector3::zero, 1.0f);
    manager.TurnOnOffAudio(true);
    manager.PlaySimpleButton();
    manager.PlayClipAtPoint(clip, engine::Vector3::zero, 1.0f);

    // A play keeps the gain it started with, so turning the sound on later does not alter the
    // first two.
    const auto plays = sink_.Plays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].clip, "ButtonClick");
    EXPECT_FLOAT_EQ(plays[0].gain, 0.0f);
    EXPECT_EQ(plays[1].clip, "Shot_Pistol");
    EXPECT_FLOAT_EQ(plays[1].gain, 0.0f);
    EXPECT_FLOAT_EQ(plays[2].gain, 1.0f);
    EXPECT_FLOAT_EQ(plays[3].gain, 1.0f);
}

}  // namespace
