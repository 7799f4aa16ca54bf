/*
 * Hands out per-frame streams and runs timers measured on the scaled or unscaled clock. A timer is
 * an entry made either for a stream subscriber or for a plain function call; FireTimers collects
 * the due entries, runs them in order of due time and lets Compact remove the finished ones. While
 * it runs, entries are only marked dead and new ones wait in added_, so the indices and references
 * in use stay valid. Handles and streams hold a weak token and do nothing once the scheduler is
 * destroyed.
 */
#include "engine/rx/FrameScheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

namespace {
template <class List>
Observable<int64_t> StreamOf(List& list, std::weak_ptr<int> alive) {
    // The list is a member of the scheduler and is captured by reference, so the token must be
    // checked before it is touched.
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

// Cancels its timer on the first Dispose; nothing once the scheduler is gone.
class FrameScheduler::TimerHandle final : public IDisposable {
public:
    TimerHandle(FrameScheduler& scheduler, TimerId id)
        : scheduler_(&scheduler), alive_(scheduler.aliveToken_), id_(id) {}
    void Dispose() override {
        if (alive_.expired()) return;
        scheduler_->Cancel(id_);
        // With the token dropped, a second Dispose stops at the expired check.
        alive_.reset();
    }

private:
    FrameScheduler* scheduler_;
    std::weak_ptr<int> alive_;
    TimerId id_;
};

// The returned reference is good only until the next entry is added, since the list may
// reallocate; callers fill in the rest at once.
FrameScheduler::TimerEntry& FrameScheduler::AddEntry(double delay, double period, Clock clock) {
    // Timers created while others fire wait for a later frame.
    std::vector<TimerEntry>& list = firing_ ? added_ : timers_;
    TimerEntry& entry = list.emplace_back();
    entry.id = nextId_++;
    entry.due = Now(clock) + delay;
    entry.period = period;
    entry.clock = clock;
    return entry;
}

DisposablePtr FrameScheduler::AddTimer(double delay, double period, Clock clock,
                                       std::function<void(const int64_t&)> observer) {
    TimerEntry& entry = AddEntry(delay, period, clock);
    entry.observer = std::move(observer);
    return std::make_shared<TimerHandle>(*this, entry.id);
}

FrameScheduler::TimerId FrameScheduler::Schedule(double seconds, Clock clock, TimerFn fire, void* target,
                                                 uint64_t arg) {
    TimerEntry& entry = AddEntry(seconds, 0.0, clock);
    entry.fire = fire;
    entry.target = target;
    entry.arg = arg;
    return entry.id;
}

// Binary search works because ids only grow and Compact appends added_ behind timers_ without
// reordering.
FrameScheduler::TimerEntry* FrameScheduler::FindTimer(TimerId id) {
    // Both lists are in creation order.
    for (std::vector<TimerEntry>* list : {&timers_, &added_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const TimerEntry& t, TimerId wanted) { return t.id < wanted; });
        if (it != list->end() && it->id == id) return &*it;
    }
    return nullptr;
}

bool FrameScheduler::Cancel(TimerId id) {
    TimerEntry* t = FindTimer(id);
    // A one-shot is marked dead before its callback runs, so cancelling it from there returns
    // false; a repeating timer can still cancel itself.
    if (!t || !t->alive) return false;
    t->alive = false;  // dropped, closure and all, after the next firing
    return true;
}

Observable<int64_t> FrameScheduler::Timer(double seconds, Clock clock) {
    std::weak_ptr<int> alive = aliveToken_;
    // Runs once per subscription: each subscriber gets its own timer, counted from the moment it
    // subscribes.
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
    if (firing_) return;  // from inside a timer: this frame's walk is already running
    due_.clear();
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const TimerEntry& t = timers_[i];
        if (t.alive && t.due <= Now(t.clock) + Time::kDueEpsilon) due_.push_back(i);
    }
    // (due, id) is unique, so a plain sort gives the one order there is.
    std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
        const TimerEntry& x = timers_[a];
        const TimerEntry& y = timers_[b];
        return x.due != y.due ? x.due < y.due : x.id < y.id;
    });
    struct Walk {
        FrameScheduler& self;
        explicit Walk(FrameScheduler& s) : self(s) { self.firing_ = true; }
        ~Walk() {
            // Lowered before Compact, so a timer created by a closure's destructor goes straight
            // into timers_.
            self.firing_ = false;
            self.Compact();
        }
    } walk(*this);
    for (std::size_t index : due_) {
        TimerEntry& t = timers_[index];
        if (!t.alive) continue;  // cancelled by an earlier timer of this frame
        // Tick count, next due time and alive flag are settled before the callback, so a cancel
        // made inside it is not overwritten.
        const int64_t tick = t.ticks++;
        if (t.period > 0) {
            // Counted from now, not from the old due time: with period 0.5 and due 1.0, a frame at
            // 1.2 sets 1.7, and a long frame yields one tick instead of a burst.
            t.due = Now(t.clock) + t.period;
        } else {
            t.alive = false;
        }
        try {
            if (t.fire) t.fire(t.target, t.arg);
            else if (t.observer) t.observer(tick);
        } catch (...) {
            LogUnhandled("a timer");
        }
    }
}

void FrameScheduler::Compact() {
    // A closure destroyed below may call Clear, which leads back here; the entries it marks dead
    // do not fire and go at the next compaction.
    if (compacting_) return;
    compacting_ = true;
    // The closures of dead timers are set aside first and destroyed last: what they hold may cancel
    // or create timers from its destructor, which must find the lists whole.
    for (std::vector<TimerEntry>* list : {&timers_, &added_})
        for (TimerEntry& t : *list)
            if (!t.alive && t.observer) graveyard_.emplace_back().swap(t.observer);
    std::erase_if(timers_, [](const TimerEntry& t) { return !t.alive; });
    for (TimerEntry& t : added_)
        if (t.alive) timers_.push_back(std::move(t));
    added_.clear();
    for (std::size_t i = 0; i < graveyard_.size(); ++i) graveyard_[i] = nullptr;
    graveyard_.clear();
    compacting_ = false;
}

void FrameScheduler::Clear() {
    update_.Clear();
    lateUpdate_.Clear();
    fixedUpdate_.Clear();
    for (auto& t : timers_) t.alive = false;
    for (auto& t : added_) t.alive = false;
    // During a firing the marking is enough: the walk skips dead entries and compacts when it
    // ends.
    if (!firing_) Compact();
}

std::size_t FrameScheduler::PendingTimerCount() const {
    // Cancelled entries can linger in both lists until compaction, so the sizes alone would count
    // too many.
    const auto alive = [](const TimerEntry& t) { return t.alive; };
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), alive) +
                                    std::count_if(added_.begin(), added_.end(), alive));
}

}  // namespace engine
