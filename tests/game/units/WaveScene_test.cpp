// One wave end to end, wired as a level wires it: the step's commander first, then the wave's
// spawner with one timed process per unit, the unit list handed to the commander 0.2 s later, and
// the engage signal. The units walk to their cover points, fire real rays at the player's hit box,
// a Default-layer box in the way stops those rays, the test's hits kill them, and unloading the
// wave and the step gives every view back to the pool.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/units/Commander.h"
#include "game/units/UnitFabric.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using engine::Vector3;
using Range = EnemyPointRangeType;
using UnitPtr = BaseUnitPm::UnitPtr;

constexpr int kWaveSize = 3;
constexpr float kShotDamage = 5.0f;
constexpr float kShotInterval = 0.25f;

// Spawns behind the line, exits a few steps ahead, and the cover points the units hide at; the
// player stands at z = 10 (the fixture's player view).
const std::vector<Vector3> kSpawns{{-3, 0, -10}, {0, 0, -10}, {3, 0, -10}};
const std::vector<Vector3> kExits{{-3, 0, -7}, {0, 0, -7}, {3, 0, -7}};
const std::vector<Vector3> kCoverPoints{{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
const Vector3 kCoverInTheWay{0, 1, 8};
const Vector3 kCoverSize{12, 4, 0.5f};
const Vector3 kCoverAside{0, 1, 40};

UnitStrategy Shoot() {
    UnitStrategy row = unit_test::Row(StrategyType::Shoot, 100.0f);
    row.bulletInterval = kShotInterval;
    row.bulletDamage = kShotDamage;
    return row;
}

class WaveTest : public unit_test::UnitTest {
protected:
    WaveTest() {
        auto preset = MakePreset(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, {{Shoot()}});
        presets_->_unitPresets = {preset};
        pools_->Construct(*presets_);
        LoadStep();
        LoadWave();
    }

    ~WaveTest() override { Unload(); }

    // The step: one commander over the step's shooting points, each spawn reaching the point ahead of it.
    void LoadStep() {
        Commander::Ctx ctx;
        for (std::size_t i = 0; i < kCoverPoints.size(); ++i) {
            ctx.positions.push_back(kCoverPoints[i]);
            ctx.typeRangePositions.push_back(static_cast<int>(Range::Mid));
            ctx.isHighCover.push_back(false);
            ctx.isLeftStand.push_back(false);
            ctx.highCoverPositions.push_back(kCoverPoints[i]);  // they shoot from where they hide
            ctx.spawnFirePoints.push_back({kCoverPoints[i]});
        }
        ctx.spawn = kSpawns;
        ctx.spawnExitPoints = kExits;
        ctx.enemyOnScreen = kWaveSize;
        ctx.onTriggerEnemy = onTriggerEnemy_;
        ctx.onDead = onDead_;
        ctx.onChangeRangeType = onChangeRangeType_;
        commander_ = std::make_shared<Commander>(ctx);
    }

    // The wave: a spawner over the wave's spawn points and one process per unit.
    void LoadWave() {
        UnitFabric::Ctx ctx;
        ctx.spawnPoints = kSpawns;
        ctx.typeSpawnPoints = std::vector<int>(kSpawns.size(), static_cast<int>(Range::Mid));
        ctx.oneTimeSpawnPoints = std::vector<bool>(kSpawns.size(), false);
        ctx.onlyKamiSpawnPoints = std::vector<bool>(kSpawns.size(), false);
        ctx.OnAllUnitsDead = waveOver_;
        ctx.objectPoolSystem = pools_;
        ctx.toggleAI = toggleAI_;
        ctx.onTriggerEnemy = onTriggerEnemy_;
        ctx.enemyUnits = enemyUnits_;
        ctx.aimTarget = aimTarget_;
        ctx.onDead = onDead_;
        ctx.onChangeRangeType = onChangeRangeType_;
        ctx.targetDamageObservable = target_;
        ctx.particleEffect = particleEffect_;
        ctx.particlePoolSystem = particles_;
        ctx.prefabs = registry_;
        fabric_ = std::make_shared<UnitFabric>(ctx);
        fabric_->Construct(presets_, nullptr, nullptr);
        for (int i = 0; i < kWaveSize; ++i) {
            UnitFabric::SpawnerProcess process;
            process.unitPresetIndex = static_cast<int>(UniqueTypeUnit::TerroristAK47);
            process.delays = {1.0f};
            process.spawned = {false};
            fabric_->AddSpawnerProcess(process);
        }
        waveOverSub_ = waveOver_->SubscribeWithSkip([this] { ++waveOverCount_; });
    }

    // In the level's order: the step (the commander, with the dead bodies), then the wave (the
    // spawner, with the living).
    void Unload() {
        if (waveOverSub_) waveOverSub_->Dispose();
        waveOverSub_ = nullptr;
        if (commander_) commander_->Dispose();
        if (fabric_) fabric_->Dispose();
        fabric_.reset();
        commander_.reset();
    }

    // Spawning, then the list handed to the commander 0.2 s later, as the level's delayed call does.
    std::vector<UnitPtr> SpawnWave() {
        EXPECT_TRUE(StepUntil([this] { return static_cast<int>(enemyUnits_->size()) == kWaveSize; }, 30));
        Frames(12);
        commander_->SetUnits(enemyUnits_);
        return *enemyUnits_;
    }

    // Engages the wave and runs until every unit stands at its point with its queue running.
    std::vector<UnitPtr> EngagedWave() {
        std::vector<UnitPtr> wave = SpawnWave();
        onTriggerEnemy_->Notify(true);
        EXPECT_TRUE(StepUntil([&] { return AllFighting(wave); }, 600));
        return wave;
    }

    // At their points, no longer walking, their queues running.
    static bool AllFighting(const std::vector<UnitPtr>& wave) {
        for (const UnitPtr& unit : wave)
            if (unit->isMoving() || !unit->isStrategyRunning()) return false;
        return true;
    }

    int ShotsFired(const std::vector<UnitPtr>& wave) {
        int shots = 0;
        for (const UnitPtr& unit : wave)
            if (unit->view()) shots += Triggers(*unit, "Shooting");
        return shots;
    }

    const ObjectPoolSystem::UnitViewPool& Pool() const { return *pools_->FindPool(UniqueTypeUnit::TerroristAK47); }

    std::shared_ptr<UnitPresetCollection> presets_ = std::make_shared<UnitPresetCollection>();
    std::shared_ptr<Commander::UnitList> enemyUnits_ = std::make_shared<Commander::UnitList>();
    std::shared_ptr<ReactiveEvent<>> waveOver_ = std::make_shared<ReactiveEvent<>>();
    engine::DisposablePtr waveOverSub_;
    int waveOverCount_ = 0;
    std::shared_ptr<Commander> commander_;
    std::shared_ptr<UnitFabric> fabric_;
};

TEST_F(WaveTest, TheWaveWalksToCoverAndFiresRealRaysThatCoverStops) {
    const std::vector<UnitPtr> wave = SpawnWave();
    ASSERT_EQ(wave.size(), static_cast<std::size_t>(kWaveSize));
    Frames(60);
    for (const UnitPtr& unit : wave) {
        EXPECT_GE(commander_->FindClosestSpawnPoint(unit->Position()), 0) << "waits on a spawn until engaged";
        EXPECT_FALSE(unit->isMoving());
        EXPECT_FALSE(unit->isStrategyRunning());
    }
    EXPECT_EQ(ShotsFired(wave), 0);
    EXPECT_TRUE(playerDamage_.empty());

    // Engaged: each unit walks off its spawn through its exit to the point its spawn reaches.
    onTriggerEnemy_->Notify(true);
    for (const UnitPtr& unit : wave) EXPECT_TRUE(unit->isMoving());
    ASSERT_TRUE(StepUntil([&] { return AllFighting(wave); }, 600));
    for (const UnitPtr& unit : wave) {
        const Commander::ShootingPoint* point = commander_->GetShootingPointByUnit(unit);
        ASSERT_NE(point, nullptr);
        EXPECT_LE(Vector3::Distance(unit->Position(), point->Position), unit->ctx().preset->DistanceToChangePoint());
        EXPECT_GT(unit->Position().z, -1.0f) << "walked up from z = -10";
    }

    struct Phase {
        const char* name;
        bool aiOff;
        Vector3 cover;  // where the Default-layer box stands
        bool shots;
        bool hits;
    };
    engine::GameObject& cover = AddCover(kCoverAside, kCoverSize);
    const std::vector<Phase> phases{
        {"open", false, kCoverAside, true, true},
        {"ai switched off", true, kCoverAside, false, false},
        {"ai back on", false, kCoverAside, true, true},
        {"cover in the way", false, kCoverInTheWay, true, false},
        {"cover moved aside", false, kCoverAside, true, true},
    };
    for (const Phase& phase : phases) {
        toggleAI_->Notify(phase.aiOff);
        cover.transform().SetPosition(phase.cover);
        const int shotsBefore = ShotsFired(wave);
        const std::size_t hitsBefore = playerDamage_.size();
        Frames(60);
        const int shots = ShotsFired(wave) - shotsBefore;
        const int hits = static_cast<int>(playerDamage_.size() - hitsBefore);
        if (phase.shots) {
            // Every unit fires about four times a second.
            EXPECT_GE(shots, kWaveSize * 3) << phase.name;
        } else {
            EXPECT_EQ(shots, 0) << phase.name;
        }
        if (phase.hits) {
            EXPECT_EQ(hits, shots) << phase.name << ": every ray reaches the player's hit box";
        } else {
            EXPECT_EQ(hits, 0) << phase.name;
        }
    }
    for (const PlayerHit& hit : playerDamage_) EXPECT_FLOAT_EQ(hit.damage.Damage, kShotDamage);
}

struct KillCase {
    const char* name;
    int killed;  // units shot down before the wave is unloaded
    int waveOver;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class WaveKills : public WaveTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(WaveKills, HitUnitsDieAndUnloadingGivesEveryViewBack) {
    const KillCase& c = GetParam();
    const std::vector<UnitPtr> wave = EngagedWave();
    ASSERT_EQ(Pool().CountActive(), kWaveSize);

    // Three body hits of 40 on a 100-health unit: the third kills it.
    for (int i = 0; i < c.killed; ++i) {
        const UnitPtr& unit = wave[static_cast<std::size_t>(i)];
        DamageObservable* hitBox = unit->view()->BodyDamageObservable();
        ASSERT_NE(hitBox, nullptr);
        for (float left : {60.0f, 20.0f}) {
            hitBox->Hit(DamageContext(40.0f, 1.0f, 0.0f, 0.0f));
            EXPECT_FLOAT_EQ(unit->health(), left);
            EXPECT_FALSE(unit->isDead());
        }
        hitBox->Hit(DamageContext(40.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_TRUE(unit->isDead());
        EXPECT_FALSE(unit->isStrategyRunning());
        EXPECT_EQ(commander_->GetShootingPointByUnit(unit), nullptr);
    }
    EXPECT_EQ(static_cast<int>(enemyUnits_->size()), kWaveSize - c.killed);
    EXPECT_EQ(waveOverCount_, c.waveOver);
    EXPECT_EQ(static_cast<int>(commander_->unitsForClear().size()), c.killed);

    // The dead stop firing and their bodies stay until the wave goes; the living keep hitting.
    std::vector<int> shotsBefore;
    for (const UnitPtr& unit : wave) shotsBefore.push_back(Triggers(*unit, "Shooting"));
    const std::size_t hitsBefore = playerDamage_.size();
    Frames(60);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const int shots = Triggers(*wave[i], "Shooting") - shotsBefore[i];
        if (static_cast<int>(i) < c.killed) EXPECT_EQ(shots, 0) << "dead unit " << i;
        else EXPECT_GE(shots, 3) << "living unit " << i;
    }
    EXPECT_EQ(playerDamage_.size() - hitsBefore == 0, c.killed == kWaveSize);
    EXPECT_EQ(Pool().CountActive(), kWaveSize) << "bodies stay in the scene";

    std::vector<EnemyUnitView*> views;
    for (const UnitPtr& unit : wave) views.push_back(unit->view());
    Unload();
    EXPECT_EQ(Pool().CountActive(), 0);
    EXPECT_EQ(Pool().CountInactive(), kWaveSize);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        EXPECT_EQ(wave[i]->view(), nullptr);
        EXPECT_FALSE(views[i]->gameObject().activeSelf()) << i;
    }
    EXPECT_TRUE(enemyUnits_->empty());

    // Nothing of the wave runs any more.
    const std::size_t hitsAtUnload = playerDamage_.size();
    Frames(60);
    EXPECT_EQ(playerDamage_.size(), hitsAtUnload);
}

INSTANTIATE_TEST_SUITE_P(Kills, WaveKills,
                         ::testing::Values(KillCase{"TwoDownOneStanding", 2, 0}, KillCase{"AllDown", kWaveSize, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
