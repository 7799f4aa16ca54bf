#include "app/Runner.h"

#include "app/FrameShell.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/console/ConsoleFeed.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/SdkServices.h"
#include "game/analytics/AnalyticsActivator.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/gameplay/UnitView.h"
#include "game/autoplay/RunReport.h"
#include "game/core/GUIManagerEvents.h"
#include "game/core/GameSetup.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/PresetLibrary.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadSceneController.h"

namespace {

using Clock = std::chrono::steady_clock;

// A folder of its own for a run that must leave the player's save alone; kept afterwards, so the
// save can be read.
std::optional<std::filesystem::path> MakeScratchSave() {
    std::error_code ec;
    const auto stamp = Clock::now().time_since_epoch().count();
    auto dir = std::filesystem::temp_directory_path(ec) / fmt::format("shooter-run-{}-{}", ::getpid(), stamp);
    if (ec || !std::filesystem::create_directories(dir, ec) || ec) return std::nullopt;
    return dir;
}

// Errors logged during the run: counted, the first kept; the lines themselves are let go each frame
// so a long run stays flat.
struct ErrorWatch {
    engine::LogCapture capture;
    int count = 0;
    std::string first;
    void Frame() {
        for (const auto& line : capture.lines())
            if (line.level == engine::LogLevel::Error && count++ == 0) first = line.text;
        capture.Clear();
    }
};

}  // namespace

