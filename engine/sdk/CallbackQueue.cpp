/*
 * Holds posted functions with the frame they are due and runs them from a late-update
 * subscription, which the destructor ends so that no call reaches a dead queue.
 */
#include "engine/sdk/CallbackQueue.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/time/Time.h"

namespace engine::sdk {

CallbackQueue::CallbackQueue(FrameScheduler& frames, const Time& time, std::string where)
    : time_(time), where_(std::move(where)) {
    subscription_ = frames.EveryLateUpdate().Subscribe([this](const int64_t&) { Deliver(); });
}

CallbackQueue::~CallbackQueue() {
    if (subscription_) subscription_->Dispose();
}

void CallbackQueue::Post(int latencyFrames, std::function<void()> fn) {
    // At frame 100 a latency of 0 or 1 gives 101, and 60 gives 160.
    entries_.push_back(Entry{time_.frameCount() + std::max(1, latencyFrames), std::move(fn)});
}

void CallbackQueue::Deliver() {
    const int64_t frame = time_.frameCount();
    std::vector<Entry> due;
    // Stable, so both the waiting and the due entries keep their post order.
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.due > frame; });
    std::move(keep, entries_.end(), std::back_inserter(due));
    // Due entries leave the list before any runs, because a callback may call Post and reallocate
    // entries_.
    entries_.erase(keep, entries_.end());
    // Entries posted by these callbacks land in entries_ for a later frame.
    for (Entry& e : due)
        if (e.fn) Guarded(where_, e.fn);
}

}  // namespace engine::sdk
