/*
 * Turns timed processes into living units and watches them until none are left. Construct starts
 * it: the rotation pool is built, then a frame callback runs SpawnStep, which picks a due process,
 * resolves its preset and calls SpawnUnit. That takes a point for enemies, fills the unit's
 * context, has CreateModel build it and enters it in the living lists. Deaths come back through
 * the shared onDead event to OnUnitDead. Both places that announce the end require an empty _units
 * and AllSpawned. Listeners may dispose the spawner during a notice, so isDisposed is checked
 * again afterwards.
 */
#include "game/units/UnitFabric.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/ReactiveExtensions.h"
#include "game/units/AllyUnitPm.h"
#include "game/units/AssaultUnitPm.h"
#include "game/units/KamikazeUnitPm.h"
#include "game/units/RiflemenUnitPm.h"

namespace {

using engine::Vector3;
using Range = EnemyPointRangeType;

float Unsigned0(float v) { return v == 0.0f ? 0.0f : v; }  // −0 and +0 are the same point

// Compares without tolerance, so that the searches through lists agree with ExactLess on which
// points are the same key.
bool ExactEq(const Vector3& a, const Vector3& b) {
    return Unsigned0(a.x) == Unsigned0(b.x) && Unsigned0(a.y) == Unsigned0(b.y) && Unsigned0(a.z) == Unsigned0(b.z);
}

// These kinds take their place from the rotation, join the shared enemyUnits list and get the
// onChangeRangeType signal. Other kinds get none of the three.
bool IsEnemyKind(TypeUnit type) {
    return type == TypeUnit::Rifleman || type == TypeUnit::Assault || type == TypeUnit::Sniper ||
           type == TypeUnit::Kamikaze;
}

// The range classes each enemy kind may spawn at, in order. Kamikazes also take only-kamikaze
// points of any class.
const std::vector<Range>& AllowedRanges(TypeUnit type) {
    static const std::vector<Range> rifleman{Range::Mid, Range::Close, Range::Far};
    static const std::vector<Range> assault{Range::Close, Range::Mid};
    static const std::vector<Range> sniper{Range::Far, Range::Mid};
    static const std::vector<Range> kamikaze{Range::Far};
    static const std::vector<Range> none;
    switch (type) {
        case TypeUnit::Rifleman: return rifleman;
        case TypeUnit::Assault: return assault;
        case TypeUnit::Sniper: return sniper;
        case TypeUnit::Kamikaze: return kamikaze;
        default: return none;
    }
}

}  // namespace

// Orders by x, then y, then z: (1, 5, 0) comes before (2, 0, 0), and y counts only when the x
// values are equal.
bool UnitFabric::ExactLess::operator()(const Vector3& a, const Vector3& b) const {
    return std::make_tuple(Unsigned0(a.x), Unsigned0(a.y), Unsigned0(a.z)) <
           std::make_tuple(Unsigned0(b.x), Unsigned0(b.y), Unsigned0(b.z));
}

UnitFabric::UnitFabric(Ctx ctx) : _ctx(std::move(ctx)) {}

void UnitFabric::Construct(std::shared_ptr<const UnitPresetCollection> unitPresetCollection,
                           std::shared_ptr<const StrategyPresetCollection> /*strategyPresetCollection*/,
                           std::shared_ptr<const WeaponPresetCollection> /*weaponPresetCollection*/) {
    _presetCollection = std::move(unitPresetCollection);
    Init();
}

// A second Construct replaces the preset collection but stops at _started, so the callbacks are
// not registered twice and the rotation is not rebuilt.
void UnitFabric::Init() {
    if (_started || isDisposed()) return;
    _started = true;

    PrepareSpawnPoints();
    if (_ctx.showHideBackground) _ctx.showHideBackground->Notify(false);

    // Plain objects get no engine hooks; the handles stop the callbacks when the spawner goes.
    AddDispose(ReactiveExtensions::StartUpdate([this] { SpawnStep(); }));
    // SpawnStep compares this count with the one at the last spawn. Both start at 0, so even the
    // first unit waits for a physics step.
    AddDispose(ReactiveExtensions::StartFixedUpdate([this] { ++_spawnCounter; }));
    if (_ctx.onDead) AddDispose(_ctx.onDead->SubscribeWithSkip([this](const UnitPtr& unit) { OnUnitDead(unit); }));
}

