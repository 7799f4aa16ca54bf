/*
 * Builds the weapon collections and the base fixture that the save's tests share. A test may
 * replace weapons_ or events_ first; Make then hands both to UserData::Create through Ctx, and the
 * test drives the save by its methods, by the shared values or by console lines. Results are read
 * back from the preference store as raw text or as parsed JSON. The values passed in are the ones
 * held in events_, so a change made on either side shows on the other.
 */
#pragma once
// A fresh engine (in-memory preferences), the shared values of a real GUIManager::Events and a small
// weapon collection built in code, for the save and the item controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/presets/WeaponPresetCollection.h"
#include "game/ui/GUIManager.h"
#include "game/userdata/UserData.h"
#include "game/weapon/WeaponPresetSO.h"
#include "tests/support/EngineFixture.h"

namespace userdata_test {

struct WeaponRow {
    WeaponType id;
    TypeLevel kind;
    std::vector<UpgradeType> upgrades;
};

// Presets and their upgrades keep the order of the rows, and tests rely on it: the first row and
// the first sniper row are what a new save owns.
inline std::shared_ptr<WeaponPresetCollection> MakeCollection(const std::vector<WeaponRow>& rows) {
    auto collection = std::make_shared<WeaponPresetCollection>();
    for (const WeaponRow& row : rows) {
        auto preset = std::make_shared<WeaponPresetSO>();
        preset->weaponName = EnumName(row.id);
        preset->uniqueWeaponType = row.id;
        preset->typeLevel = row.kind;
        for (UpgradeType type : row.upgrades) {
            auto upgrade = std::make_shared<WeaponUpgradePresetSO>();
            upgrade->BaseSetup(type);
            preset->weaponUpgradesPresets.push_back(upgrade);
        }
        collection->_weaponPreset.push_back(preset);
    }
    return collection;
}

// The ids of the standard collection, in its order.
constexpr int kPistol = static_cast<int>(WeaponType::Revolver);  // Shootout
constexpr int kRifle = static_cast<int>(WeaponType::AK47);       // Shootout
constexpr int kSniperA = static_cast<int>(WeaponType::AWP);      // Sniper
constexpr int kSniperB = static_cast<int>(WeaponType::Rifle_7);  // Sniper

// Two weapons of each kind let a test move the equip within one kind and check that the other kind
// stays as it was.
inline std::vector<WeaponRow> StandardWeapons() {
    return {
        {WeaponType::Revolver, TypeLevel::Shootout, {UpgradeType::Damage, UpgradeType::FireRate}},
        {WeaponType::AK47, TypeLevel::Shootout, {UpgradeType::Damage, UpgradeType::MagazineCapacity}},
        {WeaponType::AWP, TypeLevel::Sniper, {UpgradeType::Damage, UpgradeType::ReloadTime}},
        {WeaponType::Rifle_7, TypeLevel::Sniper, {UpgradeType::Damage}},
    };
}

class UserDataTest : public EngineTest {
protected:
    UserData::Ctx Ctx() const {
        // Filled by position: the six values have one type, so two swapped here would still
        // compile and feed the wrong member.
        return UserData::Ctx{weapons_,           events_.softCurrency, events_.hardCurrency, events_.skipAdCurrency,
                             events_.companyLevel, events_.farmIndex,   events_.rewardIndex};
    }
    std::shared_ptr<UserData> Make() { return UserData::Create(Ctx()); }

    std::string Pref(std::string_view key) { return Engine().prefs().GetString(key); }
    void SetPref(std::string_view key, std::string_view text) { Engine().prefs().SetString(key, text); }
    // Throws on text that is not JSON, such as the marker some tests store to detect a write.
    nlohmann::json PrefJson(std::string_view key) { return nlohmann::json::parse(Pref(key)); }
    std::string Run(std::string_view line) { return Engine().console().Execute(line); }

    std::shared_ptr<WeaponPresetCollection> weapons_ = MakeCollection(StandardWeapons());
    GUIManager::Events events_ = GUIManager::Events::Create();
};

}  // namespace userdata_test
