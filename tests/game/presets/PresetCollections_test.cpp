/*
 * Fills preset collections in memory and checks how they answer lookups by id, by type and by
 * position. Small builders make entries whose values mark their place, so a test can tell which
 * entry it was given. A miss ends in one of three ways, depending on the method: an exception with
 * a fixed text, an empty answer, or an index moved into range. Tables of cases run the throwing
 * lookups through MessageOf and compare the texts. Tests that expect warnings capture the log and
 * switch the console off, then back on at the end, because that switch is shared by the whole
 * process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/presets/BossLevelCollection.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyCollection.h"
#include "game/presets/FarmCollection.h"
#include "game/presets/FarmLevelCollection.h"
#include "game/presets/InteractiveObjectCollection.h"
#include "game/presets/ParticleCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"

namespace {

// Kind picks the preset class to build; the result is held as a UnitPreset either way. Health
// serves as a marker where several entries share the same type and model.
template <class Kind = UnitPreset>
std::shared_ptr<UnitPreset> Unit(TypeUnit type, UniqueTypeUnit model, float health = 10) {
    auto u = std::make_shared<Kind>();
    u->_typeUnit = type;
    u->_uniqueTypeUnit = model;
    u->_health = health;
    return u;
}

// The number of rows tells apart two strategies with the same id; what the rows contain plays no
// part.
std::shared_ptr<StrategyPresetSO> Strategy(int id, int rows = 1) {
    auto s = std::make_shared<StrategyPresetSO>();
    s->id = id;
    s->Strategies.resize(static_cast<std::size_t>(rows));
    return s;
}

std::shared_ptr<WeaponPresetSO> Weapon(WeaponType id, std::string name = {}) {
    auto w = std::make_shared<WeaponPresetSO>();
    w->uniqueWeaponType = id;
    w->weaponName = std::move(name);
    return w;
}

// Turns a throwing lookup into its text. A lookup that returns normally gives "(no exception)",
// which matches no expected message, so a missing throw fails the comparison too.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

TEST(PresetLookupTest, FailedIdLookupsThrowTheirExactMessages) {
    UnitPresetCollection units;
    units._unitPresets = {Unit(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47)};
    StrategyPresetCollection strategies;
    strategies._strategyPreset = {Strategy(3)};
    WeaponPresetCollection weapons;
    weapons._weaponPreset = {Weapon(WeaponType::Revolver)};
    // The rocket launcher is only in the enemy list, so its id, 17, tells a search of the player's
    // weapons from a search of both lists.
    weapons._enemyWeaponPreset = {Weapon(WeaponType::RocketLauncher)};
    DifficultyCollection difficulties;

    struct Case {
        const char* name;
        std::function<void()> lookup;
        const char* message;
    };
    // Lookups given an enum value report its name, as in "Kamikaze"; those given a number report
    // the number. The lambdas hold references to the collections above, which therefore have to
    // stay in place until the loop has run.
    const Case cases[] = {
        {"unit by type", [&] { units.GetPreset(TypeUnit::Kamikaze); }, "Can't find unit preset by type: Kamikaze"},
        {"unit by type number", [&] { units.GetPresetD(6); }, "Can't find unit preset by type: 6"},
        {"unit by model", [&] { units.GetPresetID(14); }, "Can't find unit preset by type: 14"},
        {"strategy by id", [&] { strategies.GetPreset(7); }, "Can't find unit preset by type: 7"},
        {"weapon by id 0", [&] { weapons.GetPresetWithId(0); }, "[WeaponPresetCollection] Can't find weapon preset by id: 0"},
        {"enemy-only gun is not in the arsenal", [&] { weapons.GetPresetWithId(17); },
         "[WeaponPresetCollection] Can't find weapon preset by id: 17"},
        {"checked difficulty", [&] { difficulties.GetDifficultyChecked(DifficultyType::Hard); },
         "[DifficultyCollection] No difficulty preset for type: Hard"},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure, since all the cases share one EXPECT line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.lookup), c.message);
    }
    // The unchecked lookup answers null for the same missing difficulty that makes the checked one
    // throw, so its callers have to test the result.
    EXPECT_EQ(difficulties.GetDifficulty(DifficultyType::Hard), nullptr);
    // Searches the enemy weapons as well as the player's, and answers null instead of throwing
    // when neither has the id.
    EXPECT_EQ(weapons.FindAnyPresetWithId(17), weapons._enemyWeaponPreset[0]);
    EXPECT_EQ(weapons.FindAnyPresetWithId(2), nullptr);
}

TEST(PresetLookupTest, DuplicatesAnswerTheEarlierEntry) {
    UnitPresetCollection units;
    // The entry that must be found is neither first nor last: health 1 would mean the search
    // ignored the type, and health 3 that the later duplicate won.
    units._unitPresets = {Unit(TypeUnit::Assault, UniqueTypeUnit::TerroristSG, 1),
                          Unit(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, 2),
                          Unit(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, 3)};
    EXPECT_EQ(units.GetPreset(TypeUnit::Rifleman)->Health(), 2);
    // The same entry reached by numbers: 1 is the type Rifleman here, and 3 on the next line is
    // the model TerroristAK47.
    EXPECT_EQ(units.GetPresetD(1)->Health(), 2);
    EXPECT_EQ(units.GetPresetID(3)->Health(), 2);
    // Comparing addresses shows that the list is returned by reference, not as a copy.
    EXPECT_EQ(&units.GetPresets(), &units._unitPresets);

    StrategyPresetCollection strategies;
    strategies._strategyPreset = {Strategy(4, 1), Strategy(4, 2)};
    EXPECT_EQ(strategies.GetPreset(4)->Strategies.size(), 1u);

    WeaponPresetCollection weapons;
    weapons._weaponPreset = {Weapon(WeaponType::AK47, "first"), Weapon(WeaponType::AK47, "second")};
    EXPECT_EQ(weapons.GetPresetWithId(12)->weaponName, "first");

    DifficultyCollection difficulties;
    // 1.5 goes in first, so both lookups below must answer it. The value is exact in binary, which
    // makes the plain equality check reliable.
    for (float coef : {1.5f, 2.5f}) {
        auto d = std::make_shared<DifficultyPresetSO>();
        d->difficultyType = DifficultyType::Medium;
        d->incomingDamageCoef = coef;
        difficulties.difficultyPresets.push_back(d);
    }
    EXPECT_EQ(difficulties.GetDifficulty(DifficultyType::Medium)->incomingDamageCoef, 1.5f);
    EXPECT_EQ(difficulties.GetDifficultyChecked(DifficultyType::Medium)->incomingDamageCoef, 1.5f);

    ParticleCollection particles;
    particles.particles = {{ParticleCollection::ParticleType::HeadShotEffect, "a"},
                           {ParticleCollection::ParticleType::HeadShotEffect, "b"}};
    EXPECT_EQ(particles.GetParticlePrefab(ParticleCollection::ParticleType::HeadShotEffect), "a");
}

TEST(PresetLookupTest, StrategyListAddsEveryMatchForEachIdInOrder) {
    StrategyPresetCollection strategies;
    strategies._strategyPreset = {Strategy(1), Strategy(3), Strategy(5)};
    // The first 3 finds an entry, 9 finds none and is passed over without an exception, and the
    // second 3 adds the same entry again. That gives two results, both pointing to the entry at
    // index 1.
    const auto list = strategies.GetPresetList({3, 9, 3});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], strategies._strategyPreset[1]);
    EXPECT_EQ(list[1], strategies._strategyPreset[1]);
    EXPECT_TRUE(strategies.GetPresetList({}).empty());
}

TEST(PresetLookupTest, TypeLookupsAnswerNoneAndOnlyTheInteractiveOneWarns) {
    // Keeps the expected warning off the console; the capture on the next line still receives it.
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    ParticleCollection particles;
    EXPECT_EQ(particles.GetParticlePrefab(ParticleCollection::ParticleType::DamageEffect), "");
    // The particle lookup misses silently, so the single warning counted further down belongs to
    // the interactive lookup.
    EXPECT_TRUE(log.lines().empty());

    InteractiveObjectCollection objects;
    EXPECT_EQ(objects.GetPrefabInteractiveObject(InteractiveObject::InteractiveType::ExplosiveBarrel), "");
    EXPECT_TRUE(log.Contains("No interactive object found for type: ExplosiveBarrel"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    // No type is set here, and the lookup below still finds it as an ExplosiveBarrel, so that is
    // the type a new object starts with.
    auto barrel = std::make_shared<InteractiveObject>();
    barrel->_prefab = "barrel";
    objects.interactiveObjects = {barrel};
    EXPECT_EQ(objects.GetPrefabInteractiveObject(InteractiveObject::InteractiveType::ExplosiveBarrel), "barrel");
    // The value 3 has no name in the enum, so the warning prints the number instead.
    EXPECT_EQ(objects.GetPrefabInteractiveObject(static_cast<InteractiveObjectType>(3)), "");
    EXPECT_TRUE(log.Contains("No interactive object found for type: 3"));
    engine::Log::SetConsoleEnabled(true);
}

// Builds levels whose values follow from their index: level 3 has power 103, environment "env3"
// and a reward of 30. A lookup that reads a neighbouring entry therefore gives a visibly different
// value.
CompanyLevelCollection Campaign(int count) {
    CompanyLevelCollection c;
    for (int i = 0; i < count; ++i) {
        CompanyLevelCollection::Level level;
        level.power = 100 + i;
        level.environment = "env" + std::to_string(i);
        level.levelType = CompanyLevelCollection::LevelType::Farm;
        level.rewardItems = {ItemCount(ItemIds::SoftCurrency, 10 * i)};
        level.difficultyType = DifficultyType::Hard;
        c.levels.push_back(level);
    }
    return c;
}

TEST(PresetPositionTest, LookupsReadTheEntryAndOutOfRangeNamesTheCollectionAndIndex) {
    // With 31 levels the last valid index is 30, which has power 130. Index 31 is the first one
    // past the end and appears in the cases below.
    const CompanyLevelCollection campaign = Campaign(31);
    EXPECT_EQ(campaign.GetPowerLevel(30), 130);
    EXPECT_EQ(campaign.GetEnvironmentLevel(2), "env2");
    EXPECT_EQ(campaign.GetLevelType(0), CompanyLevelCollection::LevelType::Farm);
    EXPECT_EQ(campaign.GetDifficultyType(0), DifficultyType::Hard);
    EXPECT_EQ(campaign.GetItemRewards(3)[0].Count, 30);

    FarmLevelCollection farm;
    farm.levels.resize(2);
    RewardCollection rewards;
    rewards.patterns.resize(9);
    // Left empty, so even index 0 is out of range.
    BossLevelCollection boss;

    struct Case {
        const char* name;
        std::function<void()> lookup;
        const char* message;
    };
    // The text names the collection, the index and the number of entries. The index keeps its
    // sign, so -1 is reported as -1 and not as a huge unsigned number.
    const Case cases[] = {
        {"campaign past the end", [&] { campaign.GetPowerLevel(31); },
         "CompanyLevelCollection: index 31 is out of range (31 entries)"},
        {"campaign below 0", [&] { campaign.GetLevelType(-1); }, "CompanyLevelCollection: index -1 is out of range (31 entries)"},
        {"farm level", [&] { farm.GetRewardForHeadshotsLevel(2); }, "FarmLevelCollection: index 2 is out of range (2 entries)"},
        {"reward pattern", [&] { rewards.GetItemRewards(9); }, "RewardCollection: index 9 is out of range (9 entries)"},
        {"boss level", [&] { boss.GetPowerLevel(0); }, "BossLevelCollection: index 0 is out of range (0 entries)"},
        {"no farm map at all", [&] { FarmCollection().GetJsonName(0); }, "FarmCollection: index 0 is out of range (0 entries)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.lookup), c.message);
    }
}

TEST(PresetPositionTest, FarmMapsClampTheirIndex) {
    FarmCollection maps;
    maps.levels = {{"farm1", "valley"}, {"farm2", "harbor"}, {"farm3", "docks"}};
    // A farm map index below 0 gives the first map and one past the end gives the last, here index
    // 2. This works only while there is at least one map; an empty collection throws, as the test
    // above checks.
    EXPECT_EQ(maps.GetJsonName(-1), "farm1");
    EXPECT_EQ(maps.GetJsonName(1), "farm2");
    EXPECT_EQ(maps.GetJsonName(3), "farm3");
    EXPECT_EQ(maps.GetEnvironmentLevel(100), "docks");
}

TEST(PresetPositionTest, CampaignIndexesClampToTheLastEntryWarningOnce) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    const CompanyLevelCollection campaign = Campaign(31);
    EXPECT_EQ(campaign.ClampedIndex(5), 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // The first index past the end is moved to 30 and logs the warning. The calls with 40 and -1
    // are clamped as well but add no line, so the count stays at 1.
    EXPECT_EQ(campaign.ClampedIndex(31), 30);
    EXPECT_EQ(campaign.ClampedIndex(40), 30);
    EXPECT_EQ(campaign.ClampedIndex(-1), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsPrefix("[CompanyLevelCollection] No entry at index 31"));

    FarmLevelCollection farm;
    farm.levels.resize(32);
    // With 32 levels the last index is 31. The farm collection warns once on its own account, even
    // though the campaign has already warned, which brings the total to 2; the valid index 31 adds
    // nothing.
    EXPECT_EQ(farm.ClampedIndex(32), 31);
    EXPECT_EQ(farm.ClampedIndex(31), 31);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
