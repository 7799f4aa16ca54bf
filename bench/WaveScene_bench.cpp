// A full wave in a fight: 20 to 200 riflemen spawned and engaged through the spawner and the commander,
// standing at their shooting points and cycling their queues (shoot two seconds, wait one) against
// the player template. One iteration is one engine frame of 1/60 s: the units' look, step and shot
// callbacks, their real rays at the player's hit box, the shot effects coming and going, animators
// and physics.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/log/Log.h"
#include "game/core/GameSetup.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/presets/UnitPreset.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/units/Commander.h"
#include "game/units/UnitFabric.h"
#include "tests/support/ShootingScene.h"

namespace {

using engine::Vector3;
using Range = EnemyPointRangeType;

constexpr int kColumns = 10;
constexpr double kFrame = 1.0 / 60.0;

UnitStrategy Row(StrategyType type, float duration, float interval = 0.0f, float damage = 0.0f) {
    UnitStrategy row;
    row.type = type;
    row.duration = duration;
    row.bulletInterval = interval;
    row.bulletDamage = damage;
    return row;
}

struct WaveFight {
    explicit WaveFight(int units) : unitCount(units) {
        engine::Log::SetConsoleEnabled(false);
        scene = std::make_unique<ShootingScene>();
        RegisterPooledEffectPrefabs(scene->registry);
        // The range owns the registry; the pools and units only look templates up while it lives.
        prefabs = std::shared_ptr<const engine::PrefabRegistry>(&scene->registry, [](const engine::PrefabRegistry*) {});

        auto preset = std::make_shared<EnemyUnitPreset>();
        preset->_typeUnit = TypeUnit::Rifleman;
        preset->_uniqueTypeUnit = UniqueTypeUnit::TerroristAK47;
        preset->_viewPrefab = "UnitView_TerroristAK47";
        preset->_health = 100.0f;
        preset->muzzleFlash = player_prefabs::kMuzzleFlash;
        preset->shot = player_prefabs::kShotTrace;
        auto weapon = std::make_shared<WeaponPresetSO>();
        weapon->gunPrefab = "Gun_AK47";
        weapon->weaponType = InteractiveWeaponType::RIFLE;
        preset->_weaponPreset = weapon;
        auto queue = std::make_shared<StrategyPresetSO>();
        queue->id = 1;
        queue->Strategies = {Row(StrategyType::Shoot, 2.0f, 0.25f, 1.0f), Row(StrategyType::Wait, 1.0f)};
        preset->_strategyPreset = {queue};
        presets->_unitPresets = {preset};

        pools = std::make_shared<ObjectPoolSystem>(prefabs);
        pools->Construct(*presets);
        particles = std::make_shared<ParticlePoolSystem>(nullptr);
        particles->AddEntry(ParticlePoolSystem::ParticleType::DamageEffect, prefabs->Find("Effect_Damage"), 2, 10, 50);
        particles->AddEntry(ParticlePoolSystem::ParticleType::HeadShotEffect, prefabs->Find("Effect_HeadShot"), 2, 10,
                            50);

        // The player stands at the origin facing +Z; the enemies aim at its shoot point, as a level has them.
        aimTarget->SetValue(engine::Ref<engine::Transform>(scene->player->transform().Find("ShootPointForEnemy")));
        auto* view = scene->player->GetComponent<PlayerUnitView>();
        target->SetValue(engine::Ref<DamageObservable>(view->BodyDamageObservable()));
        hits = view->BodyDamageObservable()->OnDamageTaken().Subscribe([this](const DamageContext&) { ++hitCount; });

        // Shooting points in a grid ten wide, rows two metres apart from z = 12; the units spawn in
        // rows of their own six metres behind it and walk straight to their points.
        std::vector<Vector3> spawns;
        Commander::Ctx step;
        const float behind = 12.0f + static_cast<float>((unitCount + kColumns - 1) / kColumns) * 2.0f + 6.0f;
        for (int i = 0; i < unitCount; ++i) {
            const float x = static_cast<float>(i % kColumns - kColumns / 2) * 2.5f;
            const float z = 12.0f + static_cast<float>(i / kColumns) * 2.0f;
            spawns.push_back({x, 0.0f, behind + static_cast<float>(i / kColumns) * 2.0f});
            step.positions.push_back({x, 0.0f, z});
            step.highCoverPositions.push_back({x, 0.0f, z});
            step.typeRangePositions.push_back(static_cast<int>(Range::Mid));
            step.isHighCover.push_back(false);
            step.isLeftStand.push_back(false);
            step.spawnFirePoints.push_back({{x, 0.0f, z}});
            step.spawnExitPoints.push_back(spawns.back() - Vector3{0.0f, 0.0f, 2.0f});
        }
        step.spawn = spawns;
        step.enemyOnScreen = unitCount;
        step.onTriggerEnemy = onTriggerEnemy;
        step.onDead = onDead;
        step.onChangeRangeType = onChangeRangeType;
        commander = std::make_shared<Commander>(step);

        UnitFabric::Ctx wave;
        wave.spawnPoints = spawns;
        wave.typeSpawnPoints = std::vector<int>(spawns.size(), static_cast<int>(Range::Mid));
        wave.OnAllUnitsDead = std::make_shared<ReactiveEvent<>>();
        wave.objectPoolSystem = pools;
        wave.toggleAI = toggleAI;
        wave.onTriggerEnemy = onTriggerEnemy;
        wave.enemyUnits = enemyUnits;
        wave.aimTarget = aimTarget;
        wave.onDead = onDead;
        wave.onChangeRangeType = onChangeRangeType;
        wave.targetDamageObservable = target;
        wave.particleEffect = particleEffect;
        wave.particlePoolSystem = particles;
        wave.prefabs = prefabs;
        fabric = std::make_shared<UnitFabric>(wave);
        fabric->Construct(presets, nullptr, nullptr);
        for (int i = 0; i < unitCount; ++i) {
            UnitFabric::SpawnerProcess process;
            process.unitPresetIndex = static_cast<int>(UniqueTypeUnit::TerroristAK47);
            process.delays = {1.0f};
            process.spawned = {false};
            fabric->AddSpawnerProcess(process);
        }

        for (int i = 0; i < 3 * unitCount && static_cast<int>(enemyUnits->size()) < unitCount; ++i) engine.Step(kFrame);
        commander->SetUnits(enemyUnits);
        onTriggerEnemy->Notify(true);
        // Until every unit is at its point, then a few queue cycles so the shot effects reach their
        // steady count.
        for (int i = 0; i < 3600 && !AllFighting(); ++i) engine.Step(kFrame);
        for (int i = 0; i < 360; ++i) engine.Step(kFrame);
    }

