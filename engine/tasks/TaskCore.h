#pragma once
// The pieces of a coroutine task that the scheduler and the awaitables share. Game code uses Task.h.
//
// Lifetime: a task's coroutine frame and its completion state are separate. The Task objects and an
// awaiting task hold the state; the frame destroys itself at its final suspension after handing its
// result to the state, or is destroyed by the scheduler when the task is canceled. So dropping every
// Task object of a running coroutine neither stops nor leaks it.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

class TaskPromiseBase;

struct TaskStateBase {
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A fault that nobody awaited or asked for is logged here, when the last holder lets go.
    virtual ~TaskStateBase();

    TaskStatus status = TaskStatus::Pending;
    bool observed = false;
    std::exception_ptr error;
    // The task suspended on this one, while it waits.
    TaskPromiseBase* continuation = nullptr;
};

template <class T>
struct TaskState final : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> final : TaskStateBase {};

// The part of every task's promise that does not depend on the result type.
class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // Ends this suspended task as canceled: its frame is destroyed (locals' destructors run), then
    // the same happens to the task awaiting it, and so on up the chain. Nothing of the chain resumes.
    void CancelChain() noexcept;

    // At the final suspension: destroys the frame and returns what runs next (the awaiting task, or
    // nothing).
    std::coroutine_handle<> Finish() noexcept;

    std::coroutine_handle<> handle() const { return self_; }

    void unhandled_exception() noexcept {
        state_->error = std::current_exception();
        state_->status = TaskStatus::Faulted;
    }

protected:
    std::coroutine_handle<> self_;
    std::shared_ptr<TaskStateBase> state_;
};

}  // namespace detail
}  // namespace engine
