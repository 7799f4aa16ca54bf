#include "engine/rx/FrameScheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

namespace {
template <class List>
Observable<int64_t> StreamOf(List& list, std::weak_ptr<int> alive) {
    return Observable<int64_t>([&list, alive](Observable<int64_t>::Observer o) {
        if (alive.expired()) return EmptyDisposable();
        return list.Add(std::move(o));
    });
}
}  // namespace

Observable<int64_t> FrameScheduler::EveryUpdate() { return StreamOf(update_, aliveToken_); }
Observable<int64_t> FrameScheduler::EveryLateUpdate() { return StreamOf(lateUpdate_, aliveToken_); }
Observable<int64_t> FrameScheduler::EveryFixedUpdate() { return StreamOf(fixedUpdate_, aliveToken_); }

double FrameScheduler::Now(Clock clock) const {
    return clock == Clock::Scaled ? time_.frameTimeExact() : time_.unscaledTimeExact();
}

DisposablePtr FrameScheduler::AddTimer(double delay, double period, Clock clock,
                                       std::function<void(const int64_t&)> observer) {
    auto entry = std::make_shared<TimerEntry>();
    entry->order = nextOrder_++;
    entry->due = Now(clock) + delay;
    entry->period = period;
    entry->clock = clock;
    entry->observer = std::move(observer);
    timers_.push_back(entry);
    std::weak_ptr<TimerEntry> weak = entry;
    return MakeDisposable([weak] {
        if (auto e = weak.lock()) e->alive = false;
    });
}

Observable<int64_t> FrameScheduler::Timer(double seconds, Clock clock) {
    std::weak_ptr<int> alive = aliveToken_;
    return Observable<int64_t>([this, alive, seconds, clock](Observable<int64_t>::Observer o) {
        if (alive.expired()) return EmptyDisposable();
        return AddTimer(seconds, 0.0, clock, std::move(o));
    });
}

Observable<int64_t> FrameScheduler::Interval(double period, Clock clock) {
    std::weak_ptr<int> alive = aliveToken_;
    return Observable<int64_t>([this, alive, period, clock](Observable<int64_t>::Observer o) {
        if (alive.expired()) return EmptyDisposable();
        return AddTimer(period, std::max(period, 0.0), clock, std::move(o));
    });
}

void FrameScheduler::FireFixedUpdate() { fixedUpdate_.InvokeGuarded("a physics-step stream", time_.frameCount()); }
void FrameScheduler::FireUpdate() { update_.InvokeGuarded("a frame stream", time_.frameCount()); }
void FrameScheduler::FireLateUpdate() { lateUpdate_.InvokeGuarded("a late-frame stream", time_.frameCount()); }

void FrameScheduler::FireTimers() {
    // Timers created while this runs wait for a later frame.
    std::vector<std::shared_ptr<TimerEntry>> due;
    for (auto& t : timers_)
        if (t->alive && t->due <= Now(t->clock) + Time::kDueEpsilon) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (auto& t : due) {
        if (!t->alive) continue;  // disposed by an earlier timer of this frame
        const int64_t tick = t->ticks++;
        if (t->period > 0) {
            t->due = Now(t->clock) + t->period;
        } else {
            t->alive = false;
        }
        try {
            t->observer(tick);
        } catch (...) {
            LogUnhandled("a timer");
        }
    }
    std::erase_if(timers_, [](const auto& t) { return !t->alive; });
}

void FrameScheduler::Clear() {
    update_.Clear();
    lateUpdate_.Clear();
    fixedUpdate_.Clear();
    for (auto& t : timers_) t->alive = false;
    timers_.clear();
}

std::size_t FrameScheduler::PendingTimerCount() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->alive; }));
}

}  // namespace engine