void UnitFabric::AddSpawnerProcess(SpawnerProcess process) {
    // A flag list that does not match the delays would leave the wave unable to end (or read past
    // its end), so it follows the delays.
    process.spawned.resize(process.delays.size(), false);
    // The index is later cast to an unsigned type; -1 would become a huge number, past the end of
    // the delays, and the process would never spawn.
    process.processIndex = std::max(process.processIndex, 0);
    _spawnerProcesses.push_back(std::move(process));
}

// --- spawn points -----------------------------------------------------------------------------------

void UnitFabric::PrepareSpawnPoints() {
    // Without a type list the pool stays empty, so TryGetNextSpawnPoint fails for enemies. They
    // count as spawned but never appear.
    if (!_ctx.typeSpawnPoints) return;
    const std::vector<int>& types = *_ctx.typeSpawnPoints;
    _pointToRangeType.clear();
    _spawnRotationPool.clear();
    _spawnRotationSet.clear();
    _spawnRotationIndex = 0;
    if (types.size() < _ctx.spawnPoints.size())
        engine::Log::Warning("UnitFabric: {} spawn points but {} range types; the untyped points are never used",
                             _ctx.spawnPoints.size(), types.size());
    for (std::size_t i = 0; i < _ctx.spawnPoints.size(); ++i) {
        const Vector3& point = _ctx.spawnPoints[i];
        // Range::None is in none of the AllowedRanges lists, so an untyped point fails the range
        // test. For a point listed twice, the later entry's type stays in the map.
        _pointToRangeType[point] = i < types.size() ? static_cast<Range>(types[i]) : Range::None;
        // The set lets a repeated point into the pool once, so duplicates do not get extra turns
        // in the rotation.
        if (_spawnRotationSet.insert(point).second) _spawnRotationPool.push_back(point);
    }
}

// The flag lists run parallel to spawnPoints, so a point must be turned back into its index to
// read them. The first match wins; -1 means the point is not one of the wave's.
int UnitFabric::IndexOfSpawnPoint(Vector3 point) const {
    for (std::size_t i = 0; i < _ctx.spawnPoints.size(); ++i)
        if (ExactEq(_ctx.spawnPoints[i], point)) return static_cast<int>(i);
    return -1;
}

bool UnitFabric::IsOnlyKamiPoint(Vector3 point) const {
    const int index = IndexOfSpawnPoint(point);
    if (index < 0 || !_ctx.onlyKamiSpawnPoints) return false;
    const auto& flags = *_ctx.onlyKamiSpawnPoints;
    // A flag list shorter than the point list reads as false for the points beyond its end.
    return static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)];
}

EnemyPointRangeType UnitFabric::RangeTypeOf(Vector3 point) const {
    const auto it = _pointToRangeType.find(point);
    return it == _pointToRangeType.end() ? Range::None : it->second;
}

