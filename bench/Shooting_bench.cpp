// The player's shot among a wave's worth of targets: 50 enemy views (body box, head sphere, helmet
// capsule each) in rows before the player. One pellet is one ray against the shot mask; a full
// shotgun shot is the aim ray, eight rays, the hit boxes' records, tracers and sparks.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "tests/support/ShootingScene.h"

#include "game/core/GameSetup.h"

namespace {

constexpr int kViews = 50;

struct Range {
    Range() {
        engine::Log::SetConsoleEnabled(false);
        engine.time().SetFixedDeltaTime(0.02f);
        scene = std::make_unique<ShootingScene>();
        // Ten columns, five rows, the first row's middle view on the crosshair.
        for (int i = 0; i < kViews; ++i) {
            const float x = ShootingScene::kCameraX + static_cast<float>(i % 10 - 5) * 1.2f;
            const float z = 10.0f + static_cast<float>(i / 10) * 3.0f;
            scene->Spawn("UnitView_TerroristAK47", {x, 0.0f, z});
        }
        engine.Step(0.02);
    }
    engine::Engine engine{GameEngineOptions()};
    std::unique_ptr<ShootingScene> scene;
};

void BM_PelletRayAmong50UnitViews(benchmark::State& state) {
    Range range;
    const engine::Vector3 muzzle{0.22f, 1.38f, 1.25f};
    const engine::Vector3 head{ShootingScene::kCameraX, ShootingScene::kEyeHeight, 9.85f};
    const engine::Vector3 d = (head - muzzle).normalized();
    engine::RaycastHit hit;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics::Raycast(muzzle, d, hit, ShootBehaviour::kShotDistance,
                                                          ShootBehaviour::kDefaultShotMask));
    }
    if (!hit.collider) state.SkipWithError("the pellet missed");
}
BENCHMARK(BM_PelletRayAmong50UnitViews);

void BM_ShotgunShot8PelletsAmong50UnitViews(benchmark::State& state) {
    Range range;
    ShootingScene& s = *range.scene;
    InteractiveWeapon& w = s.Arm("Gun_ShotGun_D", ShootingScene::Stats(11, 2, 8, 8));
    s.onReadyShoot->Notify(true);
    s.shoot->ToogleisShootReady(false);
    range.engine.Step(0.02);
    range.engine.Step(0.02);
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        s.shoot->_nextShotTime = 0.0f;
        w.mag = w.fullMag;
        s.shoot->ShootWeapon(s.shoot->activeWeapon, true);
        state.PauseTiming();
        allocs.Pause();
        range.engine.Step(0.25);  // the tracers and sparks of the shot expire
        range.engine.Step(0.25);
        allocs.Resume();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_ShotgunShot8PelletsAmong50UnitViews);

}  // namespace
