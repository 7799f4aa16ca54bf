// Cost of one frame of the loop over a scene of plain components: components with a hook, components
// that override none, and a frame that destroys and creates objects in a large scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"

namespace {
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// Woken like any other component, but with nothing for the frame to call.
struct Inert : engine::Component {
    int awakened = 0;
    void Awake() override { ++awakened; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("spinner").AddComponent<Spinner>();
    engine.Step(1.0 / 60);
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

// Should cost about what an empty frame costs.
void BM_FrameWithHooklessComponents(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("inert").AddComponent<Inert>();
    engine.Step(1.0 / 60);
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithHooklessComponents)->Arg(0)->Arg(10000);

// {population, churn}: a scene of `population` objects in which each frame destroys the oldest
// `churn` of them and creates as many new ones (each with an Update hook), as effects come and go.
void BM_FrameDestroyAndCreate(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    const auto population = static_cast<std::size_t>(state.range(0));
    const auto churn = static_cast<std::size_t>(state.range(1));
    std::vector<engine::Ref<engine::GameObject>> live;
    live.reserve(population + churn);
    for (std::size_t i = 0; i < population; ++i) {
        auto& go = engine::GameObject::Create("effect");
        go.AddComponent<Spinner>();
        live.emplace_back(go);
    }
    engine.Step(1.0 / 60);
    std::size_t oldest = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        for (std::size_t i = 0; i < churn; ++i) {
            engine::Destroy(live[oldest].get());
            auto& go = engine::GameObject::Create("effect");
            go.AddComponent<Spinner>();
            live[oldest] = engine::Ref<engine::GameObject>(go);
            oldest = (oldest + 1) % population;
        }
        engine.Step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_FrameDestroyAndCreate)->Args({10000, 10})->Args({10000, 1000});
}  // namespace

namespace {
// A steady stream of effects destroyed after a delay: each frame creates one and `pending` are waiting.
void BM_FrameDelayedDestroys(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    const double frame = 1.0 / 60;
    const auto delay = static_cast<float>(static_cast<double>(state.range(0)) * frame);
    auto spawn = [&] { engine::Destroy(engine::GameObject::Create("effect"), delay); };
    for (int i = 0; i < state.range(0); ++i) {
        spawn();
        engine.Step(frame);
    }
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        spawn();
        engine.Step(frame);
    }
}
BENCHMARK(BM_FrameDelayedDestroys)->Arg(1000);
}  // namespace
