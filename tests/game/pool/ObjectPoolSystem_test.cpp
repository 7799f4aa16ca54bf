// The unit-view pools on the shipped view templates.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/log/Log.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

// Fixture for the unit-view pools. The templates are registered in the constructor, but the pools
// know no models until Construct hands them presets_, so a test adds its presets first, then calls
// Construct, and only then warms, gets or releases views.
class ObjectPoolSystemTest : public EngineTest {
protected:
    ObjectPoolSystemTest() {
        auto registry = std::make_shared<engine::PrefabRegistry>();
        RegisterUnitViewPrefabs(*registry);
        pools_ = std::make_shared<ObjectPoolSystem>(registry);
    }

    // P picks the preset class, so player and boss presets go through the same path as enemy ones.
    // The view name is free text here, which lets a test point a preset at a template that is not
    // registered.
    template <class P = EnemyUnitPreset>
    std::shared_ptr<P> Preset(UniqueTypeUnit type, std::string view) {
        auto p = std::make_shared<P>();
        p->_uniqueTypeUnit = type;
        p->_viewPrefab = std::move(view);
        // The collection and the caller share one preset object, so a field set through the
        // returned pointer is also seen in the collection.
        presets_._unitPresets.push_back(p);
        return p;
    }
    // Derives the template name from the model, so TerroristAK47 asks for
    // "UnitView_TerroristAK47". It suits models whose template follows that naming; the others use
    // the overload above.
    std::shared_ptr<EnemyUnitPreset> Preset(UniqueTypeUnit type) {
        return Preset(type, "UnitView_" + EnumName(type));
    }
    void Construct() { pools_->Construct(presets_); }

    UnitPresetCollection presets_;
    std::shared_ptr<ObjectPoolSystem> pools_;
};

TEST_F(ObjectPoolSystemTest, PrewarmFillsFiveNamedInactiveViewsPerModelOutsideTheSkipSet) {
    Preset<PlayerUnitPreset>(UniqueTypeUnit::Player, "UnitView_Player");
    Preset<BossUnitPreset>(UniqueTypeUnit::FlyBoss, "UnitView_FlyBoss");
    Preset(UniqueTypeUnit::TerroristAK47);
    Construct();
    pools_->PrewarmAllPools();

    // Both models have presets, so a null pool here means the warm-up skipped them, not that they
    // were unknown.
    EXPECT_EQ(pools_->FindPool(UniqueTypeUnit::Player), nullptr);
    EXPECT_EQ(pools_->FindPool(UniqueTypeUnit::FlyBoss), nullptr);
    const auto* pool = pools_->FindPool(UniqueTypeUnit::TerroristAK47);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountInactive(), 5);
    EXPECT_EQ(pool->maxSize(), 100);
    EXPECT_TRUE(pool->collectionCheck());

    // Taken back out last-released first: the release order was 1..5.
    for (int id = 5; id >= 1; --id) {
        // Views come back as a stack, so the ids run down from 5 to 1. The matching names also
        // show that a view keeps the name it got when it was built.
        auto* view = pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAK47);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->gameObject().name(), fmt::format("TerroristAK47 id: {}", id));
        EXPECT_TRUE(view->gameObject().activeSelf());
    }
    // The sixth is new.
    EXPECT_EQ(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAK47)->gameObject().name(),
              "TerroristAK47 id: 6");
    // A second warm-up leaves existing pools alone.
    pools_->PrewarmAllPools();
    // All six views are still out at this point. Had the second warm-up filled the pool again, the
    // inactive count would be above 0.
    EXPECT_EQ(pool->CountInactive(), 0);
}

