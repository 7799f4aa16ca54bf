// Where in the loop each wait resumes: the frame and the phase.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "tests/engine/tasks/TaskFixture.h"

using namespace engine;

namespace {

using WaitFactory = std::function<TaskWait()>;

// Awaits `times` waits made by `make`, noting where each one resumed.
Task<> AwaitAndNote(TaskTest* t, WaitFactory make, int times = 1) {
    for (int i = 0; i < times; ++i) {
        // Calling make on each turn gives a new wait, registered at the point where the previous
        // one resumed.
        co_await make();
        t->Note();
    }
}

// Asks for the current engine, so predicates can use it without capturing the fixture.
bool FrameAtLeast(int64_t n) { return Engine::Current().time().frameCount() >= n; }

struct WaitCase {
    const char* name;
    float timeScale;
    double dt;
    const char* startIn;  // "between" (before frame 1) or a phase label of frame 1
    WaitFactory make;
    std::optional<Mark> expected;  // nullopt: not within the frames run
    // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
    // raw bytes of the struct.
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitTimingTest : public TaskTest, public ::testing::WithParamInterface<WaitCase> {};

// Runs one wait per case and checks both where it resumed and that it left nothing registered.
// Comparing the whole list of marks also catches a wait that resumes twice.
TEST_P(WaitTimingTest, ResumesInItsFrameAndPhase) {
    const WaitCase& c = GetParam();
    Engine().time().SetTimeScale(c.timeScale);
    auto start = [this, make = c.make] { AwaitAndNote(this, make); };
    // At runs start from the fixture's own subscriber, just after the phase label changed, so the
    // await happens inside that phase of frame 1.
    if (std::string(c.startIn) == "between") start();
    else At(c.startIn, start);
    // The latest resumption expected is in frame 30, so 40 frames leave room for a late one to
    // show up as a wrong mark rather than as none.
    Step(40, c.dt);
    if (c.expected) {
        EXPECT_EQ(marks_, std::vector<Mark>{*c.expected});
        EXPECT_EQ(Pending(), 0u);
    } else {
        // The streamed mark is evaluated only when the check fails, and then marks_ has a first
        // element.
        EXPECT_TRUE(marks_.empty()) << marks_.front();
        // A wait that never comes due must still be registered, which tells it apart from one that
        // was lost.
        EXPECT_EQ(Pending(), 1u);
    }
}

// Delay(0.5) with 0.25 s frames is due in frame 2. At scale 0.5 each frame adds 0.125 s, which
// makes it frame 4. Awaited in the frame phase of frame 1, it counts from 0.25 s and is due at
// 0.75 s, frame 3. The fixed-step cases use 0.04 s frames because those hold two steps of 0.02 s,
// so that "fixed#2" exists. The last lambda turns the case name into the test name, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTimingTest,
    ::testing::Values(
        WaitCase{"DelayAtScale1", 1.0f, 0.25, "between", [] { return Delay(0.5); }, Mark{2, "frame"}},
        WaitCase{"DelayAtScaleHalf", 0.5f, 0.25, "between", [] { return Delay(0.5); }, Mark{4, "frame"}},
        WaitCase{"DelayAtScale0NeverResumes", 0.0f, 0.25, "between", [] { return Delay(0.5); }, std::nullopt},
        WaitCase{"DelayCountsFromTheAwaitsFrame", 1.0f, 0.25, "frame", [] { return Delay(0.5); }, Mark{3, "frame"}},
        // Thirty sixtieths sum to a hair under 0.5 in binary.
        WaitCase{"DelayOverSixtiethsIsDueOnTime", 1.0f, 1.0 / 60, "between", [] { return Delay(0.5); },
                 Mark{30, "frame"}},
        WaitCase{"DelayZeroIsTheNextFrame", 1.0f, 0.25, "frame", [] { return Delay(0); }, Mark{2, "frame"}},
        WaitCase{"DelayNegativeIsTheNextFrame", 1.0f, 0.25, "between", [] { return Delay(-1); }, Mark{1, "frame"}},
        WaitCase{"DelayZeroAtScale0StillResumes", 0.0f, 0.25, "between", [] { return Delay(0); }, Mark{1, "frame"}},
        WaitCase{"DelayRealtimeAtScale0", 0.0f, 0.25, "between", [] { return DelayRealtime(0.5); }, Mark{2, "frame"}},
        WaitCase{"DelayRealtimeIgnoresTheScale", 2.0f, 0.25, "between", [] { return DelayRealtime(0.5); },
                 Mark{2, "frame"}},
        WaitCase{"NextFrameFromBetweenFrames", 1.0f, 0.25, "between", [] { return NextFrame(); }, Mark{1, "frame"}},
        WaitCase{"NextFrameFromAFixedStepIsALaterFrame", 1.0f, 0.25, "fixed#1", [] { return NextFrame(); },
                 Mark{2, "frame"}},
        WaitCase{"NextFrameFromTheFramePhaseIsALaterFrame", 1.0f, 0.25, "frame", [] { return NextFrame(); },
                 Mark{2, "frame"}},
        WaitCase{"NextFrameFromTheEndOfFrame", 1.0f, 0.25, "end", [] { return NextFrame(); }, Mark{2, "frame"}},
        WaitCase{"NextFrameAtScale0", 0.0f, 0.25, "between", [] { return NextFrame(); }, Mark{1, "frame"}},
        WaitCase{"EndOfFrameFromBetweenFrames", 1.0f, 0.25, "between", [] { return EndOfFrame(); }, Mark{1, "end"}},
        WaitCase{"EndOfFrameFromTheFramePhase", 1.0f, 0.25, "frame", [] { return EndOfFrame(); }, Mark{1, "end"}},
        WaitCase{"EndOfFrameFromTheLatePhase", 1.0f, 0.25, "late", [] { return EndOfFrame(); }, Mark{1, "end"}},
        WaitCase{"NextFixedUpdateFromAStepWaitsForTheNextStep", 1.0f, 0.04, "fixed#1",
                 [] { return NextFixedUpdate(); }, Mark{1, "fixed#2"}},
        WaitCase{"NextFixedUpdateFromTheFramePhase", 1.0f, 0.04, "frame", [] { return NextFixedUpdate(); },
                 Mark{2, "fixed#1"}},
        WaitCase{"NextFixedUpdateAtScale0NeverResumes", 0.0f, 0.04, "between", [] { return NextFixedUpdate(); },
                 std::nullopt},
        WaitCase{"WaitUntilTestsEachFrame", 1.0f, 0.25, "between", [] { return WaitUntil([] { return FrameAtLeast(3); }); },
                 Mark{3, "frame"}},
        WaitCase{"WaitUntilAlreadyTrueDoesNotSuspend", 1.0f, 0.25, "late", [] { return WaitUntil([] { return true; }); },
                 Mark{1, "late"}}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// Sequences of fixed-step waits at 0, 1 and 2 fixed steps per frame (fixed step 0.02 s).
struct FixedCase {
    const char* name;
    double dt;
    // Holds three marks in each case, one for each await the test makes.
    std::vector<Mark> expected;
    friend void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }
};

class FixedStepWaitTest : public TaskTest, public ::testing::WithParamInterface<FixedCase> {};

// The three awaits run one after the other in a single task, each registered inside the step that
// resumed the one before. The slowest case needs six frames, so eight are enough for all.
TEST_P(FixedStepWaitTest, EachAwaitResumesAfterTheFollowingStep) {
    AwaitAndNote(this, [] { return NextFixedUpdate(); }, 3);
    Step(8, GetParam().dt);
    EXPECT_EQ(marks_, GetParam().expected);
}

// At 0.01 s a step is due in every second frame, hence frames 2, 4 and 6. At 0.04 s the first two
// waits use up both steps of frame 1 and the third moves on to frame 2, where the step label
// starts again at 1.
INSTANTIATE_TEST_SUITE_P(
    StepsPerFrame, FixedStepWaitTest,
    ::testing::Values(FixedCase{"NoStepEveryOtherFrame", 0.01, {{2, "fixed#1"}, {4, "fixed#1"}, {6, "fixed#1"}}},
                      FixedCase{"OneStepPerFrame", 0.02, {{1, "fixed#1"}, {2, "fixed#1"}, {3, "fixed#1"}}},
                      FixedCase{"TwoStepsPerFrame", 0.04, {{1, "fixed#1"}, {1, "fixed#2"}, {2, "fixed#1"}}}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

using SchedulingTest = TaskTest;

// The name is taken by value so that the coroutine frame keeps it; a reference to the caller's
// temporary string would dangle after the first suspension.
Task<> NoteEachFrame(TaskTest* t, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        t->Note(name + "@" + std::to_string(Engine::Current().time().frameCount()));
    }
}

// Both the name and the factory are copied into the coroutine frame for the same reason.
Task<> NoteAfter(TaskTest* t, std::string name, WaitFactory make) {
    co_await make();
    t->Note(name);
}

// Both delays are due within the first frame, and the 16 ms one still goes first because it was
// registered first. The predicate wait at the head of the list is false in frame 1; it is passed
// over without holding back those behind it.
TEST_F(SchedulingTest, WaitsDueInAFrameResumeInRegistrationOrderWhateverTheirKindOrDueTime) {
    NoteAfter(this, "until frame 2", [] { return WaitUntil([] { return FrameAtLeast(2); }); });
    NoteAfter(this, "delay 16ms", [] { return Delay(0.016); });
    NoteAfter(this, "next frame", [] { return NextFrame(); });
    NoteAfter(this, "delay 1ms", [] { return Delay(0.001); });
    NoteAfter(this, "realtime 1ms", [] { return DelayRealtime(0.001); });
    Step(1);
    EXPECT_EQ(notes_, (std::vector<std::string>{"delay 16ms", "next frame", "delay 1ms", "realtime 1ms"}));
    Step(1);
    EXPECT_EQ(notes_.back(), "until frame 2");
}

// Each task registers its next wait while the pass is still running. If the pass picked up such
// new waits, "a@1" would be followed by more entries from a in the same frame. The list also shows
// that a stays ahead of b from frame to frame.
TEST_F(SchedulingTest, ATaskThatWaitsAgainIsResumedOncePerPass) {
    NoteEachFrame(this, "a", 3);
    NoteEachFrame(this, "b", 3);
    Step(3);
    EXPECT_EQ(notes_, (std::vector<std::string>{"a@1", "b@1", "a@2", "b@2", "a@3", "b@3"}));
    EXPECT_EQ(Pending(), 0u);
}

// One call at the await and three in the closed frames make 4. The first frame after opening makes
// the fifth call and resumes the task; the frame after that makes none, since the wait is gone.
TEST_F(SchedulingTest, AWaitUntilPredicateIsTestedOnceAtTheAwaitThenOncePerFrame) {
    int calls = 0;
    bool open = false;
    NoteAfter(this, "opened", [&] {
        return WaitUntil([&] {
            ++calls;
            return open;
        });
    });
    EXPECT_EQ(calls, 1);
    Step(3);
    EXPECT_EQ(calls, 4);
    open = true;
    Step(2);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(notes_, std::vector<std::string>{"opened"});
}

// Each new wait is made during the end phase that resumed the last one, and must not be served by
// that same phase.
TEST_F(SchedulingTest, AnEndOfFrameAwaitedAtTheEndOfAFrameWaitsForTheNextOne) {
    AwaitAndNote(this, [] { return EndOfFrame(); }, 3);
    Step(3);
    EXPECT_EQ(marks_, (std::vector<Mark>{{1, "end"}, {2, "end"}, {3, "end"}}));
}

// The handle dies at the closing brace, while the task is suspended in its first wait. Both marks
// still arrive, so the second wait was also made without a handle.
TEST_F(SchedulingTest, DroppingTheTaskObjectDoesNotStopIt) {
    { auto dropped = AwaitAndNote(this, [] { return NextFrame(); }, 2); }
    Step(2);
    EXPECT_EQ(marks_.size(), 2u);
}

}  // namespace
