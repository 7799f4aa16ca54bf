/*
 * Pins down when the delayed, repeating and per-frame callbacks run, counted in exact engine
 * frames, and what disposing their handles does. A test starts a callback, steps the engine with
 * Frames, and compares either a run counter or the recorded frame numbers with hand-computed ones.
 * Timers count scaled time, so frame length and time scale decide the firing frame. The callbacks
 * write into locals of the test by reference, and those locals have to outlive the subscription.
 * The last test covers the input action's observable in the same way, by counting handlers.
 */
#include "game/core/ReactiveExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "tests/support/EngineFixture.h"

namespace {

using Starter = std::function<engine::DisposablePtr(float, std::function<void()>)>;

// Pairs a starter with a printable name, so that one loop can drive both kinds and a failure trace
// says which one broke.
struct DelayKind {
    const char* name;
    Starter start;
};

// Both starters treat a delay of zero or less alike, which is why a single test walks this table.
const DelayKind kDelayKinds[] = {
    {"DelayedCall", &ReactiveExtensions::DelayedCall},
    {"RepeatableDelayedCall", &ReactiveExtensions::RepeatableDelayedCall},
};

}  // namespace

class ReactiveExtensionsTest : public EngineTest {
protected:
    // Stepping counts from 1: the first Frames(1) of a test runs frame 1, which makes the recorded
    // numbers absolute within a test.
    int64_t FrameCount() { return Engine().time().frameCount(); }
    // Frame numbers in which the action ran.
    std::function<void()> RecordFrame(std::vector<int64_t>& frames) {
        // The vector is captured by reference, so it must stay alive for as long as the callback
        // can still be called.
        return [this, &frames] { frames.push_back(FrameCount()); };
    }
};

TEST_F(ReactiveExtensionsTest, ANonPositiveDelayRunsInsideTheCallOnceAndReturnsNone) {
    for (const DelayKind& kind : kDelayKinds) {
        for (float delay : {0.0f, -1.0f}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(delay));
            int runs = 0;
            // The repeating kind also runs once here and then stops; a period of zero would
            // otherwise have no sensible next due time.
            engine::DisposablePtr handle = kind.start(delay, [&] { ++runs; });
            EXPECT_EQ(runs, 1);
            // Null is the answer when nothing was scheduled, so a caller has to check the handle
            // before disposing it.
            EXPECT_EQ(handle, nullptr);
            Frames(10);
            EXPECT_EQ(runs, 1) << "never again";
            // An empty std::function throws std::bad_function_call when invoked, so the immediate
            // path has to test the action before running it.
            EXPECT_EQ(kind.start(delay, {}), nullptr) << "an absent action is accepted";
        }
    }
    EXPECT_EQ(Engine().scheduler().PendingTimerCount(), 0u);
}

TEST_F(ReactiveExtensionsTest, DelayedCallFiresInTheFirstFrameItsDelayHasPassed) {
    std::vector<int64_t> frames;
    auto handle = ReactiveExtensions::DelayedCall(0.2f, RecordFrame(frames));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(frames.empty()) << "not inside the call";

    // Running 18 frames past the due frame also shows that the timer fires a single time.
    Frames(30);  // 0.2 s at 60 frames a second is 12 frames
    EXPECT_EQ(frames, (std::vector<int64_t>{12}));
    EXPECT_NO_THROW(handle->Dispose()) << "disposing after it fired does nothing";
}

TEST_F(ReactiveExtensionsTest, DelayedCallWaitsWhileTheTimeScaleIsZero) {
    std::vector<int64_t> frames;
    Engine().time().SetTimeScale(0.0f);
    auto handle = ReactiveExtensions::DelayedCall(0.2f, RecordFrame(frames));
    // Frames go on being counted while scaled time stands still, so the due frame moves from 12 to
    // 100 + 12 = 112.
    Frames(100);
    EXPECT_TRUE(frames.empty());

    Engine().time().SetTimeScale(1.0f);
    // Eleven frames make about 0.183 s, just short of the delay; the twelfth reaches 0.2 s.
    Frames(11);
    EXPECT_TRUE(frames.empty()) << "0.2 s of scaled time have not passed yet";
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int64_t>{112}));
}

TEST_F(ReactiveExtensionsTest, ADisposedTimerNeverRuns) {
    int runs = 0;
    auto early = ReactiveExtensions::DelayedCall(0.2f, [&] { ++runs; });
    // Five frames are about 0.083 s, so the timer is disposed while still pending.
    Frames(5);
    early->Dispose();

    // Two timers due in the same frame: the first disposes the second, which then does not run at all.
    engine::DisposablePtr second;
    // The handle is still null at this point. The lambda captures it by reference and reads it
    // when the timer fires, six frames later, by which time the next statement has filled it.
    auto first = ReactiveExtensions::DelayedCall(0.1f, [&] { second->Dispose(); });
    second = ReactiveExtensions::DelayedCall(0.1f, [&] { ++runs; });

    auto repeating = ReactiveExtensions::RepeatableDelayedCall(0.1f, [&] { ++runs; });
    repeating->Dispose();

    Frames(60);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Engine().scheduler().PendingTimerCount(), 0u);
}

