#pragma once
// Resumes suspended tasks at fixed points of the frame (see Engine.h): after each fixed step, in the
// frame phase, and at the end of the frame. Waits resume in the order they were registered; a task
// that waits again while a pass runs is not resumed again by that pass. A wait whose token was
// canceled is finished as canceled at the next pass of any phase.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskCore.h"

namespace engine {

class Time;

namespace detail {

enum class WaitKind : uint8_t { NextFrame, Delay, DelayRealtime, Until, FixedStep, EndOfFrame };

// One suspended wait. It lives inside the awaiting coroutine's frame; the scheduler only keeps a
// pointer to it, which stays valid while the frame is suspended on it.
struct WaitNode {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;  // asked for; turned into `due` at registration
    double due = 0;
    int64_t stamp = 0;   // frame count, or fixed-pass count, at registration
    CancellationToken token;
    std::function<bool()> predicate;
    TaskPromiseBase* owner = nullptr;
    std::exception_ptr error;  // thrown by the predicate; rethrown inside the task
};

}  // namespace detail

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time) : time_(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Loop side.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();
    // Engine shutdown: every suspended task is finished as canceled and its frame destroyed.
    void CancelAll();

    // Suspended waits (tasks suspended on another task are not counted).
    std::size_t PendingCount() const;

    // Awaitable side: the node's owner is suspended from now on.
    void Add(detail::WaitNode& node);

private:
    using Queue = std::vector<detail::WaitNode*>;
    struct PassGuard;

    void SweepCanceled();
    template <class Ready>
    void Run(Queue& queue, Ready ready);

    const Time& time_;
    Queue fixed_;
    Queue frame_;
    Queue endOfFrame_;
    int64_t fixedPasses_ = 0;
    bool inFixedPass_ = false;
    int depth_ = 0;
    bool cancelAllPending_ = false;
    uint64_t seenCancelEpoch_ = 0;
};

}  // namespace engine
