// Behaviour queues: building, rotation, the requests for a closer point, and the intelligence switch.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/units/AllyUnitPm.h"
#include "game/units/AssaultUnitPm.h"
#include "game/units/KamikazeUnitPm.h"
#include "game/units/strategy/ShootStrategy.h"
#include "game/units/strategy/WaitStrategy.h"
#include "tests/game/units/UnitFixture.h"

using unit_test::Row;
using S = StrategyType;

namespace {

// Picks the unit class and the preset that goes with it in SpawnKind.
enum class Kind { Rifleman, Assault, Kamikaze, Ally };

class StrategyQueueTest : public unit_test::UnitTest {
protected:
    std::shared_ptr<BaseUnitPm> SpawnKind(Kind kind, std::vector<std::vector<UnitStrategy>> queues) {
        switch (kind) {
            case Kind::Rifleman:
                return Spawn(MakePreset(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, std::move(queues)));
            case Kind::Assault:
                return Spawn<AssaultUnitPm>(MakePreset(TypeUnit::Assault, UniqueTypeUnit::TerroristAR, std::move(queues)));
            case Kind::Kamikaze: {
                auto preset = MakePreset<KamikazeUnitPreset>(TypeUnit::Kamikaze, UniqueTypeUnit::Kamikaze,
                                                             std::move(queues), nullptr);
                // The kamikaze is built without a gun and carries this bomb instead.
                preset->_bombPreset = unit_test::kBomb;
                return Spawn<KamikazeUnitPm>(preset);
            }
            case Kind::Ally:
                // Allies are given no range-type signal: nobody moves them between points.
                return Spawn<AllyUnitPm>(MakePreset(TypeUnit::Ally, UniqueTypeUnit::Ally, std::move(queues)),
                                         [](BaseUnitPm::Ctx& ctx) { ctx.onChangeRangeType = nullptr; });
        }
        // Reached for no listed kind, since each case above returns.
        return nullptr;
    }

    // Puts the unit on its point where it stands, so its step loop runs.
    void Arrive(BaseUnitPm& unit) {
        // A failed ASSERT here leaves this helper and not the calling test, which would then go on
        // with a unit whose loop is not running.
        unit.MoveToPoint(unit.Position(), false, false, 3, unit.Position());
        ASSERT_TRUE(StepUntil([&] { return unit.isStrategyRunning(); }, 5));
    }