TEST_F(ReactiveExtensionsTest, RepeatableDelayedCallRunsEveryPeriodUntilDisposed) {
    std::vector<int64_t> frames;
    auto handle = ReactiveExtensions::RepeatableDelayedCall(0.1f, RecordFrame(frames));
    // With frames of 0.05 s a period of 0.1 s is two frames, giving 2, 4 and 6; the seventh frame
    // leaves half a period running when the timer is disposed.
    Frames(7, 0.05);
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 4, 6}));

    handle->Dispose();
    Frames(10, 0.05);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(ReactiveExtensionsTest, StartUpdateRunsOncePerFrameAndNeverInsideTheCall) {
    std::vector<int64_t> frames;
    auto handle = ReactiveExtensions::StartUpdate(RecordFrame(frames));
    EXPECT_TRUE(frames.empty());
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));

    // Started from inside a frame callback: the frame under way is not the callback's.
    std::vector<int64_t> nested;
    engine::DisposablePtr inner;
    auto starter = ReactiveExtensions::StartUpdate([&] {
        // The null check keeps the starter from creating another inner callback each frame. The
        // starter first runs in frame 4, so the inner one begins in frame 5.
        if (!inner) inner = ReactiveExtensions::StartUpdate(RecordFrame(nested));
    });
    Frames(2);
    EXPECT_EQ(nested, (std::vector<int64_t>{5}));
    // All three callbacks refer to locals of this test, so they are disposed before those locals
    // go.
    handle->Dispose();
    starter->Dispose();
    inner->Dispose();
}

TEST_F(ReactiveExtensionsTest, AFrameCallbackDisposedDuringAFrameIsNotCalledAgain) {
    std::vector<std::string> calls;
    engine::DisposablePtr self;
    // The handle is declared before the assignment so that the callback can reach it and dispose
    // itself while it is running.
    self = ReactiveExtensions::StartUpdate([&] {
        calls.push_back("self");
        self->Dispose();
    });
    engine::DisposablePtr victim;
    auto killer = ReactiveExtensions::StartUpdate([&] {
        calls.push_back("killer");
        // Late updates come after updates, so the victim is disposed in frame 1 before its turn.
        // Frames 2 and 3 dispose it again, which must do nothing.
        victim->Dispose();
    });
    victim = ReactiveExtensions::StartLateUpdate([&] { calls.push_back("victim"); });

    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "killer", "killer"}));
}

TEST_F(ReactiveExtensionsTest, LateUpdateFollowsTheFrameCallbacksAndFixedUpdateFollowsThePhysicsClock) {
    Engine().time().SetFixedDeltaTime(1.0f / 60);
    std::vector<std::string> calls;
    auto update = ReactiveExtensions::StartUpdate([&] { calls.push_back("update"); });
    auto late = ReactiveExtensions::StartLateUpdate([&] { calls.push_back("late"); });
    auto fixed = ReactiveExtensions::StartFixedUpdate([&] { calls.push_back("fixed"); });

    // A frame of 1/30 s holds two physics steps of 1/60 s, and both run before the frame's update.
    Frames(1, 1.0 / 30);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "fixed", "update", "late"}));

    calls.clear();
    Engine().time().SetTimeScale(0.0f);
    Frames(1, 1.0 / 30);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "late"})) << "no physics step while paused";
}

TEST_F(ReactiveExtensionsTest, AbsentActionsAreAccepted) {
    std::vector<engine::DisposablePtr> handles{
        ReactiveExtensions::DelayedCall(0.05f, {}),  ReactiveExtensions::RepeatableDelayedCall(0.05f, {}),
        ReactiveExtensions::StartUpdate({}),         ReactiveExtensions::StartLateUpdate({}),
        ReactiveExtensions::StartFixedUpdate({}),
    };
    EXPECT_NO_THROW(Frames(10));
    // An exception caught and logged within the engine would get past the no-throw check, so the
    // error log is read as well.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    for (auto& h : handles) h->Dispose();
}

TEST_F(ReactiveExtensionsTest, EachPerformedSubscriptionOwnsExactlyOneHandler) {
    engine::InputAction fire("Fire");
    auto performed = InputActionExtensions::OnPerformedAsObservable(fire);
    std::vector<std::string> calls;
    auto a = performed.Subscribe([&](const engine::CallbackContext& c) {
        calls.push_back("a" + std::to_string(c.ReadValue<int>()));
    });
    auto b = performed.Subscribe([&](const engine::CallbackContext& c) {
        calls.push_back("b" + std::to_string(c.ReadValue<int>()));
    });
    auto direct = fire.performed.Add([&](const engine::CallbackContext&) { calls.push_back("direct"); });
    EXPECT_EQ(fire.performed.Count(), 3u);

    fire.Perform(1);
    // The value 9 would show up as "a9" or "b9" if a started or cancelled notice leaked into the
    // stream.
    fire.Start(9);
    fire.Cancel(9);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "direct"})) << "only performed notices";

    calls.clear();
    a->Dispose();
    // The second disposal must not take away another subscriber's handler: the count goes from 3
    // to 2 and stays there.
    a->Dispose();
    EXPECT_EQ(fire.performed.Count(), 2u);
    fire.Perform(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2", "direct"}));
}
