/*
 * Checks how enemy sound lines are queued: a line goes out as a one-shot through the sound
 * manager, and the next one waits until that clip's length plus 0.3 s has passed. The controller's
 * state is static, so the fixture clears it before and after each test. The tests queue clips of
 * known length, step frames of 1/60 s and compare the recorded plays with worked-out start times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "tests/game/sound/SoundFixture.h"

using namespace engine;

namespace {

class EnemySoundControllerTest : public sound_test::SoundTest {
protected:
    // The base class has already built the mixer and cleared the controller by the time this runs,
    // so the manager can be wired up here.
    EnemySoundControllerTest() { MakeManager(); }

    struct Heard {
        std::string clip;
        double time;
    };
    std::vector<Heard> Lines() {
        std::vector<Heard> out;
        for (const auto& r : Audio().plays())
            if (r.source == "TempAudio") out.push_back({r.clip, r.time});
        return out;
    }
};

TEST_F(EnemySoundControllerTest, ALineIsHeardOnceUntilReset) {
    auto line = Audio().RegisterClip("Intro1", 0.5f);
    EnemySoundController::TryQueueSound(line, {1, 0, 0});
    // Dropped: the same clip is already marked as heard, so neither this position nor the one at x
    // = 3 shows up in the records.
    EnemySoundController::TryQueueSound(line, {2, 0, 0});
    Frames(120);
    EnemySoundController::TryQueueSound(line, {3, 0, 0});
    Frames(120);
    ASSERT_EQ(Lines().size(), 1u);
    const AudioRecord r = Audio().plays()[0];
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    EXPECT_FLOAT_EQ(r.position.x, 1.0f);
    EXPECT_EQ(r.group, "SFX");

    // Reset forgets the heard clips. Nothing is playing by now, so the repeat starts inside the
    // next call, with no frame in between.
    EnemySoundController::Reset();
    EnemySoundController::TryQueueSound(line, {4, 0, 0});
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_FLOAT_EQ(Audio().plays().back().position.x, 4.0f);
}

TEST_F(EnemySoundControllerTest, DifferentLinesPlayInTurnEachAGapAfterThePreviousEnded) {
    EnemySoundController::TryQueueSound(Audio().RegisterClip("A", 0.5f), {});
    EnemySoundController::TryQueueSound(Audio().RegisterClip("B", 1.0f), {});
    EnemySoundController::TryQueueSound(Audio().RegisterClip("C", 0.25f), {});
    EXPECT_TRUE(EnemySoundController::isPlaying());
    EXPECT_EQ(EnemySoundController::queuedCount(), 2u);
    Frames(180);

    const std::vector<Heard> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const double expected[] = {0.0, 0.8, 2.1};  // A 0.5 + 0.3, then B 1.0 + 0.3
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].clip, names[i]);
        EXPECT_NEAR(lines[i].time, expected[i], 1e-6) << names[i];
    }
    Frames(60);  // C 0.25 + 0.3 has passed
    EXPECT_FALSE(EnemySoundController::isPlaying());
}

TEST_F(EnemySoundControllerTest, AGapHoldsWhileTheTimeScaleIsZero) {
    EnemySoundController::TryQueueSound(Audio().RegisterClip("A", 0.5f), {});
    EnemySoundController::TryQueueSound(Audio().RegisterClip("B", 0.5f), {});
    Frames(24);
    Engine().time().SetTimeScale(0.0f);
    // Ten seconds of frames go by, but the gap counts scaled time: 24 frames before the stop and
    // 24 after it make up the 0.8 s.
    Frames(600);
    EXPECT_EQ(Lines().size(), 1u);
    Engine().time().SetTimeScale(1.0f);
    Frames(24);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_NEAR(Lines()[1].time, 0.8, 1e-6);
}

TEST_F(EnemySoundControllerTest, AGapFromBeforeAResetStillEndsAndStartsTheNextLine) {
    EnemySoundController::TryQueueSound(Audio().RegisterClip("A", 0.5f), {});
    Frames(6);  // 0.1 s
    // Clears the playing state but leaves A's wait running, which is what separates it from
    // ResetForTests.
    EnemySoundController::Reset();
    EnemySoundController::TryQueueSound(Audio().RegisterClip("B", 2.0f), {});   // plays at once
    EnemySoundController::TryQueueSound(Audio().RegisterClip("C", 0.5f), {});   // waits
    Frames(48);  // 0.9 s: A's gap ended at 0.8 and let C in, over B
    const std::vector<Heard> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].clip, "C");
    EXPECT_NEAR(lines[2].time, 0.8, 1e-6);
}

TEST_F(EnemySoundControllerTest, ResetForTestsAlsoDisarmsPendingGaps) {
    EnemySoundController::TryQueueSound(Audio().RegisterClip("A", 0.5f), {});
    Frames(6);
    EnemySoundController::ResetForTests();
    EnemySoundController::TryQueueSound(Audio().RegisterClip("B", 2.0f), {});
    EnemySoundController::TryQueueSound(Audio().RegisterClip("C", 0.5f), {});
    Frames(60);
    EXPECT_EQ(Lines().size(), 2u) << "A's gap must not start C";
    Frames(84);  // B ends at 2.1 s, its gap at 2.4 s
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_NEAR(Lines()[2].time, 0.1 + 2.3, 1e-6);
}

TEST_F(EnemySoundControllerTest, NoClipIsIgnored) {
    EnemySoundController::TryQueueSound(nullptr, {});
    EXPECT_FALSE(EnemySoundController::isPlaying());
    EXPECT_TRUE(Audio().records().empty());
}

TEST_F(EnemySoundControllerTest, WithoutASoundManagerTheLineIsLostButTheQueueMovesOn) {
    Destroy(SoundManager::Instance);
    // The destroy takes effect as a frame runs, so one must pass before the manager counts as
    // gone.
    Frames(1);
    const double start = Engine().time().frameTimeExact();
    // The wait is armed although the play throws, so A's 0.5 s plus 0.3 s still has to pass.
    EXPECT_THROW(EnemySoundController::TryQueueSound(Audio().RegisterClip("A", 0.5f), {}), NullReferenceError);
    // Does not throw, because a line that waits needs no manager until its turn; the new one
    // exists well before start + 0.8 s.
    EnemySoundController::TryQueueSound(Audio().RegisterClip("B", 0.5f), {});
    MakeManager();
    Frames(60);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].clip, "B");
    EXPECT_NEAR(Lines()[0].time, start + 0.8, 1e-6);
}

}  // namespace