    // Counts hits on the player, not trigger pulls, so it matches the number of shots only while
    // nothing stands in the way.
    int Shots() const { return static_cast<int>(playerDamage_.size()); }
};

struct NoticeCase {
    const char* name;
    Kind kind;
    // The single queue the unit is given, in order.
    std::vector<S> rows;
    int calls;                 // steps taken, the one taken at creation included
    std::vector<int> notices;  // the calls on which the unit asked for a closer point
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class RangeNotices : public StrategyQueueTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(RangeNotices, ComeAtTheCallsOfItsKind) {
    const NoticeCase& c = GetParam();
    std::vector<UnitStrategy> rows;
    for (S type : c.rows) rows.push_back(Row(type));
    // Starts at 1 because creating the unit already takes the first step. The callback reads this
    // variable, and the loop below advances it before each call, so a notice is stored under the
    // call that caused it.
    int call = 1;
    std::vector<int> notices;
    // Subscribed before the unit exists, or a notice sent during creation would be lost: the
    // one-step queue expects one at call 1.
    auto handle = onChangeRangeType_->SubscribeWithSkip([&](const BaseUnitPm::UnitPtr&) { notices.push_back(call); });
    auto unit = SpawnKind(c.kind, {rows});
    for (call = 2; call <= c.calls; ++call) unit->SetNextStrategy();
    EXPECT_EQ(notices, c.notices);
    // The callback holds references to local variables while the signal belongs to the fixture, so
    // it must be detached before they go out of scope.
    handle->Dispose();
}

// With Hide, Rise, Shoot the rifleman takes Shoot, the last step, at calls 3 and 6, and asks
// there. The assault unit with four steps takes Rise at calls 2 and 6 and asks one call later, at
// 3 and 7. With Rise alone nothing comes before the first call, so its notices start at 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RangeNotices,
    ::testing::Values(
        // Once per cycle, when the cycle's last step is taken.
        NoticeCase{"RiflemanThree", Kind::Rifleman, {S::Hide, S::Rise, S::Shoot}, 7, {3, 6}},
        NoticeCase{"RiflemanFour", Kind::Rifleman, {S::Hide, S::Rise, S::Shoot, S::Reload}, 9, {4, 8}},
        NoticeCase{"OneStepEveryCall", Kind::Rifleman, {S::Wait}, 3, {1, 2, 3}},
        // Right after each Rise, whatever the length of the queue.
        NoticeCase{"AssaultAfterRise", Kind::Assault, {S::Hide, S::Rise, S::Shoot, S::Reload}, 9, {3, 7}},
        NoticeCase{"AssaultOnlyRise", Kind::Assault, {S::Rise}, 4, {2, 3, 4}},
        NoticeCase{"KamikazeAfterRise", Kind::Kamikaze, {S::Hide, S::Rise, S::BarrelRoll}, 7, {3, 6}},
        NoticeCase{"AllyNever", Kind::Ally, {S::Rise, S::Shoot, S::Wait}, 7, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrategyQueueTest, RotationPutsTheTakenStepBackAtTheEndAndRecordsItsType) {
    auto unit = SpawnKind(Kind::Rifleman, {{Row(S::Hide), Row(S::Rise), Row(S::Wait)}});
    const UnitStrategyPtr first = unit->currentStrategy();
    EXPECT_EQ(unit->currentStrategyType(), S::Hide);
    unit->SetNextStrategy();
    EXPECT_EQ(unit->currentStrategyType(), S::Rise);
    unit->SetNextStrategy();
    // Creation took Hide, and the three calls take Rise, Wait and Hide again.
    unit->SetNextStrategy();
    EXPECT_EQ(unit->currentStrategy(), first) << "the same step object comes round again";
    ASSERT_EQ(unit->strategies().size(), 1u);
    // The running step is counted too: it goes back to the end of the queue when it is taken, not
    // when it finishes.
    EXPECT_EQ(unit->strategies()[0].size(), 3u);
}

// For this unit the recorded type does not follow the running step. Code that needs the real one
// has to ask the step itself, as the first check does.
TEST_F(StrategyQueueTest, AKamikazeKeepsItsRecordedTypeAtHide) {
    auto unit = SpawnKind(Kind::Kamikaze, {{Row(S::BarrelRoll), Row(S::Wait)}});
    unit->SetNextStrategy();
    EXPECT_EQ(unit->currentStrategy()->GetTypeStrategy(), S::Wait);
    EXPECT_EQ(unit->currentStrategyType(), S::Hide);
}

TEST_F(StrategyQueueTest, OnlyTheFirstOfSeveralQueuesRuns) {
    auto unit = SpawnKind(Kind::Rifleman, {{Row(S::Hide), Row(S::Rise)}, {Row(S::Reload), Row(S::Wait)}});
    ASSERT_EQ(unit->strategies().size(), 2u);
    const UnitStrategyPtr secondFront = unit->strategies()[1].front();
    // Five calls go round the two-step queue more than twice, so a switch to the second queue at
    // the end of a cycle would show.
    for (int i = 0; i < 5; ++i) {
        unit->SetNextStrategy();
        const S type = unit->currentStrategyType();
        EXPECT_TRUE(type == S::Hide || type == S::Rise) << EnumName(type);
    }
    // An untouched front means that the second queue was not rotated in the background either.
    EXPECT_EQ(unit->strategies()[1].front(), secondFront);
}

TEST_F(StrategyQueueTest, RowsOrdinaryUnitsDoNotBuildAreLeftOut) {
    auto unit = SpawnKind(Kind::Rifleman, {{Row(S::Hide), Row(S::ChangeCover), Row(S::Dash), Row(S::Attack1),
                                            Row(S::SniperBurstShoot), Row(S::Wait)}});
    ASSERT_EQ(unit->strategies().size(), 1u);
    // Of the six rows Hide and Wait remain. The other four are dropped without leaving an empty
    // place in the queue.
    EXPECT_EQ(unit->strategies()[0].size(), 2u);
}

TEST_F(StrategyQueueTest, WithoutRowsAUnitLogsRunsNoStepButStillWalksAndDies) {
    struct Case {
        const char* name;
        // An empty inner list is a queue with no rows, while an empty outer list is no queue at
        // all; both must end up without a current step.
        std::vector<std::vector<UnitStrategy>> queues;
    };
    const Case cases[] = {
        {"one strategy preset without rows", {{}}},
        {"no strategy preset at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the message found below cannot be left over from the one
        // before.
        log_.Clear();
        auto unit = SpawnKind(Kind::Rifleman, c.queues);
        EXPECT_TRUE(log_.Contains("StrategyPresetSO is null or empty!"));
        EXPECT_EQ(unit->currentStrategy(), nullptr);
        // Asking for the next step with nothing to take must leave the current one null and not
        // fail on an empty queue.
        unit->SetNextStrategy();
        EXPECT_EQ(unit->currentStrategy(), nullptr);

        unit->MoveToPoint({0, 0, 2}, false, false, 3, {0, 0, 2});
        ASSERT_TRUE(StepUntil([&] { return !unit->isMoving(); }, 200));
        EXPECT_NEAR(unit->Position().z, 2.0f, 0.6f);
        Frames(3);
        unit->Kill();
        EXPECT_TRUE(unit->isDead());
    }
}

// --- the intelligence switch ------------------------------------------------------------------------

TEST_F(StrategyQueueTest, SwitchingOffMidShootFreezesTheUnitAndOnResumesTheSameStep) {
    // A turn of 2 s, cut at about one second by the switch, so a good part of it is left to
    // resume.
    UnitStrategy shoot = Row(S::Shoot, 2.0f);
    shoot.bulletInterval = 0.25f;
    shoot.bulletDamage = 5.0f;
    auto unit = SpawnKind(Kind::Rifleman, {{shoot, Row(S::Wait, 1.0f)}});
    Arrive(*unit);
    const UnitStrategyPtr step = unit->currentStrategy();
    ASSERT_EQ(step->GetTypeStrategy(), S::Shoot);
    Frames(60);  // one second: about four shots
    const int before = Shots();
    EXPECT_GE(before, 3);
    // The cast is valid because the type was asserted to be Shoot just above.
    auto& shooting = static_cast<ShootStrategy&>(*step);
    const float elapsed = shooting.elapsedTime();

    // True parks the unit: a waiting step takes the place of the current one. False brings the old
    // step back.
    toggleAI_->Notify(true);
    EXPECT_EQ(unit->currentStrategyType(), S::Wait);
    // Three seconds, longer than the whole turn. If the parked step kept counting, it would be
    // over by the time the unit is switched back on.
    Frames(180);
    EXPECT_EQ(Shots(), before) << "a parked unit holds its fire";
    EXPECT_FLOAT_EQ(shooting.elapsedTime(), elapsed);

    toggleAI_->Notify(false);
    EXPECT_EQ(unit->currentStrategy(), step);
    Frames(30);
    EXPECT_GT(Shots(), before);
    EXPECT_EQ(unit->currentStrategy(), step) << "half a second remains of its turn";
    // Some 130 frames of shooting in all, a little over the 2 s of the turn, so the next step has
    // been taken.
    Frames(40);
    EXPECT_EQ(unit->currentStrategyType(), S::Wait) << "then the queue moves on";
}

// If the second signal parked the unit again, the waiting step would be stored as the one to
// resume and the Hide step would be lost.
TEST_F(StrategyQueueTest, ASecondSwitchOnIsIgnoredSoTheUnitStillResumes) {
    auto unit = SpawnKind(Kind::Rifleman, {{Row(S::Hide), Row(S::Rise)}});
    const UnitStrategyPtr step = unit->currentStrategy();
    toggleAI_->Notify(true);
    const UnitStrategyPtr parking = unit->currentStrategy();
    toggleAI_->Notify(true);
    EXPECT_EQ(unit->currentStrategy(), parking);
    toggleAI_->Notify(false);
    EXPECT_EQ(unit->currentStrategy(), step);
}

// The switch keeps its state, so a unit created later sees it too. Its first real step is held
// back, and Rise, the front of the queue, is what it starts with once released.
TEST_F(StrategyQueueTest, AUnitCreatedWhileTheSwitchIsOnStartsParked) {
    toggleAI_->Notify(true);
    auto unit = SpawnKind(Kind::Rifleman, {{Row(S::Rise), Row(S::Hide)}});
    ASSERT_NE(unit->currentStrategy(), nullptr);
    EXPECT_EQ(unit->currentStrategyType(), S::Wait);
    EXPECT_FLOAT_EQ(unit->currentStrategy()->GetDuration(), BaseUnitPm::kParkedWaitSeconds);
    toggleAI_->Notify(false);
    EXPECT_EQ(unit->currentStrategyType(), S::Rise);
}

// With nothing parked there is no step to bring back, so the signal acts like an ordinary request
// for the next step and moves on from Hide to Rise.
TEST_F(StrategyQueueTest, SwitchingOnWithoutAParkedStepTakesTheNextOne) {
    auto unit = SpawnKind(Kind::Rifleman, {{Row(S::Hide), Row(S::Rise)}});
    toggleAI_->Notify(false);
    EXPECT_EQ(unit->currentStrategyType(), S::Rise);
}

}  // namespace
