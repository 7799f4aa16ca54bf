#include "engine/tasks/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

using detail::WaitKind;
using detail::WaitNode;

// Passes do not nest: a pass started from inside a resumption would walk a queue being walked.
struct TaskScheduler::PassGuard {
    TaskScheduler& s;
    bool entered;
    explicit PassGuard(TaskScheduler& scheduler) : s(scheduler), entered(scheduler.depth_ == 0) { ++s.depth_; }
    ~PassGuard() {
        if (--s.depth_ == 0 && s.cancelAllPending_) s.CancelAll();
    }
};

TaskScheduler::~TaskScheduler() {
    // Waits registered after the engine's CancelAll (by destruction hooks of released objects).
    CancelAll();
}

void TaskScheduler::Add(WaitNode& node) {
    switch (node.kind) {
        case WaitKind::FixedStep:
            // Inside a fixed step, before its pass, the next step is the one after this.
            node.stamp = fixedPasses_ + (time_.inFixedTimeStep() && !inFixedPass_ ? 1 : 0);
            fixed_.push_back(&node);
            return;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(&node);
            return;
        case WaitKind::Delay: node.due = time_.frameTimeExact() + node.seconds; break;
        case WaitKind::DelayRealtime: node.due = time_.unscaledTimeExact() + node.seconds; break;
        case WaitKind::NextFrame:
        case WaitKind::Until: break;
    }
    node.stamp = time_.frameCount();
    frame_.push_back(&node);
}

void TaskScheduler::SweepCanceled() {
    // Destructors run by a cancellation may cancel more; go until nothing new was canceled.
    while (seenCancelEpoch_ != detail::cancelEpoch) {
        seenCancelEpoch_ = detail::cancelEpoch;
        for (Queue* queue : {&fixed_, &frame_, &endOfFrame_}) {
            for (std::size_t i = 0; i < queue->size(); ++i) {
                WaitNode* node = (*queue)[i];
                if (!node || !node->token.IsCancellationRequested()) continue;
                (*queue)[i] = nullptr;
                node->owner->CancelChain();
            }
            std::erase(*queue, nullptr);
        }
    }
}

template <class Ready>
void TaskScheduler::Run(Queue& queue, Ready ready) {
    // Only the waits present when the pass began; new ones are appended past `n`. Entries are read by
    // index because a resumption may grow the queue.
    const std::size_t n = queue.size();
    for (std::size_t i = 0; i < n; ++i) {
        WaitNode* node = queue[i];
        if (!node) continue;
        if (node->token.IsCancellationRequested()) {
            queue[i] = nullptr;
            node->owner->CancelChain();
            continue;
        }
        bool due;
        try {
            due = ready(*node);
        } catch (...) {
            node->error = std::current_exception();
            due = true;
        }
        if (!due) continue;
        queue[i] = nullptr;
        // The node dies with the await it belongs to; take what is needed first.
        auto handle = node->owner->handle();
        try {
            handle.resume();
        } catch (...) {
            LogUnhandled("a task");
        }
    }
    std::erase(queue, nullptr);
}

void TaskScheduler::ResumeFixedStep() {
    PassGuard guard(*this);
    if (!guard.entered) return;
    SweepCanceled();
    const int64_t pass = ++fixedPasses_;
    inFixedPass_ = true;
    Run(fixed_, [pass](const WaitNode& node) { return node.stamp < pass; });
    inFixedPass_ = false;
}

void TaskScheduler::ResumeFrame() {
    PassGuard guard(*this);
    if (!guard.entered) return;
    SweepCanceled();
    const int64_t frame = time_.frameCount();
    Run(frame_, [this, frame](WaitNode& node) {
        if (node.stamp >= frame) return false;
        switch (node.kind) {
            case WaitKind::Delay: return time_.frameTimeExact() >= node.due - Time::kDueEpsilon;
            case WaitKind::DelayRealtime: return time_.unscaledTimeExact() >= node.due - Time::kDueEpsilon;
            case WaitKind::Until: return node.predicate();
            default: return true;
        }
    });
}

void TaskScheduler::ResumeEndOfFrame() {
    PassGuard guard(*this);
    if (!guard.entered) return;
    SweepCanceled();
    // Everything registered before this pass: earlier in this frame or after the previous one ended.
    Run(endOfFrame_, [](const WaitNode&) { return true; });
}

void TaskScheduler::CancelAll() {
    if (depth_ > 0) {
        cancelAllPending_ = true;
        return;
    }
    cancelAllPending_ = false;
    // A destructor run by a cancellation may start a task that waits again; a few rounds catch that.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds && PendingCount() > 0; ++round) {
        for (Queue* queue : {&fixed_, &frame_, &endOfFrame_}) {
            Queue taken = std::move(*queue);
            queue->clear();
            for (WaitNode* node : taken)
                if (node) node->owner->CancelChain();
        }
    }
    if (PendingCount() > 0)
        Log::Error("Tasks kept starting new waits while being canceled at shutdown; {} left suspended", PendingCount());
}

std::size_t TaskScheduler::PendingCount() const {
    std::size_t n = 0;
    for (const Queue* queue : {&fixed_, &frame_, &endOfFrame_})
        n += static_cast<std::size_t>(std::count_if(queue->begin(), queue->end(), [](WaitNode* w) { return w != nullptr; }));
    return n;
}

}  // namespace engine
