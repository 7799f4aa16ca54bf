/*
 * Turns a weapon's upgrade presets and the saved upgrade levels into a set of stats and a single
 * power score, and fills the presets from JSON. The three stat getters share one path: walk the
 * upgrade presets, choose a level index, fetch its value through GetParameter and store it by type
 * through SetStat. They differ only in which presets they skip and which index they choose.
 * GetPower builds on the stats at the saved levels, so an error thrown for a bad level reaches its
 * callers too.
 */
#include "game/weapon/WeaponPresetSO.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/data/Json.h"
#include "engine/math/Mathf.h"
#include "game/core/PresetJson.h"

namespace {

// Writes value into the stat that the upgrade type fills; integer stats truncate toward zero.
void SetStat(WeaponStats& stats, UpgradeType type, float value) {
    // Each case returns, so only a type without a case reaches the throw below. A new upgrade type
    // needs its case here before a preset can use it.
    switch (type) {
        case UpgradeType::Damage: stats.damage = value; return;
        case UpgradeType::FireRate: stats.fireRate = value; return;
        case UpgradeType::MagazineCapacity: stats.magazineCapacity = engine::Mathf::ToInt32Unchecked(value); return;
        case UpgradeType::BulletCountPerShot: stats.bulletCountPerShot = engine::Mathf::ToInt32Unchecked(value); return;
        case UpgradeType::ReloadTime: stats.reloadTime = value; return;
        case UpgradeType::RecoilPower: stats.recoilPower = value; return;
        case UpgradeType::CriticalMultiplier: stats.criticalMultiplier = value; return;
    }
    throw std::runtime_error(fmt::format("No type upgrade {0}", static_cast<int>(type)));
}

// The result points into the caller's vector and holds only while that vector is unchanged. Null
// means no record of the type.
const WeaponUpgradeData* FindRecord(const std::vector<WeaponUpgradeData>& data, UpgradeType type) {
    const auto it = std::find_if(data.begin(), data.end(), [type](const WeaponUpgradeData& d) { return d.upgradeType == type; });
    return it == data.end() ? nullptr : &*it;
}

}  // namespace

void WeaponUpgradePresetSO::BaseSetup(UpgradeType upgradeType) {
    // Replaces whatever levels were there; the icon is left as it is.
    levelValues = {UpgradeLevel{1.0f, 1, 1}};
    typeUpgrade = upgradeType;
    upgradeName = EnumName(upgradeType);
}

float WeaponPresetSO::GetParameter(const WeaponUpgradePresetSO& preset, int index) const {
    // The count is made signed so that an index of -1 compares as less than it; against an
    // unsigned size it would turn into a huge number and throw.
    const int count = static_cast<int>(preset.levelValues.size());
    // A negative index (a weapon not owned) reads level 1; an empty list has no level at all.
    if (index >= count || count == 0)
        throw std::runtime_error(fmt::format("Weapon id: {0} have not upgrade {1} with index: {2}", id(),
                                             EnumName(preset.typeUpgrade), index));
    return preset.levelValues[static_cast<std::size_t>(std::max(index, 0))].value;
}

WeaponStats WeaponPresetSO::GetWeaponStats(const std::vector<WeaponUpgradeData>& weaponUpgradeData) const {
    WeaponStats stats;
    for (const auto& preset : weaponUpgradesPresets) {
        const WeaponUpgradeData* record = FindRecord(weaponUpgradeData, preset->typeUpgrade);
        if (record == nullptr) continue;
        // Saved levels count from 1 and entries from 0: level 3 reads entry 2, and level 0 gives
        // -1, which reads entry 0.
        SetStat(stats, preset->typeUpgrade, GetParameter(*preset, record->level - 1));
    }
    return stats;
}

WeaponStats WeaponPresetSO::GetMaxLevelWeaponStats(const std::vector<WeaponUpgradeData>& weaponUpgradeData) const {
    WeaponStats stats;
    for (const auto& preset : weaponUpgradesPresets) {
        // Only the record's presence matters here; its level is not read.
        if (FindRecord(weaponUpgradeData, preset->typeUpgrade) == nullptr) continue;
        // An empty level list gives index -1 and GetParameter throws.
        SetStat(stats, preset->typeUpgrade, GetParameter(*preset, static_cast<int>(preset->levelValues.size()) - 1));
    }
    return stats;
}

WeaponStats WeaponPresetSO::GetFirstLevelStats() const {
    WeaponStats stats;
    for (const auto& preset : weaponUpgradesPresets) SetStat(stats, preset->typeUpgrade, GetParameter(*preset, 0));
    return stats;
}

float WeaponPresetSO::GetPower(const std::vector<WeaponUpgradeData>& weaponUpgradeData) const {
    // Single precision throughout and in this order, so the shop and the difficulty choice agree
    // with the score to the last bit.
    const WeaponStats stats = GetWeaponStats(weaponUpgradeData);
    // The critical multiplier has no part in the score. With damage, fire rate, magazine and
    // reload time all 1 and recoil 0, the result is 1 / ((1 + 1) * 1) * 0.5 = 0.25.
    float d = std::pow(stats.damage, 1.4f);
    const float f = std::pow(stats.fireRate, 1.1f);
    // Pellets multiply the damage before the power is taken: 10 damage with 8 pellets scores as 80
    // to the 1.4, not as 8 times 10 to the 1.4.
    if (weaponType == InteractiveWeaponType::SHOTGUN)
        d = std::pow(stats.damage * static_cast<float>(stats.bulletCountPerShot), 1.4f);
    const float m = static_cast<float>(stats.magazineCapacity);
    return std::pow(m, 0.9f) * (f * d) / ((stats.reloadTime + m / f) * (stats.recoilPower + 1.0f)) * 0.5f;
}

void ReadPreset(const nlohmann::json& j, ItemPrice& out) {
    engine::Read(j, "softPrice", out.softPrice);
    engine::Read(j, "hardPrice", out.hardPrice);
}

void ReadPreset(const nlohmann::json& j, UpgradeLevel& out) {
    engine::Read(j, "value", out.value);
    engine::Read(j, "softPrice", out.softPrice);
    engine::Read(j, "hardPrice", out.hardPrice);
}

// The quoted keys are the data format and stand apart from the member names, so renaming a member
// must leave its key alone.
void ReadPreset(const nlohmann::json& j, WeaponUpgradePresetSO& out) {
    engine::Read(j, "icon", out.icon);
    engine::Read(j, "upgradeName", out.upgradeName);
    engine::Read(j, "typeUpgrade", out.typeUpgrade);
    preset_json::ReadRecords(j, "levelValues", out.levelValues);
}

void ReadPreset(const nlohmann::json& j, WeaponPresetSO& out) {
    engine::Read(j, "weaponName", out.weaponName);
    engine::Read(j, "typeLevel", out.typeLevel);
    engine::Read(j, "weaponType", out.weaponType);
    engine::Read(j, "uniqueWeaponType", out.uniqueWeaponType);
    engine::Read(j, "gunPrefab", out.gunPrefab);
    engine::Read(j, "previewModelPos", out.previewModelPos);
    engine::Read(j, "previewModelRotation", out.previewModelRotation);
    preset_json::ReadRecord(j, "price", out.price);
    preset_json::ReadSharedRecords(j, "weaponUpgradesPresets", out.weaponUpgradesPresets);
}
