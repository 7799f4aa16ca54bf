// shooter: the game's executable. Headless it runs the loop on a fixed frame time, so a run is a
// pure function of its arguments; the window front end is not part of this build yet.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/console/ConsoleFeed.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/SdkServices.h"
#include "game/analytics/AnalyticsActivator.h"
#include "game/core/GameSetup.h"
#include "game/scenes/GameScenes.h"

#ifndef SHOOTER_VERSION
#define SHOOTER_VERSION "0.0.0"
#endif

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"shooter: a third-person cover shooter"};
    app.set_version_flag("--version", std::string("shooter ") + SHOOTER_VERSION);

    bool headless = false;
    bool console = false;
    std::optional<long long> frames;
    int fixedFps = 60;
    unsigned seed = 1;
    int scene = 0;
    std::string logLevel = "info";
    std::optional<std::string> saveDir;
    std::optional<std::string> dataDir;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::Range(1LL, 1000000000LL));
    app.add_option("--fixed-fps", fixedFps, "Frames per second of the simulated clock (headless)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--seed", seed, "Seed of the game's random source");
    app.add_option("--scene", scene, "Build index of the first scene")->check(CLI::NonNegativeNumber);
    app.add_option("--save-dir", saveDir, "Folder of the save (default: $XDG_DATA_HOME/shooter)");
    app.add_option("--data-dir", dataDir, "Folder of the shipped data (default: found next to the executable)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--console", console, "Read debug-console commands from standard input");
    app.add_option("--log-level", logLevel, "Least level printed: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetMinimumLevel(logLevel == "error"     ? engine::LogLevel::Error
                                 : logLevel == "warning" ? engine::LogLevel::Warning
                                                         : engine::LogLevel::Info);
    if (!headless) {
        std::fprintf(stderr, "The window front end is not in this build; running headless.\n");
        headless = true;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::EngineOptions options = GameEngineOptions(seed);
    options.saveDir = saveDir ? std::optional<std::filesystem::path>(*saveDir) : engine::Prefs::DefaultFolder(kGameName);
    if (dataDir) options.dataDir = *dataDir;
    // A second copy on the same save would interleave its writes with ours: it stops here.
    std::unique_ptr<engine::Engine> running;
    try {
        running = std::make_unique<engine::Engine>(options);
    } catch (const engine::SaveFolderInUse& e) {
        std::fprintf(stderr, "shooter: %s\n", e.what());
        return 1;
    }
    engine::Engine& engine = *running;
    // The interface starts in the user's language.
    engine.device().language = engine::SystemLanguage();
    // The ads, analytics and publishing stand-ins: every call the game makes lands in their JSON-lines logs.
    engine::sdk::SdkServices sdks(engine, engine::sdk::SdkConfig::FromEnvironment());
    engine.scenes().RegisterStartupHook("AnalyticsActivator", &AnalyticsActivator::Activate);
    // The project container: the bootstrap of the start scene installs the shared services in it.
    auto projectContainer = std::make_shared<engine::di::Container>();
    RegisterGameScenes(engine.scenes(), projectContainer);
    if (!engine.scenes().LoadScene(scene)) {
        std::fprintf(stderr, "shooter: there is no scene with build index %d\n", scene);
        return 2;
    }
    fmt::print("save: {}\n", engine.prefs().inMemory() ? std::string("in memory only") : engine.prefs().file().string());
    fmt::print("data: {}\n", engine.data().root().string());
    fmt::print("sdk logs: {}\n", sdks.analytics.log().file().parent_path().string());

    // Joined when main returns, before the engine goes.
    engine::ConsoleFeed feed(0);
    if (console) feed.Start();

    const double frameSeconds = 1.0 / fixedFps;
    // With no frame limit the headless loop runs in real time until interrupted.
    const bool paced = !frames.has_value();
    auto next = std::chrono::steady_clock::now();
    long long frame = 0;
    int announcedScene = -2;
    while (!stopRequested && (!frames || frame < *frames)) {
        // Typed lines run in the first step of the coming frame, with the other input events.
        if (console)
            feed.QueueInto(engine.input(), engine.console(),
                           [](const std::string& line, const std::string& result) { fmt::print("> {}\n{}\n", line, result); });
        engine.Step(frameSeconds);
        ++frame;
        const int active = engine.scenes().GetActiveScene().buildIndex();
        if (active != announcedScene) {
            announcedScene = active;
            fmt::print("scene {}: {}\n", active, engine.scenes().GetActiveScene().name());
        }
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    fmt::print("ran {} frames ({:.2f} s of game time)\n", frame, engine.time().time());
    return 0;
}
