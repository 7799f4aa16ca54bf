#pragma once

// One saved upgrade level of a weapon: level 0 means the weapon is not owned, 1 is the base level.

#include "game/weapon/WeaponEnums.h"

struct WeaponUpgradeData {
    UpgradeType upgradeType{};
    int level = 0;
};
