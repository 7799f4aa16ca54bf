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

    // Loop side.
    void FireFixedUpdate();
    void FireUpdate();
    void FireTimers();
    void FireLateUpdate();
    void Clear();

    std::size_t PendingTimerCount() const;

private:
    struct TimerEntry {
        uint64_t order;
        double due;
        double period;  // 0 for one-shot
        Clock clock;
        int64_t ticks = 0;
        bool alive = true;
        std::function<void(const int64_t&)> observer;
    };

    double Now(Clock clock) const;
    DisposablePtr AddTimer(double delay, double period, Clock clock, std::function<void(const int64_t&)> observer);

    const Time& time_;
    SubscriberList<const int64_t&> update_;
    SubscriberList<const int64_t&> lateUpdate_;
    SubscriberList<const int64_t&> fixedUpdate_;
    std::vector<std::shared_ptr<TimerEntry>> timers_;
    uint64_t nextOrder_ = 0;
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
};

}  // namespace engine
