// A wave's worth of unit views: 100 views of one model handed out and taken back through the
// unit-view pool, on the shipped view template (hit boxes, helmet, rig, markers).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/log/Log.h"
#include "game/core/GameSetup.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/scenes/UnitViewPrefabs.h"

namespace {

void BM_UnitPoolGetRelease100Views(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(GameEngineOptions());
    auto registry = std::make_shared<engine::PrefabRegistry>();
    RegisterUnitViewPrefabs(*registry);
    UnitPresetCollection presets;
    auto preset = std::make_shared<EnemyUnitPreset>();
    preset->_uniqueTypeUnit = UniqueTypeUnit::TerroristAK47;
    preset->_viewPrefab = "UnitView_TerroristAK47";
    presets._unitPresets.push_back(preset);
    auto pools = std::make_shared<ObjectPoolSystem>(registry);
    pools->Construct(presets);

    constexpr int kCount = 100;
    std::vector<EnemyUnitView*> out;
    out.reserve(kCount);
    // Warm: every view exists and sits in the pool.
    for (int i = 0; i < kCount; ++i) out.push_back(pools->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAK47));
    for (auto* view : out) pools->ReleaseUnitView(UniqueTypeUnit::TerroristAK47, view);
    out.clear();
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            out.push_back(pools->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAK47));
        for (auto* view : out) pools->ReleaseUnitView(UniqueTypeUnit::TerroristAK47, view);
        out.clear();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    pools->Dispose();
}
BENCHMARK(BM_UnitPoolGetRelease100Views);

}  // namespace
