#pragma once
// Frame streams and timers for plain objects, driven by the loop at fixed points of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

class Time;

enum class Clock { Scaled, Unscaled };

class FrameScheduler {
public:
    explicit FrameScheduler(const Time& time) : time_(time) {}
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // Each value is the frame count of the tick.
    Observable<int64_t> EveryUpdate();
    Observable<int64_t> EveryLateUpdate();
    Observable<int64_t> EveryFixedUpdate();

    // One tick (value 0) in the first frame in which `seconds` have passed on the clock.
    Observable<int64_t> Timer(double seconds, Clock clock = Clock::Scaled);
    // Ticks 0, 1, 2...: the first `period` after subscribing, each later one `period` after the
    // frame in which the previous one ran. At most one tick per frame.
    Observable<int64_t> Interval(double period, Clock clock = Clock::Scaled);

    // The same one-shot timer without a stream, a handle object or a closure: `fire(target, arg)`
    // runs in the first frame in which `seconds` have passed, unless cancelled. For owners that arm
    // many timers (pools, delayed destruction); the target must outlive the timer or cancel it.
    using TimerId = uint64_t;
    using TimerFn = void (*)(void* target, uint64_t arg);
    TimerId Schedule(double seconds, Clock clock, TimerFn fire, void* target, uint64_t arg = 0);
    // False when the timer already ran or was cancelled.
    bool Cancel(TimerId id);
    // Expires with the scheduler: lets an owner of scheduled calls that may outlive it skip the cancel.
    std::weak_ptr<const int> Liveness() const { return aliveToken_; }

    // Loop side.
    void FireFixedUpdate();
    void FireUpdate();
    void FireTimers();
    void FireLateUpdate();
    void Clear();

    std::size_t PendingTimerCount() const;

private:
    struct TimerEntry {
        TimerId id;  // also the creation order
        double due;
        double period;  // 0 for one-shot
        Clock clock;
        int64_t ticks = 0;
        bool alive = true;
        std::function<void(const int64_t&)> observer;  // a stream's subscriber, or
        TimerFn fire = nullptr;                         // a scheduled call
        void* target = nullptr;
        uint64_t arg = 0;
    };
    class TimerHandle;

    double Now(Clock clock) const;
    TimerEntry& AddEntry(double delay, double period, Clock clock);
    DisposablePtr AddTimer(double delay, double period, Clock clock, std::function<void(const int64_t&)> observer);
    TimerEntry* FindTimer(TimerId id);
    void Compact();

    const Time& time_;
    SubscriberList<const int64_t&> update_;
    SubscriberList<const int64_t&> lateUpdate_;
    SubscriberList<const int64_t&> fixedUpdate_;
    // Held by value, in creation order. While the timers fire, new ones wait in `added_`, so that
    // `timers_` neither grows nor moves under a running callback.
    std::vector<TimerEntry> timers_;
    std::vector<TimerEntry> added_;
    std::vector<std::size_t> due_;  // kept between frames: the indices firing this frame
    std::vector<std::function<void(const int64_t&)>> graveyard_;  // kept too: closures of dead timers
    bool firing_ = false;
    bool compacting_ = false;
    uint64_t nextId_ = 1;
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
};

}  // namespace engine
