// What the kamikaze and the ally do differently from the base unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/GameLayers.h"
#include "game/units/AllyUnitPm.h"
#include "game/units/KamikazeUnitPm.h"
#include "tests/game/units/UnitFixture.h"

using engine::Vector3;
using unit_test::Row;
using S = StrategyType;

namespace {

// Spawns units through the fixture, steps frames and reads back the results: where the unit
// stands, which animator triggers fired, which damage reached the player. The kamikaze cases
// follow the bomb under the gun holder, which is already armed after the spawn, counts down once
// the unit has stopped near the player, and stays silent if the unit is disposed first. The ally
// cases check that it waits for the engage signal, then look at the marks that killing and
// disposing leave on its view. A test that changes target_ or spawn_ does so before spawning.
class KamikazeTest : public unit_test::UnitTest {
protected:
    std::shared_ptr<KamikazeUnitPm> SpawnKamikaze(float distanceToAttack = 2.0f) {
        UnitStrategy roll = Row(S::BarrelRoll);
        roll.distanceToAttack = distanceToAttack;
        auto preset = MakePreset<KamikazeUnitPreset>(TypeUnit::Kamikaze, UniqueTypeUnit::Kamikaze, {{roll}}, nullptr);
        preset->_bombPreset = unit_test::kBomb;
        preset->_speed = 4.0f;
        return Spawn<KamikazeUnitPm>(preset);
    }
    // Looks the bomb up through the unit's view, so it needs a unit that still has one. A test
    // that disposes its unit must fetch the bomb beforehand.
    ExplodingBarrel* Bomb(const BaseUnitPm& unit) {
        return unit.view()->GunHolder()->gameObject().GetComponentInChildren<ExplodingBarrel>(true);
    }
};

TEST_F(KamikazeTest, CarriesItsBombArmedAgainstThePlayer) {
    auto unit = SpawnKamikaze();
    ExplodingBarrel* bomb = Bomb(*unit);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->_player.get(), playerView_->BodyDamageObservable());
    EXPECT_EQ(bomb->_enemy.get(), unit->view()->BodyDamageObservable());
    EXPECT_TRUE(AnimatorOf(*unit).GetBool("isBarrel"));
    EXPECT_EQ(unit->currentWeaponType(), InteractiveWeaponType::NONE);
}

TEST_F(KamikazeTest, WithoutATargetHitBoxItArmsAgainstTheViewAboveItsAimTarget) {
    // Cleared before the spawn, so the unit meets the null while it arms its bomb.
    target_->SetValue(nullptr);
    auto unit = SpawnKamikaze();
    EXPECT_EQ(Bomb(*unit)->_player.get(), playerView_->BodyDamageObservable());
}

TEST_F(KamikazeTest, RunsLevelAtThePlayerStopsShortAndBlowsUp) {
    spawn_ = {0.0f, 0.5f, -4.0f};
    auto unit = SpawnKamikaze(2.0f);
    // The cover point it was given is replaced by where the player stands.
    unit->MoveToPoint({6, 0, 6}, {0, 0.5f, 2}, false, false, 3, {6, 0, 6});
    EXPECT_FLOAT_EQ(unit->fixedYposition(), 0.5f);
    ASSERT_EQ(unit->_pathToTarget->size(), 2u);
    EXPECT_EQ(unit->_pathToTarget->back(), unit_test::kPlayerPosition);

    // Both bounds start outside the reachable range, so the first sample replaces them. Sampling
    // inside the predicate catches a bump in the middle of the run that a check at the end would
    // miss.
    float lowest = 10.0f, highest = -10.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            lowest = std::min(lowest, unit->Position().y);
            highest = std::max(highest, unit->Position().y);
            return !unit->isMoving();
        },
        600));
    EXPECT_NEAR(lowest, 0.5f, 1e-4f);
    EXPECT_NEAR(highest, 0.5f, 1e-4f);
    // Measured to a point at the unit's own height of 0.5, so only the distance along the ground
    // counts. The lower bound leaves 0.2 for the travel of the last frame: stopping early fails
    // the first check, running on fails the second.
    const float distance = Vector3::Distance(unit->Position(), {0.0f, 0.5f, 10.0f});
    EXPECT_LE(distance, 2.5f) << "preset arrival 0.5 plus the roll's 2";
    EXPECT_GT(distance, 2.3f);

    ASSERT_TRUE(StepUntil([&] { return Bomb(*unit)->isCountingDown(); }, 5));
    EXPECT_TRUE(playerDamage_.empty());
    Frames(40);
    ASSERT_EQ(playerDamage_.size(), 1u);
    EXPECT_FLOAT_EQ(playerDamage_[0].damage.Damage, 25.0f);
}