    ~WaveFight() {
        hits->Dispose();
        fabric->Dispose();
        commander->Dispose();
        pools->Dispose();
        particles->Dispose();
        scene.reset();
    }

    bool AllFighting() const {
        if (static_cast<int>(enemyUnits->size()) != unitCount) return false;
        for (const auto& unit : *enemyUnits)
            if (unit->isMoving() || !unit->isStrategyRunning()) return false;
        return true;
    }

    const int unitCount;
    engine::Engine engine{GameEngineOptions()};
    std::unique_ptr<ShootingScene> scene;
    std::shared_ptr<const engine::PrefabRegistry> prefabs;
    std::shared_ptr<UnitPresetCollection> presets = std::make_shared<UnitPresetCollection>();
    std::shared_ptr<ObjectPoolSystem> pools;
    std::shared_ptr<ParticlePoolSystem> particles;
    std::shared_ptr<BaseUnitPm::UnitEvent> onDead = std::make_shared<BaseUnitPm::UnitEvent>();
    std::shared_ptr<BaseUnitPm::UnitEvent> onChangeRangeType = std::make_shared<BaseUnitPm::UnitEvent>();
    std::shared_ptr<BaseUnitPm::TransformProperty> aimTarget = std::make_shared<BaseUnitPm::TransformProperty>();
    std::shared_ptr<BaseUnitPm::DamageObservableProperty> target =
        std::make_shared<BaseUnitPm::DamageObservableProperty>();
    std::shared_ptr<ReactiveEvent<bool>> toggleAI = std::make_shared<ReactiveEvent<bool>>(false);
    std::shared_ptr<ReactiveEvent<bool>> onTriggerEnemy = std::make_shared<ReactiveEvent<bool>>(false);
    std::shared_ptr<engine::ReactiveProperty<bool>> particleEffect =
        std::make_shared<engine::ReactiveProperty<bool>>(true);
    std::shared_ptr<Commander::UnitList> enemyUnits = std::make_shared<Commander::UnitList>();
    std::shared_ptr<Commander> commander;
    std::shared_ptr<UnitFabric> fabric;
    engine::DisposablePtr hits;
    long hitCount = 0;
};

void BM_WaveFrameUnitsFighting(benchmark::State& state) {
    WaveFight fight(static_cast<int>(state.range(0)));
    if (!fight.AllFighting()) {
        state.SkipWithError("the wave never reached its shooting points");
        return;
    }
    const long hitsBefore = fight.hitCount;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) fight.engine.Step(kFrame);
    allocs.Report();  // before the counters below: adding them allocates
    // Shots that reached the player per frame: shows the units really fought during the run.
    state.counters["playerHitsPerFrame"] =
        benchmark::Counter(static_cast<double>(fight.hitCount - hitsBefore) / static_cast<double>(state.iterations()));
    // The frame's cost per unit: flat when the cost grows linearly.
    state.counters["perUnit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaveFrameUnitsFighting)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
