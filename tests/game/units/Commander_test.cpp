// The commander: who is sent to which shooting point on the engage signal, replacements on death,
// moves one range class closer, and disposal of the dead bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/math/Vector3.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/presets/UnitPreset.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/units/Commander.h"
#include "game/units/UnitFabric.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using Range = EnemyPointRangeType;
using UnitPtr = Commander::UnitPtr;

// Drives a Commander with hand-made units and five fixed shooting points, then reads back who
// holds which point. The units, the commander and, in the spawned-wave test, a UnitFabric talk
// through shared events and one shared unit list kept by the fixture, so the effect of a Notify or
// a Kill can be checked right after the call. A test first edits ctx_, then calls Make, then adds
// units: the points are built from ctx_ at construction, while the unit list is read live.
const Vector3 kSpawn0{0, 0, 0};
const Vector3 kSpawn1{10, 0, 0};
const Vector3 kExit0{0, 0, 2};
const Vector3 kExit1{10, 0, 2};
// More than half a unit from both spawns, so a unit placed here does not count as waiting on one.
const Vector3 kOffSpawn{50, 0, 50};

// Shooting points: two far, two mid, one close.
struct ShootingPointDef {
    Vector3 position;
    Range range;
};
const std::vector<ShootingPointDef> kPoints{
    {{0, 0, 20}, Range::Far}, {{5, 0, 20}, Range::Far}, {{0, 0, 12}, Range::Mid},
    {{5, 0, 12}, Range::Mid}, {{0, 0, 6}, Range::Close},
};
// One unit to the side of the point, e.g. {6, 0, 20} for point 1. No stand position equals a
// shooting point, so a mix-up of hiding and standing places fails the comparisons.
Vector3 StandOf(int i) { return kPoints[static_cast<std::size_t>(i)].position + Vector3{1, 0, 0}; }

// The constructor prepares ctx_ but builds no commander, which leaves a test free to change locks,
// fire points or list lengths before Make.
class CommanderTest : public EngineTest {
protected:
    CommanderTest() {
        auto registry = std::make_shared<engine::PrefabRegistry>();
        RegisterUnitViewPrefabs(*registry);
        // Unit() picks between these two models, so both need a preset. They must be in presets_
        // before pools_->Construct reads the collection below.
        for (UniqueTypeUnit model : {UniqueTypeUnit::TerroristAK47, UniqueTypeUnit::TerroristSniper}) {
            auto preset = std::make_shared<EnemyUnitPreset>();
            preset->_uniqueTypeUnit = model;
            preset->_viewPrefab = "UnitView_" + EnumName(model);
            preset->_typeUnit = model == UniqueTypeUnit::TerroristSniper ? TypeUnit::Sniper : TypeUnit::Rifleman;
            preset->_health = 100;
            presets_._unitPresets.push_back(preset);
        }
        pools_ = std::make_shared<ObjectPoolSystem>(registry);
        pools_->Construct(presets_);

        // The lists are parallel: entry i of each one describes point i. For i = 1 that gives a
        // far point at {5, 0, 20}, no high cover, a left stand and the stand position {6, 0, 20}.
        // Locks are left to the tests that need them.
        for (std::size_t i = 0; i < kPoints.size(); ++i) {
            ctx_.positions.push_back(kPoints[i].position);
            ctx_.typeRangePositions.push_back(static_cast<int>(kPoints[i].range));
            ctx_.isHighCover.push_back(i % 2 == 0);
            ctx_.isLeftStand.push_back(i % 2 == 1);
            ctx_.highCoverPositions.push_back(StandOf(static_cast<int>(i)));
        }
        ctx_.spawn = {kSpawn0, kSpawn1};
        ctx_.spawnExitPoints = {kExit0, kExit1};
        SetFirePoints(kPoints.size());
        // These events exist before any unit or commander does, because Unit() and Make() hand out
        // the same objects. A separate event on either side would cut the commander off from
        // deaths and range requests.
        ctx_.onTriggerEnemy = std::make_shared<ReactiveEvent<bool>>();
        ctx_.onDead = std::make_shared<BaseUnitPm::UnitEvent>();
        ctx_.onChangeRangeType = std::make_shared<BaseUnitPm::UnitEvent>();
    }
    ~CommanderTest() override {
        // The commander may be null here, when a test dropped it or its construction threw. It
        // goes before the units so that it no longer listens while they are torn down.
        if (commander_) commander_->Dispose();
        // Walks all_ and not units_, since dead units leave the shared list and the commander's
        // Dispose empties it.
        for (auto& unit : all_) unit->Dispose();
    }

