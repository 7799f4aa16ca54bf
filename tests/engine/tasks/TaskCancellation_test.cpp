// Cancellation: a canceled wait never resumes; its frame is destroyed at the next pass, and every task
// awaiting it is canceled with it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "tests/engine/tasks/TaskFixture.h"

using namespace engine;

namespace {

using WaitMaker = std::function<TaskWait(CancellationToken)>;

// Notes where it was destroyed.
struct Local {
    TaskTest* t;
    std::string name;
    // Runs when the coroutine frame holding it goes away, whether by finishing or by cancellation.
    // Where() gives phase and frame: "between@0" is outside any frame before the first one,
    // "fixed#1@2" the first fixed step of frame 2.
    ~Local() { t->Note(name + " destroyed " + t->Where()); }
};

// The body runs inside the call up to its co_await, so a test can cancel right afterwards.
// Arguments are taken by value because the coroutine frame must own them after the caller's
// temporaries are gone. A canceled wait leaves only the "destroyed" note.
Task<> Waiting(TaskTest* t, std::string name, WaitMaker make, CancellationToken ct) {
    Local local{t, name};
    co_await make(ct);
    t->Note(name + " resumed " + t->Where());
}

// Builds a chain: its own Local shows when the awaiter goes, compared with the task it awaits.
Task<> Awaiting(TaskTest* t, std::string name, Task<> inner) {
    Local local{t, name};
    co_await std::move(inner);
    t->Note(name + " resumed " + t->Where());
}

struct KindCase {
    const char* name;
    WaitMaker make;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

// A function-local static is built on first use, so the list is ready whenever ValuesIn() asks for
// it, and its references stay valid for the whole run.
const std::vector<KindCase>& Kinds() {
    // Delay(10) and a predicate that stays false cannot finish in the few frames stepped here. The
    // other waits would be due within the first frame if it has a fixed step, so they show that
    // cancellation wins over a wait that is ready.
    static const std::vector<KindCase> kinds = {
        {"Delay", [](CancellationToken ct) { return Delay(10, ct); }},
        {"DelayRealtime", [](CancellationToken ct) { return DelayRealtime(10, ct); }},
        {"NextFrame", [](CancellationToken ct) { return NextFrame(ct); }},
        {"NextFixedUpdate", [](CancellationToken ct) { return NextFixedUpdate(ct); }},
        {"WaitUntil", [](CancellationToken ct) { return WaitUntil([] { return false; }, ct); }},
        {"EndOfFrame", [](CancellationToken ct) { return EndOfFrame(ct); }},
    };
    return kinds;
}

class WaitCancellationTest : public TaskTest, public ::testing::WithParamInterface<KindCase> {
protected:
    static constexpr double kWithFixedStep = 0.02;  // frame 1 has one fixed step
};

// Cancel() only marks the wait; the frame is destroyed by the scheduler's next pass. That is the
// fixed step of frame 1 for each kind, even for waits that belong to another phase. Stepping three
// frames gives a wrong resumption time to show up.
TEST_P(WaitCancellationTest, ACanceledWaitIsDestroyedAtTheNextPassAndNeverResumes) {
    CancellationTokenSource cts;
    auto task = Waiting(this, "w", GetParam().make, cts.token());
    cts.Cancel();
    EXPECT_TRUE(notes_.empty()) << "destroyed before the scheduler's pass";
    EXPECT_FALSE(task.IsCompleted());

    Step(3, kWithFixedStep);
    EXPECT_EQ(notes_, std::vector<std::string>{"w destroyed fixed#1@1"});  // the first pass of frame 1
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Pending(), 0u);
}

// Here the coroutine never suspends into a queue: it is destroyed inside the call that started it,
// so no step is needed and nothing is pending.
TEST_P(WaitCancellationTest, ATokenCanceledBeforeTheAwaitCancelsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    auto task = Waiting(this, "w", GetParam().make, cts.token());
    EXPECT_EQ(notes_, std::vector<std::string>{"w destroyed between@0"});
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Pending(), 0u);
}

TEST_P(WaitCancellationTest, DisposingTheSourceCancelsLikeCancel) {
    auto cts = std::make_shared<CancellationTokenSource>();
    // Dispose() is reached through the general disposable pointer, as an owner that knows nothing
    // of cancellation would do it.
    DisposablePtr owner = cts;
    auto task = Waiting(this, "w", GetParam().make, cts->token());
    owner->Dispose();
    Step(1);
    EXPECT_TRUE(task.IsCanceled());
}

