#pragma once
// Spawns the units of one wave (or the allies of a sniper level) from timed spawn processes, keeps
// the list of those still alive and tells the level when the wave is over.
//
// Spawning is spread out: at most one unit per frame, and never two without a physics step between
// them, across all processes (earlier processes first). A process whose time ran out on a frame that
// could not spawn keeps its negative countdown and spawns on the next allowed frame.
//
// Enemies appear at the wave's spawn points, taken in rotation and filtered by the point's range
// class; allies and bosses appear where their process says. A unit with no suitable point is not
// spawned but still counts as spawned, so the wave can end.
//
// The level creates one per wave, calls Construct (which starts it), adds the processes and
// disposes it with the wave; disposal gives the living units' views back to the pool.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/enums/EnemyPointRangeType.h"
#include "game/enums/UnitEnums.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/UnitPreset.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/units/BaseUnitPm.h"

class BossHealthBar;

class UnitFabric : public BaseDisposable {
public:
    using UnitPtr = BaseUnitPm::UnitPtr;
    using TransformList = std::vector<engine::Ref<engine::Transform>>;
    using UnitList = std::vector<UnitPtr>;

    // One timed source of units.
    struct SpawnerProcess {
        std::vector<engine::Vector3> waypoints;  // the ally's stand point, the boss's path
        int unitPresetIndex = 0;                 // UniqueTypeUnit of the preset
        engine::Vector3 spawnPoint;              // used by allies and bosses
        bool startSit = false;                   // carried
        bool helmet = false;                     // carried; the helmet comes from the preset
        std::vector<float> delays;               // wait before unit k (k >= 1); entry 0 is not waited
        std::vector<TypeUnit> units;             // carried; the kind comes from the preset
        std::vector<engine::Vector3> coverPoints;  // carried
        std::vector<bool> spawned;               // per unit of the process
        int processIndex = 0;                    // the next unit
        float currentTimeToSpawn = 0.0f;         // seconds left before the next unit
    };

    // The signals and shared lists are shared pointers: the level, the commander, the aim
    // controller and the units all talk to the same objects.
    struct Ctx {
        std::vector<engine::Vector3> spawnPoints;
        // Per spawn point; absent lists mean "no such flags" (and no type list means no rotation).
        std::optional<std::vector<bool>> oneTimeSpawnPoints;
        std::optional<std::vector<bool>> onlyKamiSpawnPoints;
        std::optional<std::vector<int>> typeSpawnPoints;  // EnemyPointRangeType numbers
        std::shared_ptr<ReactiveEvent<>> OnAllUnitsDead;
        std::shared_ptr<ReactiveEvent<engine::Ref<engine::Transform>>> onUnitDead;
        std::shared_ptr<ObjectPoolSystem> objectPoolSystem;
        std::shared_ptr<ReactiveEvent<bool>> showHideBackground;
        std::shared_ptr<ReactiveEvent<bool>> playerOnPoint;
        std::shared_ptr<ReactiveEvent<bool>> toggleAI;
        std::shared_ptr<ReactiveEvent<bool>> onTriggerEnemy;
        engine::Ref<engine::Transform> playerTransform;  // carried
        std::shared_ptr<TransformList> unitsTransform;   // this spawner's living units; may be absent
        std::shared_ptr<UnitList> enemyUnits;             // the level's spawned enemies, shared with the commander
        std::shared_ptr<BaseUnitPm::TransformProperty> aimTarget;
        std::string flyBossRocketPrefabe;  // template name
        std::shared_ptr<BaseUnitPm::TransformProperty> rocket;  // carried
        std::shared_ptr<ReactiveEvent<>> onEndGame;
        float difficultyCoef = 1.0f;  // the smallest health a unit may have
        engine::Ref<BossHealthBar> bossHealth;
        std::shared_ptr<BaseUnitPm::UnitEvent> onDead;
        std::shared_ptr<BaseUnitPm::UnitEvent> onChangeRangeType;
        std::shared_ptr<BaseUnitPm::DamageObservableProperty> targetDamageObservable;
        std::shared_ptr<engine::ReactiveProperty<bool>> particleEffect;
        std::shared_ptr<ReactiveEvent<bool>> lastEnemyInWave;
        bool isSlowMoActive = false;
        std::shared_ptr<ParticlePoolSystem> particlePoolSystem;
        // Where the units find the weapon, bomb and effect templates their presets name.
        std::shared_ptr<const engine::PrefabRegistry> prefabs;
    };

