// Tasks awaiting tasks: values, exceptions, state, and exceptions nobody awaited.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tasks/Task.h"
#include "tests/engine/tasks/TaskFixture.h"

using namespace engine;

namespace {

// The name of the exception type is part of the text, and what follows the first colon is the same
// string CatchInto gets from ExceptionText. Comparing the whole list of error texts with this one
// line also proves that nothing was logged twice.
constexpr const char* kBoomLine = "Unhandled exception in a task: std::runtime_error: boom";

Task<int> ValueLater(TaskTest* t, int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    t->Note();
    co_return value;
}

// Completes during the call, because a task runs at once up to its first suspension.
Task<int> ValueNow(int value) { co_return value; }

Task<int> ThrowLater(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::runtime_error("boom");
}

// The co_return is never reached, but it makes this a coroutine. Without it the throw would leave
// the call itself instead of being stored in the returned task.
Task<> ThrowNow() {
    throw std::runtime_error("boom");
    co_return;
}

// Takes inner by value so that the coroutine frame owns a handle to it for as long as it is
// suspended, even when the caller passed a temporary.
Task<int> AddOne(TaskTest* t, Task<int> inner) {
    const int v = co_await std::move(inner);
    t->Note();
    co_return v + 1;
}

Task<> CatchInto(std::string* caught, Task<int> inner) {
    try {
        co_await std::move(inner);
    } catch (const std::exception& e) {
        *caught = ExceptionText(e);
    }
}

Task<> Rethrowing(Task<int> inner) { co_await std::move(inner); }

using NestedTaskTest = TaskTest;

// Three Notes are expected for one completion: ValueLater's own, then one from each AddOne as the
// value climbs 40, 41, 42. All carry frame 3, so neither level of nesting costs an extra frame.
TEST_F(NestedTaskTest, AnAwaiterResumesWithTheValueInThePassWhereTheChildCompletes) {
    auto outer = AddOne(this, AddOne(this, ValueLater(this, 3, 40)));
    Step(2);
    EXPECT_FALSE(outer.IsCompleted());
    Step(1);
    ASSERT_TRUE(outer.IsCompletedSuccessfully());
    EXPECT_EQ(outer.Result(), 42);
    EXPECT_EQ(marks_, (std::vector<Mark>{{3, "frame"}, {3, "frame"}, {3, "frame"}}));
    EXPECT_EQ(Pending(), 0u);
}

// No Step is run, so the mark can only come from the call itself: frame 0, "between".
TEST_F(NestedTaskTest, AwaitingACompletedTaskDoesNotSuspend) {
    auto outer = AddOne(this, ValueNow(6));
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
    EXPECT_EQ(outer.Result(), 7);
    EXPECT_EQ(marks_, (std::vector<Mark>{{0, "between"}}));
}

TEST_F(NestedTaskTest, AHeldTaskCanBeAwaitedAfterItCompletedAndStillAnswers) {
    auto inner = ValueLater(this, 1, 5);
    Step(1);
    auto outer = AddOne(this, inner);  // a copy: the value is copied, not moved out
    EXPECT_EQ(outer.Result(), 6);
    EXPECT_EQ(inner.Result(), 5);
}

Task<std::unique_ptr<int>> MakeBox(int v) {
    co_await NextFrame();
    co_return std::make_unique<int>(v);
}

Task<> Unbox(int* out) {
    auto box = co_await MakeBox(9);
    *out = *box;
}

// The task returned by Unbox is dropped at once and still runs on, writing through the pointer in
// frame 1. The local out therefore has to outlive that step.
TEST_F(NestedTaskTest, AMoveOnlyValueIsMovedToTheAwaiter) {
    int out = 0;
    Unbox(&out);
    Step(1);
    EXPECT_EQ(out, 9);
}

// With 0 frames the child has already faulted when it is awaited, and with 2 it throws while its
// awaiter is suspended. The log is checked after both outer tasks have gone out of scope, so a
// report made on release would be seen too.
TEST_F(NestedTaskTest, AChildsExceptionIsRethrownInTheAwaiterAndCountsAsHandled) {
    for (int frames : {0, 2}) {
        SCOPED_TRACE(frames);
        std::string caught;
        auto outer = CatchInto(&caught, ThrowLater(frames));
        Step(2);
        EXPECT_EQ(caught, "std::runtime_error: boom");
        EXPECT_TRUE(outer.IsCompletedSuccessfully());
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The child's exception counts as handled once outer awaits it, which leaves outer as the one to
// report. A held task reports only when let go, so outer is cleared before the log is read, while
// child is still held.
TEST_F(NestedTaskTest, AnExceptionNobodyCatchesFaultsTheChainAndIsLoggedOnce) {
    auto child = ThrowLater(1);
    auto outer = Rethrowing(child);
    Step(1);
    EXPECT_TRUE(child.IsFaulted());
    EXPECT_TRUE(outer.IsFaulted());
    outer = {};
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{kBoomLine});
}

// A running task accepts one awaiter. The second faults during its own call, and the first is
// undisturbed: it still gets 1 and answers 2.
TEST_F(NestedTaskTest, ASecondAwaiterOfARunningTaskFaults) {
    auto inner = ValueLater(this, 1, 1);
    auto first = AddOne(this, inner);
    auto second = AddOne(this, inner);
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::logic_error);
    Step(1);
    EXPECT_EQ(first.Result(), 2);
}

Task<> WaitOn(std::function<bool()> pred, std::string* caught) {
    try {
        co_await WaitUntil(std::move(pred));
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

Task<> WaitOnUncaught(std::function<bool()> pred) { co_await WaitUntil(std::move(pred)); }

// The predicate runs once at the await and once per frame, so its third call, the one that throws,
// falls in the second step. The counter is captured by reference, so copies of pred share it and
// setting it to 0 replays the same schedule for the uncaught case.
TEST_F(NestedTaskTest, AThrowingPredicateFaultsTheTaskThroughItsAwait) {
    std::string caught;
    int calls = 0;
    auto pred = [&calls]() -> bool {
        if (++calls == 3) throw std::runtime_error("bad predicate");
        return false;
    };
    auto handled = WaitOn(pred, &caught);
    Step(1);
    EXPECT_TRUE(caught.empty());
    Step(1);
    EXPECT_EQ(caught, "bad predicate");
    EXPECT_TRUE(handled.IsCompletedSuccessfully());

    calls = 0;
    auto faulted = WaitOnUncaught(pred);
    Step(2);
    EXPECT_TRUE(faulted.IsFaulted());
    // A wait whose predicate threw is removed, not tried again in the next frame.
    EXPECT_EQ(Pending(), 0u);
}

using TaskStateTest = TaskTest;

Task<> WaitFrames(int frames, CancellationToken ct = {}) {
    for (int i = 0; i < frames; ++i) co_await NextFrame(ct);
}

// One frame is run, which is enough for ok and faulted. The third task asks for two frames, so
// within that one it can only end through its token, canceled before the step.
TEST_F(TaskStateTest, StatusAndResultFollowHowTheTaskEnded) {
    CancellationTokenSource cts;
    auto ok = WaitFrames(1);
    auto faulted = ThrowLater(1);
    auto canceled = WaitFrames(2, cts.token());
    // The faulted task is left out because it is a Task<int>, and the pointers in this list must
    // share one type.
    for (const auto* t : {&ok, &canceled}) EXPECT_EQ(t->Status(), TaskStatus::Pending);
    EXPECT_FALSE(ok.IsCompleted());
    EXPECT_THROW(ok.Result(), std::logic_error);
    cts.Cancel();
    Step(1);

    EXPECT_EQ(ok.Status(), TaskStatus::Succeeded);
    EXPECT_NO_THROW(ok.Result());
    EXPECT_EQ(faulted.Status(), TaskStatus::Faulted);
    EXPECT_TRUE(faulted.IsFaulted() && faulted.IsCompleted() && !faulted.IsCompletedSuccessfully());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    EXPECT_EQ(canceled.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(canceled.IsCanceled() && canceled.IsCompleted());
    EXPECT_THROW(canceled.Result(), TaskCanceledError);
    // Cancellation is not stored as an exception, although Result() throws for it.
    EXPECT_EQ(canceled.Exception(), nullptr);

    // A default-constructed task has no coroutine behind it and counts as succeeded, with a
    // value-initialized result.
    Task<int> empty;
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
    EXPECT_EQ(empty.Result(), 0);
}

// The failure to find an engine is raised inside the coroutine, so it ends up in the task and
// WaitFrames itself returns normally.
TEST_F(TaskStateTest, AWaitWithoutAnEngineFaultsTheTask) {
    engine_.reset();
    auto t = WaitFrames(1);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), NullReferenceError);
}

using UnobservedExceptionTest = TaskTest;

// Nobody holds these tasks, so there is no later release to report from. ThrowNow is logged before
// any step, and ThrowLater(2) in its second frame, when it throws.
TEST_F(UnobservedExceptionTest, AFireAndForgetTaskLogsItsExceptionWhenItHappens) {
    ThrowNow();
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{kBoomLine});

    log_.Clear();
    ThrowLater(2);
    Step(1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    Step(1);
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{kBoomLine});
}

// Reading Exception() counts as taking it, so letting go of inspected stays silent. The two are
// released one after the other to show which of them writes the line.
TEST_F(UnobservedExceptionTest, AHeldTaskLogsWhenLetGoUnlessItsExceptionWasTaken) {
    auto ignored = ThrowLater(1);
    auto inspected = ThrowLater(1);
    Step(1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_NE(inspected.Exception(), nullptr);
    inspected = {};
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    ignored = {};
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{kBoomLine});
}

Task<> NoteNextFrame(TaskTest* t) {
    co_await NextFrame();
    t->Note();
}

// The throwing task is registered first and so resumes first; the other must still get its turn in
// the same pass.
TEST_F(UnobservedExceptionTest, AThrowingTaskDoesNotStopTheOthersOfThePass) {
    ThrowLater(1);
    NoteNextFrame(this);
    Step(1);
    EXPECT_EQ(marks_, (std::vector<Mark>{{1, "frame"}}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

}  // namespace
