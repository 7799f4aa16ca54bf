/*
 * Ends task coroutines and makes the waits they suspend on. A frame is destroyed either by Finish,
 * when the task completes, or by CancelChain, when a wait or awaited task is canceled; the shared
 * state outlives it and carries the status. A wait factory only fills a node, and the scheduler
 * learns of it when the TaskWait is awaited.
 */
#include "engine/tasks/Task.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

namespace engine {
namespace detail {

TaskStateBase::~TaskStateBase() {
    if (status != TaskStatus::Faulted || observed || !error) return;
    try {
        // Rethrown so that the error is the one being handled when LogUnhandled runs.
        std::rethrow_exception(error);
    } catch (...) {
        // A destructor must not let an exception out, or the program terminates; a failure to log
        // is therefore dropped.
        try {
            LogUnhandled("a task");
        } catch (...) {
        }
    }
}

// Works outward from the innermost task: if A awaits B and B's wait is canceled, B's frame is
// destroyed first, then A's. Neither resumes; their locals are destroyed as the frames go.
void TaskPromiseBase::CancelChain() noexcept {
    TaskPromiseBase* promise = this;
    while (promise) {
        // Held here: destroying the frame releases the frame's own reference.
        std::shared_ptr<TaskStateBase> state = promise->state_;
        state->status = TaskStatus::Canceled;
        TaskPromiseBase* awaiting = state->continuation;
        state->continuation = nullptr;
        promise->self_.destroy();
        promise = awaiting;
    }
}

std::coroutine_handle<> TaskPromiseBase::Finish() noexcept {
    // Moved out of the frame so the state survives the destroy below. For a fire-and-forget task
    // this is the last reference, and an unobserved fault is logged when it goes.
    std::shared_ptr<TaskStateBase> state = std::move(state_);
    TaskPromiseBase* awaiting = state->continuation;
    state->continuation = nullptr;
    self_.destroy();  // `this` is gone from here on
    // Returning the awaiter's handle resumes it without deepening the call stack; the no-op handle
    // gives control back to whoever resumed this task.
    return awaiting ? awaiting->self_ : std::noop_coroutine();
}

void ThrowAlreadyAwaited() { throw std::logic_error("a task can be awaited by one task at a time"); }
void ThrowStillPending() { throw std::logic_error("the task has not completed yet"); }

}  // namespace detail

TaskWait::TaskWait(TaskScheduler& scheduler, detail::WaitKind kind, double seconds, CancellationToken token,
                   std::function<bool()> predicate)
    : scheduler_(&scheduler) {
    node_.kind = kind;
    node_.seconds = seconds;
    node_.token = std::move(token);
    node_.predicate = std::move(predicate);
}

// The token is tested before the predicate, so a canceled wait never calls it. A predicate that
// throws here does so inside the awaiting task, at its co_await.
bool TaskWait::await_ready() const {
    if (node_.token.IsCancellationRequested()) return false;  // canceled at once in await_suspend
    return node_.kind == detail::WaitKind::Until && node_.predicate();
}

namespace {
TaskScheduler& Scheduler() { return Engine::Current().tasks(); }
}  // namespace

TaskWait Delay(double seconds, CancellationToken token) {
    // Written as a negation so that NaN, which fails every comparison, also waits for the next
    // frame, like 0 and -1.
    if (!(seconds > 0)) return NextFrame(std::move(token));
    return TaskWait(Scheduler(), detail::WaitKind::Delay, seconds, std::move(token));
}

TaskWait DelayRealtime(double seconds, CancellationToken token) {
    if (!(seconds > 0)) return NextFrame(std::move(token));
    return TaskWait(Scheduler(), detail::WaitKind::DelayRealtime, seconds, std::move(token));
}

TaskWait NextFrame(CancellationToken token) {
    return TaskWait(Scheduler(), detail::WaitKind::NextFrame, 0, std::move(token));
}

TaskWait NextFixedUpdate(CancellationToken token) {
    return TaskWait(Scheduler(), detail::WaitKind::FixedStep, 0, std::move(token));
}

TaskWait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    // Checked here so that the error comes from this call, not from calling an empty function once
    // the wait is awaited.
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    return TaskWait(Scheduler(), detail::WaitKind::Until, 0, std::move(token), std::move(predicate));
}

TaskWait EndOfFrame(CancellationToken token) {
    return TaskWait(Scheduler(), detail::WaitKind::EndOfFrame, 0, std::move(token));
}

}  // namespace engine
