// What saving and level loading cost the frame thread.
//
// BM_SaveChangeAndFlush: one preference changed, then the end-of-frame flush, on a store the size of
// a played game's (the three user-data records, the sensitivity, the first-start flag) in a real
// folder on disk. Only the frame thread's share is timed; the disk work is waited for outside it.
//
// BM_ParseLargestLevel: the largest shipped level file parsed into its record, wherever that runs.
//
// BM_LevelReadFrame: a level asked for, then the frame that hands it over, timed on the frame
// thread; the time between the two (a frame's worth) is not timed. The allocation count takes in
// whatever the worker allocates while the frame thread is timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameSetup.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/level/JsonReader.h"

namespace {

namespace fs = std::filesystem;

// A folder on the real disk (not a tmpfs), removed afterwards.
struct ScratchFolder {
    fs::path path;
    explicit ScratchFolder(const char* what) {
        path = fs::current_path() / ("shooter-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Roughly what a played game keeps: the progress record carries a row per weapon.
void FillLikeAPlayedGame(engine::Prefs& prefs) {
    std::string progress = R"({"softCurrency": 12500, "hardCurrency": 40, "skipAd": 0, "currentLevel": 17, )"
                           R"("farmIndex": 2, "weapons": [)";
    for (int i = 0; i < 24; ++i) {
        if (i > 0) progress += ", ";
        progress += R"({"id": )" + std::to_string(i) +
                    R"(, "bought": true, "equipped": false, "ammo": 120, "upgrades": {"damage": 3, "fireRate": 2, )"
                    R"("reload": 1, "capacity": 4}})";
    }
    progress += R"(], "items": {"0": 3, "1": 0, "2": 5}})";
    prefs.SetString("ProgressKey", progress);
    prefs.SetString("SettingsKey",
                    R"({"soundOn": true, "musicOn": true, "vibrationOn": false, "effectOn": true, "sensitivity": 0.45})");
    prefs.SetString("TutorialKey", R"({"tutorials": {"InputTutorial": true, "ShootTutorial": true, "CoverTutorial": true}})");
    prefs.SetFloat("Sensivity", 0.45f);
    prefs.SetInt("first_start", 0);
    prefs.Save();
}

void BM_SaveChangeAndFlush(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    ScratchFolder folder("save");
    {
        engine::Prefs prefs(folder.path);
        FillLikeAPlayedGame(prefs);
        int coins = 0;
        bench::AllocationsPerIteration allocs(state);
        for (auto _ : state) {
            prefs.SetInt("coins", ++coins);
            prefs.FlushIfDirty();
        }
        allocs.Report();
        prefs.Save();  // the last write lands before the folder goes
        if (prefs.dirty()) state.SkipWithError("the last change was not written");
    }
}
BENCHMARK(BM_SaveChangeAndFlush)->Unit(benchmark::kMicrosecond);

std::string LargestLevelFile(fs::path& name) {
    const auto root = engine::DataFolder::Locate(kGameName);
    std::uintmax_t largest = 0;
    if (!root) return {};
    for (const auto& entry : fs::directory_iterator(*root / "levels")) {
        if (entry.path().extension() != ".json" || entry.file_size() <= largest) continue;
        largest = entry.file_size();
        name = entry.path();
    }
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ParseLargestLevel(benchmark::State& state) {
    fs::path path;
    const std::string text = LargestLevelFile(path);
    if (text.empty()) {
        state.SkipWithError("no level file found");
        return;
    }
    const std::string source = "levels/" + path.filename().string();
    state.SetLabel(source + " (" + std::to_string(text.size()) + " bytes)");
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(ParseLevel(text, source));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLargestLevel)->Unit(benchmark::kMicrosecond);

void BM_LevelReadFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    fs::path path;
    if (LargestLevelFile(path).empty()) {
        state.SkipWithError("no level file found");
        return;
    }
    const std::string level = path.stem().string();
    int delivered = 0;
    {
        engine::Engine engine(GameEngineOptions());
        engine.Step(1.0 / 60);
        bench::AllocationsPerIteration allocs(state);
        for (auto _ : state) {
            JsonReader::GetJsonDataFromFile<BaseLevelHolder>(level, [&delivered](BaseLevelHolder) { ++delivered; });
            state.PauseTiming();
            allocs.Pause();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));  // the rest of the frame
            allocs.Resume();
            state.ResumeTiming();
            engine.Step(1.0 / 60);
        }
    }
    if (delivered != static_cast<int>(state.iterations())) state.SkipWithError("a level was not delivered");
}
// Each iteration sleeps a frame's worth untimed: a fixed count keeps the run short.
BENCHMARK(BM_LevelReadFrame)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