    static constexpr int MaxSpawnsPerFrame = 1;

    explicit UnitFabric(Ctx ctx);

    // Injection: keeps the unit presets and starts the spawner. Once.
    void Construct(std::shared_ptr<const UnitPresetCollection> unitPresetCollection,
                   std::shared_ptr<const StrategyPresetCollection> strategyPresetCollection,
                   std::shared_ptr<const WeaponPresetCollection> weaponPresetCollection);
    void AddSpawnerProcess(SpawnerProcess process);
    const std::shared_ptr<TransformList>& GetListUnits() const { return _ctx.unitsTransform; }

    // Spawns one unit of the preset; `B` and `coverPoints` have no effect. None when the kind is not
    // spawned by this spawner or no spawn point suits it.
    UnitPtr SpawnUnit(const std::shared_ptr<const UnitPreset>& unitPreset, const std::vector<engine::Vector3>& path,
                      engine::Vector3 spawnPoint, bool startSit, bool B, const std::string& id,
                      const std::vector<engine::Vector3>& coverPoints);

    // The next rotation point whose range class is allowed; only-kamikaze points go to kamikazes
    // alone, whatever their class, and one-time points leave the rotation once used.
    bool TryGetNextSpawnPoint(const std::vector<EnemyPointRangeType>& allowedTypes, engine::Vector3& spawnPoint,
                              TypeUnit onlyForType);
    void ResetUsedSpawnPoints() { _usedSpawnPoints.clear(); }

    // For tests and debug views.
    const std::vector<SpawnerProcess>& spawnerProcesses() const { return _spawnerProcesses; }
    const UnitList& units() const { return _units; }
    float healthCoef() const { return _healthCoef; }
    const std::vector<engine::Vector3>& spawnRotationPool() const { return _spawnRotationPool; }
    const std::vector<engine::Vector3>& usedSpawnPoints() const { return _usedSpawnPoints; }

    // Exact ordering of points (−0 equals +0), for the map and set keyed by spawn point.
    struct ExactLess {
        bool operator()(const engine::Vector3& a, const engine::Vector3& b) const;
    };

protected:
    void OnDispose() override;

    // Builds and initialises the model of the kind; the seam where the unit kinds plug in.
    virtual UnitPtr CreateModel(TypeUnit type, BaseUnitPm::Ctx ctx);

private:
    void Init();
    void PrepareSpawnPoints();
    void SpawnStep();
    void OnUnitDead(const UnitPtr& unit);
    bool TryRemoveOneTimeSpawnPoint(std::vector<engine::Vector3>& list, engine::Vector3 point, TypeUnit onlyForType);
    int IndexOfSpawnPoint(engine::Vector3 point) const;
    bool IsOnlyKamiPoint(engine::Vector3 point) const;
    EnemyPointRangeType RangeTypeOf(engine::Vector3 point) const;
    bool AllSpawned() const;

    Ctx _ctx;
    std::vector<SpawnerProcess> _spawnerProcesses;
    UnitList _units;
    std::shared_ptr<const UnitPresetCollection> _presetCollection;
    float _healthCoef = 1.0f;
    std::vector<engine::Vector3> _usedSpawnPoints;
    std::map<engine::Vector3, EnemyPointRangeType, ExactLess> _pointToRangeType;
    std::vector<engine::Vector3> _spawnRotationPool;
    std::set<engine::Vector3, ExactLess> _spawnRotationSet;
    int _spawnRotationIndex = 0;
    int _spawnsThisFrame = 0;
    int _spawnCounter = 0;
    int _lastSpawnCounter = 0;
    bool _started = false;
};
