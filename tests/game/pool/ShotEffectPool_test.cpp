// The shot-effect pool: reuse, placement, the scaled-time release, hooks and disposal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/pool/IPoolableEffect.h"
#include "game/pool/ShotEffectPool.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Counts trips out of the pool and back. Nothing is prewarmed in these tests, so the first spawn
// of a copy counts as 1.
struct CountingHook : engine::Component, IPoolableEffect {
    int spawned = 0;
    int released = 0;
    void OnSpawnedFromPool() override { ++spawned; }
    void OnReleasedToPool() override { ++released; }
};

class ShotEffectPoolTest : public EngineTest {
protected:
    // A flash with a child part, a hook and particles; its root is built slightly raised.
    engine::Prefab flash_{"Flash", [](GameObject& root) {
                              // The raised local position lets a test tell the template's own
                              // placement from one left over from an earlier shot.
                              root.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
                              root.AddComponent<CountingHook>();
                              root.AddComponent<engine::ParticleSystem>();
                              GameObject::Create("Core", &root.transform());
                          }};
    // An empty template, for tests that are only about time, counts and ownership.
    engine::Prefab trace_{"Trace", [](GameObject&) {}};

    // Counts live objects in the active scene by exact name. A copy is called "Flash(Clone)" while
    // it is out and "[Pooled]Flash" while it rests, so the name tells which state it is in.
    int Named(const std::string& name) {
        int n = 0;
        // The scene's list can hold empty slots and objects already marked as destroyed; both are
        // passed over.
        for (const auto& go : Engine().scenes().GetActiveScene().objects())
            if (go && !go->IsDestroyed() && go->name() == name) ++n;
        return n;
    }

    GameObject& gun_ = GameObject::Create("Gun");
    std::shared_ptr<ShotEffectPool> pool_ = std::make_shared<ShotEffectPool>(Engine());
};