// The token is a default one, so only the end of the engine can cancel these tasks. The child goes
// before its awaiter, and the parent handle can still be asked for its state after the engine is
// gone.
TEST_P(WaitCancellationTest, EngineShutdownDestroysSuspendedTasksAndTheirAwaiters) {
    auto parent = Awaiting(this, "parent", Waiting(this, "child", GetParam().make, {}));
    engine_.reset();
    EXPECT_EQ(notes_, (std::vector<std::string>{"child destroyed between@0", "parent destroyed between@0"}));
    EXPECT_TRUE(parent.IsCanceled());
}

// Uses the kind's name as the test's suffix in place of an index, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, WaitCancellationTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

using CancellationTest = TaskTest;

// The frame pass also clears a canceled end-of-frame wait. The delay is canceled after that pass
// has gone by, so the end-of-frame pass of the same frame picks it up.
TEST_F(CancellationTest, CancellationIsNoticedByThePassOfWhicheverPhaseComesNext) {
    CancellationTokenSource delay;
    CancellationTokenSource endOfFrame;
    auto a = Waiting(this, "delay", [](CancellationToken ct) { return Delay(10, ct); }, delay.token());
    auto b = Waiting(this, "end", [](CancellationToken ct) { return EndOfFrame(ct); }, endOfFrame.token());
    At("frame", [&] { endOfFrame.Cancel(); });  // before the frame pass, whose queue b is not in
    At("late", [&] { delay.Cancel(); });        // after it
    Step(1);
    EXPECT_EQ(notes_, (std::vector<std::string>{"end destroyed frame@1", "delay destroyed end@1"}));
}

TEST_F(CancellationTest, CancelingAChildCancelsTheWholeAwaitChainInnermostFirst) {
    CancellationTokenSource cts;
    auto child = Waiting(this, "child", [](CancellationToken ct) { return Delay(10, ct); }, cts.token());
    // The handles are passed as copies, so the test can still ask each task for its state at the
    // end.
    auto parent = Awaiting(this, "parent", child);
    auto root = Awaiting(this, "root", parent);
    Step(1);
    // Canceled between frames 1 and 2. Frame 2 has a fixed step, whose pass comes first and
    // destroys the whole chain, child first.
    cts.Cancel();
    Step(1);
    EXPECT_EQ(notes_, (std::vector<std::string>{"child destroyed fixed#1@2", "parent destroyed fixed#1@2",
                                                "root destroyed fixed#1@2"}));
    for (auto* t : {&child, &parent, &root}) EXPECT_TRUE(t->IsCanceled());
    // Cancellation is not a failure, so it must not be logged as an error.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(CancellationTest, AwaitingAnAlreadyCanceledTaskCancelsTheAwaiterAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    auto parent = Awaiting(this, "parent", Waiting(this, "child", [](CancellationToken ct) { return NextFrame(ct); },
                                                   cts.token()));
    EXPECT_EQ(notes_, (std::vector<std::string>{"child destroyed between@0", "parent destroyed between@0"}));
    EXPECT_TRUE(parent.IsCanceled());
}

// Suspends once before awaiting inner, so that second await happens inside a scheduler pass and
// not in the call that started the task.
Task<> AwaitingNextFrame(TaskTest* t, std::string name, Task<> inner) {
    Local local{t, name};
    co_await NextFrame();
    co_await std::move(inner);
    t->Note(name + " resumed " + t->Where());
}

// The child is dead before the first frame. When the frame pass resumes middle, its await finds a
// canceled task, so middle and then the waiting root are destroyed in that same pass.
TEST_F(CancellationTest, ATaskResumedByThePassThatAwaitsACanceledTaskIsCanceledWithItsAwaiters) {
    CancellationTokenSource cts;
    cts.Cancel();
    auto canceled = Waiting(this, "child", [](CancellationToken ct) { return NextFrame(ct); }, cts.token());
    auto root = Awaiting(this, "root", AwaitingNextFrame(this, "middle", canceled));
    Step(1);
    EXPECT_EQ(notes_, (std::vector<std::string>{"child destroyed between@0", "middle destroyed frame@1",
                                                "root destroyed frame@1"}));
    EXPECT_TRUE(root.IsCanceled());
}