RunResult Run(const RunOptions& options, std::ostream& out, std::ostream& err, const std::atomic<bool>* stop) {
    RunResult result;
    const auto wallStart = Clock::now();
    auto say = [&out](const std::string& line) { out << line << '\n' << std::flush; };
    auto fail = [&](int code, const std::string& line) {
        err << line << '\n' << std::flush;
        result.exitCode = code;
        return result;
    };

    if (auto bad = CheckFolders(options)) return fail(2, *bad);
    if (options.screenshot)
        if (auto bad = CheckScreenshotFile(*options.screenshot)) return fail(1, *bad);
    engine::Log::SetMinimumLevel(options.logLevel);

    engine::EngineOptions engineOptions = GameEngineOptions(options.seed);
    const bool scratch = options.ScratchSave();
    if (options.saveDir) engineOptions.saveDir = *options.saveDir;
    else if (scratch) {
        engineOptions.saveDir = MakeScratchSave();
        if (!engineOptions.saveDir) return fail(1, "shooter: no scratch save folder could be made in the temporary folder");
    }
    else engineOptions.saveDir = engine::Prefs::DefaultFolder(kGameName);
    if (options.dataDir) engineOptions.dataDir = *options.dataDir;

    ErrorWatch errors;
    // A second copy on the same save would interleave its writes with ours: it stops here.
    std::unique_ptr<engine::Engine> running;
    try {
        running = std::make_unique<engine::Engine>(engineOptions);
    } catch (const engine::SaveFolderInUse& e) {
        return fail(1, fmt::format("shooter: {}", e.what()));
    } catch (const std::exception& e) {
        return fail(1, fmt::format("shooter: the game could not start: {}", e.what()));
    }
    std::optional<std::string> failure;
    // The project container: the bootstrap of the start scene installs the shared services in it.
    // Some of them hold it in turn, so it outlives the scenes and is disposed by its owner, here.
    auto projectContainer = std::make_shared<engine::di::Container>();
    {
        engine::Engine& engine = *running;
        // Read here too, so a data folder whose presets do not read stops the run with one line
        // instead of leaving it on an empty start scene.
        std::optional<PresetLibrary> presets;
        std::string presetError;
        try {
            presets = PresetLibrary::Load(engine.data());
        } catch (const std::exception& e) {
            presetError = e.what();
        }
        const auto giveUp = [&](int code, const std::string& line) {
            running.reset();
            projectContainer->Dispose();
            if (scratch) std::filesystem::remove_all(*engineOptions.saveDir);  // nothing was played
            return fail(code, line);
        };
        if (!presets) return giveUp(1, fmt::format("shooter: the presets do not read: {}", presetError));
        if (options.level) {
            const int count = presets->companyLevelCollection ? presets->companyLevelCollection->Count() : 0;
            if (auto bad = CheckLevel(*options.level, count)) return giveUp(2, *bad);
        }
        // The interface starts in the user's language.
        engine.device().language = engine::SystemLanguage();
        RegisterGameScenes(engine.scenes(), projectContainer);
        if (!engine.scenes().HasScene(options.scene))
            return giveUp(2, fmt::format("shooter: --scene {}: there is no scene with that build index", options.scene));
        // The window, or headless, before the first scene: the interface is laid out for its screen.
        OpenedShell opened = OpenFrameShell(engine, options, err);
        if (!opened.shell) return giveUp(opened.exitCode, opened.error);
        FrameShell& shell = *opened.shell;
        // The ads, analytics and publishing stand-ins: every call the game makes lands in their JSON-lines logs.
        engine::sdk::SdkServices sdks(engine, engine::sdk::SdkConfig::FromEnvironment());
        engine.scenes().RegisterStartupHook("AnalyticsActivator", &AnalyticsActivator::Activate);
        engine.scenes().LoadScene(options.scene);

        const std::string save =
            engine.prefs().inMemory() ? std::string("in memory only") : engine.prefs().file().string();
        say(fmt::format("save: {}{}", save, scratch ? " (a scratch save)" : ""));
        say(fmt::format("data: {}", engine.data().root().string()));
        say(fmt::format("sdk logs: {}", sdks.analytics.log().file().parent_path().string()));

        if (options.autoplay) {
            AutoPlayer::Options play;
            play.playFromMenu = true;
            AutoPlayer::Create(play);
        }
        RunReport report(engine, say);

        // Joined before the engine goes.
        engine::ConsoleFeed feed(0);
        if (options.console) feed.Start();

        const double frameSeconds = 1.0 / options.fixedFps;
        // Only a run nobody bounded, and nobody plays for, goes at the pace of a clock on the wall.
        const bool paced = !options.frames && !options.autoplay;
        auto next = Clock::now();
        bool levelSet = !options.level.has_value();
        std::optional<int> attemptsAtDone;  // attempts begun when the last level asked for ended
        while (!(stop && *stop) && (!options.frames || result.frames < *options.frames)) {
            if (!shell.BeforeFrame()) break;
            // Typed lines run in the first step of the coming frame, with the other input events;
            // not while the start scene is up, whose start step registers the commands (piped
            // lines arrive at once).
            const bool started = options.scene != SceneIndex::Start ||
                                 engine.scenes().GetActiveScene().buildIndex() != SceneIndex::Start;
            if (options.console && started)
                feed.QueueInto(engine.input(), engine.console(), [&say](const std::string& line, const std::string& answer) {
                    say(fmt::format("> {}\n{}", line, answer));
                });
            engine.Step(frameSeconds);
            ++result.frames;
            if (auto bad = shell.AfterFrame(result.frames)) {
                failure = *bad;
                break;
            }
            errors.Frame();
            // The chosen level goes into the save once the bootstrap has made it, before the menu
            // opens on it.
            if (!levelSet)
                if (auto events = projectContainer->TryResolve<GUIManagerEvents>(); events && events->companyLevel) {
                    events->companyLevel->SetValue(*options.level);
                    levelSet = true;
                }
            report.Frame();
            const RunReport::Summary& summary = report.summary();
            if (summary.failedToStart > 0) {
                failure = fmt::format("shooter: level {} could not start (the line above says why)",
                                      summary.lastLevel);
                break;
            }
            // Once the last level asked for has ended, the run goes on until its result window is
            // closed: back in the menu, or (after a loss) the restart begun.
            if (options.levels && summary.played >= *options.levels && !attemptsAtDone)
                attemptsAtDone = summary.attempts;
            if (attemptsAtDone &&
                (summary.attempts > *attemptsAtDone ||
                 engine.scenes().GetActiveScene().buildIndex() == LoadSceneController::MetaSceneId))
                break;
            if (paced) {
                next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
                std::this_thread::sleep_until(next);
            }
        }
        feed.Stop();
        if (!failure) failure = shell.Finish(result.frames);
        // The window goes before the engine: it lets go of the hooks and devices it attached.
        opened.shell.reset();

        const RunReport::Summary& summary = report.summary();
        result.played = summary.played;
        result.won = summary.won;
        result.lost = summary.lost;
        result.gameSeconds = engine.time().time();
        result.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        if (options.levels && summary.played < *options.levels && !failure)
            say(fmt::format("the run stopped after {} frames, with {} of {} levels played", result.frames,
                            summary.played, *options.levels));
        say(fmt::format("summary: {} level{} played, {} won, {} lost; {:.1f} s of game time in {:.1f} s ({:.0f}x)",
                        summary.played, summary.played == 1 ? "" : "s", summary.won, summary.lost, result.gameSeconds,
                        result.wallSeconds, result.wallSeconds > 0.0 ? result.gameSeconds / result.wallSeconds : 0.0));
    }
    // The scenes go (the bootstrap disposes the services last first), the save is written; then
    // the container lets go of what it bound.
    running.reset();
    projectContainer->Dispose();
    projectContainer.reset();
    errors.Frame();
    if (failure) return fail(1, *failure);
    if (errors.count > 0)
        return fail(1, fmt::format("shooter: {} error{} logged; the first: {}", errors.count,
                                   errors.count == 1 ? " was" : "s were", errors.first));
    return result;
}
