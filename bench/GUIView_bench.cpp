// Cost of one pointer ray cast through the whole interface root, with every canvas up (menu, both
// level HUDs, the shared controls, the test range's picker, the windows and the loading background).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/GUIView.h"
#include "game/ui/GUIViewPrefab.h"

namespace {

void BM_GUIViewPointerRaycast(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    GUIView& view = BuildGUIView();
    for (auto* canvas : {&view.metaCanvas, &view.gameplayCanvas, &view.sniperGameplayCanvas, &view.uiCanvas,
                         &view.testWeaponSelectionCanvas})
        (*canvas)->SetActive(true);
    engine.Step(1.0 / 60);
    auto* events = engine::EventSystem::current();
    engine::PointerEventData data(events);
    // The bottom right: the fire buttons of both HUDs, under the loading background.
    data.position = {1100.0f, 200.0f};
    std::vector<engine::RaycastResult> results;
    events->RaycastAll(data, results);
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        events->RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_GUIViewPointerRaycast);

}  // namespace
