/*
 * Plays sequences of tweens through the engine's frames and checks when steps start, end, loop,
 * die and call back. Most tests build a sequence, advance it with Frames and compare either a
 * journal of callbacks or the values sampled after each frame with a timeline worked out by hand.
 * Frame lengths are chosen so that step boundaries fall on frames. A sequence has to be built
 * completely before its first frame, since it refuses changes once started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
// The size is asserted first because the loop indexes both lists; a failure there leaves only this
// helper, not the calling test. Frames are numbered from 1 in the message.
void ExpectNear(const std::vector<float>& seen, const std::vector<float>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << "frame " << i + 1;
}
}  // namespace

class SequenceTest : public EngineTest {
protected:
    // Tweens hold callbacks that write to the journal and the floats below. Resetting the engine
    // here destroys it while those members still exist, since members die after the destructor
    // body.
    ~SequenceTest() override { engine_.reset(); }

    // "frame name" entries, so that a test reads as a timeline.
    Tween::Callback Note(std::string what) {
        // The text is copied into the callback, while the frame number is read when the callback
        // runs.
        return [this, what] { journal_.push_back(std::to_string(Engine().time().frameCount()) + " " + what); };
    }
    // A linear tween of `value` that notes its start and completion.
    std::shared_ptr<Tween> Track(const std::string& name, float& value, float end, float duration) {
        // The value is captured by reference, so it has to outlive the tween; the tests pass
        // members of the fixture.
        return To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
            ->SetEase(Ease::Linear)
            ->OnStart(Note(name + " starts"))
            ->OnComplete(Note(name + " ends"));
    }

    std::vector<std::string> journal_;
    float a_ = 0, b_ = 0, c_ = 0, d_ = 0;
};

TEST_F(SequenceTest, AppendInsertJoinIntervalAndCallbacksPlayOnOneTimeline) {
    // A 0.0-0.3 | cb0 0.0 (equal starts keep the order they were added in) | D 0.1-0.2 | interval 0.3-0.5 | cb1 0.5 | B 0.5-0.7 | C joined 0.5-0.9
    auto seq = CreateSequence();
    // Append and AppendInterval continue from the end of what was appended so far, while Join
    // starts together with the last appended step. Insert and InsertCallback take a time on the
    // whole timeline, so D and cb0 play early although they are added last.
    seq->Append(Track("A", a_, 3, 0.3f))
        ->AppendInterval(0.2f)
        ->AppendCallback(Note("cb1"))
        ->Append(Track("B", b_, 2, 0.2f))
        ->Join(Track("C", c_, 4, 0.4f))
        ->Insert(0.1f, Track("D", d_, 1, 0.1f))
        ->InsertCallback(0.0f, Note("cb0"))
        ->OnComplete(Note("sequence ends"));
    // C ends last, at 0.5 + 0.4, which is later than B's end at 0.7.
    EXPECT_FLOAT_EQ(seq->Duration(), 0.9f);

    // Four frames reach 0.4 s, inside the interval, when A has ended and B has not begun.
    Frames(4, 0.1);
    EXPECT_EQ(a_, 3.0f);
    EXPECT_EQ(b_, 0.0f) << "not reached yet";
    Frames(6, 0.1);
    // An event at time x shows up in the frame that reaches x: D starts at 0.1 s, in frame 1, and
    // ends at 0.2 s, in frame 2. The frame that reaches 0.5 s runs cb1 before starting B and C,
    // which is the order in which they were added.
    EXPECT_EQ(journal_, (std::vector<std::string>{
                            "1 A starts", "1 cb0", "1 D starts", "2 D ends", "3 A ends",
                            "5 cb1", "5 B starts", "5 C starts", "7 B ends",
                            "9 C ends", "9 sequence ends",
                        }));
    EXPECT_EQ(b_, 2.0f);
    EXPECT_EQ(c_, 4.0f);
    EXPECT_EQ(d_, 1.0f);
    EXPECT_FALSE(seq->IsActive());
}

// One frame of 0.5 s jumps over the whole 0.25 s timeline, so the order must come from the
// sequence and not from separate frames.
TEST_F(SequenceTest, ACallbackAfterATweenRunsAfterItsOnCompleteInTheSameFrame) {
    auto seq = CreateSequence();
    seq->Append(Track("A", a_, 1, 0.25f))->AppendCallback(Note("then"));
    Frames(1, 0.5);
    EXPECT_EQ(journal_, (std::vector<std::string>{"1 A starts", "1 A ends", "1 then"}));
}

// If the second move read its start when it was built, it would run from 0 to 20 and show 10 in
// frame 3. The expected 15 is halfway from 10, where the first move left the object.
TEST_F(SequenceTest, EachStepReadsItsStartWhenReached) {
    Transform& t = GameObject::Create("t").transform();
    auto seq = CreateSequence();
    seq->Append(DOMoveX(t, 10, 0.2f)->SetEase(Ease::Linear))->Append(DOMoveX(t, 20, 0.2f)->SetEase(Ease::Linear));
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        Frames(1, 0.1);
        xs.push_back(t.position().x);
    }
    ExpectNear(xs, {5, 10, 15, 20});
}

// One loop lasts 0.4 s. The callback sits at its very end and must still run in both loops,
// although frame 4 already shows the rewound position. The ninth frame proves that the final value
// stays and nothing runs again.
TEST_F(SequenceTest, RestartLoopsRewindTheStepsAndPassTheCallbacksAgain) {
    Transform& t = GameObject::Create("t").transform();
    int passes = 0, steps = 0, completed = 0;
    auto seq = CreateSequence();
    seq->Append(DOMoveX(t, 10, 0.2f)->SetEase(Ease::Linear))
        ->Append(DOMoveX(t, 20, 0.2f)->SetEase(Ease::Linear))
        ->AppendCallback([&] { ++passes; })
        ->SetLoops(2)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completed; });
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) {
        Frames(1, 0.1);
        xs.push_back(t.position().x);
    }
    // The first loop ends exactly on frame 4, which already shows the second loop's start.
    ExpectNear(xs, {5, 10, 15, 0, 5, 10, 15, 20, 20});
    EXPECT_EQ(passes, 2);
    // The step callback also runs for the last loop, in addition to the completion callback.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
}

// Frame 4 is the turning point and shows 20. The way back passes the same positions in reverse and
// ends at 0, the start of the first move.
TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Transform& t = GameObject::Create("t").transform();
    auto seq = CreateSequence();
    seq->Append(DOMoveX(t, 10, 0.2f)->SetEase(Ease::Linear))
        ->Append(DOMoveX(t, 20, 0.2f)->SetEase(Ease::Linear))
        ->SetLoops(2, LoopType::Yoyo);
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.1);
        xs.push_back(t.position().x);
    }
    ExpectNear(xs, {5, 10, 15, 20, 15, 10, 5, 0});
}

TEST_F(SequenceTest, EndlessPulseRunsUntilKilledAndTakesItsStepsWithIt) {
    // The loading squares: grow, shrink, forever, on real time.
    Transform& t = GameObject::Create("square").transform();
    t.SetLocalScale(Vector3::one);
    int stepKills = 0, kills = 0;
    auto seq = CreateSequence();
    seq->Append(DOScale(t, 3.0f, 0.3f)->SetEase(Ease::InOutSine)->OnKill([&] { ++stepKills; }))
        ->Append(DOScale(t, 1.0f, 0.3f)->SetEase(Ease::InOutSine)->OnKill([&] { ++stepKills; }))
        ->SetLoops(-1)
        ->SetUpdate(true)
        ->OnKill([&] { ++kills; });
    // A sequence on scaled time would stand still at scale 0; SetUpdate(true) puts this one on
    // unscaled time.
    Engine().time().SetTimeScale(0.0f);
    float biggest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1, 0.05);
        // Growth ends after 0.3 s, exactly six frames, so the peak falls on a sampled frame.
        biggest = std::max(biggest, t.localScale().x);
    }
    EXPECT_TRUE(seq->IsPlaying());
    EXPECT_NEAR(biggest, 3.0f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f) << "120 frames of 0.05 s are exactly 10 pulses";
    // Both counts are checked before another frame is run, so the kill callbacks run within this
    // call, once for each step and once for the sequence.
    seq->Kill();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(stepKills, 2);
    Frames(3, 0.05);
    EXPECT_FALSE(seq->IsActive());
}

// The object is destroyed after the first frame, while both moves are under way. Only the step
// that moves it is killed; the joined one reaches its end and the sequence still completes.
TEST_F(SequenceTest, AStepWhoseTargetDiesIsKilledAndTheRestGoOn) {
    auto& doomed = GameObject::Create("doomed");
    Transform& kept = GameObject::Create("kept").transform();
    int doomedKills = 0, completed = 0;
    auto seq = CreateSequence();
    seq->Append(DOMoveX(doomed.transform(), 5, 0.3f)->OnKill([&] { ++doomedKills; }))
        ->Join(DOMoveX(kept, 5, 0.3f))
        ->OnComplete([&] { ++completed; });
    Frames(1, 0.1);
    Destroy(doomed);
    Frames(5, 0.1);
    EXPECT_EQ(doomedKills, 1);
    EXPECT_EQ(kept.position().x, 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, ALinkedSequenceDiesWithItsObjectAndKillsItsSteps) {
    auto& owner = GameObject::Create("owner");
    float value = 0;
    int writesAfter = 0, stepKills = 0, kills = 0;
    bool dead = false;
    // This tween works through plain lambdas and has no object of its own, so the link on the
    // sequence is what ends it.
    auto step = To<float>([&] { return value; },
                          [&](const float& v) {
                              value = v;
                              if (dead) ++writesAfter;
                          },
                          1.0f, 1.0f)
                    ->OnKill([&] { ++stepKills; });
    auto seq = CreateSequence()->Append(step)->SetLink(owner)->OnKill([&] { ++kills; });
    Frames(2, 0.1);
    Destroy(owner);
    // From here on the setter counts its calls. The tween has run for only 0.2 of its 1 s, so a
    // survivor would keep writing in the following frames.
    dead = true;
    Frames(3, 0.1);
    EXPECT_EQ(writesAfter, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(stepKills, 1);
}

// Three frames are run to show that the completion comes once and is not repeated.
TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame) {
    int completed = 0;
    CreateSequence()->OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_EQ(completed, 1);
}

// A is only 0.1 s in and B has not been reached. Complete still starts B before ending it, and the
// entries all carry frame 1 because no other frame passes.
TEST_F(SequenceTest, CompleteRunsEveryStepAndCallbackToTheEnd) {
    auto seq = CreateSequence();
    seq->Append(Track("A", a_, 1, 1.0f))->AppendCallback(Note("cb"))->Append(Track("B", b_, 2, 1.0f));
    Frames(1, 0.1);
    seq->Complete();
    EXPECT_EQ(a_, 1.0f);
    EXPECT_EQ(b_, 2.0f);
    EXPECT_EQ(journal_, (std::vector<std::string>{"1 A starts", "1 A ends", "1 cb", "1 B starts", "1 B ends"}));
}

TEST_F(SequenceTest, AStartedSequenceCannotChangeAndNestedTweensAreNotAdvancedTwice) {
    auto seq = CreateSequence();
    seq->Append(Track("A", a_, 1, 1.0f));
    Frames(1, 0.1);
    // If the tween were advanced by both the manager and the sequence, the value would be 0.2
    // after this frame.
    EXPECT_FLOAT_EQ(a_, 0.1f) << "the manager does not move a nested tween itself";
    // The late step is refused with a log entry and the duration stays at 1 s. With the frame
    // already run, nine more reach that end.
    seq->Append(Track("B", b_, 1, 1.0f));
    EXPECT_TRUE(log_.ContainsPrefix("Sequence.Append: a sequence cannot change"));
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    Frames(9, 0.1);
    EXPECT_FALSE(seq->IsActive()) << "ends after its own second, not after B";
}

TEST_F(SequenceTest, ASequenceCanRestartItselfFromItsOnComplete) {
    // Grow and shrink back, starting over each time it completes, until its owner kills it.
    Transform& t = GameObject::Create("t").transform();
    int completions = 0;
    auto seq = CreateSequence();
    // The callback is stored in the sequence itself, so capturing the shared pointer there would
    // make a cycle that keeps it alive forever. The local seq keeps the raw pointer valid during
    // the test.
    Sequence* self = seq.get();
    seq->Append(DOScale(t, 2.0f, 0.2f)->SetEase(Ease::Linear))
        ->Append(DOScale(t, 1.0f, 0.2f)->SetEase(Ease::Linear))
        ->OnComplete([&completions, self] {
            ++completions;
            self->Restart();
        });
    // The scale is set after building but before the first frame, which is early enough because a
    // step reads its start when reached.
    t.SetLocalScale(Vector3::one);
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.1);
        xs.push_back(t.localScale().x);
    }
    // Restarted on frame 4 and 8, each time from a standstill at the start.
    ExpectNear(xs, {1.5f, 2, 1.5f, 1, 1.5f, 2, 1.5f, 1, 1.5f, 2});
    // A round takes four frames, so ten frames hold two completions and half of a third round.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(seq->IsPlaying());
    seq->Kill();
}
