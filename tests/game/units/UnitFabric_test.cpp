// The wave spawner: spawn timing, the spawn-point rotation, the kinds it builds and the wave's
// death bookkeeping, on real unit models and pooled views.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/math/Vector3.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/presets/UnitPreset.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/units/AllyUnitPm.h"
#include "game/units/AssaultUnitPm.h"
#include "game/units/KamikazeUnitPm.h"
#include "game/units/RiflemenUnitPm.h"
#include "game/units/UnitFabric.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using Range = EnemyPointRangeType;
using UnitPtr = UnitFabric::UnitPtr;

// A preset per kind, each on its own view model.
const std::map<TypeUnit, UniqueTypeUnit> kModelOf{
    {TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47}, {TypeUnit::Assault, UniqueTypeUnit::TerroristSG},
    {TypeUnit::Sniper, UniqueTypeUnit::TerroristSniper},  {TypeUnit::Kamikaze, UniqueTypeUnit::Kamikaze},
    {TypeUnit::Ally, UniqueTypeUnit::Ally},               {TypeUnit::FlyBoss, UniqueTypeUnit::FlyBoss},
    {TypeUnit::Player, UniqueTypeUnit::StudyAK47},
};

// One spawn point written as a row. SetPoints splits the rows into the parallel lists of the
// fabric's context, and the rotation cases name a point by its row index.
struct SpawnPointDef {
    Vector3 position;
    Range range;
    bool oneTime = false;
    bool onlyKami = false;
};

// The mixed fixture: every range class, a one-time point and an only-kamikaze point.
const std::vector<SpawnPointDef> kMixedPoints{
    {{0, 0, 20}, Range::Mid},
    {{5, 0, 20}, Range::Close},
    {{10, 0, 20}, Range::Far, true, false},
    {{15, 0, 20}, Range::Mid, false, true},
    {{20, 0, 20}, Range::Far},
};

class UnitFabricTest : public EngineTest {
protected:
    // The order matters: the view prefabs are registered and the presets added before the pools
    // are constructed from them, and the context is filled before a test calls Start. Tests that
    // need other points or settings change ctx_ between this constructor and Start.
    UnitFabricTest() {
        auto registry = std::make_shared<engine::PrefabRegistry>();
        RegisterUnitViewPrefabs(*registry);
        // Registration needs the mutable local pointer; the member keeps const access to the same
        // registry.
        prefabs_ = registry;
        presets_ = std::make_shared<UnitPresetCollection>();
        for (const auto& [type, model] : kModelOf) AddPreset(type, model, 100.0f);
        pools_ = std::make_shared<ObjectPoolSystem>(registry);
        pools_->Construct(*presets_);
        // Whole binary fractions, so countdowns land exactly on zero.
        Engine().time().SetFixedDeltaTime(kStep);
        ctx_.objectPoolSystem = pools_;
        ctx_.prefabs = prefabs_;
        SetPoints(kMixedPoints);
        // The dead are the commander's to dispose; here the fixture does it.
        bodies_ = ctx_.onDead->SubscribeWithSkip([this](const UnitPtr& unit) { dead_.push_back(unit); });
    }
    // The onDead subscription ends first, so nothing can append to dead_ while the last loop walks
    // it. Killed units have already left their fabric's list, so disposing the fabrics does not
    // reach them and they are disposed separately.
    ~UnitFabricTest() override {
        bodies_->Dispose();
        for (auto& fabric : fabrics_) fabric->Dispose();
        fabrics_.clear();
        for (auto& unit : dead_) unit->Dispose();
    }

    // Delays in these tests convert to whole frames of this length: 0.0625 is 4 frames, 0.25 is 16
    // and 0.5 is 32.
    static constexpr float kStep = 1.0f / 64.0f;

    std::shared_ptr<EnemyUnitPreset> AddPreset(TypeUnit type, UniqueTypeUnit model, float health) {
        auto preset = std::make_shared<EnemyUnitPreset>();
        preset->_typeUnit = type;
        preset->_uniqueTypeUnit = model;
        preset->_health = health;
        // The name is built from the model, for example "UnitView_TerroristAK47", and has to match
        // a prefab registered in the constructor.
        preset->_viewPrefab = "UnitView_" + EnumName(model);
        presets_->_unitPresets.push_back(preset);
        return preset;
    }
    // Presets are looked up by the number of their view model and not by their kind, so Rifleman
    // is found under TerroristAK47. A kind without an entry in kModelOf makes at() throw.
    std::shared_ptr<const UnitPreset> Preset(TypeUnit type) { return presets_->GetPresetID(Id(type)); }
    static int Id(TypeUnit type) { return static_cast<int>(kModelOf.at(type)); }

