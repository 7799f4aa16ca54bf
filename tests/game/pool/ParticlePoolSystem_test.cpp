// The effect pools: containers, spawning, the scaled-time release and disposal.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/pool/IPoolableEffect.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using Type = ParticlePoolSystem::ParticleType;

// Counts the pool's calls to the effect hooks. The counters are never reset, so they also include
// the calls made while the effect was being prewarmed.
struct CountingHook : engine::Component, IPoolableEffect {
    int spawned = 0;
    int released = 0;
    void OnSpawnedFromPool() override { ++spawned; }
    void OnReleasedToPool() override { ++released; }
};

class ParticlePoolSystemTest : public EngineTest {
protected:
    // pools_ is made in the constructor body, after the root_ member exists, because the
    // containers are hung under that root's transform.
    ParticlePoolSystemTest() {
        RegisterPooledEffectPrefabs(registry_);
        pools_ = std::make_shared<ParticlePoolSystem>(&root_.transform());
    }
    void AddDamage(int prewarm = 5) { pools_->AddEntry(Type::DamageEffect, registry_.Find("Effect_Damage"), prewarm, 10, 50); }
    // Follows the looked-up entry without a check, so it may be called only while the type has an
    // entry: after a successful AddEntry and before Dispose.
    const ParticlePoolSystem::TransformPool& Pool(Type t) { return *pools_->FindEntry(t)->Pool; }

    engine::PrefabRegistry registry_;
    GameObject& root_ = GameObject::Create("LevelObjects");
    std::shared_ptr<ParticlePoolSystem> pools_;
};

TEST_F(ParticlePoolSystemTest, AnEntryHasANamedContainerUnderTheRootWithItsPrewarmedEffects) {
    AddDamage(5);
    const auto* entry = pools_->FindEntry(Type::DamageEffect);
    ASSERT_NE(entry, nullptr);
    engine::Transform& container = *entry->Container;
    EXPECT_EQ(container.gameObject().name(), "[ParticlePool-DamageEffect]");
    EXPECT_EQ(container.parent(), &root_.transform());
    // An ASSERT, so the test stops here if the prewarm made a different number of children. Each
    // of them is expected to rest inactive under the container.
    ASSERT_EQ(container.childCount(), 5);
    for (auto* child : container.children()) {
        EXPECT_EQ(child->gameObject().name(), "[PooledTransform-DamageEffect]");
        EXPECT_FALSE(child->gameObject().activeSelf());
    }
    EXPECT_EQ(Pool(Type::DamageEffect).CountInactive(), 5);
}

TEST_F(ParticlePoolSystemTest, FailuresAreLoggedWithTheirTextsAndLevels) {
    // A null template is refused before anything is stored, so no entry is left for the type and
    // the spawn further down finds no pool.
    pools_->AddEntry(Type::HeadShotEffect, nullptr, 3, 10, 50);
    EXPECT_TRUE(log_.Contains("[ParticlePoolSystem] Prefab is null for type: HeadShotEffect"));
    EXPECT_EQ(pools_->FindEntry(Type::HeadShotEffect), nullptr);

    AddDamage();
    // The second call has the same type and is skipped. Had it prewarmed again, the total would be
    // 10, not 5.
    AddDamage();
    EXPECT_TRUE(log_.Contains("[ParticlePoolSystem] Duplicate type: DamageEffect. Skipped."));
    EXPECT_EQ(Pool(Type::DamageEffect).CountAll(), 5);

    EXPECT_EQ(pools_->Spawn(Type::HeadShotEffect, {}, Quaternion::identity, 2), nullptr);
    EXPECT_TRUE(log_.Contains("[ParticlePoolSystem] No pool found for type: HeadShotEffect"));
    // The type has no entry, so the call ends in an error line and the null effect does no harm. A
    // spawn for the same type only warns.
    pools_->ManualRelease(Type::HeadShotEffect, nullptr);

    EXPECT_EQ(log_.Count(LogLevel::Error), 2);    // null template, manual release
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2);  // duplicate, spawn
}

TEST_F(ParticlePoolSystemTest, ASpawnedEffectPlaysWhereAskedAndReturnsAfterItsScaledTime) {
    AddDamage(1);
    const Vector3 at{1, 2, 3};
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // No parent is given, so the effect stays under its container. Position and rotation are
    // compared in world space, within a small tolerance for rounding.
    engine::Transform* effect = pools_->Spawn(Type::DamageEffect, at, turn, 0.5f);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(effect->parent(), pools_->FindEntry(Type::DamageEffect)->Container.get());
    EXPECT_NEAR((effect->position() - at).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(effect->rotation(), turn), 0.0f, 1e-2f);

    Frames(20, 0.02);  // 0.4 s
    EXPECT_TRUE(effect->gameObject().activeSelf());
    // These ten frames follow the first twenty, so 0.6 s have passed in all, beyond the 0.5 s
    // asked for. The check at 0.4 s shows the effect is not taken back early.
    Frames(10, 0.02);  // 0.6 s
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(Pool(Type::DamageEffect).CountInactive(), 1);
    EXPECT_EQ(effect->parent(), pools_->FindEntry(Type::DamageEffect)->Container.get());
}