TEST_F(KamikazeTest, DiesCrouchingSinceItNeverRecordsItsSteps) {
    auto unit = SpawnKamikaze();
    unit->MoveToPoint({0, 0, 1}, {0, 0, 0}, false, false, 3, {0, 0, 1});
    // The unit has to walk and stop before it is killed. Otherwise the crouching death would prove
    // nothing about unrecorded steps, as there would have been none.
    ASSERT_TRUE(StepUntil([&] { return !unit->isMoving(); }, 600));
    Frames(1);
    unit->Kill();
    EXPECT_EQ(Triggers(*unit, "CrouchDie"), 1);
    EXPECT_EQ(Triggers(*unit, "StandDie"), 0);
}

TEST_F(KamikazeTest, ABombWhoseCarrierIsDisposedNeverGoesOff) {
    auto unit = SpawnKamikaze();
    ExplodingBarrel* bomb = Bomb(*unit);
    bomb->StartExplode();
    unit->Dispose();
    // Longer than the 40 frames in which the bomb of a living carrier goes off above, so silence
    // here means the countdown was cancelled and not merely unfinished.
    Frames(60);
    EXPECT_TRUE(playerDamage_.empty());
}

class AllyTest : public unit_test::UnitTest {
protected:
    std::shared_ptr<AllyUnitPm> SpawnAlly(std::vector<Vector3> path) {
        auto preset = MakePreset(TypeUnit::Ally, UniqueTypeUnit::Ally, {{Row(S::Wait, 100.0f)}});
        return Spawn<AllyUnitPm>(preset, [&](BaseUnitPm::Ctx& ctx) { ctx.pathToTarget = path; });
    }
};

TEST_F(AllyTest, ShootsAtEnemiesAndCoverAndLeavesItsHeadColliderAsItWas) {
    UnitPresetCollection collection;
    collection._unitPresets = {MakePreset(TypeUnit::Ally, UniqueTypeUnit::Ally, {{Row(S::Wait)}})};
    pools_->Construct(collection);
    auto* pooled = pools_->GetUnitView<EnemyUnitView>(UniqueTypeUnit::Ally);
    engine::Collider* head = pooled->HeadDamageObservable()->GetComponent<engine::Collider>();
    // A view is taken from the pool, its head collider switched off, and put back, so that the
    // ally spawns on a view in a known odd state. The pointer comparison below proves that the
    // same view was reused.
    head->SetEnabled(false);
    pools_->ReleaseUnitView(UniqueTypeUnit::Ally, pooled);

    auto ally = SpawnAlly({{2, 0, 0}});
    ASSERT_EQ(ally->view(), pooled);
    EXPECT_FALSE(head->enabled());
    EXPECT_TRUE(ally->view()->Collider()->enabled());
    EXPECT_EQ(ally->shotLayer(), (1 << GameLayers::Enemy) | (1 << engine::Layers::Default));
}

TEST_F(AllyTest, WalksToItsStandPointWhenTheEnemiesEngage) {
    auto ally = SpawnAlly({{3, 0, 0}});
    // Idle frames before the signal show that having a path is not enough to start the walk.
    Frames(30);
    EXPECT_EQ(ally->Position(), Vector3::zero);
    onTriggerEnemy_->Notify(true);
    ASSERT_TRUE(StepUntil([&] { return ally->isMoving(); }, 2));
    ASSERT_TRUE(StepUntil([&] { return !ally->isMoving(); }, 400));
    EXPECT_LE(Vector3::Distance(ally->Position(), {3, 0, 0}), 0.5f);
    EXPECT_TRUE(ally->isStrategyRunning());
}

TEST_F(AllyTest, DiesWithoutItsGunAndHealthBarAndShowsTheBarAgainWhenDisposed) {
    auto ally = SpawnAlly({{3, 0, 0}});
    EnemyUnitView* view = ally->view();
    int deaths = 0;
    auto handle = onDead_->SubscribeWithSkip([&](const BaseUnitPm::UnitPtr&) { ++deaths; });
    ally->Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(ally->isDead()) << "the ally never records its death";
    EXPECT_FALSE(view->Collider()->enabled());
    EXPECT_FALSE(view->HealthView()->IsShown());
    EXPECT_EQ(view->GunHolder()->childCount(), 0);
    // A second kill must not be reported again. Since isDead stays false for the ally, the count
    // is the only sign here that the first kill was remembered.
    ally->Kill();
    EXPECT_EQ(deaths, 1);

    ally->Dispose();
    EXPECT_TRUE(view->HealthView()->IsShown());
    EXPECT_FALSE(view->gameObject().activeSelf());
    // The handler writes to a local counter by reference, so the subscription has to end before
    // the test returns.
    handle->Dispose();
}

}  // namespace
