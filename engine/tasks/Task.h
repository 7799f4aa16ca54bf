#pragma once
// Coroutine tasks resumed by the loop.
//
//   Task<> Blink(Ref<Light> light, CancellationToken ct) {
//       while (true) {
//           co_await Delay(0.5, ct);
//           light->Toggle();
//       }
//   }
//
// A task starts at once and runs until its first suspension. Dropping the Task object does not stop
// it (fire-and-forget is the common use); cancel it through the token of its waits. Another task may
// co_await it: the awaiter resumes when it completes, with its value, or with its exception rethrown.
// A canceled task's awaiter is canceled too and never resumes.
// An exception that leaves a task and is never awaited or asked for (Exception(), Result()) is logged
// as unhandled when the last Task object of it is gone (at once for fire-and-forget).
//
// Beware lambdas: a coroutine lambda's captures live in the lambda object, not in the frame, so a
// temporary lambda with captures must not be a task that suspends. Pass what it needs as parameters.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskCore.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

// Result() of a canceled task.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("the task was canceled") {}
};

template <class T = void>
class Task;

namespace detail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        return h.promise().Finish();
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseCommon : public TaskPromiseBase {
public:
    Task<T> get_return_object();
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }

protected:
    TaskState<T>& state() { return static_cast<TaskState<T>&>(*state_); }
};

template <class T>
class TaskPromise final : public TaskPromiseCommon<T> {
public:
    void return_value(T value) {
        this->state().value.emplace(std::move(value));
        this->state().status = TaskStatus::Succeeded;
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseCommon<void> {
public:
    void return_void() { state().status = TaskStatus::Succeeded; }
};

[[noreturn]] void ThrowAlreadyAwaited();
[[noreturn]] void ThrowStillPending();

template <class P>
TaskPromiseBase& AsTaskPromise(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<TaskPromiseBase, P>, "engine waits can only be awaited inside a Task");
    return h.promise();
}

// co_await on a Task. Moving awaits take the value out; others copy it.
template <class T, bool Move>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept {
        return !state || state->status == TaskStatus::Succeeded || state->status == TaskStatus::Faulted;
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        TaskPromiseBase& self = AsTaskPromise(h);
        if (state->status == TaskStatus::Canceled) {
            self.CancelChain();  // destroys this awaiter with the frame: touch nothing after
            return true;
        }
        if (state->continuation) ThrowAlreadyAwaited();
        state->continuation = &self;
        return true;
    }
    T await_resume() {
        if constexpr (std::is_void_v<T>) {
            if (state && state->status == TaskStatus::Faulted) {
                state->observed = true;
                std::rethrow_exception(state->error);
            }
        } else {
            if (!state) return T{};
            if (state->status == TaskStatus::Faulted) {
                state->observed = true;
                std::rethrow_exception(state->error);
            }
            if constexpr (Move) return std::move(*state->value);
            else return *state->value;
        }
    }
};

}  // namespace detail

template <class T>
class Task {
    static_assert(!std::is_reference_v<T>, "a task returns values, not references");

public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task counts as already succeeded (with a value-initialized T).
    Task() = default;

    TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Succeeded; }
    // Finished in any way: succeeded, faulted or canceled.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }

    // The exception of a faulted task (null otherwise). Asking a faulted task counts as handling it.
    std::exception_ptr Exception() const {
        if (!state_ || state_->status != TaskStatus::Faulted) return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The value of a succeeded task; rethrows a fault; TaskCanceledError when canceled; logic_error
    // while still pending.
    decltype(auto) Result() const {
        if (state_) {
            switch (state_->status) {
                case TaskStatus::Pending: detail::ThrowStillPending();
                case TaskStatus::Canceled: throw TaskCanceledError();
                case TaskStatus::Faulted: state_->observed = true; std::rethrow_exception(state_->error);
                case TaskStatus::Succeeded: break;
            }
        }
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            if (!state_) return static_cast<const T&>(EmptyValue());
            return static_cast<const T&>(*state_->value);
        }
    }

    detail::TaskAwaiter<T, false> operator co_await() const& noexcept { return {state_}; }
    // Awaiting a temporary moves the value out; the state stays, so status queries still answer.
    detail::TaskAwaiter<T, true> operator co_await() && noexcept { return {state_}; }

private:
    friend class detail::TaskPromiseCommon<T>;
    static const auto& EmptyValue() {
        static const T empty{};
        return empty;
    }
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseCommon<T>::get_return_object() {
    auto state = std::make_shared<TaskState<T>>();
    state_ = state;
    self_ = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    return Task<T>(std::move(state));
}

// What Delay, NextFrame and the other waits return; co_await it inside a Task.
class TaskWait {
public:
    TaskWait(TaskScheduler& scheduler, detail::WaitKind kind, double seconds, CancellationToken token,
             std::function<bool()> predicate = {});
    TaskWait(const TaskWait&) = delete;
    TaskWait& operator=(const TaskWait&) = delete;

    bool await_ready() const;
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        node_.owner = &detail::AsTaskPromise(h);
        if (node_.token.IsCancellationRequested()) {
            node_.owner->CancelChain();  // destroys this awaiter with the frame: touch nothing after
            return true;
        }
        scheduler_->Add(node_);
        return true;
    }
    void await_resume() const {
        if (node_.error) std::rethrow_exception(node_.error);
    }

private:
    TaskScheduler* scheduler_;
    detail::WaitNode node_;
};

// Scaled game time: resumes in the frame phase of the first frame whose time reaches the await's
// frame time plus seconds. Never while the time scale is 0. seconds <= 0 waits for the next frame.
TaskWait Delay(double seconds, CancellationToken token = {});
// The same on unscaled time.
TaskWait DelayRealtime(double seconds, CancellationToken token = {});
// The frame phase of a later frame; never the frame it was awaited in.
TaskWait NextFrame(CancellationToken token = {});
// After the next fixed step; awaited inside fixed step k, after step k + 1.
TaskWait NextFixedUpdate(CancellationToken token = {});
// No suspension when the predicate already holds; else it is tested in the frame phase of each
// later frame. A throwing predicate faults the task (the exception comes out of the co_await).
TaskWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// The end of the current frame if it has not been reached yet, else the end of the next one.
TaskWait EndOfFrame(CancellationToken token = {});

}  // namespace engine
