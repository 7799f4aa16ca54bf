// `shooter --headless --autoplay --levels 1` as one iteration, through the same run main makes: the
// engine on a fresh scratch save, the start scene's bootstrap, the menu, campaign level 1 played by
// the autoplayer, and back to the menu, then the quit (services disposed, the save written). The
// ratio is the game time the run simulates per second of wall time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/Runner.h"
#include "bench/AllocationCounter.h"
#include "engine/log/Log.h"

namespace {

// Swallows the run's terminal lines.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// Ten game minutes: level 1 takes well under one.
constexpr long long kMaxFrames = 60LL * 600;

void BM_AutoplayedRunOfOneLevel(benchmark::State& state) {
    NullBuffer buffer;
    std::ostream quiet(&buffer);
    RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.frames = kMaxFrames;
    options.logLevel = engine::LogLevel::Error;
    const auto save = std::filesystem::temp_directory_path() / ("shooter-bench-run-" + std::to_string(::getpid()));

    double gameSeconds = 0.0;
    long long frames = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        state.PauseTiming();
        allocs.Pause();
        std::filesystem::remove_all(save);  // every run starts from a fresh save
        options.saveDir = save;
        allocs.Resume();
        state.ResumeTiming();

        const RunResult run = Run(options, quiet, quiet);

        if (run.exitCode != 0 || run.won != 1) {
            state.SkipWithError(("the run did not win level 1: exit code " + std::to_string(run.exitCode) +
                                 ", levels played " + std::to_string(run.played))
                                    .c_str());
            break;
        }
        gameSeconds += run.gameSeconds;
        frames += run.frames;
    }
    allocs.Report();
    std::filesystem::remove_all(save);
    if (state.error_occurred()) return;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["gameSeconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    // Per second of the whole iteration, the quit included.
    state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayedRunOfOneLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
