// The draw snapshot of campaign level 1 in the middle of its first fight, at 1280x720: the
// level's parts, the camera, the HUD and the interface root's canvases, as a window front end takes
// them after every frame. The autoplayer brings the level to the fight; then the snapshot is built
// again and again over that one frame, so a steady frame's cost and allocations are what is timed.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/AllocationCounter.h"
#include "bench/LevelAutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/draw/DrawSnapshot.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "tests/support/LevelHarness.h"

namespace {

void BM_DrawSnapshotMidWave(benchmark::State& state) {
    LevelHarness h;
    h.engine().screen().SetResolution(1280, 720);
    if (!h.LoadCampaignLevel(1)) {
        state.SkipWithError("level 1 did not load");
        return;
    }
    AutoPlayer& player = StartAutoPlayer(h);
    const bool fighting = h.StepUntil(
        [&] {
            const AutoPlayer::Report& r = player.report();
            return r.phase == AutoPlayer::Phase::Fighting && r.shotsFired > 0;
        },
        60 * 240);
    if (!fighting) {
        state.SkipWithError("the autoplayer never reached the first fight");
        return;
    }
    engine::DrawSnapshot snapshot;
    engine::BuildDrawSnapshot(h.engine(), snapshot);  // the storage is taken once, outside the timing
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        engine::BuildDrawSnapshot(h.engine(), snapshot);
        benchmark::DoNotOptimize(snapshot.shapes.data());
    }
    allocs.Report();  // before the counters below: adding them allocates
    std::size_t widgets = 0;
    for (const auto& canvas : snapshot.canvases) widgets += canvas.widgets.size();
    state.counters["shapes"] = static_cast<double>(snapshot.shapes.size());
    state.counters["canvases"] = static_cast<double>(snapshot.canvases.size());
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_DrawSnapshotMidWave)->Unit(benchmark::kMicrosecond);

}  // namespace
