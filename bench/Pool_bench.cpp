// Handing out and taking back 100 pooled scene objects (a wave's worth), with the usual callbacks
// switching them on and off.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"

namespace {

void BM_PoolGetRelease100GameObjects(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    engine::ObjectPool<engine::Ref<engine::GameObject>> pool(
        [] { return engine::Ref<engine::GameObject>(&engine::GameObject::Create("pooled")); },
        [](const engine::Ref<engine::GameObject>& go) { go->SetActive(true); },
        [](const engine::Ref<engine::GameObject>& go) { go->SetActive(false); },
        [](const engine::Ref<engine::GameObject>& go) { engine::Destroy(go); }, true, 50, 100);
    constexpr int kCount = 100;
    std::vector<engine::Ref<engine::GameObject>> out;
    out.reserve(kCount);
    // Warm: every object exists and sits in the pool.
    for (int i = 0; i < kCount; ++i) out.push_back(pool.Get());
    for (auto& go : out) pool.Release(go);
    out.clear();
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out.push_back(pool.Get());
        for (auto& go : out) pool.Release(go);
        out.clear();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PoolGetRelease100GameObjects);

}  // namespace