bool UnitFabric::TryGetNextSpawnPoint(const std::vector<EnemyPointRangeType>& allowedTypes, Vector3& spawnPoint,
                                      TypeUnit onlyForType) {
    spawnPoint = Vector3::zero;
    if (_spawnRotationPool.empty()) return false;
    const bool kamikaze = onlyForType == TypeUnit::Kamikaze;
    // The limit is one full round: with 4 points in the pool, 4 rejections end the search instead
    // of looping forever.
    const int tries = static_cast<int>(_spawnRotationPool.size());
    for (int attempt = 0; attempt < tries; ++attempt) {
        const int size = static_cast<int>(_spawnRotationPool.size());
        if (_spawnRotationIndex >= size) _spawnRotationIndex = 0;
        const Vector3 point = _spawnRotationPool[static_cast<std::size_t>(_spawnRotationIndex)];
        // The rotation moves on before the filters run, so a rejected point also uses its turn and
        // the next search starts after the last point looked at.
        _spawnRotationIndex = (_spawnRotationIndex + 1) % size;

        const bool onlyKami = IsOnlyKamiPoint(point);
        const Range range = RangeTypeOf(point);
        // This is a membership test, so the order inside allowedTypes has no effect; the rotation
        // decides which suitable point comes first.
        const bool rangeAllowed = std::find(allowedTypes.begin(), allowedTypes.end(), range) != allowedTypes.end();
        if (!(rangeAllowed || (kamikaze && onlyKami))) continue;
        if (onlyKami && !kamikaze) continue;

        spawnPoint = point;
        // Must come before the removal below, which takes a point out only if it is recorded as
        // used.
        _usedSpawnPoints.push_back(point);
        TryRemoveOneTimeSpawnPoint(_spawnRotationPool, point, onlyForType);
        // The removal may have shortened the pool. With 3 points, picking index 1 moves the
        // rotation to 2; removing that point leaves 2 entries, so 2 is out of range and goes back
        // to 0.
        if (_spawnRotationPool.empty() || _spawnRotationIndex >= static_cast<int>(_spawnRotationPool.size()))
            _spawnRotationIndex = 0;
        return true;
    }
    return false;
}

// Returns true when the point is flagged one-time and recorded as used, even if the list no longer
// holds it. ResetUsedSpawnPoints clears the record but does not put removed points back into the
// pool.
bool UnitFabric::TryRemoveOneTimeSpawnPoint(std::vector<Vector3>& list, Vector3 point, TypeUnit onlyForType) {
    const int index = IndexOfSpawnPoint(point);
    if (index < 0 || !_ctx.oneTimeSpawnPoints) return false;
    const auto& oneTime = *_ctx.oneTimeSpawnPoints;
    const bool isOneTime = static_cast<std::size_t>(index) < oneTime.size() && oneTime[static_cast<std::size_t>(index)];
    if (!isOneTime || (IsOnlyKamiPoint(point) && onlyForType != TypeUnit::Kamikaze)) return false;
    const bool used = std::any_of(_usedSpawnPoints.begin(), _usedSpawnPoints.end(),
                                  [&](const Vector3& p) { return ExactEq(p, point); });
    if (!used) return false;
    const auto it = std::find_if(list.begin(), list.end(), [&](const Vector3& p) { return ExactEq(p, point); });
    if (it != list.end()) list.erase(it);
    return true;
}

// --- spawning ---------------------------------------------------------------------------------------

bool UnitFabric::AllSpawned() const {
    for (const SpawnerProcess& process : _spawnerProcesses)
        if (std::find(process.spawned.begin(), process.spawned.end(), false) != process.spawned.end()) return false;
    return true;
}

