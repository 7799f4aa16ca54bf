// One window frame of campaign level 1 in the middle of its first fight, at 1280x720, split the way
// a frame spends it: the game's own step (no drawing), the scene (snapshot, draw list, the shapes and
// world triangles, with glFinish so the GPU's time is in it) and the interface (ImGui's painting and
// its draw, glFinish likewise). Needs a display (scripts/window-check runs under Xvfb); without one
// it skips with a message.
#ifdef SHOOTER_WINDOW
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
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
        AutoPlayer& player = AutoPlayer::Create({});
        LevelManager& m = *h.Manager();
        AutoPlayer::Readout readout;
        readout.playerAtPoint = m.onPlayerAtPoint();
        readout.medKitCount = m.medKitCount();
        readout.grenadeCount = m.grenadeCount();
        player.SetReadout(readout);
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

void BM_WindowFrameMidWave(benchmark::State& state) {
    render::WindowOptions options;
    options.vsync = false;
    std::string error;
    auto window = render::Window::Open(options, error);
    if (!window) {
        state.SkipWithError(("no window to draw in (" + error + "); run it under a display, e.g. xvfb-run").c_str());
        return;
    }
    auto scene = render::SceneRenderer::Create(error);
    std::string warning;
    auto ui = scene ? render::InterfaceRenderer::Create(error, warning) : nullptr;
    if (!scene || !ui) {
        state.SkipWithError(error.c_str());
        return;
    }
    const render::MeasureText measure = [&ui](std::string_view text, float size, bool bold) {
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
    double logic = 0.0, sceneDraw = 0.0, interfaceDraw = 0.0;
    std::size_t meshes = 0, commands = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.Step();
        const auto t1 = Clock::now();
        engine::BuildDrawSnapshot(level.h.engine(), snapshot);
        render::BuildDrawList(snapshot, viewport, measure, list);
        scene->Draw(list, viewport);
        glFinish();
        const auto t2 = Clock::now();
        ui->Draw(list.ui, viewport);
        glFinish();
        const auto t3 = Clock::now();
        window->Swap();
        logic += Microseconds(t1 - t0);
        sceneDraw += Microseconds(t2 - t1);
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
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["uiCommands"] = static_cast<double>(commands);
}
BENCHMARK(BM_WindowFrameMidWave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
#endif
