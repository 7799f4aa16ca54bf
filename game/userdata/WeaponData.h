#pragma once

// One weapon's saved state, a row of the progress record's weapon table. The table holds rows by
// shared_ptr so that a row handed out by UserData::GetWeaponData stays valid when the table is
// replaced (loading, reset).

#include <vector>

#include "game/weapon/WeaponUpgradeData.h"

struct WeaponData {
    bool equipped = false;  // the equipped weapon of its kind
    bool unlocked = false;  // offered in the shop
    bool bought = false;    // owned
    int typeLevel = 0;      // TypeLevel value, copied from the preset
    std::vector<WeaponUpgradeData> weaponUpgradeData;

    bool operator==(const WeaponData&) const = default;
};