    // Replaces the points completely: emplace() puts a new empty list into each optional, even one
    // that was reset. Entry i of the four lists describes the same point, so they must grow
    // together.
    void SetPoints(const std::vector<SpawnPointDef>& points) {
        ctx_.spawnPoints.clear();
        ctx_.typeSpawnPoints.emplace();
        ctx_.oneTimeSpawnPoints.emplace();
        ctx_.onlyKamiSpawnPoints.emplace();
        for (const SpawnPointDef& p : points) {
            ctx_.spawnPoints.push_back(p.position);
            ctx_.typeSpawnPoints->push_back(static_cast<int>(p.range));
            ctx_.oneTimeSpawnPoints->push_back(p.oneTime);
            ctx_.onlyKamiSpawnPoints->push_back(p.onlyKami);
        }
    }

    // The fabric is also kept in fabrics_ for the destructor, even when a test disposes it itself,
    // so Dispose can run twice on the same fabric.
    std::shared_ptr<UnitFabric> Start() {
        auto fabric = std::make_shared<UnitFabric>(ctx_);
        fabric->Construct(presets_, nullptr, nullptr);
        fabrics_.push_back(fabric);
        return fabric;
    }

    // By default this is one unit that is due at once. Allies and bosses use spawnPoint as their
    // position; the kinds that take part in the rotation get theirs from the level's points.
    static UnitFabric::SpawnerProcess Process(TypeUnit type, std::vector<float> delays = {0.0f},
                                              Vector3 spawnPoint = Vector3::zero) {
        UnitFabric::SpawnerProcess process;
        process.unitPresetIndex = Id(type);
        process.spawnPoint = spawnPoint;
        // Needs one flag per delay, and has to come before the move below, after which the size of
        // delays can no longer be relied on.
        process.spawned.assign(delays.size(), false);
        process.delays = std::move(delays);
        return process;
    }

    // Calls the fabric directly, without a process or a countdown, so the unit exists on return.
    // The result is null when the kind finds no suitable point or is not spawned at all.
    UnitPtr Spawn(UnitFabric& fabric, TypeUnit type, Vector3 spawnPoint = Vector3::zero) {
        return fabric.SpawnUnit(Preset(type), {}, spawnPoint, false, false, "t", {});
    }

    // Frames until the fabric holds `count` units (at most `limit` frames).
    void FramesUntilUnits(const UnitFabric& fabric, std::size_t count, int limit = 200) {
        // Stops as soon as the count is reached; the default limit of 200 frames is a little over
        // 3 seconds.
        for (int i = 0; i < limit && fabric.units().size() < count; ++i) Frames(1, kStep);
        // Tests for equality, so a fabric that already holds more units than asked for fails as
        // well.
        ASSERT_EQ(fabric.units().size(), count);
    }

    std::shared_ptr<const engine::PrefabRegistry> prefabs_;
    std::shared_ptr<UnitPresetCollection> presets_;
    std::shared_ptr<ObjectPoolSystem> pools_;
    std::vector<std::shared_ptr<UnitFabric>> fabrics_;
    engine::DisposablePtr bodies_;
    // Shared ownership keeps killed units alive until the fixture's destructor disposes them.
    std::vector<UnitPtr> dead_;
    // Built in the member initializer, so the signals exist before the constructor body subscribes
    // to onDead. The background starts as shown (true), which makes its change to false on Start
    // visible.
    UnitFabric::Ctx ctx_ = [] {
        UnitFabric::Ctx c;
        c.OnAllUnitsDead = std::make_shared<ReactiveEvent<>>();
        c.onUnitDead = std::make_shared<ReactiveEvent<engine::Ref<engine::Transform>>>();
        c.showHideBackground = std::make_shared<ReactiveEvent<bool>>(true);
        c.playerOnPoint = std::make_shared<ReactiveEvent<bool>>();
        c.toggleAI = std::make_shared<ReactiveEvent<bool>>();
        c.onTriggerEnemy = std::make_shared<ReactiveEvent<bool>>();
        c.unitsTransform = std::make_shared<UnitFabric::TransformList>();
        c.enemyUnits = std::make_shared<UnitFabric::UnitList>();
        c.onEndGame = std::make_shared<ReactiveEvent<>>();
        c.onDead = std::make_shared<BaseUnitPm::UnitEvent>();
        c.onChangeRangeType = std::make_shared<BaseUnitPm::UnitEvent>();
        c.lastEnemyInWave = std::make_shared<ReactiveEvent<bool>>();
        return c;
    }();
};

