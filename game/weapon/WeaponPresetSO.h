#pragma once

// A weapon's preset: identity, class, gun template, shop pose and price, and one upgrade preset per
// upgradable stat with a value and a price for every level. Stats and the power score follow from
// the saved upgrade levels.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector3.h"
#include "game/enums/InteractiveWeaponType.h"
#include "game/weapon/WeaponEnums.h"
#include "game/weapon/WeaponUpgradeData.h"

struct ItemPrice {
    int softPrice = 0;
    int hardPrice = 0;
};

// Entry i of levelValues is upgrade level i + 1; its prices buy that level from the one below
// (entry 0's prices are never charged: level 1 comes with the weapon).
struct UpgradeLevel {
    float value = 0;
    int softPrice = 0;
    int hardPrice = 0;
};

class WeaponUpgradePresetSO {
public:
    std::string icon;  // sprite of the shop's upgrade row
    std::string upgradeName;
    UpgradeType typeUpgrade{};
    std::vector<UpgradeLevel> levelValues;

    // Authoring aid: one level of value 1 priced 1/1, named after the type.
    void BaseSetup(UpgradeType upgradeType);
};

struct WeaponStats {
    float damage = 0;
    float fireRate = 0;  // shots per second
    int magazineCapacity = 0;
    int bulletCountPerShot = 0;  // pellets per shot
    float reloadTime = 0;        // seconds
    float recoilPower = 0;
    float criticalMultiplier = 0;  // head-shot damage factor
};

class WeaponPresetSO {
public:
    std::string weaponName;  // carried; the shop lists the weapon under its id's name
    TypeLevel typeLevel{};
    InteractiveWeaponType weaponType{};  // SHOTGUN switches the power formula to count pellets
    WeaponType uniqueWeaponType{};       // the weapon's id
    std::string gunPrefab;               // registered template name of the gun model
    engine::Vector3 previewModelPos;
    engine::Vector3 previewModelRotation;  // Euler degrees
    ItemPrice price;
    std::vector<std::shared_ptr<WeaponUpgradePresetSO>> weaponUpgradesPresets;

    int id() const { return static_cast<int>(uniqueWeaponType); }

    // Stats at the saved levels: each upgrade preset reads the first saved record of its type at
    // level - 1; a preset without a record leaves its stat at 0. Throws on a level past the last entry.
    WeaponStats GetWeaponStats(const std::vector<WeaponUpgradeData>& weaponUpgradeData) const;
    // Stats at the last level of every preset that the saved data lists (the shop's bar lengths).
    WeaponStats GetMaxLevelWeaponStats(const std::vector<WeaponUpgradeData>& weaponUpgradeData) const;
    // Stats at level 1 of every preset, with no saved data.
    WeaponStats GetFirstLevelStats() const;
    // The power score at the saved levels, in single precision.
    float GetPower(const std::vector<WeaponUpgradeData>& weaponUpgradeData) const;
    // The value of the preset's level entry at index; a negative index reads entry 0.
    float GetParameter(const WeaponUpgradePresetSO& preset, int index) const;
};

void ReadPreset(const nlohmann::json& j, ItemPrice& out);
void ReadPreset(const nlohmann::json& j, UpgradeLevel& out);
void ReadPreset(const nlohmann::json& j, WeaponUpgradePresetSO& out);
void ReadPreset(const nlohmann::json& j, WeaponPresetSO& out);
