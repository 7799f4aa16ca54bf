// When the shooting steps fire and finish, turn after turn, and what they deal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Color.h"
#include "game/units/strategy/BurstShootStrategy.h"
#include "tests/game/units/strategy/StepFixture.h"

using unit_test::Row;
using S = StrategyType;

namespace {

// Runs shooting steps turn by turn against the player's hit box and checks when the shots fall,
// when the turn ends and what damage arrives. RunTurn advances the engine and the step together
// and gives back the call numbers of the shots, the call that ended the turn and the damage sum;
// multiplying a call number by kDt gives seconds. Steps keep timers between turns, so several
// cases run the same step twice or dispose it in the middle. Burst and Single supply the rows
// whose numbers the expectations are worked out from.
class BurstStepTest : public unit_test::StepTest {};

// Two bursts of three bullets make 6 shots a turn, and at 6 damage each a full turn deals 36. The
// row's own time is zero, as the length of the turn follows from the bullet and burst timings.
UnitStrategy Burst(S type, float missChance = 0.0f) {
    UnitStrategy row = Row(type, 0.0f);
    row.bulletCount = 3;
    row.bulletInterval = 0.1f;
    row.burstInterval = 0.5f;
    row.burstCount = 2;
    row.preAttackWaitTime = 1.0f;
    row.bulletDamage = 6.0f;
    row.bulletMissChance = missChance;
    row.percentBehindShelter = 40.0f;
    return row;
}

// Here the row's time of 2 s ends the turn, and the shots fall every 0.5 s within it.
UnitStrategy Single(S type) {
    UnitStrategy row = Row(type, 2.0f);
    row.bulletInterval = 0.5f;
    row.bulletDamage = 4.0f;
    return row;
}

struct TimingCase {
    const char* name;
    UnitStrategy row;
    int shots[2];             // in the first and the second turn
    double firstShot[2];      // seconds into the turn (within one frame after)
    int endAfterLastShot[2];  // calls from the last shot to the end of the turn
    float damagePerShot;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class ShotTiming : public unit_test::StepTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ShotTiming, FollowsTheRowTurnAfterTurn) {
    const TimingCase& c = GetParam();
    auto unit = Shooter();
    unit->_tupeCurrentZone->SetValue(1);
    // Built once and used for both turns, because timers carried over from the first turn are part
    // of what is checked.
    UnitStrategyPtr step = Build(c.row, *unit);
    ASSERT_NE(step, nullptr);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t == 0 ? "first turn" : "second turn");
        const Turn turn = RunTurn(*step, *unit, 1000);
        ASSERT_EQ(static_cast<int>(turn.shotCalls.size()), c.shots[t]);
        // An end call of -1 means that the turn did not finish within the 1000 calls.
        ASSERT_NE(turn.endCall, -1);
        const double firstShot = turn.shotCalls.front() * kDt;
        // The shot may come up to one frame late, as time only advances in whole frames. The small
        // margins on both sides absorb rounding.
        EXPECT_GE(firstShot, c.firstShot[t] - 1e-9);
        EXPECT_LE(firstShot, c.firstShot[t] + 1.01 * kDt);
        EXPECT_EQ(turn.endCall - turn.shotCalls.back(), c.endAfterLastShot[t]);
        EXPECT_NEAR(turn.damage, c.damagePerShot * c.shots[t], 1e-4f);
    }
}

