// The reactive layer's hot paths: one notification to many subscribers, and the timer pass of a
// frame with many timers waiting or firing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/Subject.h"
#include "engine/time/Time.h"
#include "game/core/ReactiveEvent.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_SubjectOnNextTo100Subscribers(benchmark::State& state) {
    engine::Subject<int> subject;
    long sum = 0;
    std::vector<engine::DisposablePtr> subs;
    for (int i = 0; i < 100; ++i) subs.push_back(subject.Subscribe([&sum](const int& v) { sum += v; }));
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) subject.OnNext(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectOnNextTo100Subscribers);

void BM_ReactiveEventNotifyTo100Subscribers(benchmark::State& state) {
    ReactiveEvent<int> event;
    long sum = 0;
    std::vector<engine::DisposablePtr> subs;
    for (int i = 0; i < 100; ++i) subs.push_back(event.SubscribeWithSkip([&sum](const int& v) { sum += v; }));
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) event.Notify(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReactiveEventNotifyTo100Subscribers);

// A frame's timer pass over 1,000 stream timers that are not due yet.
void BM_TimerPass1000Pending(benchmark::State& state) {
    engine::Time time;
    engine::FrameScheduler scheduler(time);
    long fired = 0;
    std::vector<engine::DisposablePtr> subs;
    for (int i = 0; i < 1000; ++i)
        subs.push_back(scheduler.Timer(1e6 + i).Subscribe([&fired](const int64_t&) { ++fired; }));
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        time.BeginFrame(kFrame);
        scheduler.FireTimers();
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TimerPass1000Pending);

// 1,000 intervals of one frame: every one of them fires in every frame.
void BM_TimerPass1000Firing(benchmark::State& state) {
    engine::Time time;
    engine::FrameScheduler scheduler(time);
    long fired = 0;
    std::vector<engine::DisposablePtr> subs;
    for (int i = 0; i < 1000; ++i)
        subs.push_back(scheduler.Interval(kFrame).Subscribe([&fired](const int64_t&) { ++fired; }));
    time.BeginFrame(kFrame);
    scheduler.FireTimers();
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        time.BeginFrame(kFrame);
        scheduler.FireTimers();
    }
    if (fired < 1000 * static_cast<long>(state.iterations())) state.SkipWithError("the intervals did not all fire");
}
BENCHMARK(BM_TimerPass1000Firing);

// 1,000 one-shot timers armed and fired in each frame, as a pool's releases or delayed destructions
// are: through a stream subscription each, and through the scheduled call.
void BM_Arm1000TimersAndFireThem(benchmark::State& state) {
    engine::Time time;
    engine::FrameScheduler scheduler(time);
    long fired = 0;
    const bool stream = state.range(0) != 0;
    auto fire = [](void* target, uint64_t) { ++*static_cast<long*>(target); };
    auto frame = [&] {
        for (int i = 0; i < 1000; ++i) {
            if (stream) scheduler.Timer(0.0).Subscribe([&fired](const int64_t&) { ++fired; });
            else scheduler.Schedule(0.0, engine::Clock::Scaled, fire, &fired);
        }
        time.BeginFrame(kFrame);
        scheduler.FireTimers();
    };
    frame();  // the lists reach their size
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(fired);
}
// 1: Timer(0).Subscribe; 0: Schedule.
BENCHMARK(BM_Arm1000TimersAndFireThem)->Arg(1)->Arg(0);

}  // namespace