void UnitFabric::SpawnStep() {
    _spawnsThisFrame = 0;
    const float dt = engine::Engine::Current().time().deltaTime();
    // By index: a spawn may add processes or dispose the spawner.
    for (std::size_t p = 0; p < _spawnerProcesses.size() && !isDisposed(); ++p) {
        SpawnerProcess& process = _spawnerProcesses[p];
        const std::size_t index = static_cast<std::size_t>(process.processIndex);
        // Covers a process without delays, which has no units and whose flag list is empty too.
        if (index >= process.delays.size()) continue;
        process.currentTimeToSpawn -= dt;
        if (process.currentTimeToSpawn > 0.0f || process.spawned[index] || _spawnsThisFrame >= MaxSpawnsPerFrame ||
            _lastSpawnCounter >= _spawnCounter)
            continue;

        std::shared_ptr<const UnitPreset> preset;
        try {
            if (!_presetCollection) throw std::runtime_error("no unit preset collection");
            preset = _presetCollection->GetPresetID(process.unitPresetIndex);
        } catch (const std::exception& e) {
            // Counted as spawned, like a unit without a spawn point, so the wave can still end.
            engine::Log::Error("UnitFabric: unit {} of process {} is not spawned: {}", index + 1, p + 1, e.what());
        }
        // Set before the outcome is known, so a unit that fails to spawn uses up the physics step
        // just like one that succeeds.
        _lastSpawnCounter = _spawnCounter;
        // Copied because the spawn may add processes, which can move the vector's elements and
        // leave the process reference dangling while SpawnUnit still reads these lists.
        const std::vector<Vector3> waypoints = process.waypoints;
        const Vector3 spawnPoint = process.spawnPoint;
        const std::vector<Vector3> coverPoints = process.coverPoints;
        const std::string id = fmt::format("s:{0} u:{1}", p + 1, index + 1);
        UnitPtr unit = preset ? SpawnUnit(preset, waypoints, spawnPoint, false, false, id, coverPoints) : nullptr;

        SpawnerProcess& after = _spawnerProcesses[p];  // the list may have grown
        after.spawned[index] = true;
        ++_spawnsThisFrame;
        // With delays {0, 2, 5}, the first spawn sets the index to 1 and the timer to 2; time
        // overrun is not carried over. After the last unit the index stays put, and its spawned
        // flag keeps it from spawning again.
        if (index + 1 < after.delays.size()) {
            ++after.processIndex;
            after.currentTimeToSpawn = after.delays[index + 1];
        }

        // The last unit of the wave found no place after everyone else had died: no death is left
        // to end the wave, so it ends here.
        if (!unit && !isDisposed() && _units.empty() && AllSpawned() && _ctx.OnAllUnitsDead)
            _ctx.OnAllUnitsDead->Notify();
    }
}

UnitFabric::UnitPtr UnitFabric::SpawnUnit(const std::shared_ptr<const UnitPreset>& unitPreset,
                                          const std::vector<Vector3>& path, Vector3 spawnPoint, bool startSit,
                                          bool /*B*/, const std::string& id,
                                          const std::vector<Vector3>& /*coverPoints*/) {
    if (!unitPreset) return nullptr;
    // A weak unit is raised to the difficulty's minimum; the factor then stays for later units.
    const float health = unitPreset->Health();
    // Health 40 with a difficultyCoef of 100 gives a factor of 2.5. The test for health above 0
    // keeps the division from running on zero.
    if (health > 0.0f && health < _ctx.difficultyCoef) _healthCoef = _ctx.difficultyCoef / health;

    const TypeUnit type = unitPreset->TypeUnit();
    const bool enemy = IsEnemyKind(type);
    Vector3 position = spawnPoint;
    if (enemy) {
        // For enemies the process's own spawnPoint is overwritten here. Failure returns before
        // anything is built or listed.
        if (!TryGetNextSpawnPoint(AllowedRanges(type), position, type)) return nullptr;
    } else if (type != TypeUnit::Ally && type != TypeUnit::FlyBoss) {
        return nullptr;
    }

    BaseUnitPm::Ctx ctx;
    ctx.preset = unitPreset;
    ctx.pathToTarget = path;
    ctx.spawnPosition = position;
    ctx.startSit = startSit;
    ctx.OnDead = _ctx.onDead;
    ctx.objectPoolSystem = _ctx.objectPoolSystem;
    ctx.particlePoolSystem = _ctx.particlePoolSystem;
    ctx.id = id;
    ctx.aimTarget = _ctx.aimTarget;
    ctx.toggleAI = _ctx.toggleAI;
    ctx.onTriggerEnemy = _ctx.onTriggerEnemy;
    ctx.healthCoef = _healthCoef;
    ctx.targetDamageObservable = _ctx.targetDamageObservable;
    ctx.particleEffect = _ctx.particleEffect;
    ctx.prefabs = _ctx.prefabs;
    // From here on the fields depend on the kind; a kind that does not match keeps the context's
    // defaults for them.
    if (enemy) ctx.onChangeRangeType = _ctx.onChangeRangeType;
    if (type == TypeUnit::Ally || type == TypeUnit::FlyBoss) ctx.playerOnPoint = _ctx.playerOnPoint;
    if (type == TypeUnit::Ally) ctx.enemyTargets = _ctx.unitsTransform;
    if (type == TypeUnit::FlyBoss) {
        ctx.flyBossRocketPrefab = _ctx.flyBossRocketPrefabe;
        ctx.onEndGame = _ctx.onEndGame;
        ctx.bossHealth = _ctx.bossHealth;
    }

    UnitPtr unit = CreateModel(type, std::move(ctx));
    if (!unit) return nullptr;
    _units.push_back(unit);
    if (enemy && _ctx.enemyUnits) _ctx.enemyUnits->push_back(unit);
    if (_ctx.unitsTransform) _ctx.unitsTransform->emplace_back(unit->Transform());
    return unit;
}

