// One window frame of campaign level 1 in the middle of its first fight, at 1280x720, split the way
// a frame spends it: the game's own step (no drawing), the scene (snapshot, draw list, the shapes and
// world triangles, with glFinish so the GPU's time is in it) and the interface (ImGui's painting and
// its draw, glFinish likewise). Needs a display (scripts/window-check runs under Xvfb); without one
// it skips with a message.
#ifdef SHOOTER_WINDOW
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/LevelAutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/draw/DrawSnapshot.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/gameplay/DamageContext.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerPm.h"
#include "game/units/BaseUnitPm.h"
#include "render/DrawList.h"
#include "render/window/InterfaceRenderer.h"
#include "render/window/SceneRenderer.h"
#include "render/window/Window.h"
#include "tests/support/LevelHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

int AliveEnemies(const LevelManager& m) {
    int alive = 0;
    if (const auto& units = m.enemyUnits())
        for (const auto& unit : *units) alive += unit && !unit->isDead();
    return alive;
}

// Level 1 at its first fight, the autoplayer taken off once it has fired, so the player stays in
// cover and the wave keeps shooting at it; the player is healed back above half so nobody ends the
// level while it is measured.
struct FirstFight {
    FirstFight() {
        if (!h.LoadCampaignLevel(1)) return;
        AutoPlayer& player = StartAutoPlayer(h);
        const bool engaged = h.StepUntil(
            [&] {
                const AutoPlayer::Report& r = player.report();
                return r.phase == AutoPlayer::Phase::Fighting && r.shotsFired > 0 && r.killsSeen == 0 &&
                       AliveEnemies(*h.Manager()) > 0;
            },
            60 * 240);
        if (!engaged) return;
        engine::Destroy(player.gameObject());
        h.Seconds(2.0);
        pm = h.Manager()->playerPm();
        enemies = AliveEnemies(*h.Manager());
    }
    bool Fighting() const {
        const LevelManager* m = h.Manager();
        return pm && m && !m->resultReached() && enemies > 0 && AliveEnemies(*m) == enemies;
    }
    void Step() {
        h.engine().Step(LevelHarness::kFrame);
        if (pm->HealthReactive()->Value() < 0.5f * pm->maxHealth())
            pm->TakeDamage(DamageContext(pm->HealthReactive()->Value() - pm->maxHealth(), 1.0f, 100.0f, 0.0f));
    }

    LevelHarness h;
    std::shared_ptr<PlayerPm> pm;
    int enemies = 0;
};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The window and its renderers, opened once for every run of the benchmark.
struct Screen {
    Screen() {
        render::WindowOptions options;
        options.vsync = false;
        window = render::Window::Open(options, error);
        if (!window) {
            error = "no window to draw in (" + error + "); run it under a display, e.g. xvfb-run";
            return;
        }
        scene = render::SceneRenderer::Create(error);
        std::string warning;
        if (scene) ui = render::InterfaceRenderer::Create(error, warning);
    }
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::SceneRenderer> scene;
    std::unique_ptr<render::InterfaceRenderer> ui;
    std::string error;
};

void BM_WindowFrameMidWave(benchmark::State& state) {
    static Screen screen;
    if (!screen.ui) {
        state.SkipWithError(screen.error.c_str());
        return;
    }
    render::Window* window = screen.window.get();
    render::SceneRenderer* scene = screen.scene.get();
    render::InterfaceRenderer* ui = screen.ui.get();
    const render::MeasureText measure = [ui](std::string_view text, float size, bool bold) {
        return ui->Measure(text, size, bold);
    };

    FirstFight level;
    if (!level.Fighting()) {
        state.SkipWithError("level 1 never reached a fight with its wave alive");
        return;
    }
    const render::Viewport& viewport = window->viewport();
    level.h.engine().screen().SetResolution(viewport.drawableWidth, viewport.drawableHeight);
    engine::DrawSnapshot snapshot;
    render::DrawList list;
    double logic = 0.0, sceneDraw = 0.0, interfaceDraw = 0.0, listBuild = 0.0;
    std::uint64_t logicAllocs = 0, sceneAllocs = 0, interfaceAllocs = 0;
    std::size_t meshes = 0, commands = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        const std::uint64_t a0 = bench::AllocationCount();
        const auto t0 = Clock::now();
        level.Step();
        const auto t1 = Clock::now();
        const std::uint64_t a1 = bench::AllocationCount();
        engine::BuildDrawSnapshot(level.h.engine(), snapshot);
        render::BuildDrawList(snapshot, viewport, measure, list);
        const auto tList = Clock::now();
        scene->Draw(list, viewport);
        glFinish();
        const auto t2 = Clock::now();
        const std::uint64_t a2 = bench::AllocationCount();
        ui->Draw(list.ui, viewport);
        glFinish();
        const auto t3 = Clock::now();
        const std::uint64_t a3 = bench::AllocationCount();
        logicAllocs += a1 - a0;
        sceneAllocs += a2 - a1;
        interfaceAllocs += a3 - a2;
        window->Swap();
        logic += Microseconds(t1 - t0);
        sceneDraw += Microseconds(t2 - t1);
        listBuild += Microseconds(tList - t1);
        interfaceDraw += Microseconds(t3 - t2);
        meshes = list.meshes.size();
        commands = list.ui.size();
    }
    allocs.Report();  // before the counters below: adding them allocates
    if (!level.Fighting()) state.SkipWithError("the fight ended while measuring");
    const auto perFrame = [&](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["logic_us"] = perFrame(logic);
    state.counters["scene_us"] = perFrame(sceneDraw);
    state.counters["interface_us"] = perFrame(interfaceDraw);
    state.counters["of_which_list_us"] = perFrame(listBuild);  // the snapshot and the draw list, in scene_us
    // Which part the allocations per frame come from (ImGui's own allocations go past operator new).
    state.counters["logic_allocs"] = perFrame(static_cast<double>(logicAllocs));
    state.counters["scene_allocs"] = perFrame(static_cast<double>(sceneAllocs));
    state.counters["interface_allocs"] = perFrame(static_cast<double>(interfaceAllocs));
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["uiCommands"] = static_cast<double>(commands);
}
BENCHMARK(BM_WindowFrameMidWave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
#endif
