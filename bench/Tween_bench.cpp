// Cost of the tween pass: one frame advancing many position tweens, against the same frame
// without them.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Shortcuts.h"

namespace {

void BM_FramePositionTweens(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    const bool tweened = state.range(1) != 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto& t = engine::GameObject::Create("mover").transform();
        // Endless yoyo, so that none finishes while the benchmark runs.
        if (tweened) engine::DOMove(t, {float(i), 5, 0}, 2.0f)->SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.Step(1.0 / 60);
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// {objects, tweened}: the untweened run is the baseline of the same scene.
BENCHMARK(BM_FramePositionTweens)->Args({1000, 1})->Args({1000, 0});

void BM_TweenPassOnly(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto& t = engine::GameObject::Create("mover").transform();
        engine::DOMove(t, {float(i), 5, 0}, 2.0f)->SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.Step(1.0 / 60);
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        engine.time().BeginFrame(1.0 / 60);
        engine.tweens().Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenPassOnly)->Arg(1000);

}  // namespace
