/*
 * Checks how a weapon preset turns saved upgrade levels into stats and a power score, and how an
 * upgrade preset is given its starting values. MakeWeapon builds a preset from a short list of
 * upgrades, and AllAt makes one saved record per upgrade at a common level; most cases pass the
 * two together to GetWeaponStats or GetPower. Saved levels count from 1 while the stored values
 * are indexed from 0, so level 2 reads the second value.
 */
#include "game/weapon/WeaponPresetSO.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Levels = std::vector<float>;

// One stat of a test weapon: values[0] is its value at level 1, values[1] at level 2, and so on.
struct Upgrade {
    UpgradeType type;
    Levels values;
};

WeaponPresetSO MakeWeapon(int id, InteractiveWeaponType cls, const std::vector<Upgrade>& upgrades) {
    WeaponPresetSO w;
    w.uniqueWeaponType = static_cast<WeaponType>(id);
    w.weaponType = cls;
    for (const auto& u : upgrades) {
        auto preset = std::make_shared<WeaponUpgradePresetSO>();
        preset->typeUpgrade = u.type;
        // The 10 and the 1 fill the price fields, which none of the stat and power checks look at.
        for (float v : u.values) preset->levelValues.push_back({v, 10, 1});
        w.weaponUpgradesPresets.push_back(preset);
    }
    return w;
}

// The level is passed on as it is, including 0, so the preset has to deal with levels outside its
// list.
std::vector<WeaponUpgradeData> AllAt(const WeaponPresetSO& w, int level) {
    std::vector<WeaponUpgradeData> data;
    for (const auto& u : w.weaponUpgradesPresets) data.push_back({u->typeUpgrade, level});
    return data;
}

// Damage 10, fire rate 5, magazine 30, one pellet, reload 2, recoil 0.5 at level 1.
std::vector<Upgrade> ReferenceStats(float pellets = 1) {
    // Apart from the pellets, each stat differs between its two levels, so reading the wrong level
    // shows up in the result.
    return {{UpgradeType::Damage, {10, 20}},
            {UpgradeType::FireRate, {5, 6}},
            {UpgradeType::MagazineCapacity, {30, 40}},
            {UpgradeType::BulletCountPerShot, {pellets, pellets}},
            {UpgradeType::ReloadTime, {2, 1}},
            {UpgradeType::RecoilPower, {0.5f, 0.25f}},
            {UpgradeType::CriticalMultiplier, {2, 3}}};
}

