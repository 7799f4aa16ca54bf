#pragma once
// The save of a player about to play a campaign level: the loadout's weapon owned, upgraded and
// equipped for the shoot-outs.
#include <gtest/gtest.h>

#include "game/userdata/UserData.h"
#include "game/weapon/WeaponEnums.h"
#include "tests/game/autoplay/CampaignLoadouts.h"

inline void EquipLoadout(UserData& user, const CampaignLoadout& loadout) {
    user.UnlockWeapon(loadout.weaponId);
    user.BuyWeapon(loadout.weaponId);
    auto& rows = user.progressData.weaponData.at(loadout.weaponId)->weaponUpgradeData;
    ASSERT_EQ(rows.size(), loadout.upgradeLevels.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].level = loadout.upgradeLevels[i];
    user.EquipWeapon(loadout.weaponId, TypeLevel::Shootout);
    user.SaveProgressData();
    ASSERT_EQ(user.EquippedWeaponId(TypeLevel::Shootout), loadout.weaponId);
}