// For the single shots, 0.5 s is 32 calls and the 2 s turn 128. Turn one fires at calls 32, 64 and
// 96, which leaves 32 to the end. The timer is full again by then, so turn two fires at calls 1,
// 33, 65 and 97, which leaves 31.
INSTANTIATE_TEST_SUITE_P(
    Steps, ShotTiming,
    ::testing::Values(
        // Aims 1 s, then 3 shots 0.1 s apart, a 0.5 s pause, 3 more; ends the frame after the sixth.
        TimingCase{"BurstShoot", Burst(S::BurstShoot), {6, 6}, {1.0, 1.0}, {1, 1}, 6.0f},
        // Scale burst and the boss's attack wait the aiming time twice on their first turn, once later.
        TimingCase{"ScaleBurstShoot", Burst(S::ScaleBurstShoot), {6, 6}, {2.1, 1.1}, {1, 1}, 6.0f},
        // Single shots at 0.5, 1.0 and 1.5 s; the shot timer carries over, so turn two fires at once
        // and fits a fourth shot in.
        TimingCase{"Shoot", Single(S::Shoot), {3, 4}, {0.5, 0.0}, {32, 31}, 4.0f},
        TimingCase{"FakeShoot", Single(S::FakeShoot), {3, 4}, {0.5, 0.0}, {32, 31}, 0.0f},
        TimingCase{"MissChanceOneNeverHits", Burst(S::BurstShoot, 1.0f), {6, 6}, {1.0, 1.0}, {1, 1}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BurstStepTest, EachShotOfABurstOrTheBossAttackSoundsQuietlyAndTheScaleBurstIsSilent) {
    struct Case {
        const char* name;
        S type;
        bool sounds;
    };
    const Case cases[] = {
        {"BurstShoot", S::BurstShoot, true},
        {"Attack1", S::Attack1, true},
        {"ScaleBurstShoot", S::ScaleBurstShoot, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = Shooter();
        unit->_tupeCurrentZone->SetValue(1);
        UnitStrategyPtr step =
            c.type == S::Attack1
                ? std::make_shared<Attack1Strategy>(Burst(S::Attack1), "Shooting", "Aim", unit->ctx(), unit->view(),
                                                    unit->rigController(), unit->shotLayer())
                : Build(Burst(c.type), *unit);
        ASSERT_NE(step, nullptr);
        // Drops the sounds of the case before, which would otherwise be counted again.
        Audio().ClearRecords();
        const Turn turn = RunTurn(*step, *unit, 1000);
        // The shots are counted apart from the sounds, so zero plays for the scale burst means
        // silent firing and not a step that never fired.
        ASSERT_EQ(turn.shotCalls.size(), 6u);
        int plays = 0;
        for (const auto& r : Audio().plays()) {
            // Other audio events and clips may be recorded too; only starts of the shot clip
            // count.
            if (r.event != engine::AudioEvent::Play || r.clip != shotClip_->name()) continue;
            ++plays;
            EXPECT_EQ(r.source, SoundManager::kTempAudioName);
            EXPECT_FLOAT_EQ(r.volume, 0.05f);
        }
        EXPECT_EQ(plays, c.sounds ? 6 : 0);
    }
}

TEST_F(BurstStepTest, TheBossAttackWaitsLikeTheScaleBurstAndDealsItsShelterShare) {
    auto unit = Shooter();
    Attack1Strategy step(Burst(S::Attack1), "Shooting", "Aim", unit->ctx(), unit->view(), unit->rigController(),
                         unit->shotLayer());
    const Turn first = RunTurn(step, *unit, 1000);
    ASSERT_EQ(first.shotCalls.size(), 6u);
    EXPECT_NEAR(first.shotCalls.front() * kDt, 2.1, 1.01 * kDt);
    // The row's percentBehindShelter of 40 arrives unchanged as the cover percentage of the hit.
    EXPECT_FLOAT_EQ(playerDamage_.back().damage.CoverPercent, 40.0f);
    EXPECT_FLOAT_EQ(playerDamage_.back().damage.PowerDamage, 0.0f);
    const Turn second = RunTurn(step, *unit, 1000);
    EXPECT_NEAR(second.shotCalls.front() * kDt, 1.1, 1.01 * kDt);
}

TEST_F(BurstStepTest, BurstHitsGoStraightToTheTargetThroughCover) {
    AddCover({0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 0.5f});
    auto unit = Shooter();
    UnitStrategy row = Burst(S::BurstShoot);
    row.damageEffect = 3.0f;
    UnitStrategyPtr step = Build(row, *unit);
    const Turn turn = RunTurn(*step, *unit, 1000);
    // All 6 shots at 6 damage arrive although the box is there, so these hits do not depend on a
    // clear ray.
    EXPECT_FLOAT_EQ(turn.damage, 36.0f);
    EXPECT_EQ(playerDamage_.back().damage, DamageContext(6.0f, 1.0f, 40.0f, 3.0f));
}

TEST_F(BurstStepTest, ABurstWithoutATargetHitBoxStillFiresButDealsNothing) {
    auto unit = Shooter();
    // Cleared after the unit exists but before the step is built and run.
    target_->SetValue(nullptr);
    UnitStrategyPtr step = Build(Burst(S::BurstShoot), *unit);
    const Turn turn = RunTurn(*step, *unit, 1000);
    EXPECT_EQ(turn.shotCalls.size(), 6u);
    EXPECT_TRUE(playerDamage_.empty());
}

TEST_F(BurstStepTest, TheSniperLaserTurnsRedForTheLastShareOfTheAimingTime) {
    auto unit = Shooter(UniqueTypeUnit::TerroristSniper);
    UnitStrategy row = Burst(S::BurstShoot);
    row.preAttackWaitTime = 2.0f;
    row.laserPercent = 25.0f;
    auto step = std::static_pointer_cast<BurstShootStrategy>(Build(row, *unit));
    engine::LineRenderer* laser = step->laser();
    ASSERT_NE(laser, nullptr);
    // The last 25 percent of 2 s is 0.5 s, so the colour changes at 1.5 s, which is call 96 at
    // 1/64 s each. After 95 calls the laser must still be green, and the single call that follows
    // turns it red.
    for (int call = 1; call <= 95; ++call) {
        engine_->Step(kDt);
        step->Execute(*unit);
    }
    EXPECT_TRUE(laser->enabled());
    EXPECT_EQ(laser->startColor(), engine::Color(0, 1, 0, 1));
    engine_->Step(kDt);
    step->Execute(*unit);  // 1.5 s
    EXPECT_EQ(laser->startColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(laser->GetPosition(1), unit_test::kPlayerPosition);
    RunTurn(*step, *unit, 1000);
    EXPECT_FALSE(laser->enabled());
}

TEST_F(BurstStepTest, DisposingABurstMidTurnStartsItAfreshAndSwitchesTheLaserOff) {
    auto unit = Shooter(UniqueTypeUnit::TerroristSniper);
    UnitStrategy row = Burst(S::BurstShoot);
    row.laserPercent = 50.0f;
    auto step = std::static_pointer_cast<BurstShootStrategy>(Build(row, *unit));
    // 70 calls are about 1.09 s, just past the 1 s of aiming, so the turn is cut off with some
    // shots fired and others still to come.
    RunTurn(*step, *unit, 70);
    ASSERT_GT(step->shotsFired(), 0);
    step->Dispose();
    EXPECT_EQ(step->shotsFired(), 0);
    EXPECT_FLOAT_EQ(step->preAttackTimer(), 0.0f);
    EXPECT_FALSE(step->laser()->enabled());
    // Six shots after a full second of aiming show that neither the shot count nor the aiming
    // timer survived the dispose.
    const Turn turn = RunTurn(*step, *unit, 1000);
    EXPECT_EQ(turn.shotCalls.size(), 6u);
    EXPECT_NEAR(turn.shotCalls.front() * kDt, 1.0, 1.01 * kDt);
}

TEST_F(BurstStepTest, AnEmptyGunHolderLogsOnEveryShotAndFiresNothing) {
    auto unit = Shooter(UniqueTypeUnit::TerroristAK47, nullptr);
    UnitStrategyPtr step = Build(Single(S::Shoot), *unit);
    const Turn turn = RunTurn(*step, *unit, 1000);
    EXPECT_TRUE(turn.shotCalls.empty());
    EXPECT_TRUE(playerDamage_.empty());
    int logged = 0;
    // Each comparison adds 1 for a match and 0 otherwise, so unrelated errors in the log do not
    // count.
    for (const auto& text : log_.Texts(engine::LogLevel::Error)) logged += text == "GunHolder has no children";
    // Attempts fall due at 0.5, 1.0 and 1.5 s of the 2 s turn. The timer starts over after a
    // failed attempt as after a real shot; otherwise the error would repeat on every frame.
    EXPECT_EQ(logged, 3);
}

}  // namespace