// --- timing -----------------------------------------------------------------------------------------

struct TimingCase {
    const char* name;
    float frame;                              // frame length; the physics step is 1/64
    std::vector<std::vector<float>> processes;  // delays per process
    std::vector<std::string> perFrame;          // ids spawned in each frame ("" for none)
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class SpawnTiming : public UnitFabricTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SpawnTiming, OneUnitPerFrameAndPerPhysicsStepEarlierProcessesFirst) {
    const TimingCase& c = GetParam();
    auto fabric = Start();
    // Allies spawn at their own position and need no free spawn point, so the frame of a spawn
    // depends on the timing alone.
    for (const auto& delays : c.processes) fabric->AddSpawnerProcess(Process(TypeUnit::Ally, delays));

    std::vector<std::string> seen;
    // Counts the units already reported. Nobody dies in this test, so the list just grows and the
    // units from this index on are the new ones.
    std::size_t known = 0;
    for (std::size_t frame = 0; frame < c.perFrame.size(); ++frame) {
        Frames(1, c.frame);
        std::string ids;
        // Two spawns in one frame would be joined as "s:1 u:1,s:2 u:1", which matches no expected
        // entry.
        for (; known < fabric->units().size(); ++known) ids += (ids.empty() ? "" : ",") + fabric->units()[known]->ctx().id;
        seen.push_back(ids);
    }
    EXPECT_EQ(seen, c.perFrame);
}