    // Spawn 0 reaches the first `count` points in order; spawn 1 the last two.
    void SetFirePoints(std::size_t count) {
        // Starts from two empty lists, so a test can call this again to replace the constructor's
        // setup. The count must not exceed kPoints.size(), as the loop does not check it.
        ctx_.spawnFirePoints.assign(2, {});
        for (std::size_t i = 0; i < count; ++i) ctx_.spawnFirePoints[0].push_back(kPoints[i].position);
        ctx_.spawnFirePoints[1] = {kPoints[3].position, kPoints[4].position};
    }

    // Call this after ctx_ is complete. Units may still be added later, because SetUnits passes
    // the shared list itself. If the constructor throws, commander_ keeps its former value.
    Commander& Make(int enemyOnScreen) {
        ctx_.enemyOnScreen = enemyOnScreen;
        commander_ = std::make_shared<Commander>(ctx_);
        commander_->SetUnits(units_);
        return *commander_;
    }

    // Creates a living unit wired to the same death and range events as the commander, and puts it
    // in both lists. The position decides which spawn, if any, it waits on, and the type decides
    // its model.
    UnitPtr Unit(int order, Vector3 at = kSpawn0, TypeUnit type = TypeUnit::Rifleman) {
        auto preset = std::make_shared<EnemyUnitPreset>();
        preset->_typeUnit = type;
        preset->_uniqueTypeUnit =
            type == TypeUnit::Sniper ? UniqueTypeUnit::TerroristSniper : UniqueTypeUnit::TerroristAK47;
        preset->_order = order;
        preset->_health = 100;
        BaseUnitPm::Ctx ctx;
        ctx.preset = preset;
        ctx.spawnPosition = at;
        ctx.objectPoolSystem = pools_;
        ctx.OnDead = ctx_.onDead;
        ctx.onChangeRangeType = ctx_.onChangeRangeType;
        // Taken before the push, so the id equals the unit's index in all_. That list does not
        // shrink, which keeps ids distinct after deaths.
        ctx.id = std::to_string(all_.size());
        UnitPtr unit = BaseUnitPm::Create<BaseUnitPm>(ctx);
        units_->push_back(unit);
        all_.push_back(unit);
        return unit;
    }

    // Turns the returned pointer into an index by subtracting the start of the array. This works
    // because the commander returns a pointer into the very vector that shootingPoints() exposes.
    // A unit without a point gives -1.
    int PointIndexOf(const UnitPtr& unit) {
        const Commander::ShootingPoint* point = commander_->GetShootingPointByUnit(unit);
        if (!point) return -1;
        return static_cast<int>(point - commander_->shootingPoints().data());
    }
    // Lists the holders by creation index, in ascending order. It tells who was sent, not in which
    // order they were sent or to which point.
    std::vector<int> AssignedIndices() {
        std::vector<int> got;
        for (std::size_t i = 0; i < all_.size(); ++i)
            if (commander_->IsAssigned(all_[i])) got.push_back(static_cast<int>(i));
        return got;
    }

    UnitPresetCollection presets_;
    std::shared_ptr<ObjectPoolSystem> pools_;
    Commander::Ctx ctx_;
    // Shared with the commander and, in the wave test, with the spawner. Deaths remove entries, so
    // positions in it shift.
    std::shared_ptr<Commander::UnitList> units_ = std::make_shared<Commander::UnitList>();
    // Every unit made by Unit(), dead ones included, so that indices in the expected results stay
    // fixed.
    std::vector<UnitPtr> all_;
    std::shared_ptr<Commander> commander_;
};

