// Campaign level 1 as the bootstrap brings it up, through the level harness, with every system live:
// the interface root and its windows, the HUD, the player, the wave's units, shot effects, physics.
// One benchmark times single frames of 1/60 s in the middle of the first fight; the other plays
// the whole level with the autoplayer, from the load to the win, at a fixed 60 frames a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/LevelAutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/UnitView.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPm.h"
#include "game/units/BaseUnitPm.h"
#include "tests/support/LevelHarness.h"

namespace {

constexpr int kLevel = 1;
// Four game minutes for the autoplayer to win level 1; it needs well under one.
constexpr int kMaxLevelFrames = 60 * 240;

// Live enemies of the wave, and whether every one of them stands at its point running its queue.
struct WaveState {
    int alive = 0;
    bool allShooting = false;
};

WaveState Wave(const LevelManager& m) {
    WaveState state;
    const auto& units = m.enemyUnits();
    if (!units) return state;
    bool shooting = true;
    for (const auto& unit : *units) {
        if (!unit || unit->isDead()) continue;
        ++state.alive;
        shooting = shooting && !unit->isMoving() && unit->isStrategyRunning();
    }
    state.allShooting = state.alive > 0 && shooting;
    return state;
}

// The autoplayer brings the level to its first fight: at the first waypoint, the first wave in,
// its first round out (some waves hold fire until the player's first shot) and nobody dead yet.
// Then it is taken off the controls (its presses released), so the player slides back into cover
// and fires no more: the wave's enemies keep shooting at the cover and nobody dies, which keeps
// every measured frame a mid-wave one. The player is healed back whenever the hits bring it below
// half, as a medkit would, so the units cannot end the level either.
struct MidWave {
    MidWave() {
        if (!h.LoadCampaignLevel(kLevel)) return;
        AutoPlayer& player = StartAutoPlayer(h);
        const bool engaged = h.StepUntil(
            [&] {
                const AutoPlayer::Report& r = player.report();
                return r.phase == AutoPlayer::Phase::Fighting && r.shotsFired > 0 && r.killsSeen == 0 &&
                       Wave(*h.Manager()).alive > 0;
            },
            kMaxLevelFrames);
        if (!engaged) return;
        engine::Destroy(player.gameObject());
        // Until the wave stands at its points with its queues running, then the shot effects settle.
        if (!h.StepUntil([&] { return Wave(*h.Manager()).allShooting; }, 60 * 30)) return;
        h.Seconds(2.0);
        pm = h.Manager()->playerPm();
        if (!pm) return;
        health = pm->HealthReactive()->Subscribe([this](const float& value) { lastHealth = value; });
        auto* view = h.Manager()->playerController()->gameObject().GetComponentInChildren<PlayerUnitView>();
        if (!view || !view->BodyDamageObservable()) return;
        // Every round that reaches the player's hit box, whatever the cover leaves of its damage.
        hits = view->BodyDamageObservable()->OnDamageTaken().Subscribe([this](const DamageContext&) { ++hitCount; });
        step = h.Manager()->stepIndex();
        wave = h.Manager()->waveIndex();
        enemies = Wave(*h.Manager()).alive;
    }
    // Still the same wave, all of it alive.
    bool MidFight() const {
        const LevelManager* manager = h.Manager();
        if (!manager) return false;
        const LevelManager& m = *manager;
        return enemies > 0 && !m.resultReached() && m.stepIndex() == step && m.waveIndex() == wave &&
               Wave(m).alive == enemies;
    }
    ~MidWave() {
        if (hits) hits->Dispose();
        if (health) health->Dispose();
    }

    void Frame() {
        h.engine().Step(LevelHarness::kFrame);
        if (lastHealth < 0.5f * pm->maxHealth())
            pm->TakeDamage(DamageContext(lastHealth - pm->maxHealth(), 1.0f, 100.0f, 0.0f));
    }

    LevelHarness h;
    std::shared_ptr<PlayerPm> pm;
    engine::DisposablePtr health;
    engine::DisposablePtr hits;
    float lastHealth = 0.0f;
    long hitCount = 0;
    int step = -1;
    int wave = -1;
    int enemies = 0;
};

void BM_LevelFrameMidWave(benchmark::State& state) {
    MidWave level;
    if (!level.MidFight()) {
        state.SkipWithError("level 1 never reached a fight with its wave shooting");
        return;
    }
    const long hitsBefore = level.hitCount;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) level.Frame();
    allocs.Report();  // before the counters below: adding them allocates
    if (!level.MidFight()) state.SkipWithError("the fight ended while measuring");
    // Hits on the player per frame and the enemies alive: show the frames were a fight's.
    state.counters["playerHitsPerFrame"] = benchmark::Counter(
        static_cast<double>(level.hitCount - hitsBefore) / static_cast<double>(state.iterations()));
    state.counters["enemies"] = static_cast<double>(level.enemies);
}
BENCHMARK(BM_LevelFrameMidWave)->Unit(benchmark::kMicrosecond);

// One iteration is one whole level: the load of level 1 and the autoplayer's run to the win. The
// harness is brought up and torn down outside the timing.
void BM_LevelPlayedToTheWin(benchmark::State& state) {
    int64_t frames = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        state.PauseTiming();
        allocs.Pause();
        auto h = std::make_unique<LevelHarness>();
        allocs.Resume();
        state.ResumeTiming();

        const int64_t firstFrame = h->engine().time().frameCount();
        bool won = h->LoadCampaignLevel(kLevel);
        if (won) {
            AutoPlayer& player = StartAutoPlayer(*h);
            won = h->StepUntil([&] { return player.report().wins == 1; }, kMaxLevelFrames);
        }
        frames += h->engine().time().frameCount() - firstFrame;

        state.PauseTiming();
        allocs.Pause();
        h.reset();
        allocs.Resume();
        state.ResumeTiming();
        if (!won) {
            state.SkipWithError("the autoplayer did not win level 1");
            break;
        }
    }
    allocs.Report();
    if (state.error_occurred()) return;
    const double gameSeconds = static_cast<double>(frames) * LevelHarness::kFrame;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelPlayedToTheWin)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