// Keeps a plain pointer across the suspension, so the source must live until this task has run.
Task<> CancelOther(TaskTest* t, CancellationTokenSource* other) {
    co_await NextFrame();
    t->Note("canceling");
    other->Cancel();
}

// Both waits are due in the same frame pass, and the canceling task was started first, so it
// resumes first. The pass must therefore check for cancellation just before each resumption, not
// once at its start.
TEST_F(CancellationTest, AWaitCanceledByAnEarlierResumptionOfTheSamePassDoesNotResume) {
    CancellationTokenSource cts;
    // The returned handle is dropped on purpose: a task goes on running without one.
    CancelOther(this, &cts);
    Waiting(this, "later", [](CancellationToken ct) { return NextFrame(ct); }, cts.token());
    Step(1);
    EXPECT_EQ(notes_, (std::vector<std::string>{"canceling", "later destroyed frame@1"}));
}

Task<> HoldWeak(std::weak_ptr<int>* out, CancellationToken ct) {
    // The only strong reference lives in the coroutine frame, so the caller's weak pointer expires
    // exactly when that frame is destroyed.
    auto owned = std::make_shared<int>(1);
    *out = owned;
    while (true) co_await Delay(0.1, ct);
}

// The loop has no exit of its own. After twenty frames the local is still alive; one pass after
// Cancel() it has been released.
TEST_F(CancellationTest, AForgottenLoopingTaskReleasesItsLocalsWhenCanceled) {
    CancellationTokenSource cts;
    std::weak_ptr<int> local;
    HoldWeak(&local, cts.token());
    Step(20);
    EXPECT_FALSE(local.expired());
    cts.Cancel();
    Step(1);
    EXPECT_TRUE(local.expired());
}

Task<> HoldWeakUntil(std::weak_ptr<int>* out, WaitMaker make) {
    auto owned = std::make_shared<int>(1);
    *out = owned;
    // With a default token nothing but the end of the engine can release this wait.
    co_await make({});
}

TEST_F(CancellationTest, EngineShutdownReleasesEverySuspendedTaskOfEveryQueue) {
    // Six kinds times three copies give 18 tasks. Sized up front, so the pointers handed out below
    // are not moved by growth.
    std::vector<std::weak_ptr<int>> locals(Kinds().size() * 3);
    std::size_t i = 0;
    // Several copies of each kind, so shutdown has to empty every queue and not just take its
    // first entry.
    for (int copy = 0; copy < 3; ++copy)
        for (const auto& kind : Kinds()) HoldWeakUntil(&locals[i++], kind.make);
    EXPECT_EQ(Pending(), locals.size());
    engine_.reset();
    for (const auto& w : locals) EXPECT_TRUE(w.expired());
}

using CancellationTokenTest = TaskTest;

// Registering on a token without a source is allowed and simply never calls back.
TEST_F(CancellationTokenTest, ADefaultTokenIsNeverCanceled) {
    CancellationToken none;
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(none.CanBeCanceled());
    bool called = false;
    none.Register([&] { called = true; });
    EXPECT_FALSE(called);
}

// Cancel() runs the callbacks in the order they were registered, and the Dispose() after it does
// not run them again. One that throws is logged and the next still runs, so "b" follows "a".
TEST_F(CancellationTokenTest, CallbacksRunOnceInOrderAndLateOnesRunAtOnce) {
    CancellationTokenSource cts;
    auto token = cts.token();
    std::vector<std::string> calls;
    // The returned registration is dropped here, yet the callback still runs: only an explicit
    // Dispose() removes it, as done for "removed" below.
    token.Register([&] { calls.push_back("a"); });
    auto removed = token.Register([&] { calls.push_back("removed"); });
    token.Register([] { throw std::runtime_error("bad callback"); });
    token.Register([&] { calls.push_back("b"); });
    removed->Dispose();
    EXPECT_FALSE(token.IsCancellationRequested());

    cts.Cancel();
    cts.Dispose();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log_.Contains("Unhandled exception in a cancellation callback: std::runtime_error: bad callback"));

    // The token is already canceled, so Register() runs the callback before it returns.
    token.Register([&] { calls.push_back("late"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));
}

}  // namespace