TEST_F(ParticlePoolSystemTest, APausedGameKeepsTheEffectOut) {
    AddDamage(1);
    engine::Transform* effect = pools_->Spawn(Type::DamageEffect, {}, Quaternion::identity, 2.0f);
    // At scale 0 the game clock stands still while frames go on. A release timed by real time
    // would fire within the 6 s below, since the effect lasts 2 s.
    Engine().time().SetTimeScale(0.0f);
    Frames(300, 0.02);  // 6 s of real time
    EXPECT_TRUE(effect->gameObject().activeSelf());
    Engine().time().SetTimeScale(1.0f);
    // 110 frames of 0.02 s are 2.2 s, just over the full lifetime of 2 s. None of the paused time
    // has counted towards it.
    Frames(110, 0.02);
    EXPECT_FALSE(effect->gameObject().activeSelf());
}

TEST_F(ParticlePoolSystemTest, AnEffectGoesUnderTheGivenParentAndItsHooksRunOnSpawnAndRelease) {
    registry_.Register("Hooked", [](GameObject& root) {
        GameObject& child = GameObject::Create("Spark", &root.transform());
        // The hook sits on a child, not on the root, so the pool has to search the whole effect to
        // find it.
        child.AddComponent<CountingHook>();
        // With play on awake off, the particles run only if the pool starts them, which is what
        // isPlaying shows below.
        child.AddComponent<engine::ParticleSystem>().SetPlayOnAwake(false);
    });
    pools_->AddEntry(Type::HeadShotEffect, registry_.Find("Hooked"), 1, 10, 50);
    GameObject& holder = GameObject::Create("Holder");
    engine::Transform* effect = pools_->Spawn(Type::HeadShotEffect, {}, Quaternion::identity, 1.0f, &holder.transform());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), &holder.transform());
    auto* hook = effect->gameObject().GetComponentInChildren<CountingHook>(true);
    auto* sparks = effect->gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    EXPECT_EQ(hook->spawned, 2);  // prewarm and spawn
    EXPECT_TRUE(sparks->isPlaying());

    // Hands the effect back before its 1 s is over. The hook's second release comes from this
    // call; the first came from prewarming, which takes each effect out and puts it back once.
    pools_->ManualRelease(Type::HeadShotEffect, effect);
    EXPECT_EQ(hook->released, 2);
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(effect->parent(), &holder.transform());  // it keeps its parent
}

TEST_F(ParticlePoolSystemTest, AReleaseLeavesNoTimerBehindAndADroppedPoolNoCallback) {
    AddDamage(2);
    // Only two effects were prewarmed, so the third spawn builds a new one. That is why three are
    // resting after the release.
    for (int i = 0; i < 3; ++i) pools_->Spawn(Type::DamageEffect, {}, Quaternion::identity, 0.1f);
    EXPECT_EQ(pools_->PendingTimerCount(), 3u);
    // 10 frames of 0.02 s make 0.2 s, enough for all three timers of 0.1 s to run out.
    Frames(10, 0.02);
    EXPECT_EQ(pools_->PendingTimerCount(), 0u) << "a level of hits must not pile up spent timers";
    EXPECT_EQ(Pool(Type::DamageEffect).CountInactive(), 3);

    // Dropped undisposed with a release pending: its timer goes with it.
    pools_->Spawn(Type::DamageEffect, {}, Quaternion::identity, 0.1f);
    // This drops the fixture's only pointer to the pools, so the destructor alone must cancel the
    // timer. Otherwise the frames below would reach 0.1 s and call into a pool that is gone.
    pools_.reset();
    Frames(10, 0.02);
    // Asks the engine's scheduler, because the pools can no longer be asked for their own count.
    EXPECT_EQ(Engine().scheduler().PendingTimerCount(), 0u);
}

TEST_F(ParticlePoolSystemTest, DisposeCancelsTheTimersAndDestroysTheContainersWithTheirEffects) {
    AddDamage(2);
    engine::Ref<engine::Transform> out(pools_->Spawn(Type::DamageEffect, {}, Quaternion::identity, 0.1f));
    // Taken before Dispose, since the entry cannot be looked up afterwards.
    engine::Ref<engine::Transform> container = pools_->FindEntry(Type::DamageEffect)->Container;
    EXPECT_EQ(pools_->PendingTimerCount(), 1u);
    pools_->Dispose();
    EXPECT_EQ(pools_->PendingTimerCount(), 0u);
    EXPECT_EQ(pools_->FindEntry(Type::DamageEffect), nullptr);
    // Runs 0.4 s, well past the effect's 0.1 s, so a timer that survived Dispose would have fired
    // on a destroyed effect.
    Frames(20, 0.02);
    EXPECT_FALSE(out.exists());
    EXPECT_FALSE(container.exists());
    // The last kill of a level ends it (and its pools) before that kill's effect spawns: nothing
    // spawns and nothing is logged.
    EXPECT_EQ(pools_->Spawn(Type::DamageEffect, {}, Quaternion::identity, 2), nullptr);
    // Before Dispose, spawning a type without a pool logs a warning. After it the same call
    // returns null silently.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

}  // namespace
