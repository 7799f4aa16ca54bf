// Cost of one frame whose task pass resumes every waiting task once.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tasks/Task.h"

namespace {

// Never returns: each pass suspends until the next frame and then counts one resume, so the
// counter behind the pointer must outlive the task.
engine::Task<> EveryFrame(int64_t* resumes) {
    while (true) {
        co_await engine::NextFrame();
        ++*resumes;
    }
}

void BM_FrameResumingTasksOnNextFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    int64_t resumes = 0;
    {
        engine::Engine engine;
        for (int i = 0; i < state.range(0); ++i) EveryFrame(&resumes);
        // An untimed first frame resumes each task once before counting starts; the check below
        // includes it as the extra one.
        engine.Step(1.0 / 60);
        bench::AllocationsPerIteration allocs(state);
        for (auto _ : state) engine.Step(1.0 / 60);
    }  // shutdown destroys the suspended tasks
    // With 1000 tasks and 10 iterations, 11 frames ran, so exactly 11000 resumes are expected.
    if (resumes != (state.iterations() + 1) * state.range(0)) state.SkipWithError("a task was not resumed every frame");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameResumingTasksOnNextFrame)->Arg(1000);

}  // namespace
