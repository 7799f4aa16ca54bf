#pragma once
// Heap allocations per iteration, reported by every benchmark as the "allocs/iter" counter.
// Declare one right before the timed loop: it counts from there until it goes out of scope (or
// Report), so the setup before it and the teardown of objects declared before it are not counted.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Every operator new of the process so far (all threads).
uint64_t AllocationCount();

namespace detail {
// The call-stack trace of SHOOTER_ALLOC_TRACE; nothing happens without it.
void BeginTrace();
void EndTrace(double iterations);
}  // namespace detail

class AllocationsPerIteration {
public:
    explicit AllocationsPerIteration(benchmark::State& state) : state_(state) {
        detail::BeginTrace();
        start_ = AllocationCount();
    }
    ~AllocationsPerIteration() { Report(); }
    AllocationsPerIteration(const AllocationsPerIteration&) = delete;
    AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;

    // Around work done with the timing paused, so that it does not count either.
    void Pause() { paused_ = AllocationCount(); }
    void Resume() { start_ += AllocationCount() - paused_; }

    void Report() {
        if (reported_) return;
        reported_ = true;
        const auto iterations = static_cast<double>(state_.iterations());
        state_.counters["allocs/iter"] =
            iterations > 0 ? static_cast<double>(AllocationCount() - start_) / iterations : 0.0;
        detail::EndTrace(iterations);
    }

private:
    benchmark::State& state_;
    uint64_t start_ = 0;
    uint64_t paused_ = 0;
    bool reported_ = false;
};

}  // namespace bench
