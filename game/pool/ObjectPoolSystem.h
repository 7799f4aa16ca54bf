#pragma once
// One pool of unit views per unit model, so that waves activate existing views instead of building
// them. Views come from the presets' templates, looked up by name in the registry given at creation.
// Failures are logged, never thrown; releasing a view twice is refused by the pool (it throws).
#include <map>
#include <memory>
#include <set>

#include "engine/core/OrderedMap.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/BaseDisposable.h"
#include "game/enums/UnitEnums.h"
#include "game/gameplay/UnitView.h"
#include "game/presets/UnitPreset.h"
#include "game/presets/UnitPresetCollection.h"

class ObjectPoolSystem : public BaseDisposable {
public:
    static constexpr int kDefaultCapacity = 50;
    static constexpr int kMaxSize = 100;
    static constexpr int kPrewarmCount = 5;

    using UnitViewPool = engine::ObjectPool<engine::Ref<UnitView>>;

    explicit ObjectPoolSystem(std::shared_ptr<const engine::PrefabRegistry> prefabs);

    // Records each model's first preset; empty slots are skipped.
    void Construct(const UnitPresetCollection& unitPresetCollection);

    // Five inactive views for every recorded model outside the skip set that has no pool yet.
    void PrewarmAllPools();

    // An active view of the model, creating its pool on demand; null when the model has no preset,
    // no view can be made, or the view is not a T (it stays out of the pool then).
    template <class T>
    T* GetUnitView(UniqueTypeUnit uniqueType) {
        UnitView* view = GetView(uniqueType);
        return view ? dynamic_cast<T*>(view) : nullptr;
    }

    void ReleaseUnitView(UniqueTypeUnit uniqueType, UnitView* view);

    // For tests and debug views; null when the model has no pool.
    const UnitViewPool* FindPool(UniqueTypeUnit uniqueType) const;
    static const std::set<UniqueTypeUnit>& SkipPrewarmTypes() { return _skipPrewarmTypes; }

protected:
    void OnDispose() override;

private:
    UnitView* GetView(UniqueTypeUnit uniqueType);
    UnitViewPool& CreatePool(UniqueTypeUnit uniqueType, std::shared_ptr<UnitPreset> preset);

    engine::Ref<UnitView> CreateUnitView(const UnitPreset& preset, UniqueTypeUnit uniqueType);
    static void OnGetUnitView(const engine::Ref<UnitView>& unitView);
    static void OnReleaseUnitView(const engine::Ref<UnitView>& unitView);
    static void OnDestroyUnitView(const engine::Ref<UnitView>& unitView);

    std::map<UniqueTypeUnit, std::unique_ptr<UnitViewPool>> _unitPools;
    engine::OrderedMap<UniqueTypeUnit, std::shared_ptr<UnitPreset>> _unitPresets;  // in recording order
    std::map<UniqueTypeUnit, int> _createdCount;
    static const std::set<UniqueTypeUnit> _skipPrewarmTypes;

    std::shared_ptr<const engine::PrefabRegistry> _prefabs;
};