TEST(WeaponPowerTest, FollowsTheScoreFormulaInSinglePrecision) {
    const float reference = 147.708344f;  // the reference stats on a rifle
    struct Case {
        const char* name;
        WeaponPresetSO weapon;
        int level;
        float expected;
        // A tolerance of 0 asks for exact equality. The shotgun row has a wider one because its
        // score, about 2715, is some 18 times the reference and rounding errors grow with it.
        float tolerance;
    };
    const Case cases[] = {
        {"reference rifle", MakeWeapon(4, InteractiveWeaponType::RIFLE, ReferenceStats()), 1, reference, 0.001f},
        {"level 0 (not owned) reads level 1", MakeWeapon(4, InteractiveWeaponType::RIFLE, ReferenceStats()), 0, reference,
         0.001f},
        {"pellets count only for shotguns", MakeWeapon(4, InteractiveWeaponType::RIFLE, ReferenceStats(8)), 1, reference,
         0.001f},
        {"shotgun with 8 pellets", MakeWeapon(6, InteractiveWeaponType::SHOTGUN, ReferenceStats(8)), 1,
         reference * std::pow(8.0f, 1.4f), 0.05f},
        {"unit stats", MakeWeapon(1, InteractiveWeaponType::PISTOL,
                                  {{UpgradeType::Damage, {1}},
                                   {UpgradeType::FireRate, {1}},
                                   {UpgradeType::MagazineCapacity, {1}},
                                   {UpgradeType::ReloadTime, {0}},
                                   {UpgradeType::RecoilPower, {0}}}),
         1, 0.5f, 0.0f},
        {"fire rate 0 scores 0", MakeWeapon(1, InteractiveWeaponType::PISTOL,
                                            {{UpgradeType::Damage, {10}},
                                             {UpgradeType::FireRate, {0}},
                                             {UpgradeType::MagazineCapacity, {30}},
                                             {UpgradeType::ReloadTime, {2}},
                                             {UpgradeType::RecoilPower, {0.5f}}}),
         1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float power = c.weapon.GetPower(AllAt(c.weapon, c.level));
        if (c.tolerance == 0)
            EXPECT_EQ(power, c.expected);
        else
            EXPECT_NEAR(power, c.expected, c.tolerance);
    }
    // Only the class and the pellet count differ from the reference rifle, so the ratio isolates
    // the pellets' share: 8 to the power 1.4 is 2 to the power 4.2, about 18.379.
    const auto shotgun = MakeWeapon(6, InteractiveWeaponType::SHOTGUN, ReferenceStats(8));
    EXPECT_NEAR(shotgun.GetPower(AllAt(shotgun, 1)) / reference, 18.379f, 0.001f);
}

TEST(WeaponStatsTest, EachUpgradeFillsItsStatFromTheFirstMatchingSavedRecord) {
    const auto w = MakeWeapon(4, InteractiveWeaponType::RIFLE, ReferenceStats());

    // Level 2 reads index 1 of each list, for example 20 out of {10, 20} for damage.
    const WeaponStats level2 = w.GetWeaponStats(AllAt(w, 2));
    EXPECT_EQ(level2.damage, 20);
    EXPECT_EQ(level2.fireRate, 6);
    EXPECT_EQ(level2.magazineCapacity, 40);
    EXPECT_EQ(level2.reloadTime, 1);
    EXPECT_EQ(level2.recoilPower, 0.25f);

    // Two records of one type: the first counts; a stat without a record stays 0.
    const WeaponStats twice = w.GetWeaponStats({{UpgradeType::Damage, 2}, {UpgradeType::Damage, 1}});
    EXPECT_EQ(twice.damage, 20);
    EXPECT_EQ(twice.fireRate, 0);
    EXPECT_EQ(twice.magazineCapacity, 0);

    // Max stats read the last level of every listed stat; without a RecoilPower record recoil is 0.
    auto saved = AllAt(w, 1);
    std::erase_if(saved, [](const WeaponUpgradeData& d) { return d.upgradeType == UpgradeType::RecoilPower; });
    // The records say level 1, yet damage comes out as 20: the saved level is ignored here, and a
    // record only decides whether its stat is filled at all.
    const WeaponStats max = w.GetMaxLevelWeaponStats(saved);
    EXPECT_EQ(max.damage, 20);
    EXPECT_EQ(max.magazineCapacity, 40);
    EXPECT_EQ(max.recoilPower, 0);

    // Takes no saved records, so each upgrade of the preset fills its stat from its first value.
    const WeaponStats first = w.GetFirstLevelStats();
    EXPECT_EQ(first.damage, 10);
    EXPECT_EQ(first.bulletCountPerShot, 1);
    EXPECT_EQ(first.criticalMultiplier, 2);
}

TEST(WeaponStatsTest, IntegerStatsTruncateTowardZeroWithoutUndefinedConversions) {
    struct Case {
        float value;
        int expected;
    };
    // Converting NaN or a float beyond the range of int is undefined in C++, so these inputs need
    // fixed results of their own. NaN gives 0, and 1e20, though positive, gives the smallest int
    // rather than the largest.
    const Case cases[] = {{30.9f, 30}, {-2.7f, -2}, {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e20f, std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto w = MakeWeapon(4, InteractiveWeaponType::RIFLE,
                                  {{UpgradeType::MagazineCapacity, {c.value}}, {UpgradeType::BulletCountPerShot, {c.value}}});
        const WeaponStats s = w.GetFirstLevelStats();
        EXPECT_EQ(s.magazineCapacity, c.expected);
        EXPECT_EQ(s.bulletCountPerShot, c.expected);
    }
}

TEST(WeaponStatsTest, LevelsPastTheLastEntryAndUnknownTypesThrowWithTheirMessages) {
    const auto w = MakeWeapon(5, InteractiveWeaponType::RIFLE, {{UpgradeType::Damage, {1, 2, 3}}});
    try {
        // Level 4 becomes index 3, one past the last index of the three values. The message names
        // that index, not the level.
        w.GetWeaponStats({{UpgradeType::Damage, 4}});
        // Reached only when nothing was thrown. An exception of a type other than runtime_error
        // would escape the catch below and fail the test too.
        FAIL() << "level 4 of 3 did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Weapon id: 5 have not upgrade Damage with index: 3");
    }
    // A negative index reads level 1; an empty level list has nothing to read.
    EXPECT_EQ(w.GetParameter(*w.weaponUpgradesPresets[0], -1), 1);
    // With no entries there is no level 1 to fall back on, so even the negative index accepted
    // above throws.
    WeaponUpgradePresetSO empty;
    empty.typeUpgrade = UpgradeType::FireRate;
    EXPECT_THROW(w.GetParameter(empty, -1), std::runtime_error);

    const auto odd = MakeWeapon(5, InteractiveWeaponType::RIFLE, {{static_cast<UpgradeType>(9), {1}}});
    try {
        // Goes through the preset's upgrades without asking for records, so it does reach the
        // undefined type. The message carries its number, 9.
        odd.GetFirstLevelStats();
        FAIL() << "an undefined upgrade type did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No type upgrade 9");
    }
    // Without a saved record of that type the stat is skipped, so nothing throws.
    EXPECT_NO_THROW(odd.GetWeaponStats({}));
}

TEST(WeaponUpgradePresetTest, BaseSetupMakesOneLevelNamedAfterTheType) {
    WeaponUpgradePresetSO u;
    // Two entries with other numbers are put in first, to show that BaseSetup replaces the list
    // instead of adding to it.
    u.levelValues = {{5, 5, 5}, {6, 6, 6}};
    u.BaseSetup(UpgradeType::ReloadTime);
    EXPECT_EQ(u.typeUpgrade, UpgradeType::ReloadTime);
    EXPECT_EQ(u.upgradeName, "ReloadTime");
    ASSERT_EQ(u.levelValues.size(), 1u);
    EXPECT_EQ(u.levelValues[0].value, 1);
    EXPECT_EQ(u.levelValues[0].softPrice, 1);
    EXPECT_EQ(u.levelValues[0].hardPrice, 1);
}

}  // namespace