TEST_F(CommanderTest, ShootingPointsFollowTheParallelLists) {
    ctx_.isLocked = {false, true, false, false, false};
    Commander& commander = Make(3);
    const auto& points = commander.shootingPoints();
    ASSERT_EQ(points.size(), kPoints.size());
    EXPECT_EQ(points[1].Position, kPoints[1].position);
    EXPECT_EQ(points[1].CoverPosition, StandOf(1));
    EXPECT_EQ(points[1].TypeRange, static_cast<int>(Range::Far));
    // Point 1 has an odd index, so the fixture gave it no high cover but a left stand. A list read
    // at a wrong offset would flip both values.
    EXPECT_FALSE(points[1].HighCover);
    EXPECT_TRUE(points[1].LeftStand);
    EXPECT_TRUE(points[1].IsLocked);
    EXPECT_FALSE(points[2].IsLocked);
    EXPECT_EQ(commander.GetShootingPointsByZone(static_cast<int>(Range::Mid)).size(), 2u);
    EXPECT_EQ(commander.GetShootingPointByPosition(kPoints[4].position), &points[4]);
    // The lookup by position wants the point itself: 0.01 off along z already finds nothing.
    EXPECT_EQ(commander.GetShootingPointByPosition({0, 0, 6.01f}), nullptr);
    // A spot belongs to a spawn while it is closer than half a unit: 0.4 away still gives spawn 0,
    // exactly 0.5 gives -1.
    EXPECT_EQ(commander.FindClosestSpawnPoint({0.4f, 0, 0}), 0);
    EXPECT_EQ(commander.FindClosestSpawnPoint({0.5f, 0, 0}), -1);
}

TEST_F(CommanderTest, AShortParallelListIsRefusedByName) {
    // Leaves four entries for five points. The error has to name the list, so that a level with a
    // wrong list length can be traced to it.
    ctx_.isLeftStand.pop_back();
    try {
        Make(3);
        // FAIL returns from the test and throws nothing, so it is not taken for the expected
        // error. An exception of another type passes the catch and fails the test too.
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Commander.isLeftStand"), std::string::npos) << e.what();
    }
}

// --- the engage pass --------------------------------------------------------------------------------

struct WaitingUnit {
    // By the cases below, order 0 is sent on the signal, order 1 is a reserve kept back, and order
    // 2 goes along only when few units stand against the screen limit.
    int order;
    bool onSpawn = true;
};

struct EngageCase {
    const char* name;
    int enemyOnScreen;
    std::size_t firePoints;  // of spawn 0
    std::vector<WaitingUnit> units;
    std::vector<int> assigned;
};
void PrintTo(const EngageCase& c, std::ostream* os) { *os << c.name; }

class EngagePass : public CommanderTest, public ::testing::WithParamInterface<EngageCase> {};

TEST_P(EngagePass, SendsWaitingUnitsByOrderClassUpToTheScreenLimit) {
    const EngageCase& c = GetParam();
    SetFirePoints(c.firePoints);
    Commander& commander = Make(c.enemyOnScreen);
    // Units join after the commander was made, which works because it reads the shared list when
    // the signal comes.
    for (const WaitingUnit& waiting : c.units) Unit(waiting.order, waiting.onSpawn ? kSpawn0 : kOffSpawn);
    EXPECT_TRUE(commander.beginningSpawn);
    ctx_.onTriggerEnemy->Notify(true);
    EXPECT_EQ(AssignedIndices(), c.assigned);
    EXPECT_FALSE(commander.beginningSpawn);
    // Holding a point is not enough: the unit must also have set off towards it.
    for (int i : c.assigned) EXPECT_TRUE(all_[static_cast<std::size_t>(i)]->isMoving()) << i;
}