TEST_F(ShotEffectPoolTest, AnEffectLivesItsLifetimeThenRestsAndIsReused) {
    // The gun stands away from the origin so that world and local placement differ. If (1, 2, 3)
    // were taken as local to the gun, the effect would appear at (6, 2, 3).
    gun_.transform().SetPosition({5.0f, 0.0f, 0.0f});
    GameObject* first =
        pool_->Spawn(flash_, {1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), &gun_.transform(), 0.1f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->name(), "Flash(Clone)");
    EXPECT_EQ(first->transform().parent(), &gun_.transform());
    EXPECT_NEAR(Vector3::Distance(first->transform().position(), {1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
    EXPECT_EQ(pool_->LiveCount(), 1u);

    Frames(5);  // 0.083 s
    EXPECT_TRUE(first->activeSelf());
    // Seven frames in all are about 0.117 s, past the lifetime of 0.1 s.
    Frames(2);  // past 0.1 s
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->name(), "[Pooled]Flash");
    EXPECT_EQ(first->transform().parent(), nullptr) << "a resting effect leaves the gun";
    EXPECT_EQ(Named("Flash(Clone)"), 0);
    EXPECT_EQ(pool_->LiveCount(), 0u);
    EXPECT_EQ(pool_->RestingCount(), 1u);

    // Measured while the first copy rests, so a second copy built by the next spawn would make the
    // list longer.
    const std::size_t objects = Engine().scenes().GetActiveScene().objects().size();
    // This overload takes no position, so the copy must go back to the template's local placement.
    // The first shot had turned it by 90 degrees and moved it.
    GameObject* again = pool_->Spawn(flash_, &gun_.transform(), 0.1f);
    EXPECT_EQ(again, first) << "the resting copy comes back";
    EXPECT_EQ(Engine().scenes().GetActiveScene().objects().size(), objects) << "nothing new is built";
    EXPECT_EQ(again->name(), "Flash(Clone)");
    // The template's own local placement again, not the last shot's.
    EXPECT_NEAR(Vector3::Distance(again->transform().localPosition(), {0.0f, 0.1f, 0.0f}), 0.0f, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(again->transform().localRotation(), Quaternion::identity), 0.0f, 1e-3f);

    // Two at once are two copies, each with its own lifetime.
    GameObject* second = pool_->Spawn(flash_, &gun_.transform(), 0.3f);
    EXPECT_NE(second, again);
    EXPECT_EQ(Named("Flash(Clone)"), 2);
    // About 0.117 s pass: the copy with 0.1 s goes back and the one with 0.3 s stays out.
    Frames(7);
    EXPECT_EQ(Named("Flash(Clone)"), 1);
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(ShotEffectPoolTest, HooksAndParticlesFollowEachTripOutAndBack) {
    GameObject* go = pool_->Spawn(flash_, nullptr, 0.05f);
    ASSERT_NE(go, nullptr);
    auto* hook = go->GetComponent<CountingHook>();
    auto* particles = go->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(hook->spawned, 1);
    EXPECT_TRUE(particles->isPlaying());
    // Four frames are about 0.067 s, past the lifetime of 0.05 s.
    Frames(4);
    EXPECT_EQ(hook->released, 1);
    EXPECT_FALSE(particles->isPlaying());
    // The resting copy is reused, so the hook and particle pointers taken above still belong to
    // the object that is now out.
    pool_->Spawn(flash_, nullptr, 0.05f);
    EXPECT_EQ(hook->spawned, 2);
    EXPECT_TRUE(particles->isPlaying());
}

TEST_F(ShotEffectPoolTest, ThePausedGameKeepsEffectsOut) {
    pool_->Spawn(trace_, nullptr, 0.1f);
    Engine().time().SetTimeScale(0.0f);
    // Half a second of frames, five times the lifetime, yet the stopped game clock does not move
    // the release closer.
    Frames(30);
    EXPECT_EQ(Named("Trace(Clone)"), 1);
    Engine().time().SetTimeScale(1.0f);
    Frames(7);
    EXPECT_EQ(Named("Trace(Clone)"), 0);
}

TEST_F(ShotEffectPoolTest, ACopyDestroyedWithItsParentIsReplaced) {
    GameObject& other = GameObject::Create("OtherGun");
    pool_->Spawn(trace_, &other.transform(), 0.1f);
    // Destroying the parent takes the live copy with it while its release is still pending.
    engine::Destroy(other);
    // Runs past 0.1 s, so the release falls due for a copy that no longer exists. It must neither
    // touch that copy nor store it for reuse.
    Frames(10);
    EXPECT_EQ(pool_->LiveCount(), 0u);
    EXPECT_EQ(pool_->RestingCount(), 0u) << "the destroyed copy is dropped, not pooled";
    GameObject* fresh = pool_->Spawn(trace_, nullptr, 0.1f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(ShotEffectPoolTest, RestingCopiesAreCappedAndDisposingDestroysEveryCopy) {
    // Three more than the pool may keep. They are all out together, so each spawn builds its own
    // copy, and when they come back the last three find no room.
    const int burst = static_cast<int>(ShotEffectPool::kMaxRestingPerTemplate) + 3;
    for (int i = 0; i < burst; ++i) pool_->Spawn(trace_, nullptr, 0.05f);
    Frames(4);
    EXPECT_EQ(pool_->RestingCount(), ShotEffectPool::kMaxRestingPerTemplate);
    EXPECT_EQ(Named("[Pooled]Trace"), static_cast<int>(ShotEffectPool::kMaxRestingPerTemplate));

    // The lifetime of 10 s keeps this flash out until Dispose, which has to destroy live copies as
    // well as resting ones.
    GameObject* live = pool_->Spawn(flash_, &gun_.transform(), 10.0f);
    ASSERT_NE(live, nullptr);
    pool_->Dispose();
    Frames(1);
    EXPECT_EQ(Named("[Pooled]Trace"), 0);
    EXPECT_EQ(Named("Flash(Clone)"), 0) << "no flash is left on a gun that outlives its shooter";
    // The gun itself survives and has only lost the flash.
    EXPECT_EQ(gun_.transform().childCount(), 0);
    EXPECT_EQ(pool_->Spawn(trace_, nullptr, 0.1f), nullptr) << "a disposed pool spawns nothing";
}

}  // namespace