// Snipers use the base model unchanged. A kind without a case gives null, which SpawnUnit passes
// on without listing a unit.
UnitFabric::UnitPtr UnitFabric::CreateModel(TypeUnit type, BaseUnitPm::Ctx ctx) {
    switch (type) {
        case TypeUnit::Rifleman: return BaseUnitPm::Create<RiflemenUnitPm>(std::move(ctx));
        case TypeUnit::Assault: return BaseUnitPm::Create<AssaultUnitPm>(std::move(ctx));
        case TypeUnit::Sniper: return BaseUnitPm::Create<BaseUnitPm>(std::move(ctx));
        case TypeUnit::Kamikaze: return BaseUnitPm::Create<KamikazeUnitPm>(std::move(ctx));
        case TypeUnit::Ally: return BaseUnitPm::Create<AllyUnitPm>(std::move(ctx));
        // The boss model is not there yet: until it is, a boss is a plain unit at its spawn point.
        case TypeUnit::FlyBoss: return BaseUnitPm::Create<BaseUnitPm>(std::move(ctx));
        default: return nullptr;
    }
}

// --- deaths -----------------------------------------------------------------------------------------

void UnitFabric::OnUnitDead(const UnitPtr& unit) {
    // The death signal is shared by every spawner of the level: only our own units concern us.
    if (!unit || std::find(_units.begin(), _units.end(), unit) == _units.end()) return;
    UnitPtr dead = unit;  // the notice below may drop the caller's reference

    // Taken before the notice, so the same reference can be used afterwards to find the entry in
    // unitsTransform.
    const engine::Ref<engine::Transform> transform(dead->Transform());
    // Listeners run while the dead unit is still in _units and unitsTransform; it is removed after
    // they return.
    if (_ctx.onUnitDead) _ctx.onUnitDead->Notify(transform);
    if (isDisposed()) return;
    _units.erase(std::remove(_units.begin(), _units.end(), dead), _units.end());
    if (_ctx.unitsTransform && transform) {
        auto& list = *_ctx.unitsTransform;
        const auto it = std::find(list.begin(), list.end(), transform);
        if (it != list.end()) list.erase(it);
    }

    if (_ctx.isSlowMoActive && dead->GetTypeUnit() != TypeUnit::Ally && _ctx.lastEnemyInWave) {
        // Allies are left out of the count. With two enemies remaining the notice carries false,
        // with one it carries true, and with none there is no notice.
        const auto left = std::count_if(_units.begin(), _units.end(),
                                        [](const UnitPtr& u) { return u->GetTypeUnit() != TypeUnit::Ally; });
        if (left == 1) _ctx.lastEnemyInWave->Notify(true);
        else if (left > 1) _ctx.lastEnemyInWave->Notify(false);
        if (isDisposed()) return;
    }

    if (_units.empty() && AllSpawned() && _ctx.OnAllUnitsDead) _ctx.OnAllUnitsDead->Notify();
}

void UnitFabric::OnDispose() {
    if (_ctx.unitsTransform) _ctx.unitsTransform->clear();
    // Moving the list out first leaves _units empty while the units are disposed, so a death
    // signal raised meanwhile finds no match in OnUnitDead and cannot change the list being
    // walked. Units go in reverse order of spawning.
    const UnitList units = std::move(_units);
    _units.clear();
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        if (*it) (*it)->Dispose();
}
