// Enemy shots are real rays: they reach the player's hit box on the Player layer, scenery on the
// Default layer stops them, and an ally's rays pass the player to reach enemies.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/core/GameLayers.h"
#include "game/units/AllyUnitPm.h"
#include "tests/game/units/strategy/StepFixture.h"

using engine::Vector3;
using unit_test::Row;
using S = StrategyType;

namespace {

// One shot each 0.25 s for 5 damage. The step length of 100 s is far beyond the couple of seconds
// these tests run, so the unit is still shooting when they count.
UnitStrategy Shoot() {
    UnitStrategy row = Row(S::Shoot, 100.0f);
    row.bulletInterval = 0.25f;
    row.bulletDamage = 5.0f;
    return row;
}

class ShotRayTest : public unit_test::StepTest {
protected:
    // Sends the unit to the place where it already stands. The walk has no distance to cover, so
    // the unit counts as arrived and its own queue starts to run the given row without a step
    // being driven from outside.
    std::shared_ptr<BaseUnitPm> ShooterAtItsPoint(UnitStrategy row) {
        auto unit = Spawn(MakePreset(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, {{row}}));
        unit->MoveToPoint(unit->Position(), false, false, 3, unit->Position());
        return unit;
    }
};

struct CoverCase {
    const char* name;
    int layer;  // of the box standing between the unit and the player; -1 for none
    // Whether the shots are expected to reach the player past the box.
    bool hits;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class ShotThroughCover : public ShotRayTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ShotThroughCover, OnlyDefaultLayerSceneryBlocksTheShot) {
    const CoverCase& c = GetParam();
    // The unit is at the origin and the player 10 units ahead, so a box at z = 5 stands squarely
    // in the line of fire. The layer number is the one thing that differs between the boxes.
    if (c.layer >= 0) AddCover({0.0f, 1.0f, 5.0f}, {3.0f, 3.0f, 0.5f}).SetLayer(c.layer);
    auto unit = ShooterAtItsPoint(Shoot());
    Frames(62);  // just over a second: four shots
    // Checked before any damage: with four shots proven fired, an empty damage list can only mean
    // that they were stopped, not that the unit never shot.
    ASSERT_EQ(Triggers(*unit, "Shooting"), 4);
    if (!c.hits) {
        EXPECT_TRUE(playerDamage_.empty());
        return;
    }
    ASSERT_EQ(playerDamage_.size(), 4u);
    EXPECT_EQ(playerDamage_[0].damage, DamageContext(5.0f, 1.0f, 0.0f, 0.0f));
}

// The lambda turns the name into the test's suffix, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layers, ShotThroughCover,
                         ::testing::Values(CoverCase{"Open", -1, true},
                                           CoverCase{"DefaultCover", engine::Layers::Default, false},
                                           CoverCase{"EnemyLayerBox", GameLayers::Enemy, true},
                                           CoverCase{"IgnoreRaycastBox", engine::Layers::IgnoreRaycast, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotRayTest, EveryShotEffectIsGoneShortlyAfterTheShot) {
    auto count = [this](const std::string& name) {
        int n = 0;
        for (const auto& go : Engine().scenes().GetActiveScene().objects())
            if (go && !go->IsDestroyed() && go->name() == name + "(Clone)") ++n;
        return n;
    };
    auto unit = ShooterAtItsPoint(Shoot());
    Frames(16);  // the first shot at a quarter second
    ASSERT_EQ(Triggers(*unit, "Shooting"), 1);
    EXPECT_EQ(count(unit_test::kTrace), 1);
    // Parks the unit. Otherwise a second shot at 0.5 s would fall inside the 20 frames that
    // follow, and its trace would still be there at the count, about 0.6 s in.
    toggleAI_->Notify(true);  // no more shots
    Frames(20);
    EXPECT_EQ(count(unit_test::kTrace), 0) << "the shot object lives 0.15 s";
    EXPECT_EQ(count(unit_test::kFlash), 0);
}

TEST_F(ShotRayTest, ShotsReuseTheirEffectsAndADisposedUnitTakesThemAlong) {
    // Collects the active effect copies in scene order. Inactive objects are left out, so an
    // effect that is kept but switched off between shots does not count as live.
    auto liveEffects = [this] {
        std::vector<engine::GameObject*> out;
        for (const auto& go : Engine().scenes().GetActiveScene().objects())
            if (go && !go->IsDestroyed() && go->activeSelf() && go->name().find("(Clone)") != std::string::npos &&
                go->name().find("Effect_") == 0)
                out.push_back(go.get());
        return out;
    };
    auto unit = ShooterAtItsPoint(Shoot());
    Frames(16);
    ASSERT_EQ(Triggers(*unit, "Shooting"), 1);
    const auto first = liveEffects();
    ASSERT_EQ(first.size(), 2u) << "one flash, one trace";
    // Kept as references because the unit's disposal below destroys the objects: a Ref then tests
    // false, where the raw pointers would dangle.
    std::vector<engine::Ref<engine::GameObject>> firstRefs(first.begin(), first.end());
    // This makes 31 frames, just past the second shot at 0.5 s. The first shot's effects have run
    // out by then, so two live objects mean one flash and one trace again.
    Frames(15);
    ASSERT_EQ(Triggers(*unit, "Shooting"), 2);
    const auto second = liveEffects();
    ASSERT_EQ(second.size(), 2u);
    // Compares identity position by position. This works because reused objects keep their places
    // in the scene's list.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(engine::Ref<engine::GameObject>(second[i]), firstRefs[i]);

    unit->Dispose();
    Frames(1);
    for (const auto& ref : firstRefs) EXPECT_FALSE(ref) << "the unit's copies go with it";
}

TEST_F(ShotRayTest, AShotAimsAtTheTargetsHeightSoAPlayerOffTheLineIsMissed) {
    playerView_->transform().SetPosition({3.0f, 0.0f, 10.0f});
    auto unit = ShooterAtItsPoint(Shoot());
    Frames(62);
    EXPECT_EQ(playerDamage_.size(), 4u) << "the unit turns and aims where the player now stands";
    // The damage list is cumulative. Another 62 frames would bring four more shots, so a size
    // still at 4 shows that none of them landed.
    aimTarget_->SetValue(nullptr);
    Frames(62);
    EXPECT_EQ(playerDamage_.size(), 4u) << "no target, no ray";
}

struct RangeCase {
    const char* name;
    // The distance class written to the unit's current zone before the step is built. It divides
    // the damage: 9 stays 9 for class 1, becomes 9 / 2 = 4.5 for class 2 and 9 / 3 = 3 for class
    // 3.
    int rangeType;
    float damage;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ScaleBurstRange : public ShotRayTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ScaleBurstRange, DamageFallsWithTheDistanceClassOfThePoint) {
    const RangeCase& c = GetParam();
    // This unit's own queue just waits, so both hits must come from the step that RunTurn drives.
    auto unit = Shooter();
    unit->_tupeCurrentZone->SetValue(c.rangeType);
    UnitStrategy row = Row(S::ScaleBurstShoot, 0.0f);
    row.bulletCount = 2;
    row.bulletInterval = 0.1f;
    row.burstCount = 1;
    row.bulletDamage = 9.0f;
    UnitStrategyPtr step = Build(row, *unit);
    const Turn turn = RunTurn(*step, *unit, 1000);
    ASSERT_EQ(turn.shotCalls.size(), 2u);
    ASSERT_EQ(playerDamage_.size(), 2u);
    EXPECT_FLOAT_EQ(playerDamage_[0].damage.Damage, c.damage);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ScaleBurstRange,
                         ::testing::Values(RangeCase{"Close", 1, 9.0f}, RangeCase{"Mid", 2, 4.5f},
                                           RangeCase{"Far", 3, 3.0f},
                                           // A point without a class deals full damage.
                                           RangeCase{"None", 0, 9.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotRayTest, AnAllysRaysPassThePlayerAndHitTheEnemyBehind) {
    // Five units behind the player at z = 10, on the same line, so the ally's rays have to cross
    // the player first. Spawn reads this position, which is why it is put back to the origin
    // before the ally is created.
    spawn_ = {0.0f, 0.0f, 15.0f};
    auto enemy = Spawn(MakePreset(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, {{Row(S::Wait, 1000.0f)}}));
    auto enemyTarget = std::make_shared<BaseUnitPm::TransformProperty>(engine::Ref<engine::Transform>(enemy->Transform()));

    spawn_ = {0.0f, 0.0f, 0.0f};
    auto ally = Spawn<AllyUnitPm>(MakePreset(TypeUnit::Ally, UniqueTypeUnit::Ally, {{Shoot()}}),
                                  [&](BaseUnitPm::Ctx& ctx) {
                                      // Overrides the default target, so that the ally aims at the
                                      // enemy.
                                      ctx.aimTarget = enemyTarget;
                                      ctx.pathToTarget = {{0.0f, 0.0f, 0.0f}};
                                  });
    onTriggerEnemy_->Notify(true);
    Frames(62);
    EXPECT_TRUE(playerDamage_.empty());
    // Four shots of 5 damage take 20 from a starting health of 100.
    EXPECT_FLOAT_EQ(enemy->health(), 80.0f);
}

}  // namespace