// An id names the process and the unit within it, both counted from 1; an empty process still uses
// up its number, so the one after it is s:2. With frames of 1/128, two frames make up one physics
// step, which puts the spawns in frames 2 and 4. In the blocked case the second process takes
// frame 2, and the 0.03125 wait, two frames long, is over in frame 3.
INSTANTIATE_TEST_SUITE_P(
    Processes, SpawnTiming,
    ::testing::Values(
        TimingCase{"OneStepEachFrame", 1.0f / 64, {{0}, {0}}, {"s:1 u:1", "s:2 u:1", ""}},
        // No spawn in a frame without a physics step, even with time left over.
        TimingCase{"StepEveryOtherFrame", 1.0f / 128, {{0}, {0}}, {"", "s:1 u:1", "", "s:2 u:1", ""}},
        // Several physics steps in a frame still give one spawn.
        TimingCase{"TwoStepsEachFrame", 1.0f / 32, {{0}, {0}, {0}}, {"s:1 u:1", "s:2 u:1", "s:3 u:1"}},
        // The first process's second unit is due at once and goes before the second process.
        TimingCase{"EarlierProcessFirst", 1.0f / 64, {{0, 0}, {0}}, {"s:1 u:1", "s:1 u:2", "s:2 u:1"}},
        // Entry k is waited before unit k: 4 frames of 1/64 for 0.0625.
        TimingCase{"DelayBeforeTheNextUnit", 1.0f / 64, {{0, 0.0625f}}, {"s:1 u:1", "", "", "", "s:1 u:2", ""}},
        // A countdown that ran out on a blocked frame stays negative and spawns on the next free one.
        TimingCase{"BlockedCountdownWaits", 1.0f / 64, {{0, 0.03125f}, {0}}, {"s:1 u:1", "s:2 u:1", "s:1 u:2"}},
        TimingCase{"EmptyProcessIsSkipped", 1.0f / 64, {{}, {0}}, {"s:2 u:1", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitFabricTest, StartingHidesTheLoadingBackgroundAndDisposingStopsSpawning) {
    auto fabric = Start();
    EXPECT_FALSE(ctx_.showHideBackground->Value());
    fabric->AddSpawnerProcess(Process(TypeUnit::Rifleman, {0, 0.5f}));
    FramesUntilUnits(*fabric, 1);
    // Fetched before Dispose, which empties the unit list. The pointer can still be used
    // afterwards because the view goes back to the pool and is not destroyed.
    EnemyUnitView* view = fabric->units()[0]->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().name(), "Rifleman id: s:1 u:1");

    fabric->Dispose();
    EXPECT_TRUE(ctx_.unitsTransform->empty());
    EXPECT_TRUE(fabric->units().empty());
    EXPECT_FALSE(view->gameObject().activeSelf());  // back in the pool
    // The shared enemy list is the commander's to clear.
    EXPECT_EQ(ctx_.enemyUnits->size(), 1u);
    // The second unit was due 0.5 after the first, or 32 frames, so 60 frames would have brought
    // it out if the spawner were still running.
    Frames(60, kStep);
    EXPECT_FALSE(fabric->spawnerProcesses()[0].spawned[1]);
}

TEST_F(UnitFabricTest, AMissingPresetIsLoggedOnceAndCountsAsSpawned) {
    auto fabric = Start();
    auto process = Process(TypeUnit::Rifleman);
    // The fixture adds no preset for this model, so the lookup by this number finds nothing.
    process.unitPresetIndex = static_cast<int>(UniqueTypeUnit::TerroristRocket);  // no preset
    fabric->AddSpawnerProcess(process);
    fabric->AddSpawnerProcess(Process(TypeUnit::Rifleman));
    // One spawn attempt per frame is possible, so a failed entry that was tried again would log
    // several errors in these 10 frames.
    Frames(10, kStep);
    // The fixture's presets have no strategy presets, which each spawned unit reports too.
    std::vector<std::string> errors = log_.Texts(engine::LogLevel::Error);
    std::erase(errors, "StrategyPresetSO is null or empty!");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(fabric->spawnerProcesses()[0].spawned[0]);
    ASSERT_EQ(fabric->units().size(), 1u);
    // The failed process keeps its number and does not hold up the next one, which spawns as s:2.
    EXPECT_EQ(fabric->units()[0]->ctx().id, "s:2 u:1");
}

// --- spawn-point rotation ---------------------------------------------------------------------------

struct RotationCase {
    const char* name;
    std::vector<SpawnPointDef> points;
    std::vector<TypeUnit> units;
    std::vector<int> expected;  // index into points, -1 for "not spawned"
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class SpawnRotation : public UnitFabricTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(SpawnRotation, EachKindTakesTheNextPointOfItsRangeClasses) {
    const RotationCase& c = GetParam();
    // Replaces the constructor's points before Start hands the context to the fabric.
    SetPoints(c.points);
    auto fabric = Start();
    std::vector<int> got;
    for (TypeUnit type : c.units) {
        UnitPtr unit = Spawn(*fabric, type);
        int index = -1;
        // Looks for the point whose position equals the unit's and keeps the first match, so a
        // position listed twice is reported under its lower index. A null unit skips the loop and
        // leaves -1.
        for (std::size_t i = 0; unit && i < c.points.size(); ++i)
            if (index < 0 && unit->Position() == c.points[i].position) index = static_cast<int>(i);
        got.push_back(index);
    }
    EXPECT_EQ(got, c.expected);
}

// Has nothing for an assault unit, which takes close and mid points; a death test below uses it to
// make such a spawn fail.
const std::vector<SpawnPointDef> kOnlyFar{{{0, 0, 30}, Range::Far}, {{5, 0, 30}, Range::Far}};

// The numbers fix the exact order. Riflemen skip point 3 on each round and meet point 2 once.
// After a kamikaze takes the one-time point 2, the next gets 4 and the one after that 3. In
// OnlyFarPoints the assault unit finds nothing and does not move the rotation on, so the sniper
// still gets point 1. In DuplicatePoint the far entry for the first position is overridden by the
// later close one, which is why an assault unit may use it.
INSTANTIATE_TEST_SUITE_P(
    Points, SpawnRotation,
    ::testing::Values(
        // Point 2 is one-time (used once, then out of the rotation); point 3 is for kamikazes only.
        RotationCase{"Riflemen",
                     kMixedPoints,
                     {TypeUnit::Rifleman, TypeUnit::Rifleman, TypeUnit::Rifleman, TypeUnit::Rifleman,
                      TypeUnit::Rifleman, TypeUnit::Rifleman, TypeUnit::Rifleman},
                     {0, 1, 2, 4, 0, 1, 4}},
        RotationCase{"AssaultCloseAndMidOnly",
                     kMixedPoints,
                     {TypeUnit::Assault, TypeUnit::Assault, TypeUnit::Assault, TypeUnit::Assault},
                     {0, 1, 0, 1}},
        // The allowed list is a filter, not a preference: the rotation order decides.
        RotationCase{"SniperFarAndMid",
                     kMixedPoints,
                     {TypeUnit::Sniper, TypeUnit::Sniper, TypeUnit::Sniper, TypeUnit::Sniper},
                     {0, 2, 4, 0}},
        // Far points and only-kamikaze points of any class.
        RotationCase{"KamikazeFarAndItsOwnPoints",
                     kMixedPoints,
                     {TypeUnit::Kamikaze, TypeUnit::Kamikaze, TypeUnit::Kamikaze, TypeUnit::Kamikaze},
                     {2, 4, 3, 4}},
        RotationCase{"KindsShareOneRotation",
                     kMixedPoints,
                     {TypeUnit::Rifleman, TypeUnit::Kamikaze, TypeUnit::Rifleman, TypeUnit::Assault},
                     {0, 2, 4, 0}},
        RotationCase{"OnlyFarPoints",
                     kOnlyFar,
                     {TypeUnit::Rifleman, TypeUnit::Assault, TypeUnit::Sniper, TypeUnit::Rifleman},
                     {0, -1, 1, 0}},
        // A point listed twice is one rotation entry (with the later type).
        RotationCase{"DuplicatePoint",
                     {{{0, 0, 9}, Range::Far}, {{1, 0, 9}, Range::Close}, {{0, 0, 9}, Range::Close}},
                     {TypeUnit::Assault, TypeUnit::Assault, TypeUnit::Assault},
                     {0, 1, 0}},
        RotationCase{"LastOneTimePointGone",
                     {{{0, 0, 9}, Range::Mid, true, false}},
                     {TypeUnit::Rifleman, TypeUnit::Rifleman},
                     {0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitFabricTest, WithoutRangeTypesOnlyAlliesAndBossesSpawnAtTheirOwnPoints) {
    // Empties the optional itself, which leaves the level without range data rather than with an
    // empty list.
    ctx_.typeSpawnPoints.reset();
    auto fabric = Start();
    EXPECT_EQ(Spawn(*fabric, TypeUnit::Rifleman), nullptr);
    const Vector3 own{7, 0, -3};
    for (TypeUnit type : {TypeUnit::Ally, TypeUnit::FlyBoss}) {
        UnitPtr unit = Spawn(*fabric, type, own);
        ASSERT_NE(unit, nullptr) << EnumName(type);
        EXPECT_EQ(unit->Position(), own);
    }
    // Spawning at a unit's own position leaves no trace in the bookkeeping of the rotation.
    EXPECT_TRUE(fabric->usedSpawnPoints().empty());
}

// --- kinds and their records ------------------------------------------------------------------------

struct KindCase {
    TypeUnit type;
    // A plain function pointer, so a row of the table can choose the class check that the test
    // runs.
    bool (*isModel)(const BaseUnitPm*);  // the model class of the kind
    bool spawned;
    bool enemy;          // in the level's enemy list, with the range-change signal
    bool playerOnPoint;  // allies and bosses
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << EnumName(c.type); }

template <class T>
bool Is(const BaseUnitPm* unit) {
    // Also accepts classes derived from T, unlike the exact comparison below.
    return dynamic_cast<const T*>(unit) != nullptr;
}
// A cast to the base class would succeed for the specialised models too. Comparing the dynamic
// type proves that a plain BaseUnitPm was built.
bool IsBase(const BaseUnitPm* unit) { return typeid(*unit) == typeid(BaseUnitPm); }

class SpawnKinds : public UnitFabricTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SpawnKinds, EachKindGetsItsShareOfTheSignals) {
    const KindCase& c = GetParam();
    auto fabric = Start();
    UnitPtr unit = Spawn(*fabric, c.type, Vector3{3, 0, 3});
    // Has to stop the test on a mismatch, because the lines below dereference the unit.
    ASSERT_EQ(unit != nullptr, c.spawned);
    if (!c.spawned) {
        EXPECT_TRUE(fabric->units().empty());
        return;
    }
    EXPECT_TRUE(c.isModel(unit.get()));
    const BaseUnitPm::Ctx& u = unit->ctx();
    // These comparisons are between shared pointers: the unit has to hold the level's own signal
    // objects, so a notice raised on one side is heard on the other.
    EXPECT_EQ(u.OnDead, ctx_.onDead);
    EXPECT_EQ(u.toggleAI, ctx_.toggleAI);
    EXPECT_EQ(u.onTriggerEnemy, ctx_.onTriggerEnemy);
    EXPECT_EQ(u.objectPoolSystem, ctx_.objectPoolSystem);
    EXPECT_EQ(u.onChangeRangeType != nullptr, c.enemy);
    EXPECT_EQ(u.playerOnPoint != nullptr, c.playerOnPoint);
    // The ally takes its targets from the same list that receives the transforms of spawned units;
    // the other kinds must not be given that list.
    EXPECT_EQ(u.enemyTargets == ctx_.unitsTransform, c.type == TypeUnit::Ally);
    EXPECT_EQ(u.onEndGame != nullptr, c.type == TypeUnit::FlyBoss);
    EXPECT_EQ(fabric->units().size(), 1u);
    // Allies and bosses are missing from the enemy list but are still counted in the transform
    // list checked next.
    EXPECT_EQ(ctx_.enemyUnits->size(), c.enemy ? 1u : 0u);
    ASSERT_EQ(ctx_.unitsTransform->size(), 1u);
    EXPECT_EQ(ctx_.unitsTransform->front().get(), unit->Transform());
}

// The player has a preset in the fixture too, so its refusal comes from the kind and not from a
// failed lookup.
INSTANTIATE_TEST_SUITE_P(Kinds, SpawnKinds,
                         ::testing::Values(KindCase{TypeUnit::Rifleman, Is<RiflemenUnitPm>, true, true, false},
                                           KindCase{TypeUnit::Assault, Is<AssaultUnitPm>, true, true, false},
                                           KindCase{TypeUnit::Sniper, IsBase, true, true, false},
                                           KindCase{TypeUnit::Kamikaze, Is<KamikazeUnitPm>, true, true, false},
                                           KindCase{TypeUnit::Ally, Is<AllyUnitPm>, true, false, true},
                                           KindCase{TypeUnit::FlyBoss, IsBase, true, false, true},
                                           KindCase{TypeUnit::Player, IsBase, false, false, false}),
                         [](const auto& info) { return EnumName(info.param.type); });

struct HealthCase {
    const char* name;
    float minimum;
    std::vector<float> presetHealth;
    std::vector<float> health;  // what each unit gets
};
void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }

class SpawnHealth : public UnitFabricTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(SpawnHealth, WeakUnitsAreRaisedToTheMinimumAndTheFactorStays) {
    const HealthCase& c = GetParam();
    // Set before Start, since this is the context the new fabric receives.
    ctx_.difficultyCoef = c.minimum;
    auto fabric = Start();
    std::vector<float> got;
    for (float health : c.presetHealth) {
        // Changes a copy, so the preset in the collection keeps its health. The static cast holds
        // because AddPreset creates nothing but EnemyUnitPreset objects.
        auto preset = std::make_shared<EnemyUnitPreset>(*std::static_pointer_cast<const EnemyUnitPreset>(
            Preset(TypeUnit::Ally)));
        preset->_health = health;
        UnitPtr unit = fabric->SpawnUnit(preset, {}, Vector3::zero, false, false, "h", {});
        // A failed spawn is recorded as -1, which cannot be confused with the 0 expected for the
        // preset without health.
        got.push_back(unit ? unit->health() : -1.0f);
    }
    EXPECT_EQ(got, c.health);
}

// The factor starts at 1 and grows when minimum / health is larger. With a minimum of 300, a
// health of 100 needs 3, which then also turns 500 into 1500. In the third case 150 needs 2 and
// becomes 300; the following 100 would reach just 200, so the factor rises to 3 and the last unit
// gets 300 as well.
INSTANTIATE_TEST_SUITE_P(
    Minimum, SpawnHealth,
    ::testing::Values(HealthCase{"StrongUnitsKeepTheirs", 300, {400, 500}, {400, 500}},
                      HealthCase{"FactorSticks", 300, {100, 500}, {300, 1500}},
                      HealthCase{"LaterWeakerUnitRaisesIt", 300, {150, 100, 100}, {300, 300, 300}},
                      // A preset without health gets no infinite factor.
                      HealthCase{"NoHealthPreset", 300, {0, 500}, {0, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- deaths -----------------------------------------------------------------------------------------

class UnitFabricDeaths : public UnitFabricTest {
protected:
    // A separate call, so a test decides when counting starts; it has to come before the first
    // kill.
    void Record() {
        subs_.push_back(ctx_.OnAllUnitsDead->SubscribeWithSkip([this] { ++allDead_; }));
        subs_.push_back(ctx_.lastEnemyInWave->SubscribeWithSkip([this](const bool& v) { lastEnemy_.push_back(v); }));
        subs_.push_back(ctx_.onUnitDead->SubscribeWithSkip([this](const engine::Ref<engine::Transform>& t) {
            deadTransforms_.push_back(t.get());
        }));
    }
    // Runs before the base destructor disposes the fabrics. The callbacks write to members of this
    // class, which are gone by then, so they must be cut off here.
    ~UnitFabricDeaths() override {
        for (auto& s : subs_) s->Dispose();
    }

    std::vector<engine::DisposablePtr> subs_;
    int allDead_ = 0;
    std::vector<bool> lastEnemy_;
    std::vector<engine::Transform*> deadTransforms_;
};

TEST_F(UnitFabricDeaths, TheLastEnemyHintCountsEnemiesOnlyAndOnlyWithSlowMotion) {
    for (bool slowMo : {true, false}) {
        ctx_.isSlowMoActive = slowMo;
        lastEnemy_.clear();
        // Cuts off the previous round, as its callbacks would otherwise record each notice a
        // second time. The disposed entries stay in subs_ and are disposed again later, so a
        // repeated Dispose has to be harmless.
        for (auto& s : subs_) s->Dispose();
        Record();
        auto fabric = Start();
        std::vector<UnitPtr> units;
        for (TypeUnit type : {TypeUnit::Rifleman, TypeUnit::Ally, TypeUnit::Assault, TypeUnit::Rifleman})
            units.push_back(Spawn(*fabric, type, Vector3{1, 0, 1}));
        for (const auto& unit : units) ASSERT_NE(unit, nullptr);
        // Starts from three enemies and one ally, so this kill gives the false and the next one
        // the true.
        units[0]->Kill();  // two enemies left
        units[2]->Kill();  // one left: the slow motion may start
        units[1]->Kill();  // the ally: no notice
        units[3]->Kill();  // none left: no notice
        EXPECT_EQ(lastEnemy_, slowMo ? std::vector<bool>({false, true}) : std::vector<bool>{}) << slowMo;
        fabric->Dispose();
    }
}

TEST_F(UnitFabricDeaths, ADeathIsAnnouncedAndDropsTheUnitFromTheLivingLists) {
    Record();
    auto fabric = Start();
    UnitPtr a = Spawn(*fabric, TypeUnit::Rifleman);
    UnitPtr b = Spawn(*fabric, TypeUnit::Rifleman);
    // Read before the kill, so the comparison does not depend on what a dead unit still reports.
    engine::Transform* transform = a->Transform();
    a->Kill();
    EXPECT_EQ(deadTransforms_, std::vector<engine::Transform*>{transform});
    EXPECT_EQ(fabric->units(), std::vector<UnitPtr>{b});
    ASSERT_EQ(ctx_.unitsTransform->size(), 1u);
    EXPECT_EQ(ctx_.unitsTransform->front().get(), b->Transform());
    EXPECT_EQ(ctx_.enemyUnits->size(), 2u);  // the commander removes the dead
    EXPECT_EQ(allDead_, 0);  // b lives
}

TEST_F(UnitFabricDeaths, TheWaveEndsOnlyOnceEverythingHasSpawnedAndDied) {
    Record();
    auto fabric = Start();
    fabric->AddSpawnerProcess(Process(TypeUnit::Rifleman, {0, 0.25f}));
    FramesUntilUnits(*fabric, 1);
    fabric->units()[0]->Kill();
    EXPECT_EQ(allDead_, 0);  // the second unit is still to come
    // Four frames are 0.0625, well short of the 0.25 wait, so the fabric has no living units here
    // while one is still due.
    Frames(4, kStep);
    EXPECT_EQ(allDead_, 0);
    // The first unit has left the list, so a size of 1 means that the second has arrived.
    FramesUntilUnits(*fabric, 1);
    EXPECT_EQ(allDead_, 0);
    fabric->units()[0]->Kill();
    EXPECT_EQ(allDead_, 1);
    // Further frames with nothing left to spawn must not announce the end of the wave again.
    Frames(30, kStep);
    EXPECT_EQ(allDead_, 1);
}

TEST_F(UnitFabricDeaths, AUnitWithNoSuitablePointDoesNotHoldTheWaveOpen) {
    SetPoints(kOnlyFar);
    Record();
    // Killed before the assault unit's turn, and after it.
    for (bool killFirst : {true, false}) {
        allDead_ = 0;
        auto fabric = Start();
        fabric->AddSpawnerProcess(Process(TypeUnit::Rifleman));
        fabric->AddSpawnerProcess(Process(TypeUnit::Assault, {0.5f}));
        FramesUntilUnits(*fabric, 1);
        // Keeps the unit reachable after its death removes it from the fabric's list.
        UnitPtr rifleman = fabric->units()[0];
        if (killFirst) rifleman->Kill();
        // The assault unit's turn comes after 0.5, or 32 frames, and 60 frames leave room for it.
        Frames(60, kStep);
        // A spawn that found no point is still marked as done, otherwise the process would stay
        // open for good.
        ASSERT_TRUE(fabric->spawnerProcesses()[1].spawned[0]);
        EXPECT_EQ(fabric->units().size(), killFirst ? 0u : 1u);
        if (!killFirst) rifleman->Kill();
        EXPECT_EQ(allDead_, 1) << killFirst;
        // Both rounds use the same context and signals, so this round's spawner is shut down
        // before the next one starts.
        fabric->Dispose();
    }
}

TEST_F(UnitFabricDeaths, ASpawnerIgnoresDeathsOfOtherSpawnersUnits) {
    Record();
    auto allies = Start();   // the sniper level: allies and enemies share the death signals
    auto enemies = Start();
    UnitPtr ally = Spawn(*allies, TypeUnit::Ally);
    UnitPtr enemy1 = Spawn(*enemies, TypeUnit::Rifleman);
    UnitPtr enemy2 = Spawn(*enemies, TypeUnit::Rifleman);
    // Both fabrics hear this death through the shared signal, but just the allies' one owned the
    // unit and has nothing left.
    ally->Kill();
    EXPECT_EQ(allDead_, 1);  // the allies' spawner is over
    enemy1->Kill();
    EXPECT_EQ(allDead_, 1);  // not again from the empty allies' spawner
    EXPECT_EQ(deadTransforms_.size(), 2u);  // each death announced once
    EXPECT_EQ(enemies->units(), std::vector<UnitPtr>{enemy2});
    enemy2->Kill();
    EXPECT_EQ(allDead_, 2);
}

TEST_F(UnitFabricDeaths, DisposingTheSpawnerFromItsOwnDeathNoticeIsSafe) {
    auto fabric = Start();
    UnitPtr a = Spawn(*fabric, TypeUnit::Rifleman);
    UnitPtr b = Spawn(*fabric, TypeUnit::Rifleman);
    // Disposes the fabric while it is still announcing the death, so its unit list is emptied in
    // the middle of its own handler.
    subs_.push_back(ctx_.onUnitDead->SubscribeWithSkip([&](const engine::Ref<engine::Transform>&) { fabric->Dispose(); }));
    subs_.push_back(ctx_.OnAllUnitsDead->SubscribeWithSkip([this] { ++allDead_; }));
    a->Kill();
    EXPECT_TRUE(fabric->isDisposed());
    EXPECT_EQ(b->view(), nullptr);  // disposed with the spawner, its view back in the pool
    // The list is empty after the disposal, but that must not be taken for the end of the wave: b
    // was disposed and not killed.
    EXPECT_EQ(allDead_, 0);
    // Lets the engine run on, so that anything the disposed spawner left registered would get its
    // turn within the test.
    Frames(2, kStep);
}

}  // namespace