TEST_F(ObjectPoolSystemTest, ReleasedViewsAreHiddenAndHandedOutLastFirst) {
    Preset(UniqueTypeUnit::TerroristSG);
    Construct();
    auto* a = pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristSG);
    auto* b = pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristSG);
    // Both views are out at the same time, so the pool has to build two. The pointers are checked
    // here because the lines below dereference them.
    ASSERT_TRUE(a && b && a != b);
    pools_->ReleaseUnitView(UniqueTypeUnit::TerroristSG, a);
    pools_->ReleaseUnitView(UniqueTypeUnit::TerroristSG, b);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    // b was released last and so comes out first; a queue would have given a.
    EXPECT_EQ(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristSG), b);
    EXPECT_EQ(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristSG), a);
}

TEST_F(ObjectPoolSystemTest, APoolKeepsAtMostAHundredInactiveViewsAndDestroysTheRest) {
    Preset(UniqueTypeUnit::TerroristAR);
    Construct();
    std::vector<EnemyUnitView*> views;
    // 101 is the pool's maximum of 100 plus one. All of them are taken before any is released,
    // because a get after a release would reuse a view and the limit would not be reached.
    for (int i = 0; i < 101; ++i) views.push_back(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAR));
    // The refs are made while all the views still exist. After the releases one raw pointer in
    // views no longer has a live object, and only a ref can be asked about that.
    std::vector<engine::Ref<EnemyUnitView>> refs(views.begin(), views.end());
    for (auto* v : views) pools_->ReleaseUnitView(UniqueTypeUnit::TerroristAR, v);
    // Gives a destroy that waits for the end of the frame time to take effect before the refs are
    // asked.
    Frames(1);
    EXPECT_EQ(pools_->FindPool(UniqueTypeUnit::TerroristAR)->CountInactive(), 100);
    EXPECT_FALSE(refs.back().exists());  // the 101st release found the pool full
    EXPECT_TRUE(refs.front().exists());
}

TEST_F(ObjectPoolSystemTest, ReleasingAViewTwiceIsRefusedByThePool) {
    Preset(UniqueTypeUnit::TerroristPistol);
    Construct();
    auto* view = pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristPistol);
    pools_->ReleaseUnitView(UniqueTypeUnit::TerroristPistol, view);
    // The exception comes from the pool's collection check, which finds the view already resting.
    EXPECT_THROW(pools_->ReleaseUnitView(UniqueTypeUnit::TerroristPistol, view), std::invalid_argument);
    // The refused release must not store the view again. With two entries for one view, two later
    // gets would hand the same view to two units.
    EXPECT_EQ(pools_->FindPool(UniqueTypeUnit::TerroristPistol)->CountInactive(), 1);
}

TEST_F(ObjectPoolSystemTest, TheFirstPresetOfAModelWins) {
    Preset(UniqueTypeUnit::TerroristSG, "UnitView_TerroristSG");
    // This template name is not registered. If the later preset replaced the earlier one, the get
    // below would answer null and an error would be logged.
    Preset(UniqueTypeUnit::TerroristSG, "NoSuchTemplate");
    Construct();
    EXPECT_NE(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristSG), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolSystemTest, AnUnwarmedBossPoolIsMadeOnDemandWithOneView) {
    Preset<BossUnitPreset>(UniqueTypeUnit::FlyBoss, "UnitView_FlyBoss");
    Construct();
    // Nothing was warmed here, so this get has to create the pool and its first view by itself.
    auto* boss = pools_->GetUnitView<FlyBossUnitView>(UniqueTypeUnit::FlyBoss);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->gameObject().name(), "FlyBoss id: 1");
    const auto* pool = pools_->FindPool(UniqueTypeUnit::FlyBoss);
    ASSERT_NE(pool, nullptr);
    // One view built in all and none resting: a pool made on demand does not fill itself with the
    // five views of a warm-up.
    EXPECT_EQ(pool->CountAll(), 1);
    EXPECT_EQ(pool->CountInactive(), 0);
}

