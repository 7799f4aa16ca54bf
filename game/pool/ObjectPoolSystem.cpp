/*
 * Hands out unit views from one pool per unit type, building a pool when its type is first
 * prewarmed or requested. Construct has to run before either, because a pool is only made from a
 * preset recorded there. Each pool calls back into this class to instantiate a view, switch its
 * GameObject on or off, and destroy it. A view must be released under the type it was requested
 * with, since that type alone selects the pool.
 */
#include "game/pool/ObjectPoolSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "game/enums/EnumNames.h"

// Only prewarming consults this set; GetView still builds a pool for these types on first request.
const std::set<UniqueTypeUnit> ObjectPoolSystem::_skipPrewarmTypes{UniqueTypeUnit::Player, UniqueTypeUnit::FlyBoss,
                                                                   UniqueTypeUnit::FlyBoss2};

ObjectPoolSystem::ObjectPoolSystem(std::shared_ptr<const engine::PrefabRegistry> prefabs)
    : _prefabs(std::move(prefabs)) {}

void ObjectPoolSystem::Construct(const UnitPresetCollection& unitPresetCollection) {
    for (const auto& preset : unitPresetCollection.GetPresets()) {
        if (!preset) continue;
        const UniqueTypeUnit type = preset->UniqueTypeUnit();
        // The counter is zeroed only when the type is new, so a duplicate preset or a second
        // Construct cannot restart the ids used in view names.
        if (_unitPresets.TryAdd(type, preset)) _createdCount[type] = 0;
    }
}

void ObjectPoolSystem::PrewarmAllPools() {
    for (const auto& [type, preset] : _unitPresets) {
        if (_skipPrewarmTypes.contains(type) || _unitPools.contains(type)) continue;
        UnitViewPool& pool = CreatePool(type, preset);
        // Views are held until the loop ends: releasing each one at once would let the next Get
        // hand back the same view, leaving one in the pool instead of five.
        std::vector<engine::Ref<UnitView>> taken;
        taken.reserve(kPrewarmCount);
        for (int i = 0; i < kPrewarmCount; ++i) {
            engine::Ref<UnitView> view = pool.Get();
            if (!view) {
                engine::Log::Error("[ObjectPoolSystem] Prewarm failed for {0}: returned null view", EnumName(type));
                // Views taken before the failure still go back below; if the third Get fails, two
                // are released.
                break;
            }
            taken.push_back(view);
        }
        for (auto& view : taken) pool.Release(view);
    }
}

UnitView* ObjectPoolSystem::GetView(UniqueTypeUnit uniqueType) {
    auto it = _unitPools.find(uniqueType);
    UnitViewPool* pool = it == _unitPools.end() ? nullptr : it->second.get();
    if (!pool) {
        auto preset = _unitPresets.find(uniqueType);
        if (preset == _unitPresets.end()) {
            engine::Log::Error("[ObjectPoolSystem] No preset found for UniqueTypeUnit: {0}", EnumName(uniqueType));
            return nullptr;
        }
        pool = &CreatePool(uniqueType, preset->second);
    }
    return pool->Get().get();
}

void ObjectPoolSystem::ReleaseUnitView(UniqueTypeUnit uniqueType, UnitView* view) {
    auto it = _unitPools.find(uniqueType);
    // With no pool for the type, the view is left as it is, still active if it was.
    if (it == _unitPools.end()) {
        engine::Log::Error("[ObjectPoolSystem] No pool found for UniqueTypeUnit: {0}", EnumName(uniqueType));
        return;
    }
    it->second->Release(engine::Ref<UnitView>(view));
}

const ObjectPoolSystem::UnitViewPool* ObjectPoolSystem::FindPool(UniqueTypeUnit uniqueType) const {
    auto it = _unitPools.find(uniqueType);
    return it == _unitPools.end() ? nullptr : it->second.get();
}

ObjectPoolSystem::UnitViewPool& ObjectPoolSystem::CreatePool(UniqueTypeUnit uniqueType,
                                                             std::shared_ptr<UnitPreset> preset) {
    // The pool lives in this service, so the create callback may hold `this`.
    auto pool = std::make_unique<UnitViewPool>(
        [this, preset = std::move(preset), uniqueType] { return CreateUnitView(*preset, uniqueType); },
        &ObjectPoolSystem::OnGetUnitView, &ObjectPoolSystem::OnReleaseUnitView, &ObjectPoolSystem::OnDestroyUnitView,
        true, kDefaultCapacity, kMaxSize);
    // The returned reference survives later insertions, because the map holds a pointer to the
    // pool and the pool itself never moves.
    auto& slot = _unitPools[uniqueType];
    slot = std::move(pool);
    return *slot;
}

engine::Ref<UnitView> ObjectPoolSystem::CreateUnitView(const UnitPreset& preset, UniqueTypeUnit uniqueType) {
    const engine::Prefab* prefab = _prefabs ? _prefabs->Find(preset.ViewPrefab()) : nullptr;
    if (!prefab) {
        engine::Log::Error("[ObjectPoolSystem] ViewPrefab is NULL for preset: {0} ({1})", preset.Name(),
                           EnumName(uniqueType));
        return nullptr;
    }
    engine::GameObject& go = engine::Instantiate(*prefab);
    // Counts instantiations, not reuses, so the first view is "id: 1". An object destroyed below
    // for lacking its view also uses up a number.
    const int count = ++_createdCount[uniqueType];
    go.SetName(fmt::format("{0} id: {1}", EnumName(uniqueType), count));
    UnitView* view = nullptr;
    // The preset's runtime class decides which view is expected, not uniqueType.
    if (dynamic_cast<const BossUnitPreset*>(&preset)) view = go.GetComponent<FlyBossUnitView>();
    else view = go.GetComponent<EnemyUnitView>();
    // A template without the expected view would leave an orphan in the scene.
    if (!view) engine::Destroy(go);
    return engine::Ref<UnitView>(view);
}

void ObjectPoolSystem::OnGetUnitView(const engine::Ref<UnitView>& unitView) {
    // An empty ref, such as CreateUnitView returns on failure, is ignored.
    if (UnitView* view = unitView.get()) view->gameObject().SetActive(true);
}

void ObjectPoolSystem::OnReleaseUnitView(const engine::Ref<UnitView>& unitView) {
    if (UnitView* view = unitView.get()) view->gameObject().SetActive(false);
}

void ObjectPoolSystem::OnDestroyUnitView(const engine::Ref<UnitView>& unitView) {
    // The GameObject may already be gone by now, so its existence is checked before destroying it.
    if (UnitView* view = unitView.get(); view && engine::Exists(&view->gameObject()))
        engine::Destroy(view->gameObject());
}

void ObjectPoolSystem::OnDispose() {
    for (auto& [type, pool] : _unitPools)
        if (pool) pool->Dispose();
}