// With a limit of 3, a single order 2 unit is sent, but next to an order 0 unit it stays; a limit
// of 4 takes both. In ReserveHeldBack units 0 and 2 stay although a place on screen and points are
// free. In NoFreePoint the second unit stays because spawn 0 reaches one point.
INSTANTIATE_TEST_SUITE_P(
    Orders, EngagePass,
    ::testing::Values(EngageCase{"ThreeOfFive", 3, 5, {{0}, {0}, {0}, {0}, {0}}, {0, 1, 2}},
                      EngageCase{"ReserveHeldBack", 3, 5, {{1}, {0}, {1}, {0}}, {1, 3}},
                      EngageCase{"Order2WhenFew", 3, 5, {{2}}, {0}},
                      EngageCase{"Order2NotWhenMany", 3, 5, {{2}, {0}}, {1}},
                      EngageCase{"Order2WithRoomOnScreen", 4, 5, {{2}, {0}}, {0, 1}},
                      // Order 0 goes first when the points run short.
                      EngageCase{"LowerOrderFirst", 6, 2, {{2}, {0}, {0}}, {1, 2}},
                      EngageCase{"OffSpawnIgnored", 3, 5, {{0, false}, {0}, {0}}, {1, 2}},
                      EngageCase{"NoFreePoint", 3, 1, {{0}, {0}}, {0}},
                      EngageCase{"NobodyOnScreen", 0, 5, {{0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommanderTest, AUnitWalksThroughItsSpawnsExitToItsFirstFreeFirePoint) {
    Commander& commander = Make(3);
    UnitPtr a = Unit(0, kSpawn1);
    UnitPtr b = Unit(0, kSpawn1);
    UnitPtr c = Unit(0, kSpawn1);  // spawn 1 reaches two points only
    commander.AssignUnits(false);
    // Spawn 1 reaches points 3 and 4 in that order, so the units get them in order of creation and
    // the third gets none, though points 0 to 2 are free.
    EXPECT_EQ(PointIndexOf(a), 3);
    EXPECT_EQ(PointIndexOf(b), 4);
    EXPECT_EQ(PointIndexOf(c), -1);
    // Stops the test before the two index reads below if the path is too short.
    ASSERT_GE(a->_pathToTarget->size(), 2u);
    EXPECT_EQ((*a->_pathToTarget)[0], kExit1);
    EXPECT_EQ((*a->_pathToTarget)[1], kPoints[3].position);
    EXPECT_EQ(a->_standPosition->Value(), StandOf(3));
    EXPECT_TRUE(a->_leftStandPosition->Value());
    EXPECT_FALSE(a->_highCover->Value());
    EXPECT_EQ(a->_tupeCurrentZone->Value(), static_cast<int>(Range::Mid));
}

// --- deaths -----------------------------------------------------------------------------------------

TEST_F(CommanderTest, EachDeathSendsTheNextWaitingUnitReserveIncluded) {
    Commander& commander = Make(3);
    for (int order : {0, 0, 0, 1, 0}) Unit(order);
    commander.AssignUnits(true);
    ASSERT_EQ(AssignedIndices(), (std::vector<int>{0, 1, 2}));

    struct Step {
        int dies;
        std::vector<int> assigned;
        int takesFreedPoint;  // who now holds the dead unit's point (-1: nobody)
    };
    const std::vector<Step> steps{{0, {1, 2, 4}, 4}, {1, {2, 3, 4}, 3}, {2, {3, 4}, -1}};
    for (const Step& step : steps) {
        // Refers into all_, so it stays valid when the death removes the unit from units_. The
        // point has to be read before Kill, since afterwards the lookup gives -1.
        const UnitPtr& dead = all_[static_cast<std::size_t>(step.dies)];
        const int freed = PointIndexOf(dead);
        dead->Kill();
        EXPECT_EQ(PointIndexOf(dead), -1);
        EXPECT_EQ(AssignedIndices(), step.assigned) << "death of " << step.dies;
        const auto& holder = commander.shootingPoints()[static_cast<std::size_t>(freed)].Unit;
        EXPECT_EQ(holder, step.takesFreedPoint < 0 ? nullptr : all_[static_cast<std::size_t>(step.takesFreedPoint)]);
        EXPECT_EQ(std::count(units_->begin(), units_->end(), dead), 0);
    }
    // The dead have left the unit list, but their bodies are kept until the commander is disposed.
    EXPECT_EQ(commander.unitsForClear().size(), 3u);
}

TEST_F(CommanderTest, AUnitThatLeftItsSpawnIsNeverAReplacement) {
    Commander& commander = Make(1);
    UnitPtr a = Unit(0);
    UnitPtr b = Unit(0);
    commander.AssignUnits(true);
    // 0.6 from the spawn is beyond the half unit that counts as waiting, so neither the death nor
    // the direct call below finds a unit to send.
    b->view()->transform().SetPosition({0.6f, 0, 0});
    a->Kill();
    EXPECT_EQ(commander.assignedCount(), 0);
    commander.AssignUnitToShootingPoint(kSpawn0, kPoints[0].position);
    EXPECT_EQ(commander.assignedCount(), 0);
}

TEST_F(CommanderTest, AUnitHoldingAPointIsNotSentToASecondOne) {
    Commander& commander = Make(3);
    UnitPtr a = Unit(0);
    commander.AssignUnits(true);  // still on its spawn: it has not walked yet
    ASSERT_EQ(PointIndexOf(a), 0);
    // The unit is the sole one on spawn 0. If its point were not checked, it would be picked again
    // and hold two points at once.
    commander.AssignUnitToShootingPoint(kSpawn0, kPoints[1].position);
    EXPECT_FALSE(commander.shootingPoints()[1].IsOccupied());
}

// --- moving closer ----------------------------------------------------------------------------------

struct ZoneCase {
    const char* name;
    TypeUnit type;
    int from;
    std::vector<int> locked;
    std::vector<int> occupied;  // held by other units
    // Equal to from when the unit must stay where it is.
    int expected;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class NextZone : public CommanderTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(NextZone, AUnitAskingForAnotherPointMovesOneClassCloser) {
    const ZoneCase& c = GetParam();
    ctx_.isLocked.assign(kPoints.size(), false);
    for (int i : c.locked) ctx_.isLocked[static_cast<std::size_t>(i)] = true;
    Commander& commander = Make(1);  // a full screen: no refill here
    UnitPtr unit = Unit(0, kSpawn0, c.type);
    // A direct assignment works on a locked point as well; LockedPointStays relies on it. There
    // the lock keeps the holder from moving on.
    commander.AssignUnitToShootingPoint(kSpawn0, kPoints[static_cast<std::size_t>(c.from)].position);
    for (int i : c.occupied) {
        // Each new unit is assigned before the next one is made, so it is the one unit on the
        // spawn without a point and must be the one sent.
        Unit(0);
        commander.AssignUnitToShootingPoint(kSpawn0, kPoints[static_cast<std::size_t>(i)].position);
    }
    ASSERT_EQ(PointIndexOf(unit), c.from);

    ctx_.onChangeRangeType->Notify(unit);
    EXPECT_EQ(PointIndexOf(unit), c.expected);
    if (c.expected != c.from) {
        EXPECT_FALSE(commander.shootingPoints()[static_cast<std::size_t>(c.from)].IsOccupied());
        // The hiding place is the point itself and the standing place its cover position. Both
        // must follow the move, or the unit would step out at its old point.
        EXPECT_EQ(unit->_hidePosition->Value(), kPoints[static_cast<std::size_t>(c.expected)].position);
        EXPECT_EQ(unit->_standPosition->Value(), StandOf(c.expected));
    }
}

// Point 0 is far, 2 and 3 are mid, 4 is close. From 0 the first free mid point is 2; if that is
// locked or taken, it is 3. With both taken the unit stays at 0.
INSTANTIATE_TEST_SUITE_P(Zones, NextZone,
                         ::testing::Values(ZoneCase{"FarToMid", TypeUnit::Rifleman, 0, {}, {}, 2},
                                           ZoneCase{"MidToClose", TypeUnit::Rifleman, 3, {}, {}, 4},
                                           ZoneCase{"CloseStays", TypeUnit::Rifleman, 4, {}, {}, 4},
                                           ZoneCase{"SniperStays", TypeUnit::Sniper, 0, {}, {}, 0},
                                           ZoneCase{"LockedPointStays", TypeUnit::Rifleman, 0, {0}, {}, 0},
                                           ZoneCase{"LockedCandidateSkipped", TypeUnit::Rifleman, 0, {2}, {}, 3},
                                           ZoneCase{"TakenCandidateSkipped", TypeUnit::Rifleman, 0, {}, {2}, 3},
                                           ZoneCase{"NoCandidateStays", TypeUnit::Rifleman, 2, {}, {4}, 2},
                                           // One class at a time: a free close point is no candidate.
                                           ZoneCase{"OnlyTheNextClass", TypeUnit::Rifleman, 0, {}, {2, 3}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommanderTest, AVacatedPointGoesToAUnitWaitingOnASpawnThatReachesIt) {
    for (int onScreen : {1, 2}) {
        units_->clear();
        Commander& commander = Make(onScreen);
        UnitPtr mover = Unit(0, kSpawn1);
        // Point 0 is not among the fire points of spawn 1: the direct call takes any point. This
        // lets a unit from one spawn vacate a point that the other spawn reaches.
        commander.AssignUnitToShootingPoint(kSpawn1, kPoints[0].position);
        UnitPtr waiting = Unit(0);
        ctx_.onChangeRangeType->Notify(mover);
        ASSERT_EQ(PointIndexOf(mover), 2);
        // Only with room on screen; the first spawn whose fire points hold the vacated one is spawn 0.
        EXPECT_EQ(PointIndexOf(waiting), onScreen == 2 ? 0 : -1) << onScreen;
        if (onScreen == 2) {
            EXPECT_EQ((*waiting->_pathToTarget)[0], kExit0);
        }
        // Both rounds share the events in ctx_, so the first commander must stop listening before
        // the second one is made.
        commander.Dispose();
    }
}

// --- disposal ---------------------------------------------------------------------------------------

TEST_F(CommanderTest, DisposingReturnsTheBodiesAndEmptiesTheSharedList) {
    Commander& commander = Make(3);
    UnitPtr a = Unit(0);
    UnitPtr b = Unit(0);
    commander.AssignUnits(true);
    a->Kill();
    ctx_.onDead->Notify(a);  // announced twice, kept once
    EXPECT_EQ(commander.unitsForClear().size(), 1u);
    // Read before Dispose, which clears the unit's view. The body itself is switched off and not
    // destroyed, so the pointer can still be read afterwards.
    EnemyUnitView* body = a->view();
    ASSERT_NE(body, nullptr);
    commander.Dispose();
    EXPECT_EQ(a->view(), nullptr);
    EXPECT_FALSE(body->gameObject().activeSelf());
    EXPECT_NE(b->view(), nullptr);  // the living are the spawner's
    EXPECT_TRUE(units_->empty());
    EXPECT_TRUE(commander.shootingPoints().empty());

    // Gives a listener that was left behind somebody to send, so the zero below means something.
    Unit(0);
    ctx_.onTriggerEnemy->Notify(true);  // no longer listening
    EXPECT_EQ(commander.assignedCount(), 0);
}

// With the level's wiring: the spawner fills the shared list, the commander hears deaths first.
TEST_F(CommanderTest, ASpawnedWaveIsEngagedRefilledAndEnds) {
    Commander& commander = Make(2);
    UnitFabric::Ctx f;
    f.spawnPoints = ctx_.spawn;
    f.typeSpawnPoints = std::vector<int>{static_cast<int>(Range::Mid), static_cast<int>(Range::Mid)};
    f.objectPoolSystem = pools_;
    f.onDead = ctx_.onDead;
    f.onChangeRangeType = ctx_.onChangeRangeType;
    f.enemyUnits = units_;
    f.OnAllUnitsDead = std::make_shared<ReactiveEvent<>>();
    int waveOver = 0;
    // The callback writes to a local variable, hence the explicit Dispose of the subscription at
    // the end.
    auto sub = f.OnAllUnitsDead->SubscribeWithSkip([&] { ++waveOver; });
    auto fabric = std::make_shared<UnitFabric>(f);
    fabric->Construct(std::make_shared<UnitPresetCollection>(presets_), nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        UnitFabric::SpawnerProcess process;
        process.unitPresetIndex = static_cast<int>(UniqueTypeUnit::TerroristAK47);
        process.delays = {0};
        process.spawned = {false};
        fabric->AddSpawnerProcess(process);
    }
    // Spawning takes frames, even with a delay of 0. The limit of 60 keeps a spawner that makes
    // nothing from hanging the test.
    for (int i = 0; i < 60 && units_->size() < 3; ++i) Frames(1);
    ASSERT_EQ(units_->size(), 3u);
    // A copy, because deaths shorten the shared list and would shift the indices used below.
    const Commander::UnitList wave = *units_;  // spawned at spawn 0, 1, 0

    ctx_.onTriggerEnemy->Notify(true);
    // With a limit of 2 the first two units go to the first point of their own spawns, 0 and 3.
    // The third waits on spawn 0 and takes point 0 when its holder dies.
    EXPECT_EQ(commander.shootingPoints()[0].Unit, wave[0]);
    EXPECT_EQ(commander.shootingPoints()[3].Unit, wave[1]);
    wave[0]->Kill();
    EXPECT_EQ(commander.shootingPoints()[0].Unit, wave[2]);
    wave[1]->Kill();
    // The unit sent as a replacement is still alive, so the wave is not over yet.
    EXPECT_EQ(waveOver, 0);
    wave[2]->Kill();
    EXPECT_EQ(waveOver, 1);
    EXPECT_TRUE(units_->empty());
    EXPECT_EQ(commander.unitsForClear().size(), 3u);
    sub->Dispose();
    fabric->Dispose();
}

TEST_F(CommanderTest, ADroppedCommanderStopsListening) {
    Make(3);
    // No Dispose here: the destructor alone has to end the subscriptions. The events live on in
    // ctx_, and a callback left in them would reach a destroyed object. There is no value to
    // compare; getting to the end is the result.
    commander_.reset();
    Unit(0);
    ctx_.onTriggerEnemy->Notify(true);
    ctx_.onDead->Notify(all_[0]);
    SUCCEED();
}

}  // namespace
