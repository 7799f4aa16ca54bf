// The steps that do not shoot bullets: cover, reload, wait, the kamikaze's roll, rockets and the
// boss's flight and dash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/units/KamikazeUnitPm.h"
#include "game/units/strategy/Attack2Strategy.h"
#include "game/units/strategy/ChangingPointStrategy.h"
#include "game/units/strategy/CoverStrategies.h"
#include "game/units/strategy/DashStrategy.h"
#include "game/units/strategy/ReloadStrategy.h"
#include "tests/game/units/strategy/StepFixture.h"

using engine::Vector3;
using unit_test::Row;
using S = StrategyType;

namespace {

class StepsTest : public unit_test::StepTest {
protected:
    // Calls until the step reports done; -1 when it never does within maxCalls.
    int RunToEnd(IUnitStrategy& step, BaseUnitPm& unit, int maxCalls = 2000) {
        // Time moves before each Execute, so the n-th call sees n frames of 1/64 s. A step that
        // already ran a few calls is counted from here on, not from its start, and callers add
        // those calls themselves.
        for (int call = 1; call <= maxCalls; ++call) {
            engine_->Step(kDt);
            if (step.Execute(unit)) return call;
        }
        return -1;
    }
};

struct ReloadCase {
    const char* name;
    InteractiveWeaponType type;
    float duration;
    // Expected playback speed while reloading: the clip length of the weapon class divided by the
    // duration.
    float speed;
};

void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class ReloadSpeed : public StepsTest, public ::testing::WithParamInterface<ReloadCase> {};

// The first call is made by hand because the speed can be read only while the reload runs; by the
// end it is back at 1.
TEST_P(ReloadSpeed, FitsTheClassClipIntoTheDurationThenGoesBackToOne) {
    const ReloadCase& c = GetParam();
    auto unit = Shooter(UniqueTypeUnit::TerroristAK47, unit_test::kRifle, c.type);
    UnitStrategyPtr step = Build(Row(S::Reload, c.duration), *unit);
    engine_->Step(kDt);
    step->Execute(*unit);
    EXPECT_EQ(Triggers(*unit, "Reload"), 1);
    EXPECT_NEAR(AnimatorOf(*unit).GetFloat("ReloadSpeed"), c.speed, 1e-5f);
    const int end = RunToEnd(*step, *unit);
    // The call made by hand is added back. A 2 s reload takes 128 calls in all, so RunToEnd
    // returns 127 and (127 + 1) / 64 = 2.
    EXPECT_NEAR((end + 1) * kDt, c.duration, kDt);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("ReloadSpeed"), 1.0f);
}