TEST_F(ObjectPoolSystemTest, AViewOfAnotherKindAnswersNone) {
    Preset(UniqueTypeUnit::TerroristAK47);
    Construct();
    // The pooled view is an EnemyUnitView, so asking for an unrelated view class gives null, not a
    // wrongly cast pointer. Asking for the base class UnitView still works, as the last check
    // shows.
    EXPECT_EQ(pools_->GetUnitView<SniperUnitView>(UniqueTypeUnit::TerroristAK47), nullptr);
    EXPECT_EQ(pools_->GetUnitView<FlyBossUnitView>(UniqueTypeUnit::TerroristAK47), nullptr);
    EXPECT_NE(pools_->GetUnitView<UnitView>(UniqueTypeUnit::TerroristAK47), nullptr);
}

TEST_F(ObjectPoolSystemTest, FailuresAreLoggedWithTheirTextsAndNothingThrows) {
    // The name is set before Construct, so the error text can use it. The preset on the next line
    // has none, and its text falls back to the class and model, "EnemyUnitPreset TerroristRocket".
    Preset(UniqueTypeUnit::TerroristSG_Farm, "")->name = "FarmShotgunnerPreset";
    Preset(UniqueTypeUnit::TerroristRocket, "UnitView_Missing");  // unnamed
    Construct();
    // Each of the two bad presets logs two errors, one for the missing view prefab and one for the
    // failed warm-up, which gives the four counted below. Going on through all five views would
    // log more.
    pools_->PrewarmAllPools();
    // The preset is named, not only its kind: two presets of one kind read apart.
    EXPECT_TRUE(log_.Contains("[ObjectPoolSystem] ViewPrefab is NULL for preset: FarmShotgunnerPreset (TerroristSG_Farm)"));
    EXPECT_TRUE(log_.Contains("[ObjectPoolSystem] Prewarm failed for TerroristSG_Farm: returned null view"));
    EXPECT_TRUE(log_.Contains(
        "[ObjectPoolSystem] ViewPrefab is NULL for preset: EnemyUnitPreset TerroristRocket (TerroristRocket)"));
    EXPECT_TRUE(log_.Contains("[ObjectPoolSystem] Prewarm failed for TerroristRocket: returned null view"));
    // Warming stops at the first failure of a model.
    EXPECT_EQ(log_.Count(LogLevel::Error), 4);

    // Starts the count afresh, so the 2 errors checked at the end are just the unknown model and
    // the missing pool.
    log_.Clear();
    EXPECT_EQ(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::Kamikaze), nullptr);
    EXPECT_TRUE(log_.Contains("[ObjectPoolSystem] No preset found for UniqueTypeUnit: Kamikaze"));

    // This view is built directly from its template and its model has no pool, so the release has
    // nowhere to put it.
    GameObject& stray = engine::Instantiate(unit_view_prefabs::MakeUnitViewPrefab("UnitView_StudyAK47"));
    pools_->ReleaseUnitView(UniqueTypeUnit::StudyAK47, stray.GetComponent<UnitView>());
    EXPECT_TRUE(log_.Contains("[ObjectPoolSystem] No pool found for UniqueTypeUnit: StudyAK47"));
    // A release that finds no pool leaves the view as it was, not hidden and not destroyed.
    EXPECT_TRUE(stray.activeSelf());
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(ObjectPoolSystemTest, DisposeDestroysThePooledViewsAndLeavesThoseInUse) {
    Preset(UniqueTypeUnit::TerroristAK47);
    Construct();
    pools_->PrewarmAllPools();
    // Refs are used because one of the two views is destroyed below. The warm-up made five views
    // and these gets take two of them out.
    engine::Ref<EnemyUnitView> inUse(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAK47));
    engine::Ref<EnemyUnitView> pooled(pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::TerroristAK47));
    // Puts one view back, so Dispose meets both cases: four views resting and one still in use.
    pools_->ReleaseUnitView(UniqueTypeUnit::TerroristAK47, pooled.get());
    pools_->Dispose();
    Frames(1);
    EXPECT_TRUE(inUse.exists());
    EXPECT_FALSE(pooled.exists());
    // The pool itself can still be found after Dispose; it has only been emptied.
    EXPECT_EQ(pools_->FindPool(UniqueTypeUnit::TerroristAK47)->CountInactive(), 0);
}

}  // namespace