// The speeds imply a clip of 2.6 s for the pistol (2.6 / 2.5 = 1.04) and of 5 s for the rifle,
// shotgun and sniper (5 / 2 = 2.5, 5 / 5 = 1, 5 / 4 = 1.25). A class without a clip gets speed 0
// yet still finishes after its duration.
INSTANTIATE_TEST_SUITE_P(
    Classes, ReloadSpeed,
    ::testing::Values(ReloadCase{"Pistol", InteractiveWeaponType::PISTOL, 2.5f, 1.04f},
                      ReloadCase{"Rifle", InteractiveWeaponType::RIFLE, 2.0f, 2.5f},
                      ReloadCase{"Shotgun", InteractiveWeaponType::SHOTGUN, 5.0f, 1.0f},
                      ReloadCase{"Sniper", InteractiveWeaponType::SNIPER, 4.0f, 1.25f},
                      ReloadCase{"RocketLauncherHasNoClip", InteractiveWeaponType::ROCKETLAUNCHER, 1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The unnamed namespace keeps this type apart from the struct of the same name in the shot ray
// tests.
struct CoverCase {
    const char* name;
    bool highCover;
    bool left;
    Vector3 end;  // where the unit stands after Hide then Rise
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class CoverSteps : public StepsTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverSteps, HideAndRiseTakeThreeQuartersOfASecondAndStepOnlyAtAHighCover) {
    const CoverCase& c = GetParam();
    auto unit = Shooter();
    unit->_highCover->SetValue(c.highCover);
    unit->_leftStandPosition->SetValue(c.left);
    // The hide and stand points lie on opposite sides of the start at x = 0, so each move, or the
    // lack of one, shows up in x.
    unit->_hidePosition->SetValue({-1.0f, 0.0f, 0.0f});
    unit->_standPosition->SetValue({0.5f, 0.0f, 0.0f});
    // Whatever the row says, the pose change takes 0.75 s.
    UnitStrategyPtr hide = Build(Row(S::Hide, 9.0f), *unit);
    UnitStrategyPtr rise = Build(Row(S::Rise, 9.0f), *unit);
    engine::Animator& animator = AnimatorOf(*unit);

    // 0.75 s at 64 frames a second is 48 calls, against the 576 that the row's 9 s would take.
    EXPECT_EQ(RunToEnd(*hide, *unit), 48);
    EXPECT_FALSE(animator.GetBool("Aim"));
    EXPECT_EQ(animator.GetBool("StandCrouch"), c.highCover);
    EXPECT_EQ(animator.GetBool("Crouch"), !c.highCover);
    EXPECT_NEAR(unit->Position().x, c.highCover ? -1.0f : 0.0f, 1e-4f);

    // Rise carries on from where Hide left the unit. At a high cover x goes from 0 to -1 and then
    // to 0.5; at a low one it stays at 0 throughout.
    EXPECT_EQ(RunToEnd(*rise, *unit), 48);
    EXPECT_FALSE(animator.GetBool("StandCrouch"));
    EXPECT_FALSE(animator.GetBool("Crouch"));
    // The left pose is the one flag that may remain set after Rise, and it needs both a high cover
    // and the left side.
    EXPECT_EQ(animator.GetBool("StandLeftCrouch"), c.highCover && c.left);
    EXPECT_NEAR(unit->Position().x, c.end.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Covers, CoverSteps,
                         ::testing::Values(CoverCase{"Low", false, false, {0, 0, 0}},
                                           CoverCase{"HighRight", true, false, {0.5f, 0, 0}},
                                           CoverCase{"HighLeft", true, true, {0.5f, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepsTest, WaitSwitchesTheAimingRigOffForItsDuration) {
    auto unit = Shooter();
    // Raised to 1 first, so that the 0 read at the end must be the work of the step.
    unit->rigController()->SetWeightRig(1.0f);
    UnitStrategyPtr wait = Build(Row(S::Wait, 0.5f), *unit);
    EXPECT_EQ(RunToEnd(*wait, *unit), 32);
    EXPECT_FLOAT_EQ(unit->rigController()->rig->weight(), 0.0f);
    // Queues hand the same step object out again each cycle, so a finished step has to reset its
    // timer. If it did not, the second run would end at once instead of after 32 calls.
    EXPECT_EQ(RunToEnd(*wait, *unit), 32) << "and again on its next turn";
}

TEST_F(StepsTest, TheBarrelRollSetsTheBombOffOnItsSecondCall) {
    auto preset = MakePreset<KamikazeUnitPreset>(TypeUnit::Kamikaze, UniqueTypeUnit::Kamikaze,
                                                 {{Row(S::Wait, 1000.0f)}}, nullptr);
    preset->_bombPreset = unit_test::kBomb;
    auto unit = Spawn<KamikazeUnitPm>(preset);
    UnitStrategy row = Row(S::BarrelRoll);
    row.distanceToAttack = 1.5f;
    UnitStrategyPtr roll = Build(row, *unit);
    // Nothing has been executed yet: building the step is what hands the row's attack distance to
    // the unit.
    EXPECT_FLOAT_EQ(unit->_origDistance, 1.5f);
    auto* bomb = unit->view()->GunHolder()->gameObject().GetComponentInChildren<ExplodingBarrel>(true);
    // No frame passes between the two calls, so the bomb goes by the number of calls and not by
    // elapsed time.
    EXPECT_FALSE(roll->Execute(*unit));
    EXPECT_FALSE(bomb->isCountingDown());
    EXPECT_TRUE(roll->Execute(*unit));
    EXPECT_TRUE(bomb->isCountingDown());
    EXPECT_TRUE(AnimatorOf(*unit).GetBool("isBarrel"));
}

TEST_F(StepsTest, ARocketShotLaunchesOneRocketThatLandsOnTheTarget) {
    auto preset = MakePreset<RocketUnitPreset>(TypeUnit::Rifleman, UniqueTypeUnit::TerroristRocket,
                                               {{Row(S::Wait, 1000.0f)}});
    preset->_rocketPrefab = unit_test::kRocket;
    auto unit = Spawn(preset);
    UnitStrategyPtr shot = Build(Row(S::RocketShot), *unit);
    ASSERT_NE(shot, nullptr);
    // The built step reports a different type from the row it came from. Code that looks for the
    // rocket step by type must ask for Attack2.
    EXPECT_EQ(shot->GetTypeStrategy(), S::Attack2);
    EXPECT_FALSE(shot->Execute(*unit));
    // Read after the first Execute. With a rocket preset the duration is then 1 s; the next test
    // gets 0 from a unit that has none.
    EXPECT_FLOAT_EQ(shot->GetDuration(), 1.0f);
    EXPECT_TRUE(shot->Execute(*unit));
    // The step is over before the rocket lands, so the flight needs these extra frames.
    Frames(70);
    ASSERT_EQ(playerDamage_.size(), 1u);
    EXPECT_FLOAT_EQ(playerDamage_[0].damage.Damage, 5.0f);
}

// Shooter uses the ordinary preset. The step is still built and can be executed without a rocket,
// but its duration comes out as 0.
TEST_F(StepsTest, ARocketShotNeedsARocketPreset) {
    auto unit = Shooter();
    UnitStrategyPtr shot = Build(Row(S::RocketShot), *unit);
    shot->Execute(*unit);
    EXPECT_FLOAT_EQ(shot->GetDuration(), 0.0f);
}

// --- the boss's steps -------------------------------------------------------------------------------

class BossStepsTest : public StepsTest {
protected:
    // Cover 0 is where the unit spawns; the other two lie 4 units to either side, so x alone tells
    // which cover it is at.
    std::shared_ptr<std::vector<Vector3>> covers_ =
        std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}, {-4, 0, 0}});
    // Index of the cover to fly to. It is shared with the flight, which reads it as its goal and
    // writes the following one on landing. Starting at 1 sends the first flight to x = 4.
    std::shared_ptr<engine::ReactiveProperty<int>> next_ = std::make_shared<engine::ReactiveProperty<int>>(1);
    std::shared_ptr<engine::ReactiveProperty<bool>> secondPhase_ = std::make_shared<engine::ReactiveProperty<bool>>(false);
};

TEST_F(BossStepsTest, TheFlightRisesCrossesAndSettlesOnTheCoverPointThenTheNextFlightGoesBack) {
    auto unit = Shooter();
    ChangingPointStrategy flight(2.0f, covers_, next_, "Fly", secondPhase_);
    float highest = 0.0f;
    // 2 s at 64 frames a second is 128 calls; the step must report done on the last of them and
    // not before.
    for (int call = 1; call <= 128; ++call) {
        engine_->Step(kDt);
        const bool done = flight.Execute(*unit);
        highest = std::max(highest, unit->Position().y);
        EXPECT_FALSE(std::isnan(unit->Position().x));
        if (call < 128) {
            EXPECT_FALSE(done);
            EXPECT_TRUE(AnimatorOf(*unit).GetBool("Fly"));
        } else {
            EXPECT_TRUE(done);
        }
    }
    EXPECT_NEAR(unit->Position().x, 4.0f, 0.1f);
    EXPECT_LT(unit->Position().y, 0.1f);
    EXPECT_GT(highest, 1.8f);
    EXPECT_FALSE(AnimatorOf(*unit).GetBool("Fly"));
    EXPECT_EQ(next_->Value(), 0);

    // Back to cover 0, starting its drift from the beginning rather than jumping there.
    engine_->Step(kDt);
    flight.Execute(*unit);
    // Together with the call above this makes 40 of 128 calls, or 0.625 s of the 2 s. A flight
    // that kept its old timer would already be at or near x = 0.
    for (int call = 2; call <= 40; ++call) {
        engine_->Step(kDt);
        flight.Execute(*unit);
    }
    EXPECT_GT(unit->Position().x, 2.0f) << "a third of the way, still near where it started";
    // Counts just the calls that are left: 88 more complete the same 128 as the first flight.
    EXPECT_EQ(RunToEnd(flight, *unit), 128 - 40);
    EXPECT_NEAR(unit->Position().x, 0.0f, 0.1f);
    const int next = next_->Value();
    // From cover 0 either of the other two is a valid next goal, but not the cover the unit has
    // just reached.
    EXPECT_TRUE(next == 1 || next == 2);
}

TEST_F(BossStepsTest, InTheSecondPhaseTheBossKeepsFlyingAndAFlightOfNoLengthLandsAtOnce) {
    auto unit = Shooter();
    secondPhase_->SetValue(true);
    // With a length of 0, progress worked out as elapsed time over duration would divide by zero.
    // The NaN check below guards the position against that.
    ChangingPointStrategy flight(0.0f, covers_, next_, "Fly", secondPhase_);
    EXPECT_EQ(RunToEnd(flight, *unit), 1);
    EXPECT_FALSE(std::isnan(unit->Position().x));
    // In the first phase the flag is cleared on landing; here it must survive it.
    EXPECT_TRUE(AnimatorOf(*unit).GetBool("Fly"));
}

TEST_F(BossStepsTest, TheDashSpeedsTheFlightUpForItsDuration) {
    auto unit = Shooter();
    auto speed = std::make_shared<engine::ReactiveProperty<float>>(1.0f);
    DashStrategy dash(0.5f, speed);
    engine_->Step(kDt);
    dash.Execute(*unit);
    EXPECT_FLOAT_EQ(speed->Value(), 2.5f);
    // 0.5 s is 32 calls, and the first was made by hand above to see the raised speed. The last
    // one puts the speed back to 1.
    EXPECT_EQ(RunToEnd(dash, *unit), 31);
    EXPECT_FLOAT_EQ(speed->Value(), 1.0f);
}

}  // namespace
